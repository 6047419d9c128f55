#include "tests/toolkit/components/PaintProbe.h"
#include "toolkit/components/LogoComponent.h"

using namespace paint_probe;

namespace
{
    const juce::Colour logoColour { 0xffd02020 };

    // A 20 x 10 logo: a solid rectangle, so its extent shows in the pixels.
    std::unique_ptr<juce::Drawable> makeLogo()
    {
        juce::Path shape;
        shape.addRectangle (0.0f, 0.0f, 20.0f, 10.0f);

        auto logo = std::make_unique<juce::DrawablePath>();
        logo->setPath (shape);
        logo->setFill (logoColour);
        return logo;
    }

    // The columns of row y that the logo covers, as [first, last + 1).
    juce::Range<int> coveredColumns (const juce::Image& image, int y)
    {
        int first = -1, last = -1;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                if (first < 0)
                    first = x;

                last = x;
            }
        }

        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }
}

TEST (LogoComponent, ScalesToFitWithItsProportionsAndPushesToTheChosenSide)
{
    struct Case { int alignment; juce::Range<int> columns; };

    // In 100 x 20 the 20 x 10 logo is doubled to 40 x 20.
    const std::vector<Case> cases {
        { 0,  { 0, 40 } },
        { 1,  { 60, 100 } },
        { 2,  { 30, 70 } },
        { -1, { 30, 70 } },
        { 7,  { 30, 70 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("alignment " + std::to_string (c.alignment));
        hlvn::LogoComponent logo (makeLogo(), c.alignment);
        logo.setSize (100, 20);
        const auto image = paintOwn (logo);

        for (int y = 0; y < 20; ++y)
            ASSERT_EQ (coveredColumns (image, y), c.columns) << "row " << y;

        // The fitting transform is computed in floats: allow the edge pixels
        // a trace of anti-aliasing.
        EXPECT_TRUE (pixelIs (image, c.columns.getStart(), 10, logoColour, 3));
        EXPECT_TRUE (pixelIs (image, c.columns.getEnd() - 1, 10, logoColour, 3));
        EXPECT_TRUE (pixelIs (image, c.columns.getStart() + 20, 10, logoColour));
    }
}

TEST (LogoComponent, IsAlwaysCentredVertically)
{
    // In 50 x 50 the logo becomes 50 x 25, from y = 12.5 to 37.5.
    hlvn::LogoComponent logo (makeLogo(), hlvn::LogoComponent::alignLeft);
    logo.setSize (50, 50);
    const auto image = paintOwn (logo);

    EXPECT_TRUE (pixelIs (image, 25, 11, {}));
    EXPECT_TRUE (pixelIs (image, 25, 13, logoColour));
    EXPECT_TRUE (pixelIs (image, 25, 36, logoColour));
    EXPECT_TRUE (pixelIs (image, 25, 38, {}));
    EXPECT_EQ (coveredColumns (image, 25), juce::Range<int> (0, 50));
}

TEST (LogoComponent, DrawsWithItsOpacity)
{
    hlvn::LogoComponent logo (makeLogo(), hlvn::LogoComponent::alignCentre, 0.5f);
    logo.setSize (100, 20);
    const auto image = paintOwn (logo);

    EXPECT_TRUE (pixelIs (image, 50, 10, logoColour.withAlpha (0.5f), 2));
}

TEST (LogoComponent, WithoutALogoPaintsNothing)
{
    hlvn::LogoComponent logo (nullptr);
    logo.setSize (40, 20);

    EXPECT_TRUE (holdsExactly (paintOwn (logo), {}));
}
