/*
 * Tests the bipolar look, which draws the value arc from the top of the dial to the pointer rather
 * than from the start of the dial. The fixture's draw sets the slider's value and, separately, the
 * position handed to drawRotarySlider, so tests can make the two disagree. It then picks out the
 * arc, the one fill in the accent colour at 0.8 alpha, and the pointer, the one fill in the accent
 * colour at full alpha. expectedArc and angleAt rebuild the expected shapes in single precision.
 */
#include "tests/toolkit/LookFixture.h"

namespace
{

using vesmar::test::countCoveredPixels;
using vesmar::test::dialPoint;
using vesmar::test::RecordedFill;
using vesmar::test::RecordingContext;

class HVBipolarLookTest : public vesmar::test::LookFixture
{
protected:
    HVBipolarLookTest()
    {
        vesmar::test::setUpAsKnob (slider);
    }

    /** Draws the 60 x 60 knob at the given value; returns the arc and the pointer. */
    std::pair<RecordedFill, RecordedFill> draw (double value, float sliderPos)
    {
        // The value set here decides which side of the top the arc goes, while sliderPos decides
        // where the pointer and the arc's far end sit.
        slider.setValue (value, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, 60, 60, true, juce::SoftwareImageType());
        RecordingContext context (image);
        {
            juce::Graphics g (context);
            const auto rotary = slider.getRotaryParameters();
            bipolarLook.drawRotarySlider (g, 0, 0, 60, 60, sliderPos,
                                          rotary.startAngleRadians, rotary.endAngleRadians, slider);
        }

        const auto arcs = context.fillsInColour (juce::Colour (vesmar::test::accentArgb).withAlpha (0.8f));
        const auto pointers = context.fillsInColour (juce::Colour (vesmar::test::accentArgb));
        // Exactly one arc fill and one pointer fill are expected on every draw.
        EXPECT_EQ (arcs.size(), 1u);
        EXPECT_EQ (pointers.size(), 1u);
        return { *arcs.at (0), *pointers.at (0) };
    }

    juce::Path expectedArc (float from, float to) const
    {
        juce::Path arc;
        // A 2-pixel margin makes a 56-pixel dial at (2, 2); the arc square sits a further
        // 2.8000007 in on every side, 50.4 pixels wide, the same inset the plain look uses.
        arc.addPieSegment (2.0f + 2.8000007f, 2.0f + 2.8000007f, 56.0f - 2.0f * 2.8000007f, 56.0f - 2.0f * 2.8000007f,
                           from, to, 0.0f);
        return arc;
    }

    static float angleAt (float proportion)
    {
        // Linear between the default start and end angles; 0.5 gives 6.2831855, 2 pi, the top of
        // the dial.
        return 3.7699115f + proportion * (8.796459f - 3.7699115f);
    }

    juce::Slider slider;
    const float pi = juce::MathConstants<float>::pi;
};

TEST_F (HVBipolarLookTest, CentreAngleIsTheTopOfTheDefaultDial)
{
    const auto rotary = slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 3.7699115f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.796459f);
    EXPECT_FLOAT_EQ (angleAt (0.5f), 6.2831855f);
}

TEST_F (HVBipolarLookTest, MiddleOfTheRangeShowsNoArcAndAnUprightPointer)
{
    const auto [arc, pointer] = draw (0.5, 0.5f);
    // At the middle the arc runs from the top to the top and covers no pixels.
    EXPECT_EQ (countCoveredPixels (arc.path, arc.transform), 0);

    // The pointer's tip at (0, -12.6) in its own coordinates lands straight above the centre at
    // (30, 17.4).
    const auto tip = juce::Point<float> (0.0f, -12.6f).transformedBy (pointer.transform);
    EXPECT_NEAR (tip.x, 30.0f, 1.0e-4f);
    EXPECT_NEAR (tip.y, 30.0f - 12.6f, 1.0e-4f);
}

TEST_F (HVBipolarLookTest, BelowTheMiddleTheArcRunsFromThePointerToTheTop)
{
    const auto [arc, pointer] = draw (0.25, 0.25f);
    // angleAt(0.25) is 1.6 pi, so the arc runs from 1.6 pi up to 2 pi.
    EXPECT_TRUE (arc.path == expectedArc (angleAt (0.25f), 2.0f * pi));

    // 1.8 pi lies between pointer and top; 2.2 pi is past the top and 1.4 pi is behind the
    // pointer, so neither should be covered.
    const auto inside = dialPoint (30.0f, 30.0f, 1.8f * pi, 20.0f);
    const auto pastTop = dialPoint (30.0f, 30.0f, 2.2f * pi, 20.0f);
    const auto beforePointer = dialPoint (30.0f, 30.0f, 1.4f * pi, 20.0f);
    EXPECT_TRUE (vesmar::test::covers (arc, inside.x, inside.y));
    EXPECT_FALSE (vesmar::test::covers (arc, pastTop.x, pastTop.y));
    EXPECT_FALSE (vesmar::test::covers (arc, beforePointer.x, beforePointer.y));
}

TEST_F (HVBipolarLookTest, AboveTheMiddleTheArcRunsFromTheTopToThePointer)
{
    const auto [arc, pointer] = draw (0.75, 0.75f);
    // angleAt(0.75) is 2.4 pi, so the arc runs from 2 pi to 2.4 pi; 2.2 pi is inside it and 1.8 pi
    // is not.
    EXPECT_TRUE (arc.path == expectedArc (2.0f * pi, angleAt (0.75f)));

    const auto inside = dialPoint (30.0f, 30.0f, 2.2f * pi, 20.0f);
    const auto beforeTop = dialPoint (30.0f, 30.0f, 1.8f * pi, 20.0f);
    EXPECT_TRUE (vesmar::test::covers (arc, inside.x, inside.y));
    EXPECT_FALSE (vesmar::test::covers (arc, beforeTop.x, beforeTop.y));
}

TEST_F (HVBipolarLookTest, TheArcsSideFollowsTheValueNotTheDrawnPosition)
{
    // The value lies below the middle, the position handed in above it: the
    // arc runs from the pointer's angle to the top, leftwards of the pointer.
    const auto [arc, pointer] = draw (0.25, 0.75f);
    EXPECT_TRUE (arc.path == expectedArc (angleAt (0.75f), 2.0f * pi));
}

TEST_F (HVBipolarLookTest, EveryOtherPartIsTheLooksKnob)
{
    // Disabled: the same alphas as the plain look.
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    // Disabling the parent disables the slider.
    parent.setEnabled (false);
    slider.setValue (0.9, juce::dontSendNotification);

    juce::Image image (juce::Image::ARGB, 60, 60, true, juce::SoftwareImageType());
    RecordingContext context (image);
    {
        juce::Graphics g (context);
        bipolarLook.drawRotarySlider (g, 0, 0, 60, 60, 0.9f, angleAt (0.0f), angleAt (1.0f), slider);
    }

    const auto accent = juce::Colour (vesmar::test::accentArgb);
    // The pointer is drawn at 0.5 alpha and the arc at 0.5 x 0.8, one fill each; no transparency
    // layer is begun, so the fading is done in the colours alone.
    EXPECT_EQ (context.fillsInColour (accent.withAlpha (0.5f)).size(), 1u);
    EXPECT_EQ (context.fillsInColour (accent.withAlpha (0.5f).withMultipliedAlpha (0.8f)).size(), 1u);
    EXPECT_EQ (context.transparencyLayersBegun, 0);
}

} // namespace
