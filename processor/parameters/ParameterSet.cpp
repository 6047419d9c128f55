/*
 * Builds the host parameters from a fixed table, adding each one to the given parameter state as a
 * VesmarParameter. It keeps each parameter's identifier and raw-value pointer at the parameter's
 * table index, so the table order, the index enum and both arrays all line up. It also formats the
 * text shown for the two decibel parameters.
 */
#include "processor/parameters/ParameterSet.h"

#include "processor/parameters/VesmarParameter.h"

namespace
{
    // One table row: the identifier, display name and unit label; the start, end, interval and
    // skew for the NormalisableRange; the default in the parameter's own units; and an optional
    // text function, where nullptr means VesmarParameter's two-decimal normalised text.
    struct ParameterDescription
    {
        const char* identifier;
        const char* name;
        const char* label;
        // An interval of 1 over 0 to 1, as in the trajectory row, snaps the stored value to 0 or
        // 1.
        float start, end, interval, skew, defaultValue;
        VesmarParameter::ValueToText valueToText;
    };

    // In host order: the host index of each parameter is its place here.
    const ParameterDescription descriptions[ParameterSet::numParameters] =
    {
        { "in_gain",       "Input Gain",         "dB", -70.0f,  6.0f, 0.001f, 1.5f, 0.0f, ParameterSet::gainToText },
        { "x_pos",         "X Position",         "",     0.0f,  1.0f, 0.001f, 1.0f, 0.5f, nullptr },
        { "y_pos",         "Y Position",         "",     0.0f,  1.0f, 0.001f, 1.0f, 0.5f, nullptr },
        { "trajectory",    "Trajectory",         "",     0.0f,  1.0f, 1.0f,   1.0f, 0.0f, nullptr },
        { "x_traj_amount", "X Trajectory Rate",  "",   0.001f,  1.0f, 0.001f, 0.5f, 0.1f, nullptr },
        { "x_traj_range",  "X Trajectory Range", "",     0.1f,  1.0f, 0.001f, 1.0f, 1.0f, nullptr },
        { "y_traj_amount", "Y Trajectory Rate",  "",   0.001f,  1.0f, 0.001f, 0.5f, 0.1f, nullptr },
        { "y_traj_range",  "Y Trajectory Range", "",     0.1f,  1.0f, 0.001f, 1.0f, 1.0f, nullptr },
        { "out_gain",      "Out Gain",           "dB", -70.0f, 12.0f, 0.001f, 1.5f, 0.0f, ParameterSet::gainToText },
        { "dry_wet",       "Dry/Wet",            "",     0.0f,  1.0f, 0.001f, 1.0f, 0.5f, nullptr },
    };
}

// One pass over the table does all three steps per row, so entry i of parameterIDs and entry i of
// rawValues both belong to table row i.
ParameterSet::ParameterSet (juce::AudioProcessorValueTreeState& parameterState)
{
    for (const auto& description : descriptions)
    {
        const juce::String identifier (description.identifier);

        parameterState.createAndAddParameter (std::make_unique<VesmarParameter> (
            identifier,
            description.name,
            description.label,
            juce::NormalisableRange<float> (description.start, description.end,
                                            description.interval, description.skew),
            description.defaultValue,
            description.valueToText));

        parameterIDs.add (identifier);
        // Looked up only after createAndAddParameter, so the identifier already names a parameter
        // in the state.
        rawValues.add (parameterState.getRawParameterValue (identifier));
    }
}

juce::String ParameterSet::getParameterID (int index) const
{
    // StringArray's operator[] returns an empty String for an index out of range rather than
    // reading past the array.
    return parameterIDs[index];
}

juce::String ParameterSet::gainToText (float decibels)
{
    // The framework's decibel text with two decimals and -70 dB as minus
    // infinity, with the rounding of VesmarParameter::withTwoDecimals.
    if (decibels <= -70.0f)
        return "-INF dB";

    // For example, 6 gives "+6.00 dB" and -3.456 gives "-3.46 dB". -0.001 is below 0, so it gets
    // no plus, and withTwoDecimals adds the minus: "-0.00 dB".
    return (decibels >= 0.0f ? "+" : "") + VesmarParameter::withTwoDecimals (decibels) + " dB";
}
