/*
 * Paints an OscilloscopeComponent into an image and checks its three layers: a two-pixel frame in
 * frameColour, a white gloss fading from top to bottom, and the trace path stroked one pixel wide
 * underneath the gloss. Each test builds a scope, sets its trace path and visibility, and reads
 * single pixels. gloss(y) rebuilds the expected gradient colour for a row, so the tests compare
 * against it with a small tolerance.
 */
#include "tests/toolkit/components/PaintProbe.h"
#include "processor/Palette.h"
#include "toolkit/components/OscilloscopeComponent.h"

using namespace paint_probe;

namespace
{
    constexpr int width = 60;
    constexpr int height = 40;
    // The trace runs at y = 20.5, the centre of row 20, so a one-pixel stroke fills exactly that
    // row and spills into neither neighbour.
    constexpr int traceRow = 20;
    const juce::Colour traceColour { 0xff2080e0 };

    // A horizontal trace from x = 10 to x = 50 that covers row 20 exactly.
    juce::Path makeTrace()
    {
        juce::Path trace;
        trace.startNewSubPath (10.0f, (float) traceRow + 0.5f);
        trace.lineTo (50.0f, (float) traceRow + 0.5f);
        return trace;
    }

    juce::Image paintScope (bool traceVisible)
    {
        hlvn::OscilloscopeComponent scope (traceColour);
        scope.setSize (width, height);
        scope.setTracePath (makeTrace());
        scope.setTraceVisible (traceVisible);
        return paintOwn (scope);
    }

    // The gloss at the centre of row y: white from alpha 0.1 at the top to
    // nothing at the bottom.
    juce::Colour gloss (int y)
    {
        // The colour is taken at the row's centre: row 0 gives 0.1 × (1 − 0.5 / 40) = 0.09875 and
        // row 39 gives 0.1 × (1 − 39.5 / 40) = 0.00125.
        return juce::Colours::white.withAlpha (0.1f * (1.0f - ((float) y + 0.5f) / (float) height));
    }
}

TEST (OscilloscopeComponent, FramesItselfWithATwoPixelOutline)
{
    const auto image = paintScope (true);

    for (int i = 0; i < 2; ++i)
    {
        for (int x = 0; x < width; ++x)
        {
            ASSERT_TRUE (pixelIs (image, x, i, frameColour));
            ASSERT_TRUE (pixelIs (image, x, height - 1 - i, frameColour));
        }

        for (int y = 0; y < height; ++y)
        {
            ASSERT_TRUE (pixelIs (image, i, y, frameColour));
            ASSERT_TRUE (pixelIs (image, width - 1 - i, y, frameColour));
        }
    }

    // The third pixel in from the edge must no longer be frame, so the outline is exactly two
    // pixels thick.
    EXPECT_FALSE (pixelIs (image, 2, height / 2, frameColour));
    EXPECT_FALSE (pixelIs (image, width / 2, 2, frameColour));
}

TEST (OscilloscopeComponent, GlossBrightensTheUpperPartOnly)
{
    const auto image = paintScope (false);

    // Rows 2 to 37 are the inside of the frame, sampled at column 30.
    for (int y = 2; y < height - 2; ++y)
        ASSERT_TRUE (pixelIs (image, width / 2, y, gloss (y), 2)) << "row " << y;

    EXPECT_GT (image.getPixelAt (width / 2, 2).getAlpha(), image.getPixelAt (width / 2, height - 3).getAlpha());
}

TEST (OscilloscopeComponent, TraceIsAOnePixelLineWithButtEndsUnderTheGloss)
{
    const auto image = paintScope (true);
    // The gloss is painted over the trace, so the expected pixel is the trace colour with that
    // row's gloss laid on top.
    const auto expectedTrace = traceColour.overlaidWith (gloss (traceRow));

    for (int x = 10; x < 50; ++x)
        ASSERT_TRUE (pixelIs (image, x, traceRow, expectedTrace, 2)) << "column " << x;

    // One pixel thick, and the ends stop where the path stops.
    const auto glossOnly = image.getPixelAt (5, traceRow);
    EXPECT_TRUE (pixelIs (image, 30, traceRow - 1, gloss (traceRow - 1), 2));
    EXPECT_TRUE (pixelIs (image, 30, traceRow + 1, gloss (traceRow + 1), 2));
    EXPECT_TRUE (pixelIs (image, 9, traceRow, glossOnly));
    EXPECT_TRUE (pixelIs (image, 50, traceRow, glossOnly));
}

TEST (OscilloscopeComponent, HiddenTraceLeavesOnlyGlossAndFrame)
{
    const auto image = paintScope (false);

    // Hidden, the trace leaves row 20 identical to its first inner pixel all the way across.
    for (int x = 2; x < width - 2; ++x)
        ASSERT_TRUE (pixelIs (image, x, traceRow, image.getPixelAt (2, traceRow)));
}

TEST (OscilloscopeComponent, MitredJointsKeepTheirPoint)
{
    // A narrow V with its apex at (30, 30): a mitred joint reaches about 2.5
    // pixels past the apex, into row 31, where a bevelled or rounded joint
    // would stop within row 30.
    hlvn::OscilloscopeComponent scope (traceColour);
    scope.setSize (width, height);

    juce::Path v;
    v.startNewSubPath (25.0f, 5.0f);
    v.lineTo (30.0f, 30.0f);
    v.lineTo (35.0f, 5.0f);
    scope.setTracePath (v);

    const auto image = paintOwn (scope);
    // Column 5 of row 31 holds only gloss, the reference that the apex pixels must exceed by more
    // than 30 in alpha.
    const auto glossAlpha = (int) image.getPixelAt (5, 31).getAlpha();

    EXPECT_GT ((int) image.getPixelAt (30, 31).getAlpha(), glossAlpha + 30);
    EXPECT_GT ((int) image.getPixelAt (29, 31).getAlpha(), glossAlpha + 30);
    // Row 34 at the apex column matches the background, so the mitre stops short of it.
    EXPECT_EQ ((int) image.getPixelAt (30, 34).getAlpha(), (int) image.getPixelAt (5, 34).getAlpha());
}
