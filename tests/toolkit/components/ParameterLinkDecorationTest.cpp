/*
 * Checks that ParameterLinkDecoration paints exactly the one-pixel lines of each Shape, with every
 * other pixel transparent, and that its shape round-trips and it lets mouse clicks through.
 */
#include "tests/toolkit/components/PaintProbe.h"
#include "toolkit/components/ParameterLinkDecoration.h"

using namespace paint_probe;

namespace
{
    const juce::Colour lineColour { 0xffa0a0a0 };
    using Shape = hlvn::ParameterLinkDecoration::Shape;
}

TEST (ParameterLinkDecoration, DrawsExactlyItsOnePixelLines)
{
    struct Case { Shape shape; int w, h; std::vector<juce::Rectangle<int>> lines; const char* name; };

    // For stepped shapes cx is w / 2 in integers: the left half-line spans columns 0 to cx − 1,
    // the vertical line sits at cx, and the right half-line is cx long from cx, so with w = 21 it
    // covers 10 to 19. Horizontal lines sit on row h / 2, which is 5 for both 11 and 10.
    const std::vector<Case> cases {
        // Odd width: cx = 10, so the right half-line ends one pixel short of the edge.
        { Shape::steppedDown, 21, 10, { { 0, 0, 10, 1 }, { 10, 0, 1, 10 }, { 10, 9, 10, 1 } }, "stepped down, odd width" },
        { Shape::steppedUp,   21, 10, { { 0, 9, 10, 1 }, { 10, 0, 1, 10 }, { 10, 0, 10, 1 } }, "stepped up, odd width" },
        // Even width: both halves reach the edges.
        { Shape::steppedDown, 20, 8,  { { 0, 0, 10, 1 }, { 10, 0, 1, 8 },  { 10, 7, 10, 1 } }, "stepped down, even width" },
        { Shape::steppedUp,   20, 8,  { { 0, 7, 10, 1 }, { 10, 0, 1, 8 },  { 10, 0, 10, 1 } }, "stepped up, even width" },
        { Shape::vertical,    21, 10, { { 10, 0, 1, 10 } }, "vertical" },
        { Shape::horizontal,  21, 11, { { 0, 5, 21, 1 } },  "horizontal, odd height" },
        { Shape::horizontal,  30, 10, { { 0, 5, 30, 1 } },  "horizontal, even height" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hlvn::ParameterLinkDecoration link (c.shape, lineColour);
        link.setSize (c.w, c.h);

        std::vector<Fill> fills;

        for (auto r : c.lines)
            fills.push_back ({ r, lineColour });

        // holdsExactly fails on the first pixel outside these lines that is not transparent.
        EXPECT_TRUE (holdsExactly (paintOwn (link), fills));
    }
}

TEST (ParameterLinkDecoration, OddWidthRightHalfStopsOnePixelShortOfTheEdge)
{
    hlvn::ParameterLinkDecoration link (Shape::steppedDown, lineColour);
    link.setSize (21, 10);
    const auto image = paintOwn (link);

    EXPECT_TRUE (pixelIs (image, 10, 9, lineColour));
    EXPECT_TRUE (pixelIs (image, 19, 9, lineColour));
    // Column 20 is the pixel left empty by the odd width.
    EXPECT_TRUE (pixelIs (image, 20, 9, {}));
}

TEST (ParameterLinkDecoration, ShapeRoundTripsAndLetsClicksThrough)
{
    hlvn::ParameterLinkDecoration link;
    // A default-constructed decoration is horizontal.
    EXPECT_EQ (link.getShape(), Shape::horizontal);

    for (auto shape : { Shape::horizontal, Shape::vertical, Shape::steppedDown, Shape::steppedUp })
    {
        link.setShape (shape);
        EXPECT_EQ (link.getShape(), shape);
    }

    bool allowsClicks = true, allowsClicksOnChildren = true;
    link.getInterceptsMouseClicks (allowsClicks, allowsClicksOnChildren);
    // Only the component's own click flag is checked: false lets clicks reach whatever lies
    // beneath.
    EXPECT_FALSE (allowsClicks);
}
