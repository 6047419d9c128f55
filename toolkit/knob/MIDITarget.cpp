/*
 * Shows the MIDI-learn popup and turns the user's pick into a request flag plus a change message,
 * so the actual mapping happens in whichever listener reads and clears the flags.
 */
#include "toolkit/knob/MIDITarget.h"

namespace hlvn
{

MIDITarget::MIDITarget() = default;

MIDITarget::~MIDITarget() = default;

juce::String MIDITarget::getTargetName() const
{
    return targetName;
}

void MIDITarget::showMidiLearnMenu()
{
    juce::PopupMenu menu;
    menu.addItem (assignItemId, "ASSIGN TO LAST CC");
    menu.addItem (clearItemId, "CLEAR CC MAPPING");

    // At the mouse, rows sized by the look.
    const auto options = juce::PopupMenu::Options()
                             .withItemThatMustBeVisible (assignItemId)
                             .withMinimumWidth (60)
                             .withMaximumNumColumns (0)
                             .withStandardItemHeight (0);

    // A dismissed menu returns 0, which matches neither id, so nothing is flagged or sent.
    const auto result = runMenu != nullptr ? runMenu (menu, options) : menu.showMenu (options);

    if (result == assignItemId)
    {
        assignRequested = true;
        sendChangeMessage();
    }
    else if (result == clearItemId)
    {
        clearRequested = true;
        sendChangeMessage();
    }
}

} // namespace hlvn
