/*
 * Checks how SubSectionLabel frames its "MOD" caption: 2-pixel arms run down each side from the
 * top to the middle row and then in towards a 60 × 18 caption label centred in the component.
 * Every pixel outside the arms must be transparent, and the caption keeps its size even when the
 * component is narrower.
 */
#include "tests/toolkit/components/PaintProbe.h"
#include "processor/Palette.h"
#include "toolkit/components/SubSectionLabel.h"

using namespace paint_probe;

TEST (SubSectionLabel, BracketsRunFromTheTopToTheMiddleAndInToTheCaption)
{
    struct Case { int w, h; std::vector<juce::Rectangle<int>> arms; juce::Rectangle<int> caption; const char* name; };

    // For 160 × 20 the caption sits at ((160 − 60) / 2, (20 − 18) / 2) = (50, 1); the vertical
    // arms are 20 / 2 = 10 high and the inward arms 2 high at y = 9, 50 wide, filling the gap to
    // the caption. At exactly 60 wide that gap is zero, so no inward arms are drawn.
    const std::vector<Case> cases {
        { 160, 20, { { 0, 0, 2, 10 }, { 158, 0, 2, 10 }, { 0, 9, 50, 2 }, { 110, 9, 50, 2 } },
          { 50, 1, 60, 18 }, "wide" },
        { 161, 21, { { 0, 0, 2, 10 }, { 159, 0, 2, 10 }, { 0, 9, 50, 2 }, { 111, 9, 50, 2 } },
          { 50, 1, 60, 18 }, "odd sizes truncate" },
        { 60, 18,  { { 0, 0, 2, 9 }, { 58, 0, 2, 9 } },
          { 0, 0, 60, 18 }, "exactly the caption's size" },
        // Narrower than the caption: no horizontal arms, the caption keeps its
        // size, centred and wider than the component.
        { 40, 20,  { { 0, 0, 2, 10 }, { 38, 0, 2, 10 } },
          { -10, 1, 60, 18 }, "narrow" },
        // (41 - 60) / 2 truncates toward zero: -9, not -10.
        { 41, 21,  { { 0, 0, 2, 10 }, { 39, 0, 2, 10 } },
          { -9, 1, 60, 18 }, "narrow and odd" },
    };

    // The arms use the palette's light text colour at half brightness.
    const auto armColour = lightTextColour.withBrightness (0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hlvn::SubSectionLabel label ("MOD");
        label.setSize (c.w, c.h);

        std::vector<Fill> fills;

        for (auto r : c.arms)
            fills.push_back ({ r, armColour });

        EXPECT_TRUE (holdsExactly (paintOwn (label), fills));
        EXPECT_EQ (label.getCaptionLabel().getBounds(), c.caption);
    }
}
