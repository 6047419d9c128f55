/*
 * Tests for the look's popup menu font, ideal item sizes, background and scroll arrows. Sizes come
 * through idealSize, and expected widths are built with textWidth at the font height each test
 * predicts. Drawing is checked either by pixels read from a plain image or by fills recorded
 * through a RecordingContext. Tests that set the fixture's uiScale expect the look to read it on
 * each call.
 */
#include "tests/toolkit/LookFixture.h"

namespace
{

using vesmar::test::RecordingContext;

class PopupMenuLook : public vesmar::test::LookFixture
{
protected:
    juce::Point<int> idealSize (const juce::String& text, bool isSeparator, int standardHeight)
    {
        // Starting at -1 makes visible any size the look leaves unset.
        int width = -1, height = -1;
        look.getIdealPopupMenuItemSize (text, isSeparator, standardHeight, width, height);
        return { width, height };
    }

    static int textWidth (const juce::String& text, float fontHeight)
    {
        // Integer string width at a given height; the first size test checks that this is the
        // float width rounded up.
        return juce::Font (fontHeight).getStringWidth (text);
    }
};

TEST_F (PopupMenuLook, FontIsFourteenPixelsTimesTheScale)
{
    auto font = look.getPopupMenuFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    // The scale is read on every request.
    uiScale = 2.0f;
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 28.0f);
}

TEST_F (PopupMenuLook, RowsAreEighteenPixelsAndSeparatorsTenAtScaleOne)
{
    const juce::String text ("ASSIGN TO LAST CC");
    // The extra width is twice the row height: an 18-pixel row adds 36 to the text's width.
    EXPECT_EQ (idealSize (text, false, 0), juce::Point<int> (textWidth (text, 14.0f) + 36, 18));
    EXPECT_EQ (idealSize ({}, false, 0), juce::Point<int> (36, 18));
    // A separator is 50 wide and 10 tall when no standard height is given.
    EXPECT_EQ (idealSize ({}, true, 0), juce::Point<int> (50, 10));

    // The width is the text's width taken up to the next whole pixel.
    EXPECT_EQ (textWidth (text, 14.0f), (int) std::ceil (juce::Font (14.0f).getStringWidthFloat (text)));
}

TEST_F (PopupMenuLook, StandardItemHeights)
{
    const juce::String text ("CLEAR CC MAPPING");

    // 14 is not above 24 / 1.3: the font stays and the rows take the standard height.
    EXPECT_EQ (idealSize (text, false, 24), juce::Point<int> (textWidth (text, 14.0f) + 48, 24));
    // A separator takes half the standard height, 24 / 2 = 12, and keeps its width of 50.
    EXPECT_EQ (idealSize (text, true, 24), juce::Point<int> (50, 12));

    // 14 is above 16 / 1.3: the font shrinks to 12.307693.
    EXPECT_FLOAT_EQ (16.0f / 1.3f, 12.307693f);
    // The extra width follows the standard height: 2 × 16 = 32.
    EXPECT_EQ (idealSize (text, false, 16), juce::Point<int> (textWidth (text, 12.307693f) + 32, 16));

    // An odd standard height halves downwards for a separator.
    EXPECT_EQ (idealSize (text, true, 25), juce::Point<int> (50, 12));
}

TEST_F (PopupMenuLook, ScaleTwoDoublesTheRows)
{
    uiScale = 2.0f;
    const juce::String text ("INIT");
    // Font 28 and rows 36 tall, so 72 extra; separators stay 50 by 10 at any scale.
    EXPECT_EQ (idealSize (text, false, 0), juce::Point<int> (textWidth (text, 28.0f) + 72, 36));
    EXPECT_EQ (idealSize (text, true, 0), juce::Point<int> (50, 10));

    // A reduced font is scaled as well: 16 / 1.3 at scale 2.
    EXPECT_EQ (idealSize (text, false, 16), juce::Point<int> (textWidth (text, (16.0f / 1.3f) * 2.0f) + 32, 16));
}

TEST_F (PopupMenuLook, BackgroundIsDarkWithATwoPixelFrame)
{
    // Drawn straight into an image without recording, so only pixels are checked.
    juce::Image image (juce::Image::ARGB, 100, 50, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 100, 50);
    }

    // Pixels on the edge and one pixel in carry the frame colour; from two pixels in, the dark
    // interior shows.
    for (auto p : { juce::Point<int> (0, 0), { 1, 1 }, { 99, 49 }, { 98, 25 }, { 50, 0 }, { 50, 48 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff303030u) << p.toString();

    for (auto p : { juce::Point<int> (2, 2), { 50, 25 }, { 97, 47 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff272727u) << p.toString();
}

TEST_F (PopupMenuLook, ScrollArrowsFadeTheRowsAndPointTheWayToScroll)
{
    for (bool up : { true, false })
    {
        SCOPED_TRACE (up ? "up" : "down");
        juce::Image image (juce::Image::ARGB, 20, 12, true, juce::SoftwareImageType());
        RecordingContext context (image);
        {
            juce::Graphics g (context);
            look.drawPopupMenuUpDownArrow (g, 20, 12, up);
        }

        ASSERT_EQ (context.fills.size(), 2u);

        const auto& fade = context.fills[0];
        // The fade covers the area inset 1 pixel. It goes from opaque at the middle to transparent
        // at the bottom for the up arrow and at the top for the down arrow.
        EXPECT_EQ (fade.devicePath.getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 18.0f, 10.0f));
        ASSERT_TRUE (fade.fill.isGradient());
        const auto& gradient = *fade.fill.gradient;
        EXPECT_FALSE (gradient.isRadial);
        EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 6.0f));
        EXPECT_EQ (gradient.point2, juce::Point<float> (0.0f, up ? 12.0f : 0.0f));
        ASSERT_EQ (gradient.getNumColours(), 2);
        EXPECT_EQ (gradient.getColour (0).getARGB(), 0xff272727u);
        EXPECT_EQ (gradient.getColour (1).getARGB(), 0x00272727u);

        const auto& arrow = context.fills[1];
        ASSERT_TRUE (arrow.fill.isColour());
        EXPECT_EQ (arrow.fill.colour.getARGB(), 0xffbdbdbdu);

        const auto triangle = arrow.devicePath.getBounds();
        // Both directions share the same triangle bounds: 7.2 wide around x 10 and 3.6 tall.
        EXPECT_FLOAT_EQ (triangle.getX(), 6.4f);
        EXPECT_FLOAT_EQ (triangle.getRight(), 13.6f);
        EXPECT_FLOAT_EQ (triangle.getY(), 3.6f);
        EXPECT_FLOAT_EQ (triangle.getBottom(), 7.2f);

        // The point: above the base for the up arrow, below it for the down arrow.
        EXPECT_TRUE (arrow.devicePath.contains (10.0f, up ? 4.0f : 6.8f));
        EXPECT_FALSE (arrow.devicePath.contains (6.8f, up ? 4.0f : 6.8f));
    }
}

} // namespace
