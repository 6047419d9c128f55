/*
 * Tests a knob that paints a modulation arc in front of its look and, on an alt-click when it has
 * a target name, opens a two-item menu whose choices set request flags and broadcast a change. The
 * fixture builds a 60 x 60 knob, listens to it and counts drag starts. paintKnob records every
 * fill into a RecordingContext, and modulationArc picks the arc out of that record. answerMenuWith
 * swaps in a menu runner that returns a chosen item id, so no real popup ever opens. Change
 * messages only arrive when a test calls dispatchPendingMessages, which is how the tests check
 * that announcements are asynchronous.
 */
#include "tests/toolkit/LookFixture.h"
#include "toolkit/knob/HlvnKnob.h"

#include <limits>

namespace
{

using vesmar::test::dialPoint;
using vesmar::test::RecordedFill;
using vesmar::test::RecordingContext;

// The arc's colour with alpha ignored: fills are compared at full alpha, so both the 0.8 alpha of
// an enabled knob and the 0.2 alpha of a disabled one match it.
constexpr juce::uint32 modulationArgb = 0xff96ca30;

/** Counts change messages, delivered on the spot. */
struct ChangeCounter : public juce::ChangeListener
{
    // Runs only when the broadcaster's pending message is delivered; lastSource lets a test check
    // that the knob itself sent it.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        ++messages;
        lastSource = source;
    }

    int messages = 0;
    juce::ChangeBroadcaster* lastSource = nullptr;
};

class HlvnKnobTest : public vesmar::test::LookFixture
{
protected:
    // The 60 x 60 bounds match the image that paintKnob draws into. onDragStart fires only when a
    // press reaches the slider's own mouse handling, so slidersPresses tells a plain press apart
    // from one the menu swallowed.
    HlvnKnobTest()
    {
        vesmar::test::setUpAsKnob (knob);
        knob.setBounds (0, 0, 60, 60);
        knob.addChangeListener (&listener);
        knob.onDragStart = [this] { ++slidersPresses; };
    }

    // Members are destroyed in reverse order, so listener goes before knob; removing it here stops
    // the knob holding a pointer to a destroyed listener.
    ~HlvnKnobTest() override
    {
        knob.removeChangeListener (&listener);
    }

    /** Everything the knob paints, in order. */
    std::vector<RecordedFill> paintKnob()
    {
        // A cleared image the size of the knob, so nothing left over from an earlier paint can be
        // recorded.
        juce::Image image (juce::Image::ARGB, 60, 60, true, juce::SoftwareImageType());
        RecordingContext context (image);
        {
            // The inner scope ends the Graphics before the recorded fills are copied out.
            juce::Graphics g (context);
            knob.paint (g);
        }
        return context.fills;
    }

    /** The modulation arc, when the knob painted one (always first). */
    std::optional<RecordedFill> modulationArc()
    {
        // Each call paints again from scratch, so any change made to the knob since the last call
        // is reflected.
        const auto fills = paintKnob();

        // Only the first fill can count as the arc, so an arc painted after the look's knob is not
        // accepted.
        if (! fills.empty() && fills.front().fill.isColour()
            && fills.front().fill.colour.withAlpha (1.0f).getARGB() == modulationArgb)
            return fills.front();

        // When the first fill is not the arc, any later fill in the modulation colour fails the
        // test, so an arc painted in the wrong order cannot pass as no arc.
        for (auto& f : fills)
            EXPECT_FALSE (f.fill.isColour() && f.fill.colour.withAlpha (1.0f).getARGB() == modulationArgb);

        return std::nullopt;
    }

    // A left-button press at the knob's centre (30, 30), with the given modifiers added to the
    // button flag and the knob as both target and origin; tests also send it to mouseUp to end the
    // press.
    juce::MouseEvent pressWith (juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, 30.0f },
                                 mods.withFlags (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &knob, &knob, now, { 30.0f, 30.0f }, now, 1, false);
    }

    /** Makes the menu answer with the given item id; counts how often it opened. */
    void answerMenuWith (int itemId)
    {
        // The runner walks the menu with an iterator to copy out each item, keeps a copy of the
        // options and returns itemId as if the user had chosen it; tests pass 0 for a dismissed
        // menu.
        knob.runMenu = [this, itemId] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
        {
            ++menusShown;
            lastMenuItems.clear();

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                lastMenuItems.push_back (it.getItem());

            lastOptions = options;
            return itemId;
        };
    }

    hlvn::HlvnKnob knob;
    ChangeCounter listener;
    // Counts onDragStart calls, one for each press the slider handled itself.
    int slidersPresses = 0;
    int menusShown = 0;
    std::vector<juce::PopupMenu::Item> lastMenuItems;
    juce::PopupMenu::Options lastOptions;
    const float pi = juce::MathConstants<float>::pi;
};

//==============================================================================
TEST_F (HlvnKnobTest, StartsPlainAndBufferedToAnImage)
{
    // A separate knob, so its defaults are seen before the fixture's set-up. The default dial runs
    // clockwise from 1.2 pi to 2.8 pi, a 1.6 pi sweep that leaves a 0.4 pi gap around the bottom
    // at pi.
    hlvn::HlvnKnob fresh;
    EXPECT_NE (fresh.getCachedComponentImage(), nullptr);
    EXPECT_TRUE (fresh.getTargetName().isEmpty());
    EXPECT_FALSE (fresh.assignRequested);
    EXPECT_FALSE (fresh.clearRequested);
    EXPECT_EQ (fresh.getModulationAmount(), 0.0f);
    EXPECT_FALSE (fresh.isModulationSquared());

    const auto rotary = fresh.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.2f * pi);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.8f * pi);
}

TEST_F (HlvnKnobTest, PaintsTheLooksKnobWhenNotModulated)
{
    const auto fills = paintKnob();
    ASSERT_FALSE (fills.empty());
    EXPECT_FALSE (modulationArc().has_value());

    // The look's pointer is the last thing painted.
    ASSERT_TRUE (fills.back().fill.isColour());
    // Compared with alpha included, so the pointer must be painted fully opaque.
    EXPECT_EQ (fills.back().fill.colour.getARGB(), vesmar::test::accentArgb);
}

//==============================================================================
TEST_F (HlvnKnobTest, ModulationArcNeedsMoreThanTheThreshold)
{
    // The threshold is exclusive: an amount of exactly 0.0001 draws nothing, while the next float
    // above it does; negative amounts draw nothing either.
    knob.setModulation (0.0001f, false);
    EXPECT_FALSE (modulationArc().has_value());

    knob.setModulation (-0.5f, false);
    EXPECT_FALSE (modulationArc().has_value());

    knob.setModulation (std::nextafter (0.0001f, 1.0f), false);
    EXPECT_TRUE (modulationArc().has_value());
}

TEST_F (HlvnKnobTest, ModulationArcOnlyOnVerticalDragRotaries)
{
    knob.setModulation (0.5f, false);

    // Every other rotary style, and a linear one, leaves the arc out; the style is streamed so a
    // failure names the case.
    for (auto style : { juce::Slider::Rotary, juce::Slider::RotaryHorizontalDrag,
                        juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::LinearHorizontal })
    {
        knob.setSliderStyle (style);
        EXPECT_FALSE (modulationArc().has_value()) << (int) style;
    }

    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    EXPECT_TRUE (modulationArc().has_value());
}

struct ModulationCase
{
    double value;
    float amount;
    bool squared;
    // Expected start and end angles of the arc, in the dial's radians.
    float from, to;   // dial angles
};

class ModulationAngles : public HlvnKnobTest, public ::testing::WithParamInterface<ModulationCase> {};

TEST_P (ModulationAngles, ArcRunsFromTheValueTowardsTheEndOfTheDial)
{
    const auto& c = GetParam();
    knob.setValue (c.value, juce::dontSendNotification);
    // The value is set first and without a notification, so only the knob's state decides where
    // the arc starts.
    knob.setModulation (c.amount, c.squared);

    const auto arc = modulationArc();
    ASSERT_TRUE (arc.has_value());
    EXPECT_EQ (arc->fill.colour, juce::Colour (modulationArgb).withAlpha (0.8f));

    // The arc square: the largest square centred in the knob above its text box.
    const auto radius = juce::jmin ((60.0f - (float) knob.getTextBoxHeight()) * 0.5f, 30.0f);
    const auto centreY = (60.0f - (float) knob.getTextBoxHeight()) * 0.5f;
    juce::Path expected;
    // An inner circle of 0 makes a solid pie, the same shape the knob is expected to fill.
    expected.addPieSegment (30.0f - radius, centreY - radius, 2.0f * radius, 2.0f * radius, c.from, c.to, 0.0f);

    // Bounds are compared within a tolerance because the case angles are written as multiples of
    // pi rather than computed the way the knob computes them.
    const auto a = arc->path.getBounds(), e = expected.getBounds();
    EXPECT_NEAR (a.getX(), e.getX(), 1.0e-4f);
    EXPECT_NEAR (a.getY(), e.getY(), 1.0e-4f);
    EXPECT_NEAR (a.getRight(), e.getRight(), 1.0e-4f);
    EXPECT_NEAR (a.getBottom(), e.getBottom(), 1.0e-4f);

    // Probe the middle of the arc and just outside both of its ends.
    const auto middle = dialPoint (30.0f, centreY, (c.from + c.to) * 0.5f, radius * 0.5f);
    const auto beforeStart = dialPoint (30.0f, centreY, c.from - 0.05f, radius * 0.5f);
    const auto pastEnd = dialPoint (30.0f, centreY, c.to + 0.05f, radius * 0.5f);
    EXPECT_TRUE (arc->path.contains (middle));
    EXPECT_FALSE (arc->path.contains (beforeStart));
    EXPECT_FALSE (arc->path.contains (pastEnd));
}

// At namespace scope for the case table below, which cannot see the fixture's member of the same
// name.
constexpr float pi = juce::MathConstants<float>::pi;

// The arc starts at the value's angle, 1.2 pi + value x 1.6 pi, and covers amount (squared when
// asked) of what remains. For the last case: value 0.25 starts at 1.6 pi; 0.5 squared is 0.25 of
// the remaining 0.75, so 0.25 + 0.1875 = 0.4375 of the sweep, which ends at 1.9 pi.
INSTANTIATE_TEST_SUITE_P (Knob, ModulationAngles, ::testing::Values (
    // The whole remaining sweep: from the value to 2.8 pi.
    ModulationCase { 0.0, 1.0f, false, 1.2f * pi, 2.8f * pi },
    ModulationCase { 0.5, 1.0f, false, 2.0f * pi, 2.8f * pi },
    // Half the remaining sweep.
    ModulationCase { 0.5, 0.5f, false, 2.0f * pi, 2.4f * pi },
    // 0.5 squared is a quarter: from 1.2 pi to 1.6 pi at the bottom of the range.
    ModulationCase { 0.0, 0.5f, true, 1.2f * pi, 1.6f * pi },
    ModulationCase { 0.25, 0.5f, true, 1.6f * pi, 1.9f * pi }));

TEST_F (HlvnKnobTest, ModulationArcLeavesRoomForTheTextBox)
{
    // A 20-pixel box below the 60-pixel knob leaves 40 pixels above it for the arc square.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 40, 20);
    knob.setModulation (1.0f, false);

    // 60 x 60 with a 20-pixel box: a 40-pixel square centred at (30, 20).
    const auto arc = modulationArc();
    ASSERT_TRUE (arc.has_value());
    juce::Path expected;
    // 3.7699115 and 5.0265474 are the default start angle and sweep as floats; exact path equality
    // follows, so the knob must arrive at these very values.
    expected.addPieSegment (10.0f, 0.0f, 40.0f, 40.0f, 3.7699115f, 5.0265474f + 3.7699115f, 0.0f);
    EXPECT_TRUE (arc->path == expected);
}

TEST_F (HlvnKnobTest, ModulationAnglesAreTheDefaultDialsInSinglePrecision)
{
    knob.setValue (0.25, juce::dontSendNotification);
    knob.setModulation (0.5f, true);

    const auto arc = modulationArc();
    ASSERT_TRUE (arc.has_value());

    // Worked the knob's way in floats: from 0.25 of the sweep, and to 0.25 plus 0.75 x 0.25 (0.5
    // squared) of the sweep. The expected square is the whole 60 x 60 knob, because no text box
    // takes height here.
    const auto from = 0.25f * 5.0265474f + 3.7699115f;
    const auto to = ((1.0f - 0.25f) * 0.25f + 0.25f) * 5.0265474f + 3.7699115f;
    juce::Path expected;
    expected.addPieSegment (0.0f, 0.0f, 60.0f, 60.0f, from, to, 0.0f);
    EXPECT_TRUE (arc->path == expected);
}

TEST_F (HlvnKnobTest, ModulationArcIsEmptyAtTheTopOfTheRange)
{
    // At the top of the range, start and end are both 2.8 pi: the arc is still painted, but covers
    // no pixels.
    knob.setValue (1.0, juce::dontSendNotification);
    knob.setModulation (1.0f, false);

    const auto arc = modulationArc();
    ASSERT_TRUE (arc.has_value());
    EXPECT_EQ (vesmar::test::countCoveredPixels (arc->path, arc->transform), 0);
}

TEST_F (HlvnKnobTest, ModulationArcFollowsTheDefaultDialNotTheKnobsOwn)
{
    // The knob's own dial is changed to 0 to pi. The arc still uses 1.2 to 2.8 pi: from value 0
    // with 0.5 squared it ends at 1.6 pi, so 1.4 pi lies inside it but outside the knob's own
    // dial.
    knob.setRotaryParameters (0.0f, pi, true);
    knob.setValue (0.0, juce::dontSendNotification);
    knob.setModulation (0.5f, true);

    const auto arc = modulationArc();
    ASSERT_TRUE (arc.has_value());
    const auto inside = dialPoint (30.0f, 30.0f, 1.4f * pi, 15.0f);
    EXPECT_TRUE (arc->path.contains (inside));
}

TEST_F (HlvnKnobTest, DisabledKnobDrawsTheArcFainter)
{
    juce::Component parent;
    parent.addAndMakeVisible (knob);
    knob.setModulation (0.5f, false);
    // Disabling the parent disables the knob, which draws the arc at 0.2 alpha in place of 0.8.
    parent.setEnabled (false);

    const auto arc = modulationArc();
    ASSERT_TRUE (arc.has_value());
    EXPECT_EQ (arc->fill.colour, juce::Colour (modulationArgb).withAlpha (0.2f));
}

//==============================================================================
TEST_F (HlvnKnobTest, AltClickWithoutATargetNameIsAPlainPress)
{
    answerMenuWith (1);
    // Without a target name the alt modifier is ignored and the press goes to the slider.
    knob.mouseDown (pressWith (juce::ModifierKeys::altModifier));

    EXPECT_EQ (menusShown, 0);
    EXPECT_EQ (slidersPresses, 1);
    EXPECT_FALSE (knob.assignRequested);

    // Ends the drag that the plain press began.
    knob.mouseUp (pressWith (juce::ModifierKeys::altModifier));
}

TEST_F (HlvnKnobTest, PlainClickWithATargetNameIsAPlainPress)
{
    knob.targetName = "dry_wet";
    answerMenuWith (1);
    knob.mouseDown (pressWith ({}));

    EXPECT_EQ (menusShown, 0);
    EXPECT_EQ (slidersPresses, 1);
    knob.mouseUp (pressWith ({}));
}

TEST_F (HlvnKnobTest, AltClickWithATargetNameOpensTheMidiLearnMenu)
{
    knob.targetName = "dry_wet";
    knob.setValue (0.3, juce::dontSendNotification);
    answerMenuWith (0);

    knob.mouseDown (pressWith (juce::ModifierKeys::altModifier));

    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (slidersPresses, 0);   // the slider never saw the press
    // The swallowed press leaves the value where it was.
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.3);

    // The menu has exactly two items, with ids 1 and 2; the flags tested below map 1 to assign and
    // 2 to clear.
    ASSERT_EQ (lastMenuItems.size(), 2u);
    EXPECT_EQ (lastMenuItems[0].itemID, 1);
    EXPECT_EQ (lastMenuItems[0].text, "ASSIGN TO LAST CC");
    EXPECT_EQ (lastMenuItems[1].itemID, 2);
    EXPECT_EQ (lastMenuItems[1].text, "CLEAR CC MAPPING");

    for (auto& item : lastMenuItems)
    {
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    // The menu opens with item 1 in view and is at least 60 wide, the knob's width in this
    // fixture; the other options keep their zero defaults.
    EXPECT_EQ (lastOptions.getItemThatMustBeVisible(), 1);
    EXPECT_EQ (lastOptions.getMinimumWidth(), 60);
    EXPECT_EQ (lastOptions.getMaximumNumColumns(), 0);
    EXPECT_EQ (lastOptions.getStandardItemHeight(), 0);
}

TEST_F (HlvnKnobTest, MenuChoicesSetTheirFlagAndAnnounceIt)
{
    knob.targetName = "in_gain";

    answerMenuWith (1);
    // The menu can also be shown without a mouse event.
    knob.showMidiLearnMenu();
    EXPECT_TRUE (knob.assignRequested);
    EXPECT_FALSE (knob.clearRequested);
    EXPECT_EQ (listener.messages, 0);   // asynchronous
    // Delivers the pending change message now, in place of waiting on the message loop.
    knob.dispatchPendingMessages();
    EXPECT_EQ (listener.messages, 1);
    EXPECT_EQ (listener.lastSource, static_cast<juce::ChangeBroadcaster*> (&knob));

    knob.assignRequested = false;   // as the listener does
    answerMenuWith (2);
    knob.showMidiLearnMenu();
    EXPECT_FALSE (knob.assignRequested);
    EXPECT_TRUE (knob.clearRequested);
    knob.dispatchPendingMessages();
    EXPECT_EQ (listener.messages, 2);
}

TEST_F (HlvnKnobTest, DismissingTheMenuChangesNothingAndSendsNothing)
{
    knob.targetName = "in_gain";
    answerMenuWith (0);
    knob.mouseDown (pressWith (juce::ModifierKeys::altModifier));
    knob.dispatchPendingMessages();

    EXPECT_EQ (menusShown, 1);
    EXPECT_FALSE (knob.assignRequested);
    EXPECT_FALSE (knob.clearRequested);
    EXPECT_EQ (listener.messages, 0);
}

TEST_F (HlvnKnobTest, AssigningWhileAClearIsPendingKeepsBothRequests)
{
    knob.targetName = "out_gain";
    // Set by hand; choosing assign must not reset it.
    knob.clearRequested = true;

    answerMenuWith (1);
    knob.mouseDown (pressWith (juce::ModifierKeys::altModifier));
    EXPECT_TRUE (knob.assignRequested);
    EXPECT_TRUE (knob.clearRequested);

    // Choosing it again keeps it set.
    knob.showMidiLearnMenu();
    EXPECT_TRUE (knob.assignRequested);
    knob.dispatchPendingMessages();
    EXPECT_EQ (listener.messages, 1);   // the two messages coalesce into one delivery
}

TEST_F (HlvnKnobTest, TargetNameIsReturnedAsACopy)
{
    knob.targetName = "x_traj_amount";
    // Changing the returned string leaves the knob's own name untouched.
    auto name = knob.getTargetName();
    name = "changed";
    EXPECT_EQ (knob.getTargetName(), "x_traj_amount");
}

} // namespace

TEST_F (HlvnKnobTest, KeepsItsLastValueWhenHandedNaN)
{
    // A range that includes negative values, so the kept value is not a range end.
    knob.setRange (-70.0, 6.0, 0.001);
    knob.setValue (-3.5, juce::sendNotificationSync);

    // Both signs of NaN must be refused.
    for (auto value : { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN() })
    {
        knob.setValue (value, juce::sendNotificationSync);
        // ASSERT stops the test here, so a knob that took NaN never reaches the dispatch loop
        // below.
        ASSERT_EQ (knob.getValue(), -3.5) << value;

        // A slider left holding NaN would keep posting itself change messages
        // and this would never return.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (knob.getValue(), -3.5) << value;
    }
}
