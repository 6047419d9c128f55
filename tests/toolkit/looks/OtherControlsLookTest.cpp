/*
 * Pixel and draw-call tests for the look's scroll bars, text buttons, tree-view boxes, combo
 * boxes, linear sliders, tab buttons and older-style popup rows. Each test draws through the
 * fixture's record helper, which renders into a fresh cleared image through a RecordingContext. It
 * then checks either the recorded fills (their order, colour, path and device bounds) or pixels
 * read back from the image. The base fixture supplies look, bipolarLook and uiScale.
 * LinearSliderLook and TabLook derive from OtherControlsLook to set up a slider or a two-tab bar
 * first. The image and the recording are replaced on each record call, so every check on one
 * drawing must come before the next call.
 */
#include "tests/toolkit/LookFixture.h"

namespace
{

using vesmar::test::RecordedFill;
using vesmar::test::RecordingContext;

// Opaque colours compared as raw ARGB values against recorded fills and pixels; the popup menu
// tests use the same three values as literals.
constexpr juce::uint32 lightArgb = 0xffbdbdbd;
constexpr juce::uint32 darkArgb = 0xff272727;
constexpr juce::uint32 frameArgb = 0xff303030;

// Fixture whose record helper renders one drawing call into a fresh image and keeps both the image
// and its recording until the next call, so that pixel and fill checks can run afterwards.
class OtherControlsLook : public vesmar::test::LookFixture
{
protected:
    /** Draws into a fresh image through a recording renderer. */
    template <typename DrawFunction>
    RecordingContext& record (int width, int height, DrawFunction&& draw)
    {
        // Cleared to transparent, so any pixel the drawing leaves untouched reads 0, and the fills
        // recorded cover only this drawing.
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        // Replacing the context frees the previous recording, so a reference returned by an
        // earlier record call must not be used after this one.
        context = std::make_unique<RecordingContext> (image);
        {
            // The Graphics lives only in this block, so its drawing is complete before the
            // recording is returned.
            juce::Graphics g (*context);
            draw (g);
        }
        return *context;
    }

    // Reads back the rendered image, so pixel checks see the combined result of every fill, stroke
    // and gradient.
    juce::uint32 pixel (int x, int y) const    { return image.getPixelAt (x, y).getARGB(); }

    juce::Image image;
    std::unique_ptr<RecordingContext> context;
};

// Compares colour channels within a tolerance but alpha exactly. For example, 0xff507090 and
// 0xff51708f match at tolerance 1, while any difference in alpha fails. It is used where gradients
// or antialiasing shift a pixel slightly.
bool sameWithin (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && a.getAlpha() == b.getAlpha();
}

//==============================================================================
TEST_F (OtherControlsLook, ScrollBarsAreEightPixelsWithoutArrowButtons)
{
    juce::ScrollBar bar (true);
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 8);
    // A button size of zero means the bar draws no arrow buttons and the whole 8-pixel length is
    // track.
    EXPECT_EQ (look.getScrollbarButtonSize (bar), 0);

    // A framework viewport, with this look as the default, takes its bars' thickness from it.
    juce::Viewport viewport;
    EXPECT_EQ (viewport.getScrollBarThickness(), 8);
}

TEST_F (OtherControlsLook, ThinVerticalScrollBarIsAPillWithAnInsetThumb)
{
    juce::ScrollBar bar (true);
    // Arguments: bounds 8 by 100, vertical, a thumb starting at 30 and 20 long, with the mouse
    // over and down.
    auto& drawn = record (8, 100, [&] (juce::Graphics& g)
    {
        look.drawScrollbar (g, bar, 0, 0, 8, 100, true, 30, 20, true, true);
    });

    // Expected order: full-area background, track pill, thumb, then the thumb's outline.
    ASSERT_EQ (drawn.fills.size(), 4u);
    EXPECT_EQ (drawn.fills[0].fill.colour.getARGB(), darkArgb);
    EXPECT_EQ (drawn.fills[0].devicePath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 8.0f, 100.0f));

    juce::Path track, thumb;
    // The track's corner radius is half its 8-pixel width, which makes both ends round.
    track.addRoundedRectangle (0.0f, 0.0f, 8.0f, 100.0f, 4.0f);
    // Thumb traced from the call: inset 1 on each side, so x 0+1, y 30+1, width 8−2, height 20−2,
    // and radius half of 6.
    thumb.addRoundedRectangle (1.0f, 31.0f, 6.0f, 18.0f, 3.0f);

    EXPECT_EQ (drawn.fills[1].fill.colour.getARGB(), lightArgb);
    EXPECT_TRUE (drawn.fills[1].path == track);
    EXPECT_EQ (drawn.fills[2].fill.colour.getARGB(), darkArgb);
    EXPECT_TRUE (drawn.fills[2].path == thumb);

    // The thumb's faint outline.
    EXPECT_EQ (drawn.fills[3].fill.colour.getARGB(), 0x4c000000u);
    // The outline's bounds start at 0.8, which is 0.2 left of the thumb's edge at 1, so it reaches
    // slightly outside the thumb.
    EXPECT_NEAR (drawn.fills[3].devicePath.getBounds().getX(), 0.8f, 1.0e-4f);
}

TEST_F (OtherControlsLook, WideScrollBarsKeepAPixelOfGround)
{
    juce::ScrollBar bar (false);
    auto& drawn = record (100, 20, [&] (juce::Graphics& g)
    {
        // Horizontal, 20 thick, thumb at 10 and 30 long, mouse neither over nor down.
        look.drawScrollbar (g, bar, 0, 0, 100, 20, false, 10, 30, false, false);
    });

    ASSERT_EQ (drawn.fills.size(), 4u);
    juce::Path track, thumb;
    // At this thickness the track is inset by one pixel all round, leaving background visible
    // around it: 100−2 by 20−2, with radius 9 for round ends.
    track.addRoundedRectangle (1.0f, 1.0f, 98.0f, 18.0f, 9.0f);
    // The thumb sits one more pixel inside the track: start 10+2, length 30−4, height 18−2, radius
    // 8.
    thumb.addRoundedRectangle (12.0f, 2.0f, 26.0f, 16.0f, 8.0f);
    EXPECT_TRUE (drawn.fills[1].path == track);
    EXPECT_TRUE (drawn.fills[2].path == thumb);
}

TEST_F (OtherControlsLook, ScrollBarWithoutThumbShowsOnlyItsTrack)
{
    juce::ScrollBar bar (true);
    auto& drawn = record (8, 100, [&] (juce::Graphics& g)
    {
        // A thumb size of zero is expected to skip both the thumb and its outline, leaving
        // background and track.
        look.drawScrollbar (g, bar, 0, 0, 8, 100, true, 0, 0, false, false);
    });

    ASSERT_EQ (drawn.fills.size(), 2u);
    EXPECT_EQ (drawn.fills[1].fill.colour.getARGB(), lightArgb);
}

//==============================================================================
TEST_F (OtherControlsLook, PressedAndHeldButtonsAreDarkerWithBlackBands)
{
    const juce::Colour background (0xff507090);
    // The pressed fill is the given background with its brightness multiplied by 0.8, the same for
    // toggled-on and held-down buttons.
    const auto pressed = background.withMultipliedBrightness (0.8f);

    // Toggled on and not held, then held down and not toggled: both are expected to draw the same
    // pressed face.
    for (bool toggledOn : { true, false })
    {
        SCOPED_TRACE (toggledOn ? "toggled on" : "held down");
        juce::TextButton button ("OK");
        button.setSize (60, 20);
        button.setToggleState (toggledOn, juce::dontSendNotification);

        record (60, 20, [&] (juce::Graphics& g)
        {
            // After the colour: not highlighted, and down only when not toggled on.
            look.drawButtonBackground (g, button, background, false, ! toggledOn);
        });

        // Column 30 from top to bottom: pressed colour on row 0, black on rows 1 and 2, pressed
        // face, black on rows 17 and 18, and pressed again on row 19. The side columns 0 and 59
        // are black at mid-height.
        EXPECT_EQ (pixel (30, 0), pressed.getARGB());
        EXPECT_EQ (pixel (30, 1), 0xff000000u);
        EXPECT_EQ (pixel (30, 2), 0xff000000u);
        EXPECT_EQ (pixel (30, 3), pressed.getARGB());
        EXPECT_EQ (pixel (30, 10), pressed.getARGB());
        EXPECT_EQ (pixel (30, 16), pressed.getARGB());
        EXPECT_EQ (pixel (30, 17), 0xff000000u);
        EXPECT_EQ (pixel (30, 18), 0xff000000u);
        EXPECT_EQ (pixel (30, 19), pressed.getARGB());
        EXPECT_EQ (pixel (0, 10), 0xff000000u);
        EXPECT_EQ (pixel (59, 10), 0xff000000u);
    }
}

TEST_F (OtherControlsLook, ButtonAtRestIsFramedWithASheen)
{
    const juce::Colour background (0xff507090);
    juce::TextButton button ("OK");
    button.setSize (60, 20);

    auto& drawn = record (60, 20, [&] (juce::Graphics& g)
    {
        // Highlighted but not down: the at-rest face.
        look.drawButtonBackground (g, button, background, true, false);
    });

    // Expected layers: a black outer edge (column 0, rows 0, 18 and 19), the frame colour two
    // pixels in, and the background in the middle, allowing 1 per channel for the faint sheen over
    // it.
    EXPECT_EQ (pixel (0, 10), 0xff000000u);
    EXPECT_EQ (pixel (30, 0), 0xff000000u);
    EXPECT_EQ (pixel (30, 18), 0xff000000u);
    EXPECT_EQ (pixel (30, 19), 0xff000000u);
    EXPECT_EQ (pixel (2, 10), frameArgb);
    EXPECT_EQ (pixel (30, 2), frameArgb);
    EXPECT_EQ (pixel (57, 10), frameArgb);
    EXPECT_TRUE (sameWithin (image.getPixelAt (30, 10), background, 1));

    // The sheen: white from 1 % to nothing, across the button's diagonal.
    const auto gradients = std::count_if (drawn.fills.begin(), drawn.fills.end(), [] (const RecordedFill& f)
    {
        // Exactly one gradient must start at 1 % white and run from a quarter of the width on the
        // top edge (15, 0) to three quarters on the bottom edge (45, 20) of the 60 by 20 button.
        return f.fill.isGradient() && f.fill.gradient->getColour (0) == juce::Colours::white.withAlpha (0.01f)
            && f.fill.gradient->point1 == juce::Point<float> (15.0f, 0.0f)
            && f.fill.gradient->point2 == juce::Point<float> (45.0f, 20.0f);
    });
    EXPECT_EQ (gradients, 1);
}

TEST_F (OtherControlsLook, HeldDownButtonWritesInItsOnColour)
{
    juce::TextButton button ("PLAY");
    button.setSize (80, 24);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff112233));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff445566));

    // Text colour rules: the off colour normally, the on colour when held down or toggled, and the
    // off colour at half alpha when disabled.
    const struct { bool toggled, down, enabled; juce::Colour expected; } cases[] = {
        { false, false, true,  juce::Colour (0xff112233) },
        { false, true,  true,  juce::Colour (0xff445566) },
        { true,  false, true,  juce::Colour (0xff445566) },
        { false, false, false, juce::Colour (0xff112233).withMultipliedAlpha (0.5f) },
    };

    for (auto& c : cases)
    {
        button.setToggleState (c.toggled, juce::dontSendNotification);
        // The enabled state carries over between cases; only the last case disables the button.
        button.setEnabled (c.enabled);

        auto& drawn = record (80, 24, [&] (juce::Graphics& g)
        {
            look.drawButtonText (g, button, false, c.down);
        });

        // One glyph fill per letter of PLAY, each in the expected colour.
        ASSERT_EQ (drawn.glyphFills.size(), 4u);

        for (auto& fill : drawn.glyphFills)
            EXPECT_EQ (fill.colour, c.expected);
    }
}

//==============================================================================
TEST_F (OtherControlsLook, TreeBoxInATwentyPixelArea)
{
    for (bool open : { false, true })
    {
        SCOPED_TRACE (open ? "open" : "closed");
        auto& drawn = record (20, 20, [&] (juce::Graphics& g)
        {
            // A 20 by 20 area, closed and then open, with the mouse over.
            look.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::Colours::red, open, true);
        });

        // Square, outline and minus, plus an upright only when closed.
        ASSERT_EQ (drawn.fills.size(), open ? 3u : 4u);

        EXPECT_EQ (drawn.fills[0].fill.colour.getARGB(), lightArgb);
        // An 11-pixel square starting 4 in, so its middle is at 9.5 in both directions.
        EXPECT_EQ (drawn.fills[0].devicePath.getBounds(), juce::Rectangle<float> (4.0f, 4.0f, 11.0f, 11.0f));

        EXPECT_EQ (drawn.fills[1].fill.colour.getARGB(), darkArgb);   // the square's outline
        EXPECT_EQ (drawn.fills[1].devicePath.getBounds(), juce::Rectangle<float> (4.0f, 4.0f, 11.0f, 11.0f));

        // The minus: 6 pixels long, 5 pixels below the square's top.
        EXPECT_EQ (drawn.fills[2].fill.colour.getARGB(), darkArgb);
        // The minus spans x 6.5 to 12.5, centred horizontally on the square's middle at 9.5.
        EXPECT_EQ (drawn.fills[2].devicePath.getBounds(), juce::Rectangle<float> (6.5f, 9.0f, 6.0f, 1.0f));

        if (! open)   // the plus's upright
        {
            // The upright mirrors the minus: x 9 to 10 around 9.5, and y 6.5 to 12.5.
            EXPECT_EQ (drawn.fills[3].devicePath.getBounds(), juce::Rectangle<float> (9.0f, 6.5f, 1.0f, 6.0f));
        }
    }
}

//==============================================================================
TEST_F (OtherControlsLook, ComboBoxFontIsSevenTenthsOfItsHeightAtTheScale)
{
    juce::ComboBox box;
    box.setSize (100, 20);
    // A 20-pixel box times 0.7 gives 14 at scale 1.
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 14.0f);
    EXPECT_EQ (look.getComboBoxFont (box).getStyleFlags(), juce::Font::plain);

    // Changing the fixture's scale after the look is built still takes effect: 20 × 0.7 × 2 = 28.
    uiScale = 2.0f;
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 28.0f);
}

TEST_F (OtherControlsLook, ComboBoxIsFramedAndShowsItsArrowOnlyWhenEnabled)
{
    // The box has a parent so that disabling the parent also disables the box, as the second
    // drawing needs.
    juce::Component parent;
    juce::ComboBox box;
    parent.addAndMakeVisible (box);
    box.setSize (100, 20);

    auto& enabled = record (100, 20, [&] (juce::Graphics& g)
    {
        // Arguments: 100 by 20, not pressed, with the button area at x 80, y 0, 20 by 20.
        look.drawComboBox (g, 100, 20, false, 80, 0, 20, 20, box);
    });

    // The first fill is the dark face. The pixels show a black edge and the frame colour two
    // pixels in.
    EXPECT_EQ (enabled.fills.front().fill.colour.getARGB(), darkArgb);
    EXPECT_EQ (pixel (0, 10), 0xff000000u);
    EXPECT_EQ (pixel (50, 18), 0xff000000u);
    EXPECT_EQ (pixel (2, 10), frameArgb);

    // The arrow is the only fill in the light colour; fillsInColour returns pointers to the
    // matching recorded fills.
    const auto arrows = enabled.fillsInColour (juce::Colour (lightArgb));
    ASSERT_EQ (arrows.size(), 1u);
    const auto arrow = arrows[0]->devicePath.getBounds();
    // The arrow is 8 wide, centred on the button's middle at 90, and 6 tall from y 8 to 14.
    EXPECT_FLOAT_EQ (arrow.getX(), 86.0f);
    EXPECT_FLOAT_EQ (arrow.getRight(), 94.0f);
    EXPECT_FLOAT_EQ (arrow.getY(), 8.0f);
    EXPECT_FLOAT_EQ (arrow.getBottom(), 14.0f);
    EXPECT_TRUE (arrows[0]->devicePath.contains (90.0f, 12.0f));   // pointing down

    // Disabling the parent makes the box report itself disabled without changing its own flag.
    parent.setEnabled (false);
    auto& disabled = record (100, 20, [&] (juce::Graphics& g)
    {
        look.drawComboBox (g, 100, 20, false, 80, 0, 20, 20, box);
    });

    // A disabled box draws no light arrow.
    EXPECT_TRUE (disabled.fillsInColour (juce::Colour (lightArgb)).empty());
}

//==============================================================================
class LinearSliderLook : public OtherControlsLook
{
protected:
    // Range 0 to 1 and size 100 by 20. The three colours differ, so each fill can be told apart by
    // colour.
    LinearSliderLook()
    {
        slider.setRange (0.0, 1.0);
        slider.setSize (100, 20);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff102030));
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffd04020));
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff808080));
    }

    // Sets the style, then draws into an image the slider's size. Minimum and maximum positions
    // are passed as 0, so the helper serves only single-value styles.
    RecordingContext& drawSlider (juce::LookAndFeel& lf, juce::Slider::SliderStyle style, int x, int y, int w, int h,
                                  float sliderPos)
    {
        slider.setSliderStyle (style);
        return record (slider.getWidth(), slider.getHeight(), [&] (juce::Graphics& g)
        {
            lf.drawLinearSlider (g, x, y, w, h, sliderPos, 0.0f, 0.0f, style, slider);
        });
    }

    juce::Slider slider;
    // Same value as thumbColourId above, kept for comparisons.
    const juce::Colour thumb { 0xffd04020 };
};

TEST_F (LinearSliderLook, BarAtItsMinimumShowsOnlyTheBackground)
{
    // A position of 1.1 in a 100-wide bar is expected to produce no value fill at all.
    auto& drawn = drawSlider (look, juce::Slider::LinearBar, 0, 0, 100, 20, 1.1f);
    ASSERT_EQ (drawn.fills.size(), 1u);

    // Every seventh column along the middle row shows only the background colour.
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ (pixel (x, 10), 0xff102030u);
}

TEST_F (LinearSliderLook, BarFillsUpToTheValueInASlightlyPaleColour)
{
    auto& drawn = drawSlider (look, juce::Slider::LinearBar, 0, 0, 100, 20, 40.0f);
    // Background plus the value fill. The value fill covers x 0 up to the position 40 across the
    // full height, with the thumb colour's saturation multiplied by 0.9.
    ASSERT_EQ (drawn.fills.size(), 2u);
    EXPECT_EQ (drawn.fills[1].fill.colour, thumb.withMultipliedSaturation (0.9f));
    EXPECT_EQ (drawn.fills[1].devicePath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 20.0f));

    // When the slider is disabled through a parent, the thumb colour's saturation is first halved
    // and then multiplied by the usual 0.9.
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    parent.setEnabled (false);
    auto& disabled = drawSlider (look, juce::Slider::LinearBar, 0, 0, 100, 20, 40.0f);
    EXPECT_EQ (disabled.fills[1].fill.colour, thumb.withMultipliedSaturation (0.5f).withMultipliedSaturation (0.9f));
}

TEST_F (LinearSliderLook, HorizontalSliderShowsItsTrackAndValueBarButNoThumb)
{
    auto& drawn = drawSlider (look, juce::Slider::LinearHorizontal, 0, 0, 100, 20, 60.0f);

    // Background, track, value bar, sheen, frame: nothing round.
    ASSERT_EQ (drawn.fills.size(), 5u);
    // Track: the track colour set to brightness 0.1.
    EXPECT_EQ (drawn.fills[1].fill.colour, juce::Colour (0xff808080).withBrightness (0.1f));
    EXPECT_EQ (drawn.fills[2].fill.colour, thumb);
    // Value bar inset 2: from x 2 up to 60 − 2 = 58, and from y 2 to 18.
    EXPECT_EQ (drawn.fills[2].devicePath.getBounds(), juce::Rectangle<float> (2.0f, 2.0f, 56.0f, 16.0f));
    ASSERT_TRUE (drawn.fills[3].fill.isGradient());
    // The sheen's gradient runs down the slider's height, to (0, 20).
    EXPECT_EQ (drawn.fills[3].fill.gradient->point2, juce::Point<float> (0.0f, 20.0f));
    EXPECT_EQ (drawn.fills[4].fill.colour.getARGB(), frameArgb);

    EXPECT_EQ (pixel (1, 10), frameArgb);
    // Under the value bar the pixel stays near the thumb colour despite the sheen; beyond the bar,
    // at x 70, it clearly does not.
    EXPECT_TRUE (sameWithin (image.getPixelAt (30, 10), thumb, 13));
    EXPECT_FALSE (sameWithin (image.getPixelAt (70, 10), thumb, 40));
}

TEST_F (LinearSliderLook, VerticalSliderBarReachesFromTheThumbDownToTheBottom)
{
    slider.setSize (20, 100);

    // Position 10: the bar starts at 10 + 2 = 12 and reaches down to 100 − 2 = 98, so it is 86
    // tall. The sheen now runs across the width, to (20, 0).
    auto& nearTop = drawSlider (look, juce::Slider::LinearVertical, 0, 0, 20, 100, 10.0f);
    ASSERT_EQ (nearTop.fills.size(), 5u);
    EXPECT_EQ (nearTop.fills[2].devicePath.getBounds(), juce::Rectangle<float> (2.0f, 12.0f, 16.0f, 86.0f));
    ASSERT_TRUE (nearTop.fills[3].fill.isGradient());
    EXPECT_EQ (nearTop.fills[3].fill.gradient->point2, juce::Point<float> (20.0f, 0.0f));

    // At position 100 the bar's start falls below its bottom end, and its bounds come out empty.
    auto& atMinimum = drawSlider (look, juce::Slider::LinearVertical, 0, 0, 20, 100, 100.0f);
    EXPECT_TRUE (atMinimum.fills[2].devicePath.getBounds().isEmpty());
}

TEST_F (LinearSliderLook, TwoValueHorizontalDrawsItsBandFromTheOrigin)
{
    slider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    auto& drawn = record (100, 20, [&] (juce::Graphics& g)
    {
        // Bounds x 5 and width 90; current position 50, minimum 30, maximum 70.
        look.drawLinearSlider (g, 5, 0, 90, 20, 50.0f, 30.0f, 70.0f, juce::Slider::TwoValueHorizontal, slider);
    });

    // r = min (7, 20 / 2, 100 / 2) = 7.
    const auto grey = drawn.fillsInColour (juce::Colour (0xffaeaeae));
    ASSERT_EQ (grey.size(), 1u);
    // Exactly one fill in this grey, covering x 0 to 97 and the full height.
    EXPECT_EQ (grey[0]->devicePath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 97.0f, 20.0f));

    const auto band = drawn.fillsInColour (thumb);
    ASSERT_EQ (band.size(), 1u);
    // With r = 7, the band begins 0.75 × 7 = 5.25 left of the minimum position 30 and sits r / 2 =
    // 3.5 below the top. It is 20 − 7 = 13 tall and 40 − 7 / 8 = 39.125 wide, where 40 is the
    // distance between the positions.
    EXPECT_EQ (band[0]->devicePath.getBounds(), juce::Rectangle<float> (30.0f - 5.25f, 3.5f, 40.0f - 7.0f / 8.0f, 13.0f));
}

TEST_F (LinearSliderLook, BipolarTrackGrowsFromTheMiddle)
{
    // The same track colour as the plain horizontal slider.
    const auto track = juce::Colour (0xff808080).withBrightness (0.1f);
    const auto topRow = 5, row = 10;

    // The centre mark is pixels 49 and 50; the bar, 2 pixels in from its ends,
    // leaves a pixel of track beside the mark.
    const struct { double value; int barFrom, barTo; } cases[] = {
        { 0.5, -1, -1 },    // only the centre mark
        { 1.0, 52, 97 },    // the right half, from the middle
        { 0.0, 2, 47 },     // the left half, up to the middle
        { 0.75, 52, 72 },   // a 25-pixel bar from the middle
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        slider.setValue (c.value, juce::dontSendNotification);
        // The bar is expected to follow setValue even though the position argument stays 0.
        drawSlider (bipolarLook, juce::Slider::LinearHorizontal, 0, 0, 100, 20, 0.0f);

        // Traced for 0.75: the bar starts 2 past the mark at 52 and ends at 75 − 2, so its last
        // pixel is 72. A tolerance of 14 allows for the sheen.
        for (int x = 2; x < 98; ++x)
        {
            const auto colour = image.getPixelAt (x, row);
            const auto inBar = x == 49 || x == 50 || (x >= c.barFrom && x <= c.barTo);
            EXPECT_TRUE (sameWithin (colour, inBar ? thumb : track, 14)) << x;
        }

        // The centre mark also reaches row 5, above the bar's middle row.
        EXPECT_TRUE (sameWithin (image.getPixelAt (49, topRow), thumb, 14));
    }
}

TEST_F (LinearSliderLook, BipolarLookDrawsOnlyHorizontalTracks)
{
    slider.setSize (20, 100);
    // With a vertical style, the bipolar look is expected to draw only the background.
    auto& drawn = drawSlider (bipolarLook, juce::Slider::LinearVertical, 0, 0, 20, 100, 50.0f);
    EXPECT_EQ (drawn.fills.size(), 1u);   // the background alone
}

//==============================================================================
class TabLook : public OtherControlsLook
{
protected:
    // Adds two tabs to a 200 by 30 bar, makes the first current and returns the second, which is a
    // tab behind.
    juce::TabBarButton& addTab (juce::TabbedButtonBar& bar)
    {
        bar.setSize (200, 30);
        bar.addTab ("ONE", juce::Colour (0xff406080), -1);
        bar.addTab ("TWO", juce::Colour (0xff406080), -1);
        bar.setCurrentTabIndex (0);
        return *bar.getTabButton (1);
    }
};

TEST_F (TabLook, TabsAtTheTopAreRectanglesWithRoundedCorners)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    auto& tab = addTab (bar);
    const auto area = tab.getActiveArea();
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();

    juce::Path shape;
    // Neither mouse-over nor down.
    look.createTabButtonShape (tab, shape, false, false);

    juce::Path expected;
    expected.startNewSubPath (0.0f, h);
    expected.lineTo (w, h);
    expected.lineTo (w, 0.0f);
    expected.lineTo (0.0f, 0.0f);
    expected.closeSubPath();
    // Expected: the active area's rectangle, traced from the bottom-left, with its corners rounded
    // by 3.
    EXPECT_TRUE (shape == expected.createPathWithRoundedCorners (3.0f));
    EXPECT_EQ (shape.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, w, h));
    // The rounding cuts away the top-left corner at (0.3, 0.3), while (3, 3) stays inside.
    EXPECT_FALSE (shape.contains (0.3f, 0.3f));
    EXPECT_TRUE (shape.contains (3.0f, 3.0f));
}

TEST_F (TabLook, OtherOrientationsOverhangByFourPixels)
{
    // For each orientation, how far each edge of the shape lies beyond the active area; an edge
    // with 0 sits on the area's edge. At the bottom, for example, the shape reaches 4 past the
    // left, top and right but not past the bottom.
    const struct { juce::TabbedButtonBar::Orientation orientation; float left, top, rightExtra, bottomExtra; } cases[] = {
        { juce::TabbedButtonBar::TabsAtBottom, -4.0f, -4.0f, 4.0f, 0.0f },
        { juce::TabbedButtonBar::TabsAtLeft,    0.0f, -4.0f, 4.0f, 4.0f },
        { juce::TabbedButtonBar::TabsAtRight,  -4.0f, -4.0f, 0.0f, 4.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) c.orientation);
        juce::TabbedButtonBar bar (c.orientation);
        auto& tab = addTab (bar);
        const auto area = tab.getActiveArea();

        juce::Path shape;
        look.createTabButtonShape (tab, shape, false, false);
        const auto bounds = shape.getBounds();
        EXPECT_NEAR (bounds.getX(), c.left, 0.5f);
        EXPECT_NEAR (bounds.getY(), c.top, 0.5f);
        EXPECT_NEAR (bounds.getRight(), (float) area.getWidth() + c.rightExtra, 0.5f);
        EXPECT_NEAR (bounds.getBottom(), (float) area.getHeight() + c.bottomExtra, 0.5f);
    }
}

TEST_F (TabLook, FillIsDarkerBehindAndTheBottomLineFadesWhenDisabled)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    auto& back = addTab (bar);
    auto& front = *bar.getTabButton (0);
    // Each outline colour is set on the bar and on a button, so the expectation holds whichever
    // one the look reads.
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff00ff00));
    bar.setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colour (0xff0000ff));
    back.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff00ff00));
    front.setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colour (0xff0000ff));

    juce::Path shape;
    // A 50 by 30 rectangle inside a 60 by 40 image.
    shape.addRectangle (0.0f, 0.0f, 50.0f, 30.0f);
    const juce::Colour background (0xff406080);

    auto& frontDrawn = record (60, 40, [&] (juce::Graphics& g) { look.fillTabButtonShape (front, g, shape, false, false); });
    ASSERT_EQ (frontDrawn.fills.size(), 2u);
    EXPECT_EQ (frontDrawn.fills[0].fill.colour, background);
    EXPECT_EQ (frontDrawn.fills[1].fill.colour.getARGB(), 0xff0000ffu);
    // The line lies along the shape's bottom edge at y 30, with zero height in the recorded
    // bounds.
    EXPECT_EQ (frontDrawn.fills[1].devicePath.getBounds(), juce::Rectangle<float> (0.0f, 30.0f, 50.0f, 0.0f));

    auto& backDrawn = record (60, 40, [&] (juce::Graphics& g) { look.fillTabButtonShape (back, g, shape, false, false); });
    // Tabs behind are filled at 70 % brightness, and their line uses the tab outline colour
    // instead of the front one.
    EXPECT_EQ (backDrawn.fills[0].fill.colour, background.withMultipliedBrightness (0.7f));
    EXPECT_EQ (backDrawn.fills[1].fill.colour.getARGB(), 0xff00ff00u);

    back.setEnabled (false);
    auto& disabled = record (60, 40, [&] (juce::Graphics& g) { look.fillTabButtonShape (back, g, shape, false, false); });
    // Disabling the back tab halves its outline's alpha.
    EXPECT_EQ (disabled.fills[1].fill.colour, juce::Colour (0xff00ff00).withMultipliedAlpha (0.5f));
}

//==============================================================================
TEST_F (OtherControlsLook, OlderPopupRowSeparatorIsTwoLightLines)
{
    auto& drawn = record (100, 10, [&] (juce::Graphics& g)
    {
        // Arguments: 100 by 10, a separator, active, not highlighted, not ticked and without a
        // sub-menu, with no text, shortcut, icon or text colour.
        look.drawPopupMenuItem (g, 100, 10, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });

    ASSERT_EQ (drawn.fills.size(), 2u);

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (drawn.fills[(size_t) i].fill.colour.getARGB(), lightArgb);
        const auto line = drawn.fills[(size_t) i].devicePath.getBounds();
        // Lines at y 5 and 6, inset from x 5.5 to 94.5, with zero height.
        EXPECT_EQ (line, juce::Rectangle<float> (5.5f, 5.0f + (float) i, 89.0f, 0.0f));
    }
}

TEST_F (OtherControlsLook, OlderPopupRowHighlightAndInactiveText)
{
    auto& highlighted = record (120, 18, [&] (juce::Graphics& g)
    {
        // A highlighted, active row with the text ROW.
        look.drawPopupMenuItem (g, 120, 18, false, true, true, false, false, "ROW", {}, nullptr, nullptr);
    });

    ASSERT_FALSE (highlighted.fills.empty());
    EXPECT_EQ (highlighted.fills[0].fill.colour.getARGB(), lightArgb);
    // The highlight is inset 1: 120 − 2 by 18 − 2.
    EXPECT_EQ (highlighted.fills[0].devicePath.getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 118.0f, 16.0f));
    ASSERT_EQ (highlighted.glyphFills.size(), 3u);
    // Three glyph fills, one per letter, with highlighted text in a fixed colour.
    EXPECT_EQ (highlighted.glyphFills[0].colour.getARGB(), 0xff0f0f0fu);

    const juce::Colour own (0xffc08040);
    auto& inactive = record (120, 18, [&] (juce::Graphics& g)
    {
        // An inactive row given its own text colour draws it at alpha 0.3.
        look.drawPopupMenuItem (g, 120, 18, false, false, false, false, false, "ROW", {}, nullptr, &own);
    });

    ASSERT_EQ (inactive.glyphFills.size(), 3u);
    EXPECT_EQ (inactive.glyphFills[0].colour, own.withAlpha (0.3f));
}

TEST_F (OtherControlsLook, OlderPopupRowTickAndSubMenuArrow)
{
    auto& drawn = record (120, 18, [&] (juce::Graphics& g)
    {
        // Active, ticked and with a sub-menu.
        look.drawPopupMenuItem (g, 120, 18, false, true, false, true, true, "ROW", {}, nullptr, nullptr);
    });

    // The tick in the left border (22 pixels for an 18-pixel row), the arrow at the right.
    ASSERT_EQ (drawn.fills.size(), 2u);
    // The tick must lie within x 2 to 20 of the 22-pixel border, with a small tolerance.
    const auto tick = drawn.fills[0].devicePath.getBounds();
    EXPECT_GE (tick.getX(), 2.0f - 1.0e-3f);
    EXPECT_LE (tick.getRight(), 20.0f + 1.0e-3f);

    const auto arrow = drawn.fills[1].devicePath.getBounds();
    // The arrow starts 0.6 × the row height from the right, 120 − 10.8 = 109.2, and is centred on
    // the row's middle at 9.
    EXPECT_FLOAT_EQ (arrow.getX(), 120.0f - 0.6f * 18.0f);
    EXPECT_NEAR (arrow.getCentreY(), 9.0f, 1.0e-4f);
    EXPECT_EQ (drawn.fills[1].fill.colour.getARGB(), lightArgb);
}

} // namespace
