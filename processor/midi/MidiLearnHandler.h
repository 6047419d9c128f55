#pragma once

#include <juce_events/juce_events.h>

class MidiCCMap;

/** Turns a knob's MIDI-learn requests into changes of a MidiCCMap.

    Register it with each knob's MIDI target (addChangeListener); when the
    user picks "ASSIGN TO LAST CC" or "CLEAR CC MAPPING" on a knob, the knob's
    change message arrives here and the map is updated under the knob's name.
    A message that carries both requests performs the assignment only; the
    clearing waits for the next message.
*/
class MidiLearnHandler : public juce::ChangeListener
{
public:
    /** Updates map, which must outlive the handler. */
    explicit MidiLearnHandler (MidiCCMap& map);
    ~MidiLearnHandler() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    MidiCCMap& ccMap;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnHandler)
};
