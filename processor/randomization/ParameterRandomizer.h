#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    Gives a group of host parameters new random values and tells the host, each
    change bracketed by a begin and an end gesture so that hosts record it as one
    edit. Ableton Live gets no gestures, only the new values.

    The processor fills the first group with the trajectory's four parameters;
    the editor's trajectory-randomise button calls randomize() and its RESEED
    command reseed().
*/
class ParameterRandomizer
{
public:
    /** Decides from the running host whether to send gestures. */
    explicit ParameterRandomizer (juce::AudioProcessorValueTreeState& parameterState);

    /** The same with the host's answer given. */
    ParameterRandomizer (juce::AudioProcessorValueTreeState& parameterState, bool hostIsAbletonLive);

    ~ParameterRandomizer();

    /** Appends a parameter identifier to the first group. */
    void addParameter (const juce::String& parameterID);

    /** Sets every parameter of the first group, in order, to a random normalised
        value and notifies the host. Identifiers that name no parameter are skipped. */
    void randomize();

    /** Seeds the generator afresh from the system; changes no value. */
    void reseed();

    /** The generator behind randomize(), for tests that seed it. */
    juce::Random& getGenerator() noexcept   { return generator; }

    bool sendsGestures() const noexcept     { return ! hostIsAbletonLive; }

private:
    juce::AudioProcessorValueTreeState& parameterState;
    juce::OwnedArray<juce::StringArray> groups;
    juce::Random generator;
    int numGroups = 1;
    bool hostIsAbletonLive;

    JUCE_DECLARE_NON_COPYABLE (ParameterRandomizer)
};
