/*
 * Tests an `HlvnPanel` by the pixels it paints. `paintPanel` builds an 80×60 panel from edge
 * flags, header-band settings and the dimmed flag, and returns the image that `paintOwn` gives
 * back. Each test compares pixels with `pixelIs` against a computed colour or against a plain
 * panel painted the same way. It covers the background gradient, each edge line and its width, the
 * header band and dimming, and finally the constructor and accessors.
 */
#include "tests/toolkit/components/PaintProbe.h"
#include "toolkit/components/HlvnPanel.h"

using namespace paint_probe;

namespace
{
    // The background fill and the edge-line colour that the tests expect to find in the image.
    const juce::Colour panelColour { 0xff181818 };
    const juce::Colour edgeColour  { 0xff3b3b3b };
    constexpr int width = 80;
    constexpr int height = 60;

    // Builds a new panel on each call, so no setting carries over between paints; the defaults
    // give no band and no dimming.
    juce::Image paintPanel (int edges, bool headerBand = false, int bandHeight = 0, bool dimmed = false)
    {
        hlvn::HlvnPanel panel (edges);
        panel.setHeaderBand (headerBand, bandHeight);
        panel.setDimmed (dimmed);
        panel.setSize (width, height);
        return paintOwn (panel);
    }

    // The renderer blends such faint white in 8-bit steps, so the gradient's
    // rows may sit a step or two below the exact blend.
    constexpr int gradientTolerance = 2;

    // The background at the centre of row y: the fill under the gradient from
    // transparent at 0.15 h to white at alpha 0.02 at the bottom.
    juce::Colour expectedBackground (int y, juce::Colour base = panelColour)
    {
        // The gradient starts at 0.15 × 60 = 9. For row 30 the proportion is (30.5 − 9) / 51 ≈
        // 0.42, giving white at alpha ≈ 0.0084. Rows up to 8 clamp to 0, and row 59 gives ≈ 0.99.
        const auto start = 0.15f * (float) height;
        const auto proportion = juce::jlimit (0.0f, 1.0f, ((float) y + 0.5f - start) / ((float) height - start));
        return base.overlaidWith (juce::Colours::white.withAlpha (0.02f * proportion));
    }
}

TEST (HlvnPanel, WithEveryFlagOffPaintsOnlyTheBackgroundAndItsGradient)
{
    const auto image = paintPanel (hlvn::HlvnPanel::noEdges);

    for (int y = 0; y < height; ++y)
    {
        // Above 0.15 h the gradient is fully transparent: the plain fill.
        const auto tolerance = (float) y + 0.5f < 0.15f * (float) height ? 0 : gradientTolerance;
        ASSERT_TRUE (pixelIs (image, 0, y, expectedBackground (y), tolerance));

        // No edge line and no band: every row is one colour from edge to edge.
        for (int x = 1; x < width; ++x)
            ASSERT_TRUE (pixelIs (image, x, y, image.getPixelAt (0, y)));

        // Lightening only ever grows downwards.
        if (y > 0)
        {
            // The red channel stands for brightness here, since a white overlay raises every
            // channel.
            ASSERT_GE (image.getPixelAt (0, y).getRed(), image.getPixelAt (0, y - 1).getRed());
        }
    }

    // The lightening towards the bottom is visible.
    EXPECT_GT (image.getPixelAt (0, height - 1).getRed(), panelColour.getRed());
}

TEST (HlvnPanel, EachEdgeFlagAddsItsLineOverTheBackground)
{
    // An edge flag and the rectangles its lines must cover, in pixels.
    struct Case { int edges; std::vector<juce::Rectangle<int>> lines; };

    const std::vector<Case> cases {
        { hlvn::HlvnPanel::topEdge,    { { 0, 0, width, 1 } } },
        { hlvn::HlvnPanel::leftEdge,   { { 0, 0, 2, height } } },
        { hlvn::HlvnPanel::bottomEdge, { { 0, height - 1, width, 1 } } },
        { hlvn::HlvnPanel::rightEdge,  { { width - 2, 0, 2, height } } },
        { hlvn::HlvnPanel::allEdges,   { { 0, 0, width, 1 }, { 0, 0, 2, height },
                                         { 0, height - 1, width, 1 }, { width - 2, 0, 2, height } } },
    };

    // The reference for every pixel off the lines; an exact match proves that adding edges leaves
    // the background untouched.
    const auto plain = paintPanel (hlvn::HlvnPanel::noEdges);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("edges " + std::to_string (c.edges));
        const auto image = paintPanel (c.edges);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto onLine = std::any_of (c.lines.begin(), c.lines.end(),
                                                 [x, y] (auto r) { return r.contains (x, y); });
                // Pixels where two lines overlap, such as the corners, must still be the edge
                // colour.
                ASSERT_TRUE (pixelIs (image, x, y, onLine ? edgeColour : plain.getPixelAt (x, y)));
            }
        }
    }
}

TEST (HlvnPanel, SideLinesAreTwiceAsWideAsTopAndBottomLines)
{
    const auto image = paintPanel (hlvn::HlvnPanel::allEdges);
    // Probes at the middle of each side, away from the corners where lines overlap.
    const auto midX = width / 2;
    const auto midY = height / 2;

    EXPECT_TRUE (pixelIs (image, midX, 0, edgeColour));
    EXPECT_FALSE (pixelIs (image, midX, 1, edgeColour));
    EXPECT_TRUE (pixelIs (image, midX, height - 1, edgeColour));
    EXPECT_FALSE (pixelIs (image, midX, height - 2, edgeColour));

    EXPECT_TRUE (pixelIs (image, 0, midY, edgeColour));
    EXPECT_TRUE (pixelIs (image, 1, midY, edgeColour));
    EXPECT_FALSE (pixelIs (image, 2, midY, edgeColour));
    EXPECT_TRUE (pixelIs (image, width - 1, midY, edgeColour));
    EXPECT_TRUE (pixelIs (image, width - 2, midY, edgeColour));
    EXPECT_FALSE (pixelIs (image, width - 3, midY, edgeColour));
}

TEST (HlvnPanel, HeaderBandLightensOnlyItsRows)
{
    constexpr int bandHeight = 12;
    const auto plain = paintPanel (hlvn::HlvnPanel::noEdges);
    const auto banded = paintPanel (hlvn::HlvnPanel::noEdges, true, bandHeight);

    for (int y = 0; y < height; ++y)
    {
        // Rows 0 to 11 must equal the plain panel with white at alpha 0.04 laid over it, within
        // one step; from row 12 on they must match exactly.
        const auto expected = y < bandHeight ? plain.getPixelAt (10, y).overlaidWith (juce::Colours::white.withAlpha (0.04f))
                                             : plain.getPixelAt (10, y);
        ASSERT_TRUE (pixelIs (banded, 10, y, expected, y < bandHeight ? 1 : 0));
    }

    EXPECT_GT (banded.getPixelAt (10, 0).getRed(), plain.getPixelAt (10, 0).getRed());

    // A band height without the flag draws nothing.
    const auto hiddenBand = paintPanel (hlvn::HlvnPanel::noEdges, false, bandHeight);
    EXPECT_TRUE (pixelIs (hiddenBand, 10, 0, plain.getPixelAt (10, 0)));
}

TEST (HlvnPanel, DimmedPanelDarkensTheBackgroundButNotTheEdges)
{
    // Row 2 lies above the gradient start at row 9, so it must be exactly the dimmed fill. Row 55
    // must be the gradient laid over the dimmed fill rather than over the normal one.
    const auto dimmedFill = panelColour.withMultipliedBrightness (0.8f);
    ASSERT_LT (dimmedFill.getRed(), panelColour.getRed());

    const auto image = paintPanel (hlvn::HlvnPanel::allEdges, false, 0, true);

    EXPECT_TRUE (pixelIs (image, width / 2, 2, dimmedFill));
    EXPECT_TRUE (pixelIs (image, width / 2, height - 5, expectedBackground (height - 5, dimmedFill), gradientTolerance));
    EXPECT_TRUE (pixelIs (image, 0, height / 2, edgeColour));
    EXPECT_TRUE (pixelIs (image, width / 2, 0, edgeColour));
}

TEST (HlvnPanel, ConstructionChoosesTheEdgesAndSettersReportBack)
{
    // A default-built panel has every edge, no band and no dimming.
    hlvn::HlvnPanel defaultPanel;
    EXPECT_EQ (defaultPanel.getEdges(), hlvn::HlvnPanel::allEdges);
    EXPECT_FALSE (defaultPanel.isShowingHeaderBand());
    EXPECT_FALSE (defaultPanel.isDimmed());

    // Edge flags combine with bitwise or, and `getEdges` returns the combination unchanged.
    hlvn::HlvnPanel panel (hlvn::HlvnPanel::topEdge | hlvn::HlvnPanel::rightEdge);
    EXPECT_EQ (panel.getEdges(), hlvn::HlvnPanel::topEdge | hlvn::HlvnPanel::rightEdge);

    panel.setHeaderBand (true, 20);
    EXPECT_TRUE (panel.isShowingHeaderBand());
    EXPECT_EQ (panel.getHeaderBandHeight(), 20);
}
