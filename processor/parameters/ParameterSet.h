#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The ten host parameters: creates them in the processor's parameter state
    and keeps their identifiers and raw values in host order.

    The raw values are in each parameter's own units (decibels for the gains,
    0 to 1 for the positions and dry/wet, 0 or 1 for the switch). They are
    written by whichever thread sets a parameter and read without a lock by
    the audio thread. Nothing here changes after construction.
*/
class ParameterSet
{
public:
    /** Host indices of the parameters. */
    enum Index
    {
        inGain = 0,
        xPos,
        yPos,
        trajectory,
        xTrajAmount,
        xTrajRange,
        yTrajAmount,
        yTrajRange,
        outGain,
        dryWet,
        numParameters
    };

    explicit ParameterSet (juce::AudioProcessorValueTreeState& parameterState);

    /** The identifier at a host index; an empty String outside 0 to 9. */
    juce::String getParameterID (int index) const;

    /** The value text of the two gains: "-INF dB" at or below -70 dB,
        otherwise the decibels with two decimals, a "+" for 0 or more and the
        suffix " dB" ("+6.00 dB", "-3.46 dB", "-0.00 dB"). */
    static juce::String gainToText (float decibels);

    /** The identifiers, in host order. */
    juce::StringArray parameterIDs;

    /** Each parameter's raw value, at the same index as its identifier. */
    juce::Array<std::atomic<float>*> rawValues;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSet)
};
