#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Writes into a state tree, before the parameter state takes it over, the
    value each parameter will hold once it has.

    The framework's parameter state reads each child's "value" into the
    child's parameter, which brings it into its range and onto its interval,
    but it leaves the child's text as it came: an out-of-range value, another
    spelling of the number, or no value at all, which the next restore would
    read as the parameter's default. With the values the parameters will hold
    written in beforehand, while the tree belongs to the restoring thread
    alone, the parameter state takes exactly those values and the tree says
    what the host reads back; and nothing needs to write the tree once the
    parameter state shares it, which the framework does only under a lock of
    its own (its timer on the message thread among others).
*/
class RestoredParameterValues
{
public:
    /** Any thread but the audio thread; `state` must not be shared yet. Every
        child whose "id" names a parameter, of whatever type, gets the value
        that parameter will hold after all such children have been read in
        their order; a parameter that no child names gets a "PARAM" child of
        its own, at the end, with the value it holds. */
    static void writeInto (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);

    /** The value a parameter holds after it was handed `valueInUnits`, as
        the parameter state reads it back from the parameter. */
    static float heldAfterSetting (const juce::RangedAudioParameter& parameter, float valueInUnits);
};
