/*
 * Applies a knob's pending MIDI-learn request to the MidiCCMap when the knob broadcasts a change.
 */
#include "processor/midi/MidiLearnHandler.h"

#include "processor/midi/MidiCCMap.h"
#include "toolkit/knob/MIDITarget.h"

MidiLearnHandler::MidiLearnHandler (MidiCCMap& map)
    : ccMap (map)
{
}

MidiLearnHandler::~MidiLearnHandler() = default;

void MidiLearnHandler::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* target = dynamic_cast<hlvn::MIDITarget*> (source);

    // A broadcaster that is not a MIDI target is ignored.
    if (target == nullptr)
        return;

    // One request per message: a pending clear is left for the next message.
    if (target->assignRequested)
    {
        // The flag is cleared before the map changes, so the same request is not applied again on
        // a later message.
        target->assignRequested = false;
        ccMap.assignLastCC (target->getTargetName());
    }
    else if (target->clearRequested)
    {
        target->clearRequested = false;
        ccMap.removeMapping (target->getTargetName());
    }
}
