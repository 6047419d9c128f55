/*
 * Builds the toolkit's look-and-feel. The constructor loads the embedded typeface and knob art and
 * sets the framework colour ids once; after that the overrides only read that state. Every font
 * request gets the one embedded typeface, and popup menus size their font by the scale read
 * through the stored pointer at each call. A rotary slider is drawn in two steps: getKnobGeometry
 * turns its bounds and position into a dial square and a pointer angle, then drawKnob layers body
 * art, value arc, cap art and pointer. Slider value boxes are SliderLabelComp instances coloured
 * from the slider's own colour ids.
 */
#include "toolkit/HVLook.h"

#include "BinaryData.h"
#include "processor/Palette.h"

namespace hlvn
{

namespace
{
    // The file browser's selection: the look's only colour outside the palette.
    const juce::Colour fileHighlight { 0xff1c91ab };

    bool isBarStyle (const juce::Slider& slider)
    {
        // Both bar orientations count, so createSliderTextBox gives horizontal and vertical bars
        // the same transparent label and see-through editor.
        const auto style = slider.getSliderStyle();
        return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    }
}

//==============================================================================
HVLook::HVLook (float* scale)
    : uiScale (scale)
{
    // Created once from the bundled font bytes. getTypefaceForFont hands out this same object for
    // every font, so only size and style vary between texts, never the face.
    embeddedTypeface = juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoMedium_ttf,
                                                               (size_t) BinaryData::RobotoMedium_ttfSize);

    // Popup menus invert on hover: the highlighted row uses the light text colour as its
    // background and the dark background colour for its text. Tooltips use the same inverted pair.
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

    // drawKnob draws both drawables on every paint, so the knob art has to parse here.
    knobBack = juce::Drawable::createFromImageData (BinaryData::knob_back_svg, (size_t) BinaryData::knob_back_svgSize);
    knobFront = juce::Drawable::createFromImageData (BinaryData::knob_front_svg, (size_t) BinaryData::knob_front_svgSize);
}

HVLook::~HVLook() = default;

//==============================================================================
juce::Typeface::Ptr HVLook::getTypefaceForFont (const juce::Font&)
{
    // The requested font is ignored, so every text in the interface comes out in the embedded
    // face.
    return embeddedTypeface;
}

//==============================================================================
void HVLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (darkBackgroundColour);
    g.setColour (frameColour);
    // The menu is filled first, then framed 2 pixels thick in frameColour, so the frame is never
    // covered by the fill.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);
}

juce::Font HVLook::getPopupMenuFont()
{
    // The scale is read through the pointer on each call, so a scale change applies to the next
    // menu; at scale 1.5 the font is 21 pixels.
    return juce::Font (14.0f * *uiScale);
}

void HVLook::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    // The menu's rows fade out under the arrow.
    g.setGradientFill (juce::ColourGradient (darkBackgroundColour, 0.0f, (float) height * 0.5f,
                                             darkBackgroundColour.withAlpha (0.0f),
                                             0.0f, isScrollUpArrow ? (float) height : 0.0f,
                                             false));
    // A 1-pixel margin is left on each side, so the menu's frame stays visible under the arrow.
    g.fillRect (1, 1, width - 2, height - 2);

    const auto halfWidth = (float) width * 0.5f;
    const auto arrowWidth = (float) height * 0.3f;
    // The triangle's base lies at y1 and its apex at y2. An up arrow has its base at 0.6 and its
    // apex at 0.3 of the height, so it points up; a down arrow swaps them. For a height of 20 the
    // base is 12 pixels wide at y 12, with the apex at y 6.
    const auto y1 = (float) height * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = (float) height * (isScrollUpArrow ? 0.3f : 0.6f);

    juce::Path arrow;
    arrow.addTriangle (halfWidth - arrowWidth, y1, halfWidth + arrowWidth, y1, halfWidth, y2);

    g.setColour (lightTextColour);
    g.fillPath (arrow);
}

void HVLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight)
{
    // A separator gets a fixed 50-pixel width and half a row of height; with no fixed row height
    // (0 or less) it is 10 pixels high.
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

    // A fixed row height wins; otherwise the row is 1.3 times the font height. A 14-pixel font
    // gives roundToInt (18.2) = 18. The width adds twice the row height to the text width, leaving
    // room around the text.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight
                                             : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

//==============================================================================
HVLook::KnobGeometry HVLook::getKnobGeometry (int x, int y, int width, int height, float sliderPos,
                                              float rotaryStartAngle, float rotaryEndAngle)
{
    KnobGeometry knob;
    // The radius is the smaller integer half of the bounds, less a 2-pixel margin: a 61 by 80 area
    // gives min (30, 40) - 2 = 28.
    knob.radius = (float) (juce::jmin (width / 2, height / 2) - 2);
    knob.centreX = (float) x + (float) width * 0.5f;
    knob.centreY = (float) y + (float) height * 0.5f;
    knob.dial = { knob.centreX - knob.radius, knob.centreY - knob.radius, knob.radius * 2.0f, knob.radius * 2.0f };
    // The angle is a linear interpolation in radians: a start of -2.5, an end of 2.5 and a
    // position of 0.5 give 0, which is straight up.
    knob.angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    return knob;
}

void HVLook::drawKnob (juce::Graphics& g, const KnobGeometry& knob, float arcStart, float arcEnd, juce::Slider& slider)
{
    const auto radius = knob.radius;
    const auto alpha = slider.isEnabled() ? 1.0f : 0.5f;
    const auto pointerColour = slider.findColour (juce::Slider::rotarySliderFillColourId).withAlpha (alpha);
    // A disabled slider draws its pointer at half opacity. The arc always has 0.8 of the pointer's
    // alpha, so a disabled arc ends up at 0.4.
    const auto arcColour = pointerColour.withMultipliedAlpha (0.8f);

    // The layer order matters: body, then arc, then cap art over the arc's inner part, then the
    // pointer on top.
    knobBack->drawWithin (g, knob.dial, juce::RectanglePlacement::fillDestination, 1.0f);

    // The value arc reaches out to 0.9 of the radius, over the body's track.
    juce::Path arc;
    // The arc is a full wedge from the centre. The cap drawn next covers it out to 0.75 of the
    // radius, so only the ring from 0.75 to 0.9 shows.
    arc.addPieSegment (knob.dial.reduced (radius * (1.0f - 0.9f)), arcStart, arcEnd, 0.0f);
    g.setColour (arcColour);
    g.fillPath (arc);

    knobFront->drawWithin (g, knob.dial.reduced (radius * 0.25f), juce::RectanglePlacement::fillDestination, 1.0f);

    // The pointer: a short bar on the cap, drawn upright and turned to the value.
    juce::Path pointer;
    // The bar is built upright around the origin, starting 0.2 of the radius out from the centre,
    // with a thickness of a tenth of the radius. The transform below rotates it first and then
    // moves it to the centre; the reverse order would swing it around the component's corner.
    pointer.addLineSegment ({ 0.0f, -0.2f * radius, 0.0f, -0.45000002f * radius }, radius * 2.0f * 0.05f);
    g.setColour (pointerColour);
    g.fillPath (pointer, juce::AffineTransform::rotation (knob.angle).translated (knob.centreX, knob.centreY));
}

void HVLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = getKnobGeometry (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
    // The arc runs from the start angle to the current value, so it grows out of the knob's
    // minimum.
    drawKnob (g, knob, rotaryStartAngle, knob.angle, slider);
}

juce::Label* HVLook::createSliderTextBox (juce::Slider& slider)
{
    // The label is returned as a raw pointer; the slider that asked for it takes ownership.
    auto* box = new SliderLabelComp();

    // Everything but the font is the framework's usual value box.
    box->setJustificationType (juce::Justification::centred);
    // The value box uses a fixed 10-point size, which, unlike the popup menu font, is not
    // multiplied by the interface scale.
    box->setFont (juce::Font (10.0f));
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    box->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // Bar-style sliders get a transparent label so the bar shows through, and their editor
    // background is drawn at 0.7 alpha.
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
    // The whole box is first filled with the background colour at 0.3 of its brightness. The
    // framework's label drawing follows and paints the label's background colour over it, so a
    // transparent background (bar styles) leaves this dark fill visible.
    g.fillAll (darkBackgroundColour.withMultipliedBrightness (0.3f));
    juce::Label::paint (g);
}

} // namespace hlvn
