/*
 * Checks where PanelHeaderLabel places its child label and how its underline bar is painted, both
 * on its own and when painted by the framework inside a wider parent.
 */
#include "tests/toolkit/components/PaintProbe.h"
#include "toolkit/components/PanelHeaderLabel.h"

using namespace paint_probe;

namespace
{
    const juce::Colour underline { 0xff4bc89a };
}

TEST (PanelHeaderLabel, LabelSitsFivePixelsInAndTwoPixelsAboveTheBottom)
{
    hlvn::PanelHeaderLabel header ("FILTER", underline);
    header.setSize (200, 24);

    // In 200 × 24 the label starts 5 pixels in and is 24 − 2 = 22 high, leaving the bottom two
    // rows to the underline; its width stays 200.
    EXPECT_EQ (header.getHeaderLabel().getBounds(), juce::Rectangle<int> (5, 0, 200, 22));
    EXPECT_EQ (header.getText(), "FILTER");
    EXPECT_TRUE (header.getHeaderLabel().isVisible());
    EXPECT_EQ (header.getHeaderLabel().getParentComponent(), &header);
}

TEST (PanelHeaderLabel, UnderlineIsAHundredPixelBarAtTheBottomLeft)
{
    hlvn::PanelHeaderLabel header ("FILTER", underline);
    header.setSize (200, 24);

    // paintOwn paints no children, so only the 100 × 2 bar at y = 22 may appear; every other pixel
    // must be transparent.
    EXPECT_TRUE (holdsExactly (paintOwn (header), { { { 0, 22, 100, 2 }, underline } }));
}

TEST (PanelHeaderLabel, UnderlineIsCutOffAtTheRightEdgeOfANarrowHeader)
{
    // Painted by the framework inside a wider parent, as on screen: the bar
    // must end at the header's own right edge, not run on over the parent.
    juce::Component parent;
    parent.setSize (150, 30);

    hlvn::PanelHeaderLabel header ({}, underline);
    parent.addAndMakeVisible (header);
    // A 60-wide header at (10, 5) in a 20-high strip puts the bar at y = 5 + 18 = 23, cut from 100
    // to 60 pixels.
    header.setBounds (10, 5, 60, 20);

    EXPECT_TRUE (holdsExactly (paintEntire (parent), { { { 10, 23, 60, 2 }, underline } }));
}

TEST (PanelHeaderLabel, UnderlineColourCanBeChanged)
{
    hlvn::PanelHeaderLabel header ("X");
    header.setSize (120, 20);
    header.setUnderlineColour (juce::Colours::orange);

    // (99, 19) is the last column of the 100-pixel bar in the header's bottom row.
    EXPECT_TRUE (pixelIs (paintOwn (header), 99, 19, juce::Colours::orange));
}
