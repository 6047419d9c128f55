/*
 * Exercises VesmarPad, the 284-pixel square XY control that writes the x_pos and y_pos parameters
 * of a VesmarAudioProcessor, through its mouse handlers, its timer and its static drawing helpers.
 * Each fixture test builds a fresh processor and a pad bound to those two parameters. Where host
 * traffic matters, a HostRecorder logs each begin, value and end event with its parameter index. A
 * press maps the pointer to a handle centre 8 pixels up and left of it, limited to 8..276. The
 * handle becomes a value over the 268-pixel span, which the parameters snap to 0.001.
 */
#include <gtest/gtest.h>

#include "editor/controls/VesmarPad.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/editor/EditorTestSupport.h"

using editortest::HostRecorder;
using editortest::mouseAt;

namespace
{
    // Parameter indices under which HostRecorder reports x_pos and y_pos; the gesture tests
    // compare event indices with these.
    constexpr int xIndex = 1;
    constexpr int yIndex = 2;

    class PadTest : public ::testing::Test
    {
    protected:
        // Every pad is 284 by 284. This fixes the handle span at 284 - 2 x 8 = 268 and the dot
        // span at 284 - 2 x 4 = 276, which all the expected numbers below rely on.
        std::unique_ptr<VesmarPad> makePad (bool hostIsAbletonLive = false)
        {
            auto pad = std::make_unique<VesmarPad> (processor.parameters.getParameter ("x_pos"),
                                                    processor.parameters.getParameter ("y_pos"),
                                                    &processor, hostIsAbletonLive);
            pad->setBounds (98, 70, 284, 284);
            return pad;
        }

        // Reads the stored raw value of a parameter, which for x_pos and y_pos is the snapped 0..1
        // value rather than what the host was told.
        float raw (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

        void setParameter (const char* id, float normalised)
        {
            processor.parameters.getParameter (id)->setValueNotifyingHost (normalised);
        }

        // The timer pulls the processor's current values into the pad, so it must run before the
        // snapshot. The snapshot is taken at scale 1, so image pixels match pad coordinates.
        juce::Image render (VesmarPad& pad)
        {
            pad.timerCallback();
            return pad.createComponentSnapshot (pad.getLocalBounds(), false, 1.0f);
        }

        VesmarAudioProcessor processor;
    };
}

TEST_F (PadTest, PressAt100By50PutsTheHandleAt92By42AndSetsSnappedValues)
{
    auto pad = makePad();
    HostRecorder host (processor);

    // Pointer (100, 50) less the 8-pixel offset gives the handle (92, 42).
    pad->mouseDown (mouseAt (*pad, 100.0f, 50.0f));

    EXPECT_EQ (pad->getHandleCentre(), juce::Point<float> (92.0f, 42.0f));

    // (92 - 8) / 268 and (42 - 8) / 268, snapped to the parameters' step of 0.001
    EXPECT_FLOAT_EQ (raw ("x_pos"), 0.313f);
    EXPECT_FLOAT_EQ (raw ("y_pos"), 0.127f);

    pad->mouseUp (mouseAt (*pad, 100.0f, 50.0f));

    using Kind = HostRecorder::Kind;
    // One press and release gives each parameter a begin, one value and an end. At each step x
    // comes before y, and both begins come before any value.
    ASSERT_EQ (host.events.size(), 6u);
    EXPECT_EQ (host.events[0].kind, Kind::begin);  EXPECT_EQ (host.events[0].index, xIndex);
    EXPECT_EQ (host.events[1].kind, Kind::begin);  EXPECT_EQ (host.events[1].index, yIndex);
    EXPECT_EQ (host.events[2].kind, Kind::value);  EXPECT_EQ (host.events[2].index, xIndex);
    EXPECT_EQ (host.events[3].kind, Kind::value);  EXPECT_EQ (host.events[3].index, yIndex);
    EXPECT_EQ (host.events[4].kind, Kind::end);    EXPECT_EQ (host.events[4].index, xIndex);
    EXPECT_EQ (host.events[5].kind, Kind::end);    EXPECT_EQ (host.events[5].index, yIndex);
    // The host hears the unsnapped value 84 / 268 = 0.3134..., while the stored raw value checked
    // above is 0.313.
    EXPECT_FLOAT_EQ (host.events[2].value, 84.0f / 268.0f);
    EXPECT_FLOAT_EQ (host.events[3].value, 34.0f / 268.0f);
}

TEST_F (PadTest, EveryDragStepIsNotifiedWithinOneGesturePerParameter)
{
    auto pad = makePad();
    HostRecorder host (processor);

    pad->mouseDown (mouseAt (*pad, 100.0f, 50.0f));
    pad->mouseDrag (mouseAt (*pad, 120.0f, 60.0f));
    pad->mouseDrag (mouseAt (*pad, 140.0f, 70.0f));
    pad->mouseUp (mouseAt (*pad, 140.0f, 70.0f));

    // The press and both drags each send one value, while the gesture opens once on the press and
    // closes once on the release.
    for (const auto index : { xIndex, yIndex })
    {
        EXPECT_EQ (host.count (HostRecorder::Kind::begin, index), 1);
        EXPECT_EQ (host.count (HostRecorder::Kind::value, index), 3);
        EXPECT_EQ (host.count (HostRecorder::Kind::end, index), 1);
    }

    // The last step: handle at (132, 62)
    EXPECT_FLOAT_EQ (raw ("x_pos"), 0.463f);
    EXPECT_FLOAT_EQ (raw ("y_pos"), 0.201f);
}

TEST_F (PadTest, InAbletonLiveValuesAreNotifiedWithoutGestures)
{
    auto pad = makePad (true);
    HostRecorder host (processor);

    pad->mouseDown (mouseAt (*pad, 100.0f, 50.0f));
    pad->mouseUp (mouseAt (*pad, 100.0f, 50.0f));

    // Only the two value events remain, yet the stored values are the same snapped ones a gesture
    // would give.
    ASSERT_EQ (host.events.size(), 2u);
    EXPECT_EQ (host.events[0].kind, HostRecorder::Kind::value);
    EXPECT_EQ (host.events[1].kind, HostRecorder::Kind::value);
    EXPECT_FLOAT_EQ (raw ("x_pos"), 0.313f);
    EXPECT_FLOAT_EQ (raw ("y_pos"), 0.127f);
}

// Each case presses at the same x and y, so one number checks both axes: handle = pointer - 8,
// limited to 8..276, and value = (handle - 8) / 268, snapped.
TEST_F (PadTest, PointerPositionsAtAndBeyondTheEdgesGiveLimitedValues)
{
    struct Case { float pointer; float handle; float value; };

    const Case cases[] =
    {
        { -50.0f,   8.0f, 0.0f },     // dragged out past the top or left edge
        {   0.0f,   8.0f, 0.0f },
        {  16.0f,   8.0f, 0.0f },     // 16 or less gives 0
        {  17.0f,   9.0f, 0.004f },   // 1 / 268
        { 283.0f, 275.0f, 0.996f },   // the largest value inside the pad, 267 / 268
        { 284.0f, 276.0f, 1.0f },     // 1 needs the pointer at the edge or beyond
        { 500.0f, 276.0f, 1.0f },
    };

    auto pad = makePad();

    // The same pad is reused; each press sets the handle afresh from the pointer, so no case leans
    // on the one before.
    for (const auto& c : cases)
    {
        pad->mouseDown (mouseAt (*pad, c.pointer, c.pointer));
        pad->mouseUp (mouseAt (*pad, c.pointer, c.pointer));

        EXPECT_EQ (pad->getHandleCentre(), juce::Point<float> (c.handle, c.handle)) << "pointer " << c.pointer;
        EXPECT_FLOAT_EQ (raw ("x_pos"), c.value) << "pointer " << c.pointer;
        EXPECT_FLOAT_EQ (raw ("y_pos"), c.value) << "pointer " << c.pointer;
    }
}

TEST_F (PadTest, TimerDerivesHandleAndDotFromParametersAndPublishedPoint)
{
    auto pad = makePad();

    // x = 0 puts the handle at the left margin 8 and y = 1 at the bottom 276, so y grows downward
    // with no flip. The dot uses margin 4, so padX = 1 gives 4 + 276 = 280 and padY = 0.25 gives
    // 73.
    setParameter ("x_pos", 0.0f);
    setParameter ("y_pos", 1.0f);
    processor.padX.store (1.0f);
    processor.padY.store (0.25f);
    pad->timerCallback();

    EXPECT_EQ (pad->getHandleCentre(), juce::Point<float> (8.0f, 276.0f));
    EXPECT_EQ (pad->getDotCentre(), juce::Point<float> (280.0f, 4.0f + 276.0f * 0.25f));

    // The handle follows the snapped value, not the pointer: 268 x 0.313 + 8.
    pad->mouseDown (mouseAt (*pad, 100.0f, 50.0f));
    pad->mouseUp (mouseAt (*pad, 100.0f, 50.0f));
    pad->timerCallback();
    // 268 x 0.313 + 8 = 91.884, not the 92 the pointer gave, because the timer rebuilt the handle
    // from the stored snapped value.
    EXPECT_FLOAT_EQ (pad->getHandleCentre().x, 268.0f * 0.313f + 8.0f);
}

TEST_F (PadTest, ValueMappingsMatchTheHandleAndDotMargins)
{
    auto pad = makePad();

    // valueToX and valueToY compute margin + value x (284 - 2 x margin). A value below 0 stops at
    // the margin, and one above 1 stops at the pad width 284 rather than at 276. The inverse maps
    // use the handle margin 8 and limit the unsnapped result to 0..1.
    EXPECT_FLOAT_EQ (pad->valueToX (0.0f, 8.0f), 8.0f);
    EXPECT_FLOAT_EQ (pad->valueToX (1.0f, 8.0f), 276.0f);
    EXPECT_FLOAT_EQ (pad->valueToY (0.5f, 4.0f), 142.0f);
    EXPECT_FLOAT_EQ (pad->valueToX (-1.0f, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ (pad->valueToX (2.0f, 8.0f), 284.0f);      // limited to the pad's width
    EXPECT_FLOAT_EQ (pad->handleXToValue (92.0f), 84.0f / 268.0f);
    EXPECT_FLOAT_EQ (pad->handleYToValue (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (pad->handleYToValue (300.0f), 1.0f);
}

TEST (PadTrajectorySwitch, ARawValueOfExactlyOneHalfCountsAsOff)
{
    // The switch is on only for raw values strictly above 0.5; the smallest float above 0.5
    // already counts as on.
    EXPECT_FALSE (VesmarPad::isTrajectoryOn (0.0f));
    EXPECT_FALSE (VesmarPad::isTrajectoryOn (0.5f));
    EXPECT_TRUE (VesmarPad::isTrajectoryOn (std::nextafter (0.5f, 1.0f)));
    EXPECT_TRUE (VesmarPad::isTrajectoryOn (1.0f));
}

TEST_F (PadTest, WithTheTrajectoryAtOneHalfNoBoxIsDrawn)
{
    auto pad = makePad();
    auto& trajectory = *processor.parameters.getRawParameterValue ("trajectory");

    processor.xMin.store (0.0f);
    processor.xMax.store (0.5f);
    processor.yMin.store (0.0f);
    processor.yMax.store (0.5f);
    processor.padX.store (0.25f);
    processor.padY.store (0.25f);

    // A pixel inside the box, off the grid lines and away from the handle,
    // the dot and the particles.
    const int x = 35, y = 35;

    // Each render runs the timer first, so the new trajectory value reaches the pad before the
    // pixel is read.
    trajectory.store (0.0f);
    const auto off = render (*pad).getPixelAt (x, y);

    trajectory.store (0.5f);
    const auto half = render (*pad).getPixelAt (x, y);

    trajectory.store (1.0f);
    const auto on = render (*pad).getPixelAt (x, y);

    // Exactly 0.5 draws the same as 0, agreeing with isTrajectoryOn, while 1 draws the box and
    // changes the pixel.
    EXPECT_EQ (half, off);
    EXPECT_NE (on, off);
}

TEST (PadLevelFigures, SilenceAndFullLevel)
{
    const juce::Rectangle<float> handle (84.0f, 34.0f, 16.0f, 16.0f);
    // 142 / 7 equals 284 / 14, so at full level the particle size equals this scale.
    const float particleScale = 142.0f / 7.0f;

    // At silence the ring has zero width and sits on the handle centre (92, 42), with ring alpha
    // 0.2, glow alpha 0.3 and particles of size 2.
    const auto silent = VesmarPad::levelFigures (0.0f, handle, particleScale);
    EXPECT_FLOAT_EQ (silent.level, 0.0f);
    EXPECT_FLOAT_EQ (silent.ringAlpha, 0.2f);
    EXPECT_FLOAT_EQ (silent.ring.getWidth(), 0.0f);
    EXPECT_EQ (silent.ring.getCentre(), handle.getCentre());
    EXPECT_FLOAT_EQ (silent.glowAlpha, 0.3f);
    EXPECT_FLOAT_EQ (silent.particleSize, 2.0f);

    // Levels above 1 are limited to 1, so 4 gives the same figures as 1: a 128-pixel ring, alpha
    // 0.95 and a glow opaque at its centre.
    for (const auto level : { 1.0f, 4.0f })
    {
        const auto loud = VesmarPad::levelFigures (level, handle, particleScale);
        EXPECT_FLOAT_EQ (loud.level, 1.0f);
        EXPECT_FLOAT_EQ (loud.ringAlpha, 0.95f);
        EXPECT_FLOAT_EQ (loud.ring.getWidth(), 128.0f);
        EXPECT_FLOAT_EQ (loud.ring.getHeight(), 128.0f);
        EXPECT_EQ (loud.ring.getCentre(), handle.getCentre());
        EXPECT_GE (loud.glowAlpha, 1.0f);                     // fully opaque at its centre
        EXPECT_NEAR (loud.particleSize, 284.0f / 14.0f, 1.0e-5f);
    }

    // The square root: a quarter of full level gives half the ring.
    EXPECT_FLOAT_EQ (VesmarPad::levelFigures (0.25f, handle, particleScale).ring.getWidth(), 64.0f);
    EXPECT_FLOAT_EQ (VesmarPad::levelFigures (-1.0f, handle, particleScale).level, 0.0f);
}

TEST (PadTrajectoryDot, StaysInsideItsBoxAndShrinksToASmallerOne)
{
    const juce::Rectangle<float> dot (-2.0f, 96.0f, 8.0f, 8.0f);

    // The 8-pixel dot hangs 2 pixels past the left edge, so it moves right to x = 0. It also moves
    // up from 96 to 92, so its bottom meets 100, and its size stays the same.
    EXPECT_EQ (VesmarPad::dotWithinBox (dot, { 0.0f, 0.0f, 100.0f, 100.0f }),
               juce::Rectangle<float> (0.0f, 92.0f, 8.0f, 8.0f));

    // A 5 by 3 box cannot hold an 8-pixel dot, so the result is the box itself.
    EXPECT_EQ (VesmarPad::dotWithinBox (dot, { 10.0f, 20.0f, 5.0f, 3.0f }),
               juce::Rectangle<float> (10.0f, 20.0f, 5.0f, 3.0f));
}

TEST_F (PadTest, SendsGesturesUnlessTheHostIsAbletonLive)
{
    // The constructor flag decides the outcome; without the flag the pad judges the host it runs
    // in.
    EXPECT_TRUE (makePad (false)->sendsChangeGestures());
    EXPECT_FALSE (makePad (true)->sendsChangeGestures());

    // Run as a test program, the host is no Ableton Live.
    VesmarPad detected (processor.parameters.getParameter ("x_pos"),
                        processor.parameters.getParameter ("y_pos"), &processor);
    EXPECT_TRUE (detected.sendsChangeGestures());
}
