#include "processor/state/RestoredParameterValues.h"

#include <map>

float RestoredParameterValues::heldAfterSetting (const juce::RangedAudioParameter& parameter, float valueInUnits)
{
    // The parameter state hands the parameter the value normalised, the
    // parameter stores it in its units on its interval, and the parameter
    // state reads that back through the normalised value once more.
    const auto stored = parameter.convertFrom0to1 (parameter.convertTo0to1 (valueInUnits));
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (stored));
}

void RestoredParameterValues::writeInto (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    const juce::Identifier parameterType ("PARAM"), idProperty ("id"), valueProperty ("value");

    // The children are read in order: a later one for the same parameter
    // starts from what an earlier one left.
    std::map<juce::String, float> held;

    for (const auto& child : state)
    {
        const auto id = child[idProperty].toString();
        const auto* parameter = parameters.getParameter (id);

        if (parameter == nullptr)
            continue;

        const auto found = held.find (id);
        const auto current = found != held.end() ? found->second : parameters.getRawParameterValue (id)->load();

        // A child without a value asks for the parameter's default.
        const auto* value = child.getPropertyPointer (valueProperty);
        const auto asked = value != nullptr ? (float) *value : parameter->convertFrom0to1 (parameter->getDefaultValue());

        // Asked for the value it holds, the parameter state leaves the parameter alone.
        held[id] = asked == current ? current : heldAfterSetting (*parameter, asked);
    }

    for (auto child : state)
    {
        const auto found = held.find (child[idProperty].toString());

        if (found != held.end())
            child.setProperty (valueProperty, found->second, nullptr);
    }

    // A parameter that no child names keeps its value. The parameter state
    // would add a child for it at the end, in the order of the identifiers,
    // and leave it without a value when the parameter has not changed since
    // it last wrote the tree: the child is added here, with the value.
    juce::StringArray missing;

    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (held.find (ranged->paramID) == held.end())
                missing.add (ranged->paramID);

    missing.sort (false);

    for (const auto& id : missing)
    {
        juce::ValueTree child (parameterType);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, parameters.getRawParameterValue (id)->load(), nullptr);
        state.appendChild (child, nullptr);
    }
}
