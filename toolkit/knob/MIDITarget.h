#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace hlvn
{

/** A control that can be mapped to a MIDI continuous controller.

    Once it has a target name, the control offers the MIDI-learn menu; the
    user's choice is left in one of the two request flags and announced with a
    change message. The MIDI CC map's listener reads the flags, acts on them
    and clears them again.
*/
class MIDITarget : public juce::ChangeBroadcaster
{
public:
    MIDITarget();
    ~MIDITarget() override;

    juce::String getTargetName() const;

    /** Shows the modal MIDI-learn menu at the mouse and records the choice. */
    void showMidiLearnMenu();

    /** The name under which the control is mapped; no menu while it is empty. */
    juce::String targetName;

    /** Set when the user chose "ASSIGN TO LAST CC"; cleared by the listener. */
    bool assignRequested = false;

    /** Set when the user chose "CLEAR CC MAPPING"; cleared by the listener. */
    bool clearRequested = false;

    /** Shows the menu and returns the chosen item id (0 when dismissed). Left
        empty, the menu runs modally on screen; tests put the user's answer here. */
    std::function<int (const juce::PopupMenu&, const juce::PopupMenu::Options&)> runMenu;

    enum MenuItemIds
    {
        assignItemId = 1,
        clearItemId  = 2
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDITarget)
};

} // namespace hlvn
