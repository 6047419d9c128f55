#include "processor/midi/MidiCCMap.h"

// Keeps the control-to-controller map as a value tree for the message thread, next to an atomic
// number for the last controller received that any thread may update. assignLastCC reads that
// number and links it to a control.
MidiCCMap::MidiCCMap()
    : mapTree (mapType)
{
}

void MidiCCMap::assignLastCC (const juce::String& controlName)
{
    const auto controller = getLastCC();

    // Before any controller has moved there is no number to assign; keep
    // whatever mapping the control already has.
    if (controller == noController)
        return;

    // Reusing an existing child keeps one child per control, so assigning again overwrites the
    // earlier number.
    auto child = mapTree.getOrCreateChildWithName (juce::Identifier (controlName), nullptr);
    child.setProperty (ccProperty, controller, nullptr);
}

void MidiCCMap::removeMapping (const juce::String& controlName)
{
    const auto child = mapTree.getChildWithName (juce::Identifier (controlName));

    if (child.isValid())
        mapTree.removeChild (child, nullptr);
}

int MidiCCMap::getMappedCC (const juce::String& controlName) const
{
    const auto child = mapTree.getChildWithName (juce::Identifier (controlName));
    // A child without a cc property also reads as noController.
    return child.isValid() ? (int) child.getProperty (ccProperty, noController)
                           : noController;
}

void MidiCCMap::setLastCC (int controllerNumber) noexcept
{
    jassert (controllerNumber >= 0 && controllerNumber < 128);
    // Relaxed order is enough because only this number is shared and no other data is published
    // with it.
    lastCC.store (controllerNumber, std::memory_order_relaxed);
}

void MidiCCMap::handleMidiMessage (const juce::MidiMessage& message) noexcept
{
    if (message.isController())
        setLastCC (message.getControllerNumber());
}
