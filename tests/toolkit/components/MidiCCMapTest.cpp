/*
 * Tests the MIDI-learn path from several sides. MidiCCMap remembers the last controller number
 * taken from incoming MIDI and keeps one child per control in its ValueTree, holding that number
 * under "cc". MidiLearnHandler is a change listener on MIDITarget broadcasters and turns their
 * assignRequested and clearRequested flags into map calls. The tests drive the map directly, then
 * call the handler's callback by hand, and finally go through a real knob's menu and the message
 * loop. Order matters: a controller number must be set before assignLastCC can map anything, and
 * change messages reach the handler only once pending messages are dispatched.
 */
#include <gtest/gtest.h>

#include "processor/midi/MidiCCMap.h"
#include "processor/midi/MidiLearnHandler.h"
#include "toolkit/knob/HlvnKnob.h"
#include "toolkit/knob/MIDITarget.h"

namespace
{
    // Copies the map tree so a later comparison sees any change.
    juce::ValueTree snapshot (const MidiCCMap& map)
    {
        // createCopy makes a deep copy, so later edits to the live tree cannot also change the
        // snapshot, and isEquivalentTo really compares before with after.
        return map.getState().createCopy();
    }

    // A bare MIDITarget that has only a name; the tests set its request flags directly instead of
    // through a menu.
    struct Target : hlvn::MIDITarget
    {
        explicit Target (const juce::String& name)  { targetName = name; }
    };
}

TEST (MidiCCMap, TreeIsTypedByTheProductAndHoldsTheNumberUnderCc)
{
    MidiCCMap map;
    map.setLastCC (74);
    map.assignLastCC ("dry_wet");

    const auto& tree = map.getState();
    // The tree's type is a fixed string, each child's type is the control's name, and "cc" must be
    // stored as an int (74), not as text.
    EXPECT_EQ (tree.getType().toString(), "Vesmar_MIDI_MAP");
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "dry_wet");
    EXPECT_TRUE (tree.getChild (0).getProperty ("cc").isInt());
    EXPECT_EQ ((int) tree.getChild (0).getProperty ("cc"), 74);
    EXPECT_EQ (map.getMappedCC ("dry_wet"), 74);
}

TEST (MidiCCMap, AssigningTwiceKeepsOneChildWithTheLaterNumber)
{
    MidiCCMap map;
    map.setLastCC (7);
    map.assignLastCC ("in_gain");
    map.setLastCC (12);
    // The second assignment rewrites the existing child: 7 and then 12 leave one child for
    // "in_gain", holding 12.
    map.assignLastCC ("in_gain");

    ASSERT_EQ (map.getState().getNumChildren(), 1);
    EXPECT_EQ (map.getMappedCC ("in_gain"), 12);
}

TEST (MidiCCMap, ControlsKeepTheirOwnNumbers)
{
    MidiCCMap map;
    map.setLastCC (1);
    map.assignLastCC ("in_gain");
    map.setLastCC (2);
    map.assignLastCC ("out_gain");
    // Removing one control leaves the other's mapping alone, so two children become one.
    map.removeMapping ("in_gain");

    EXPECT_EQ (map.getMappedCC ("in_gain"), MidiCCMap::noController);
    EXPECT_EQ (map.getMappedCC ("out_gain"), 2);
    EXPECT_EQ (map.getState().getNumChildren(), 1);
}

TEST (MidiCCMap, ClearingAnUnmappedControlChangesNothing)
{
    MidiCCMap map;
    map.setLastCC (20);
    map.assignLastCC ("x_pos");
    const auto before = snapshot (map);

    // "y_pos" was never mapped, so removing it must leave the tree equivalent to the snapshot.
    map.removeMapping ("y_pos");

    EXPECT_TRUE (map.getState().isEquivalentTo (before));
}

TEST (MidiCCMap, AssigningBeforeAnyControllerArrivedKeepsTheMap)
{
    MidiCCMap map;
    // noController marks that no controller has arrived yet; assigning in that state adds no
    // child.
    EXPECT_EQ (map.getLastCC(), MidiCCMap::noController);

    map.assignLastCC ("x_pos");
    EXPECT_EQ (map.getState().getNumChildren(), 0);
}

TEST (MidiCCMap, OnlyControllerMessagesSetTheLastNumber)
{
    MidiCCMap map;
    map.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 64, 100));
    EXPECT_EQ (map.getLastCC(), 64);

    // Note-on and pitch-wheel messages must leave the last number at 64.
    map.handleMidiMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    map.handleMidiMessage (juce::MidiMessage::pitchWheel (1, 4000));
    EXPECT_EQ (map.getLastCC(), 64);

    // Channel 16 with controller 0 sets the number to 0, so 0 counts as a real controller,
    // distinct from noController, and the channel plays no part.
    map.handleMidiMessage (juce::MidiMessage::controllerEvent (16, 0, 0));
    EXPECT_EQ (map.getLastCC(), 0);
}

//==============================================================================
class MidiLearnHandlerTest : public ::testing::Test
{
protected:
    MidiCCMap map;
    // The handler is built with a reference to map, so map must be declared first; members are
    // constructed in declaration order.
    MidiLearnHandler handler { map };
    Target target { "dry_wet" };
};

TEST_F (MidiLearnHandlerTest, AssignRequestMapsTheTargetToTheLastController)
{
    map.setLastCC (33);
    target.assignRequested = true;

    // Calling the callback directly skips the message loop; the handler consumes the request by
    // resetting the flag.
    handler.changeListenerCallback (&target);

    EXPECT_FALSE (target.assignRequested);
    EXPECT_EQ (map.getMappedCC ("dry_wet"), 33);
}

TEST_F (MidiLearnHandlerTest, ClearRequestRemovesTheTargetsMapping)
{
    map.setLastCC (33);
    map.assignLastCC ("dry_wet");
    target.clearRequested = true;

    handler.changeListenerCallback (&target);

    EXPECT_FALSE (target.clearRequested);
    EXPECT_EQ (map.getState().getNumChildren(), 0);
}

TEST_F (MidiLearnHandlerTest, MessageCarryingBothRequestsAssignsFirstAndClearsOnTheNext)
{
    map.setLastCC (5);
    target.assignRequested = true;
    target.clearRequested = true;

    // With both flags set, one callback performs only the assignment (to 5) and leaves
    // clearRequested set, so the next callback removes the mapping.
    handler.changeListenerCallback (&target);
    EXPECT_FALSE (target.assignRequested);
    EXPECT_TRUE (target.clearRequested);
    EXPECT_EQ (map.getMappedCC ("dry_wet"), 5);

    handler.changeListenerCallback (&target);
    EXPECT_FALSE (target.clearRequested);
    EXPECT_EQ (map.getMappedCC ("dry_wet"), MidiCCMap::noController);
}

TEST_F (MidiLearnHandlerTest, MessageWithoutRequestsChangesNothing)
{
    map.setLastCC (5);
    map.assignLastCC ("dry_wet");
    const auto before = snapshot (map);

    handler.changeListenerCallback (&target);

    EXPECT_TRUE (map.getState().isEquivalentTo (before));
}

TEST_F (MidiLearnHandlerTest, BroadcastersThatAreNoTargetAreIgnored)
{
    map.setLastCC (5);
    juce::ChangeBroadcaster other;

    // A broadcaster that is not a MIDITarget, and a null pointer, are both ignored even though a
    // controller number (5) is waiting.
    handler.changeListenerCallback (&other);
    handler.changeListenerCallback (nullptr);

    EXPECT_EQ (map.getState().getNumChildren(), 0);
}

TEST_F (MidiLearnHandlerTest, ChangeMessagesFromARegisteredTargetUpdateTheMap)
{
    target.addChangeListener (&handler);
    map.setLastCC (90);

    target.assignRequested = true;
    // sendChangeMessage only queues the message; dispatchPendingMessages delivers it
    // synchronously, which the following checks depend on.
    target.sendChangeMessage();
    EXPECT_EQ (map.getMappedCC ("dry_wet"), MidiCCMap::noController);   // delivered later, on the message loop
    target.dispatchPendingMessages();
    EXPECT_EQ (map.getMappedCC ("dry_wet"), 90);

    target.clearRequested = true;
    target.sendChangeMessage();
    target.dispatchPendingMessages();
    EXPECT_EQ (map.getMappedCC ("dry_wet"), MidiCCMap::noController);

    target.removeChangeListener (&handler);
}

//==============================================================================
// The whole path a user takes: Alt-click a knob, pick a menu item, and the
// knob's change message reaches the handler on the message loop.
class MidiLearnWithKnobTest : public ::testing::Test
{
protected:
    // Names the knob and registers the handler; the destructor unregisters it again.
    MidiLearnWithKnobTest()
    {
        knob.targetName = "out_gain";
        knob.addChangeListener (&handler);
    }

    ~MidiLearnWithKnobTest() override
    {
        knob.removeChangeListener (&handler);
    }

    void choose (int itemId)
    {
        // runMenu is replaced with a lambda that returns the given item id without showing a
        // popup, so showMidiLearnMenu acts as if the user had picked that item.
        knob.runMenu = [itemId] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return itemId; };
        knob.showMidiLearnMenu();
    }

    MidiCCMap map;
    MidiLearnHandler handler { map };
    hlvn::HlvnKnob knob;
};

TEST_F (MidiLearnWithKnobTest, AssignThenClearFromTheKnobsMenu)
{
    map.setLastCC (21);
    choose (hlvn::MIDITarget::assignItemId);
    knob.dispatchPendingMessages();
    EXPECT_EQ (map.getMappedCC ("out_gain"), 21);

    choose (hlvn::MIDITarget::clearItemId);
    knob.dispatchPendingMessages();
    EXPECT_EQ (map.getMappedCC ("out_gain"), MidiCCMap::noController);
    EXPECT_FALSE (knob.assignRequested);
    EXPECT_FALSE (knob.clearRequested);
}

TEST_F (MidiLearnWithKnobTest, BothChoicesBeforeDeliveryAssignFirstAndClearOnTheNextMessage)
{
    map.setLastCC (64);
    choose (hlvn::MIDITarget::clearItemId);
    choose (hlvn::MIDITarget::assignItemId);

    // The two change messages arrive as one: it performs the assignment only.
    knob.dispatchPendingMessages();
    EXPECT_EQ (map.getMappedCC ("out_gain"), 64);
    EXPECT_TRUE (knob.clearRequested);

    // The pending clear request needs another change message before the handler sees it.
    knob.sendChangeMessage();
    knob.dispatchPendingMessages();
    EXPECT_EQ (map.getMappedCC ("out_gain"), MidiCCMap::noController);
    EXPECT_FALSE (knob.clearRequested);
}

TEST_F (MidiLearnWithKnobTest, DismissedMenuLeavesTheMapAlone)
{
    map.setLastCC (3);
    // Item id 0 is what a dismissed popup menu returns, so neither request may be set.
    choose (0);
    knob.dispatchPendingMessages();

    EXPECT_EQ (map.getState().getNumChildren(), 0);
}
