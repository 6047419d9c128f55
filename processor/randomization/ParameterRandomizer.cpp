/*
 * Gives the first group's host parameters uniform random normalised values from one owned
 * generator and notifies the host. Each change is bracketed by begin and end gestures unless the
 * host flag says not to.
 */
#include "processor/randomization/ParameterRandomizer.h"

ParameterRandomizer::ParameterRandomizer (juce::AudioProcessorValueTreeState& state)
    : ParameterRandomizer (state, juce::PluginHostType().isAbletonLive())
{
}

ParameterRandomizer::ParameterRandomizer (juce::AudioProcessorValueTreeState& state, bool isAbletonLive)
    : parameterState (state), hostIsAbletonLive (isAbletonLive)
{
    // Creates numGroups empty groups; addParameter and randomize use only the first, so it must
    // exist before either is called.
    for (int i = 0; i < numGroups; ++i)
        groups.add (new juce::StringArray());
}

ParameterRandomizer::~ParameterRandomizer() = default;

void ParameterRandomizer::addParameter (const juce::String& parameterID)
{
    groups.getFirst()->add (parameterID);
}

void ParameterRandomizer::randomize()
{
    for (const auto& parameterID : *groups.getFirst())
    {
        auto* parameter = parameterState.getParameter (parameterID);

        // An identifier that names no parameter is skipped, so it costs no draw.
        if (parameter == nullptr)
            continue;

        if (! hostIsAbletonLive)
            parameter->beginChangeGesture();

        // The value in 0 to under 1 is normalised; a VesmarParameter maps it into its range and
        // snaps it to the interval, so the trajectory switch lands on 0 or 1.
        parameter->setValueNotifyingHost (generator.nextFloat());

        if (! hostIsAbletonLive)
            parameter->endChangeGesture();
    }
}

void ParameterRandomizer::reseed()
{
    generator.setSeedRandomly();
}
