#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

#include "processor/ProductConstants.h"

/** Which MIDI controller drives which control.

    The map is a value tree with one child per mapped control: the child's
    type is the control's name and its "cc" property the controller number.
    A control has at most one child, so mapping it again replaces its number.

    The map itself belongs to the message thread. Only the number of the last
    controller received may be noted from elsewhere, for instance from the
    audio thread while it walks a block's MIDI.
*/
class MidiCCMap
{
public:
    /** The map tree's type: the product name followed by "_MIDI_MAP". */
    static inline const juce::Identifier mapType { pluginProductName + "_MIDI_MAP" };

    /** The property of a control's child that holds its controller number. */
    static inline const juce::Identifier ccProperty { "cc" };

    /** The value of getLastCC() before any controller has been received. */
    static constexpr int noController = -1;

    MidiCCMap();

    /** Maps the control to the last controller received, replacing any
        earlier number. Nothing happens while no controller has been received.
    */
    void assignLastCC (const juce::String& controlName);

    /** Forgets the control's mapping; a control without one is left alone. */
    void removeMapping (const juce::String& controlName);

    /** The controller number mapped to the control, or noController. */
    int getMappedCC (const juce::String& controlName) const;

    /** Notes the number of a controller that has just been received.
        Lock-free and allocation-free, so it may be called on the audio thread.
    */
    void setLastCC (int controllerNumber) noexcept;

    /** Notes the controller number when message is a controller message. */
    void handleMidiMessage (const juce::MidiMessage& message) noexcept;

    int getLastCC() const noexcept     { return lastCC.load (std::memory_order_relaxed); }

    /** The map tree, for saving it or listening to its changes. */
    const juce::ValueTree& getState() const noexcept   { return mapTree; }

private:
    juce::ValueTree mapTree;
    std::atomic<int> lastCC { noController };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCMap)
};
