/*
 * Implements a LookAndFeel that draws sliders, knobs, buttons, combo boxes, scrollbars, popup
 * menus, tree boxes and tabs in the palette's colours and an embedded typeface. The constructor
 * loads the typeface and two SVG knob layers once. drawRotarySlider splits into getKnobGeometry,
 * which turns the slider's position into a centre, radius and angle, and drawKnob, which stacks
 * back art, value arc, front art and pointer; HVBipolarLook reuses both with its own arc ends.
 * Linear sliders pass through drawLinearSlider into fillLinearSliderTrack and
 * drawLinearSliderTrackSheenAndFrame. Several font sizes multiply by the float that uiScale points
 * to, which is read at paint time and must stay valid for the look's lifetime.
 */
#include "toolkit/looks/HVLook.h"

#include "BinaryData.h"
#include "processor/Palette.h"

namespace hlvn
{

namespace
{
    // The file browser's selection: the look's only colour outside the palette.
    const juce::Colour fileHighlight { 0xff1c91ab };

    // Bar-style sliders draw their value box over the bar, so createSliderTextBox uses this test
    // to choose the box's background colours.
    bool isBarStyle (const juce::Slider& slider)
    {
        const auto style = slider.getSliderStyle();
        return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    }
}

//==============================================================================
HVLook::HVLook (float* scale)
    : uiScale (scale)
{
    // Built once from the embedded font bytes; getTypefaceForFont hands it out for every font, so
    // text drawn through this look uses it whatever typeface name the Font asks for.
    embeddedTypeface = juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoMedium_ttf,
                                                               (size_t) BinaryData::RobotoMedium_ttfSize);

    // These become the defaults for components using this look; a colour set on a component itself
    // still wins, because findColour checks the component before its look.
    setColour (juce::PopupMenu::textColourId,                              lightTextColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId,             lightTextColour);
    setColour (juce::PopupMenu::highlightedTextColourId,                   darkBackgroundColour);
    setColour (juce::TooltipWindow::backgroundColourId,                    lightTextColour);
    setColour (juce::TooltipWindow::textColourId,                          darkBackgroundColour);
    setColour (juce::TooltipWindow::outlineColourId,                       juce::Colours::black);
    setColour (juce::ComboBox::backgroundColourId,                         darkBackgroundColour);
    setColour (juce::ComboBox::textColourId,                               lightTextColour);
    setColour (juce::ComboBox::outlineColourId,                            frameColour);
    setColour (juce::ComboBox::arrowColourId,                              lightTextColour);
    setColour (juce::ListBox::backgroundColourId,                          darkBackgroundColour);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId,      lightTextColour);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, fileHighlight);
    setColour (juce::TreeView::backgroundColourId,                         darkBackgroundColour);
    setColour (juce::TreeView::linesColourId,                              lightTextColour);
    // Image buttons paint nothing behind their art, also while toggled on.
    setColour (juce::DrawableButton::backgroundOnColourId,                 juce::Colours::transparentWhite);
    setColour (juce::DrawableButton::backgroundColourId,                   juce::Colours::transparentWhite);

    // Parsed once here instead of on every paint; drawKnob draws knobBack under the value arc and
    // knobFront over it.
    knobBack = juce::Drawable::createFromImageData (BinaryData::knob_back_svg, (size_t) BinaryData::knob_back_svgSize);
    knobFront = juce::Drawable::createFromImageData (BinaryData::knob_front_svg, (size_t) BinaryData::knob_front_svgSize);
}

HVLook::~HVLook() = default;

//==============================================================================
void HVLook::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                            bool /*isMouseOver*/, bool /*isMouseDown*/)
{
    // The whole bar is painted dark first, so the areas outside the rounded track's ends show the
    // dark ground and not whatever lies behind.
    g.fillAll (darkBackgroundColour);

    // A thin bar is all track; a wider one keeps a pixel of ground around it.
    const auto trackIndent = juce::jmin (width, height) > 15 ? 1.0f : 0.0f;
    // The thumb sits one pixel inside the track. With the default 8-pixel vertical bar,
    // trackIndent is 0 because 8 is not over 15, so the thumb is 6 pixels wide with a corner
    // radius of 3.
    const auto thumbIndent = trackIndent + 1.0f;

    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    juce::Path track;
    // The corner radius is half the bar's thickness, so both ends of the track are fully round.
    track.addRoundedRectangle (fx + trackIndent, fy + trackIndent, fw - 2.0f * trackIndent, fh - 2.0f * trackIndent,
                               ((isScrollbarVertical ? fw : fh) - 2.0f * trackIndent) * 0.5f);

    juce::Path thumb;

    // With no thumb size the thumb path stays empty and only the light track is drawn over the
    // dark ground.
    if (thumbSize > 0)
    {
        const auto start = (float) thumbStartPosition, size = (float) thumbSize;

        if (isScrollbarVertical)
            thumb.addRoundedRectangle (fx + thumbIndent, start + thumbIndent, fw - 2.0f * thumbIndent,
                                       size - 2.0f * thumbIndent, (fw - 2.0f * thumbIndent) * 0.5f);
        else
            thumb.addRoundedRectangle (start + thumbIndent, fy + thumbIndent, size - 2.0f * thumbIndent,
                                       fh - 2.0f * thumbIndent, (fh - 2.0f * thumbIndent) * 0.5f);
    }

    g.setColour (lightTextColour);
    g.fillPath (track);

    if (thumbSize > 0)
    {
        g.setColour (darkBackgroundColour);
        g.fillPath (thumb);

        g.setColour (juce::Colour (0x4c000000));
        g.strokePath (thumb, juce::PathStrokeType (0.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

int HVLook::getDefaultScrollbarWidth()
{
    // This width is below drawScrollbar's 15-pixel threshold, so default bars get a track that
    // runs edge to edge.
    return 8;
}

int HVLook::getScrollbarButtonSize (juce::ScrollBar&)
{
    // No room for arrow buttons: the bars are too thin to carry them.
    return 0;
}

// Every font request, whatever its name or style, resolves to the one embedded typeface; only the
// size and other Font settings still apply.
juce::Typeface::Ptr HVLook::getTypefaceForFont (const juce::Font&)
{
    return embeddedTypeface;
}

// Draws one menu row: a separator as a two-pixel line, or a left column holding the image or tick,
// then the label, the right-aligned shortcut text and a submenu arrow.
void HVLook::drawPopupMenuItem (juce::Graphics& g, int width, int height,
                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                juce::Image* image, const juce::Colour* textColour)
{
    const auto halfHeight = (float) height * 0.5f;

    if (isSeparator)
    {
        g.setColour (lightTextColour);
        g.drawLine (5.5f, halfHeight, (float) width - 5.5f, halfHeight);
        g.drawLine (5.5f, halfHeight + 1.0f, (float) width - 5.5f, halfHeight + 1.0f);
        return;
    }

    if (isHighlighted)
    {
        g.setColour (lightTextColour);
        g.fillRect (1, 1, width - 2, height - 2);
        // A highlighted row ignores the item's own textColour, so its text stays dark on the light
        // block.
        g.setColour (juce::Colour (0xff0f0f0f));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : lightTextColour);
    }

    // Opacity is set after the colour, so the label, tick, shortcut and arrow of a disabled item
    // are all dimmed to 30 %.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();

    // The font is capped at the row height divided by 1.3: at uiScale 1 the 14-pixel menu font in
    // a 16-pixel row drops to about 12.3 pixels.
    if (font.getHeight() > (float) height / 1.3f)
        font.setHeight ((float) height / 1.3f);

    g.setFont (font);

    // The left column is 5/4 of the row height in integer arithmetic: a 20-pixel row gives 25
    // pixels, and a 17-pixel row gives 21.
    const auto leftBorder = (height * 5) / 4;

    if (image != nullptr)
    {
        g.drawImageWithin (*image, 2, 1, leftBorder - 4, height - 2,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }
    else if (isTicked)
    {
        // The tick is scaled to fit the left column at the font's ascent height, centred on the
        // row's middle.
        const auto tick = getTickShape (1.0f);
        const auto ascent = font.getAscent();
        g.fillPath (tick, tick.getTransformToScaleToFit (2.0f, halfHeight - ascent * 0.5f,
                                                         (float) (leftBorder - 4), ascent, true));
    }

    // Only one line is allowed; drawFittedText squashes or truncates text that is too long for the
    // width.
    g.drawFittedText (text, leftBorder, 0, width - leftBorder - 4, height, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        shortcutFont.setHeight (shortcutFont.getHeight() * *uiScale);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, leftBorder, 0, width - leftBorder - 8, height, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // The arrow's size comes from the uncapped menu font, not from the capped row font. Its
        // left edge sits 0.6 × the row height in from the right side.
        const auto arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const auto arrowX = (float) width - 0.6f * (float) height;

        juce::Path arrow;
        arrow.addTriangle (arrowX, halfHeight - arrowHeight * 0.5f,
                           arrowX, halfHeight + arrowHeight * 0.5f,
                           arrowX + arrowHeight * 0.6f, halfHeight);
        g.fillPath (arrow);
    }
}

//==============================================================================
void HVLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                   bool /*isMouseOverButton*/, bool isButtonDown)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // A toggled-on button draws exactly like a held one, so a toggle stays visibly pressed in.
    if (button.getToggleState() || isButtonDown)
    {
        // Pressed in: darker, with black bands along the top and the bottom.
        g.setColour (backgroundColour.withMultipliedBrightness (0.8f));
        // The pressed look is darker, has a 1-pixel outline inset by one row, and has 2-pixel
        // black bands just inside the top and bottom edges.
        g.fillRect (0, 0, w, h);

        g.setColour (juce::Colours::black);
        g.drawRect (0, 1, w, h - 2, 1);
        g.fillRect (0, 1, w, 2);
        g.fillRect (0, h - 3, w, 2);
    }
    else
    {
        g.setColour (backgroundColour);
        g.fillRect (0, 0, w, h);
        // The resting look has a faint sheen, a black outline with a heavier 2-pixel bottom edge,
        // and a frame-coloured outline 2 pixels inside it.
        fillRestingSheen (g, w, h);

        g.setColour (juce::Colours::black);
        g.drawRect (0, 0, w, h, 1);
        g.fillRect (0, h - 2, w, 2);

        g.setColour (frameColour);
        g.drawRect (2, 2, w - 4, h - 4, 1);
    }
}

void HVLook::fillRestingSheen (juce::Graphics& g, int width, int height)
{
    // The gradient starts at 1 % white a quarter of the way across the top and fades to nothing
    // three quarters of the way across the bottom. drawComboBox reuses it so that combo boxes
    // match resting buttons.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.01f), (float) width * 0.25f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), (float) width * 0.75f, (float) height,
                                             false));
    g.fillRect (0, 0, width, height);
}

void HVLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool /*isMouseOverButton*/, bool isButtonDown)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    // A button held down already writes in its "on" colour.
    const auto showsOn = button.getToggleState() || isButtonDown;
    // A disabled button writes at half the alpha of its colour.
    g.setColour (button.findColour (showsOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                       .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The vertical inset is 30 % of the height, up to 4 pixels: a 10-pixel-high button gets 3.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;

    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // For a 24 × 80 button with a 14-pixel font, cornerSize is 12 and fontHeight is 8. An
    // unconnected side gets min(8, 2 + 6) = 8; a side joined to a neighbour gets min(8, 2 + 3) =
    // 5.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button too narrow for its indents draws no text; otherwise the text may wrap onto two
    // lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

//==============================================================================
void HVLook::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                       juce::Colour /*backgroundColour*/, bool isOpen, bool /*isMouseOver*/)
{
    // An odd size, so the bars sit on the square's middle pixel.
    const auto boxSize = juce::roundToInt (juce::jmin (16.0f, area.getWidth(), area.getHeight()) * 0.7f) | 1;

    // The box is centred in the area using integer positions, so its edges fall on whole pixels.
    const auto x = (int) area.getX() + ((int) area.getWidth() - boxSize) / 2;
    const auto y = (int) area.getY() + ((int) area.getHeight() - boxSize) / 2;

    g.setColour (lightTextColour);
    g.fillRect (x, y, boxSize, boxSize);

    g.setColour (darkBackgroundColour);
    g.drawRect (x, y, boxSize, boxSize, 1);

    const auto centre = boxSize / 2;
    // The bar is half the box plus one. An 11-pixel box has its centre at 5 and a bar 6 long that
    // starts 2.5 in, so the bar sits symmetrically about the middle pixel.
    const auto barLength = boxSize / 2 + 1;
    const auto barStart = (float) (boxSize - barLength) * 0.5f;

    g.fillRect ((float) x + barStart, (float) (y + centre), (float) barLength, 1.0f);

    // A closed node adds the vertical bar to make a plus; an open node keeps the minus alone.
    if (! isOpen)
        g.fillRect ((float) (x + centre), (float) y + barStart, 1.0f, (float) barLength);
}


//==============================================================================
void HVLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (darkBackgroundColour);
    g.setColour (frameColour);
    // The 2-pixel frame is drawn inside the menu's bounds, over the edge of the dark fill.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);
}

juce::Font HVLook::getPopupMenuFont()
{
    // The scale is read on every call, so a changed scale applies the next time menus are measured
    // or drawn.
    return juce::Font (14.0f * *uiScale);
}

void HVLook::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    // The menu's rows fade out under the arrow.
    g.setGradientFill (juce::ColourGradient (darkBackgroundColour, 0.0f, (float) height * 0.5f,
                                             darkBackgroundColour.withAlpha (0.0f),
                                             0.0f, isScrollUpArrow ? (float) height : 0.0f,
                                             false));
    g.fillRect (1, 1, width - 2, height - 2);

    const auto halfWidth = (float) width * 0.5f;
    // The triangle is 0.6 × height wide. For scroll-up its base is at 0.6 h and its point at 0.3
    // h; scroll-down swaps the two.
    const auto arrowWidth = (float) height * 0.3f;
    const auto y1 = (float) height * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = (float) height * (isScrollUpArrow ? 0.3f : 0.6f);

    juce::Path arrow;
    arrow.addTriangle (halfWidth - arrowWidth, y1, halfWidth + arrowWidth, y1, halfWidth, y2);

    g.setColour (lightTextColour);
    g.fillPath (arrow);
}

// Sets the size the menu layout gives each row. Separators are 50 wide and half the fixed row
// height, or 10 high when the caller fixes none.
void HVLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    // A font too tall for a caller's fixed row height shrinks to fit it, at the
    // interface's scale.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight (((float) standardMenuItemHeight / 1.3f) * *uiScale);

    // Without a fixed height, the row is 1.3 × the font: at uiScale 1 that is 14 × 1.3 = 18.2,
    // rounded to 18. MIDITarget's menu passes 0, so its rows take this path.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight
                                             : juce::roundToInt (font.getHeight() * 1.3f);
    // The two extra row heights leave room for the tick column on the left and the shortcut or
    // arrow on the right.
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

//==============================================================================
void HVLook::drawComboBox (juce::Graphics& g, int width, int height, bool /*isButtonDown*/,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);

    // The same faint sheen and frame as a text button at rest.
    fillRestingSheen (g, width, height);

    g.setColour (juce::Colours::black);
    g.drawRect (box.getLocalBounds(), 1);
    g.fillRect (0, height - 2, box.getWidth(), 2);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (box.getLocalBounds().reduced (2), 1);

    // The arrow is a downward triangle spanning 0.3 to 0.7 of the button area's width and 0.4 to
    // 0.7 of its height. A disabled box draws no arrow.
    if (box.isEnabled())
    {
        const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;

        juce::Path arrow;
        arrow.addTriangle (bx + bw * 0.5f, by + bh * 0.7f,
                           bx + bw * 0.7f, by + bh * 0.4f,
                           bx + bw * 0.3f, by + bh * 0.4f);

        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrow);
    }
}

juce::Font HVLook::getComboBoxFont (juce::ComboBox& box)
{
    // The font follows the box height: a 20-pixel box at uiScale 1 gets a 14-pixel font.
    return juce::Font ((float) box.getHeight() * 0.7f * *uiScale);
}

//==============================================================================
HVLook::KnobGeometry HVLook::getKnobGeometry (int x, int y, int width, int height, float sliderPos,
                                              float rotaryStartAngle, float rotaryEndAngle)
{
    KnobGeometry knob;
    // The radius leaves a 2-pixel margin inside the smaller half-side, using integer halves: a 41
    // × 60 area gives 20 − 2 = 18.
    knob.radius = (float) (juce::jmin (width / 2, height / 2) - 2);
    knob.centreX = (float) x + (float) width * 0.5f;
    knob.centreY = (float) y + (float) height * 0.5f;
    knob.dial = { knob.centreX - knob.radius, knob.centreY - knob.radius, knob.radius * 2.0f, knob.radius * 2.0f };
    // sliderPos is the 0 to 1 proportion. With the framework's default range of 1.2π to 2.8π, a
    // position of 0.5 lands at 2π, straight up, which is the centre angle HVBipolarLook uses.
    knob.angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    return knob;
}

// arcStart and arcEnd use the same angles as knob.angle, so a caller can run the arc from any
// angle to the pointer, or from the pointer to any angle.
void HVLook::drawKnob (juce::Graphics& g, const KnobGeometry& knob, float arcStart, float arcEnd, juce::Slider& slider)
{
    const auto radius = knob.radius;
    const auto alpha = slider.isEnabled() ? 1.0f : 0.5f;
    const auto pointerColour = slider.findColour (juce::Slider::rotarySliderFillColourId).withAlpha (alpha);
    const auto arcColour = pointerColour.withMultipliedAlpha (0.8f);

    // The back art fills the whole dial square.
    knobBack->drawWithin (g, knob.dial, juce::RectanglePlacement::fillDestination, 1.0f);

    // The value arc reaches out to 0.9 of the radius, over the body's track.
    juce::Path arc;
    arc.addPieSegment (knob.dial.reduced (radius * (1.0f - 0.9f)), arcStart, arcEnd, 0.0f);
    g.setColour (arcColour);
    g.fillPath (arc);

    // The front cap is inset by a quarter of the radius, so the arc stays visible as a ring
    // between 0.75 and 0.9 of the radius.
    knobFront->drawWithin (g, knob.dial.reduced (radius * 0.25f), juce::RectanglePlacement::fillDestination, 1.0f);

    // The pointer: a short bar on the cap, drawn upright and turned to the value.
    juce::Path pointer;
    // The bar runs from 0.2 to 0.45 of the radius above the centre (negative y) and is a tenth of
    // the radius thick. It is drawn pointing up, so rotating it by the dial angle, measured
    // clockwise from 12 o'clock, aims it at the value.
    pointer.addLineSegment ({ 0.0f, -0.2f * radius, 0.0f, -0.45000002f * radius }, radius * 2.0f * 0.05f);
    g.setColour (pointerColour);
    // The rotation comes before the translation, so the bar pivots about the origin and is then
    // moved onto the knob's centre.
    g.fillPath (pointer, juce::AffineTransform::rotation (knob.angle).translated (knob.centreX, knob.centreY));
}

//==============================================================================
void HVLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The whole slider area takes the background colour before any style is drawn.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        // A disabled bar slider halves the thumb colour's saturation, and createBarColour takes
        // off another 10 %.
        const auto colour = createBarColour (slider.findColour (juce::Slider::thumbColourId)
                                                   .withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f));

        // A horizontal bar fills from x to sliderPos; a vertical bar fills from sliderPos to the
        // height. For example, with x at 0 and sliderPos at 30, the bar is 30 wide.
        if (style == juce::Slider::LinearBar)
            fillBarShape (g, (float) x, (float) y, sliderPos - (float) x, (float) height, colour, 1.0f);
        else
            fillBarShape (g, (float) x, sliderPos, (float) width, (float) height - sliderPos, colour, 1.0f);

        return;
    }

    // Every non-bar style reaches the track drawing. drawLinearSliderBackground itself draws only
    // for the two single-value linear styles.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    // Single-value sliders show their value in the track alone.
    if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical
        || style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical)
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void HVLook::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float /*minSliderPos*/, float /*maxSliderPos*/,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto horizontal = style == juce::Slider::LinearHorizontal;

    // Other styles, such as the two- and three-value ones, get no track and keep only the
    // background fill.
    if (! horizontal && style != juce::Slider::LinearVertical)
        return;

    const juce::Rectangle<int> r (x, y, width, height);
    fillLinearSliderTrack (g, r, slider);

    // The value bar runs from the minimum end (left, or bottom) to the thumb.
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The bar is 2 pixels in from every side so it sits inside the 2-pixel frame. A track at x =
    // 10 with sliderPos at 60 gives a 50-pixel bar, 46 pixels after the inset.
    g.fillRect (horizontal ? r.withWidth ((int) sliderPos - x).reduced (2)
                           : r.withTrimmedTop ((int) sliderPos - y).reduced (2));

    // The sheen and frame go on last so they lie over the value bar.
    drawLinearSliderTrackSheenAndFrame (g, r, horizontal);
}

void HVLook::fillLinearSliderTrack (juce::Graphics& g, juce::Rectangle<int> track, juce::Slider& slider)
{
    // Brightness is forced to 0.1, so the track is near black whatever hue trackColourId has.
    g.setColour (slider.findColour (juce::Slider::trackColourId).withBrightness (0.1f));
    g.fillRect (track);
}

void HVLook::drawLinearSliderTrackSheenAndFrame (juce::Graphics& g, juce::Rectangle<int> track, bool horizontal)
{
    const auto x = track.getX(), y = track.getY();

    // Horizontal tracks brighten from transparent at the top to 10 % white at the bottom; vertical
    // tracks brighten from left to right.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentWhite, (float) x, (float) y,
                                             juce::Colours::white.withAlpha (0.1f),
                                             horizontal ? (float) x : (float) (x + track.getWidth()),
                                             horizontal ? (float) (y + track.getHeight()) : (float) y,
                                             false));
    g.fillRect (track);

    g.setColour (frameColour);
    g.drawRect (track, 2);
}

void HVLook::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The thumb radius is capped at 7 pixels, or at half the slider's smaller side.
    const auto r = (float) juce::jmin (7, slider.getHeight() / 2, slider.getWidth() / 2);
    const auto knobColour = slider.findColour (juce::Slider::thumbColourId);
    const auto outline = slider.isEnabled() ? 0.8f : 0.3f;

    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    // A three-value slider adds a sphere for its middle value between the two end pointers.
    if (style == juce::Slider::ThreeValueVertical)
        drawGlassSphere (g, fx + fw * 0.5f - r, sliderPos - r, r * 2.0f, knobColour, outline);

    if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        drawGlassPointer (g, juce::jmax (0.0f, fx + fw * 0.5f - r * 2.0f), minSliderPos - r,
                          r * 2.0f, knobColour, outline, 1);
        drawGlassPointer (g, juce::jmin (fx + fw - r * 2.0f, fx + fw * 0.5f), maxSliderPos - juce::jmin (r, fw * 0.4f),
                          r * 2.0f, knobColour, outline, 3);
        return;
    }

    if (style == juce::Slider::ThreeValueHorizontal)
        drawGlassSphere (g, sliderPos - r, fy + fh * 0.5f - r, r * 2.0f, knobColour, outline);

    if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        // A framed band between the two values, placed from the slider's origin.
        g.setColour (juce::Colour (0xffaeaeae));
        // The layers are a grey field, a black inner area, and a band in the thumb colour from the
        // minimum to the maximum value.
        g.fillRect (0.0f, 0.0f, fw + r, fh);

        g.setColour (juce::Colours::black);
        g.fillRect (r * 0.5f, r * 0.5f, fw, fh - r);

        g.setColour (knobColour);
        g.fillRect (minSliderPos - r * 0.75f, r * 0.5f, maxSliderPos - minSliderPos - r / 8.0f, fh - r);
    }
}

void HVLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = getKnobGeometry (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
    // The arc runs from the start of the dial to the pointer, so it shows how far the value is
    // along the range.
    drawKnob (g, knob, rotaryStartAngle, knob.angle, slider);
}

juce::Label* HVLook::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes ownership of the returned label.
    auto* box = new SliderLabelComp();

    // Everything but the font is the framework's usual value box.
    box->setJustificationType (juce::Justification::centred);
    // The font is a fixed 10 pixels and does not follow uiScale.
    box->setFont (juce::Font (10.0f));
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    box->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // Bar styles get a transparent label background, so SliderLabelComp's dark base shows through.
    // While editing, the text editor is 70 % opaque.
    box->setColour (juce::Label::backgroundColourId,
                    isBarStyle (slider) ? juce::Colours::transparentBlack
                                        : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    box->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));

    box->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    box->setColour (juce::TextEditor::backgroundColourId,
                    slider.findColour (juce::Slider::textBoxBackgroundColourId)
                          .withAlpha (isBarStyle (slider) ? 0.7f : 1.0f));
    box->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    box->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));

    return box;
}

//==============================================================================
void HVLook::createTabButtonShape (juce::TabBarButton& button, juce::Path& path, bool /*isMouseOver*/, bool /*isMouseDown*/)
{
    const auto area = button.getActiveArea();
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto vertical = orientation == juce::TabbedButtonBar::TabsAtLeft
                       || orientation == juce::TabbedButtonBar::TabsAtRight;
    const auto depth = vertical ? w : h;
    // The slant depth is a third of the tab's depth plus one: a 24-pixel-deep tab slants 9 pixels
    // at each end.
    const auto indent = (float) ((int) depth / 3 + 1);
    // On slanted tabs, the edge facing the content extends 4 pixels beyond the active area and
    // widens by 4 pixels on each side.
    const auto overhang = 4.0f;

    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtBottom:
            path.startNewSubPath (0.0f, 0.0f);
            path.lineTo (indent, h);
            path.lineTo (w - indent, h);
            path.lineTo (w, 0.0f);
            path.lineTo (w + overhang, -overhang);
            path.lineTo (-overhang, -overhang);
            break;

        case juce::TabbedButtonBar::TabsAtLeft:
            path.startNewSubPath (w, 0.0f);
            path.lineTo (0.0f, indent);
            path.lineTo (0.0f, h - indent);
            path.lineTo (w, h);
            path.lineTo (w + overhang, h + overhang);
            path.lineTo (w + overhang, -overhang);
            break;

        case juce::TabbedButtonBar::TabsAtRight:
            path.startNewSubPath (0.0f, 0.0f);
            path.lineTo (w, indent);
            path.lineTo (w, h - indent);
            path.lineTo (0.0f, h);
            path.lineTo (-overhang, h + overhang);
            path.lineTo (-overhang, -overhang);
            break;

        case juce::TabbedButtonBar::TabsAtTop:
        default:
            // Tabs along the top are plain rectangles.
            path.startNewSubPath (0.0f, h);
            path.lineTo (w, h);
            path.lineTo (w, 0.0f);
            path.lineTo (0.0f, 0.0f);
            break;
    }

    path.closeSubPath();
    // Rounding is applied after closing, so every corner, including the overhang corners, is
    // softened by 3 pixels.
    path = path.createPathWithRoundedCorners (3.0f);
}

void HVLook::fillTabButtonShape (juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path,
                                 bool /*isMouseOver*/, bool /*isMouseDown*/)
{
    const auto isFrontTab = button.getToggleState();
    const auto background = button.getTabBackgroundColour();

    // Tabs behind the front one are drawn at 70 % brightness.
    g.setColour (isFrontTab ? background : background.withMultipliedBrightness (0.7f));
    g.fillPath (path);

    // No outline: one line along the bottom edge of the shape.
    g.setColour (button.findColour (isFrontTab ? juce::TabbedButtonBar::frontOutlineColourId
                                               : juce::TabbedButtonBar::tabOutlineColourId, false)
                       .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The bounds include the overhang, so the line spans the full extended shape.
    const auto bounds = path.getBounds();
    g.drawLine (bounds.getX(), bounds.getBottom(), bounds.getRight(), bounds.getBottom());
}

//==============================================================================
juce::Colour HVLook::createBarColour (juce::Colour colour)
{
    // Reduces saturation by 10 %; drawLinearSlider applies it to the thumb colour for bar styles.
    return colour.withMultipliedSaturation (0.9f);
}

void HVLook::fillBarShape (juce::Graphics& g, float x, float y, float w, float h, juce::Colour colour, float strokeWidth)
{
    // A bar thinner than its stroke would be a smear: draw nothing.
    if (w > 1.1f * strokeWidth && h > 1.1f * strokeWidth)
    {
        g.setColour (colour);
        g.fillRect (x, y, w, h);
    }
}

//==============================================================================
HVLook::SliderLabelComp::SliderLabelComp()
    : juce::Label ({}, {})
{
}

void HVLook::SliderLabelComp::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // Dropped on purpose: a wheel over the value box must not turn the slider.
}

void HVLook::SliderLabelComp::paint (juce::Graphics& g)
{
    // Every value box gets this near-black base, 30 % as bright as the palette's dark background.
    // Label::paint then draws its own background colour and text over it.
    g.fillAll (darkBackgroundColour.withMultipliedBrightness (0.3f));
    juce::Label::paint (g);
}

} // namespace hlvn
