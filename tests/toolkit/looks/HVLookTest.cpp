/*
 * Tests the plain look: its colour table, the embedded typeface it hands to every font, where each
 * part of the rotary knob is drawn, and the value box it creates for sliders. drawKnob runs
 * drawRotarySlider into a RecordingContext and splits the recorded fills by order and colour into
 * body art, arc, cap art and pointer, so each part can be measured on its own. The knob cases
 * derive every size from a dial radius, and the value-box tests check fonts, colours, the editor's
 * keyboard and the handling of the mouse wheel.
 */
#include "tests/toolkit/LookFixture.h"

#include <cmath>

namespace
{

using vesmar::test::accentArgb;
using vesmar::test::countCoveredPixels;
using vesmar::test::RecordedFill;
using vesmar::test::RecordingContext;

class HVLookTest : public vesmar::test::LookFixture {};

//==============================================================================
TEST_F (HVLookTest, ColourTable)
{
    // Each entry is checked on both looks, so they share the table.
    const struct { int id; juce::uint32 argb; } table[] = {
        { juce::PopupMenu::textColourId,                              0xffbdbdbd },
        { juce::PopupMenu::highlightedBackgroundColourId,             0xffbdbdbd },
        { juce::PopupMenu::highlightedTextColourId,                   0xff272727 },
        { juce::TooltipWindow::backgroundColourId,                    0xffbdbdbd },
        { juce::TooltipWindow::textColourId,                          0xff272727 },
        { juce::TooltipWindow::outlineColourId,                       0xff000000 },
        { juce::ComboBox::backgroundColourId,                         0xff272727 },
        { juce::ComboBox::textColourId,                               0xffbdbdbd },
        { juce::ComboBox::outlineColourId,                            0xff303030 },
        { juce::ComboBox::arrowColourId,                              0xffbdbdbd },
        { juce::ListBox::backgroundColourId,                          0xff272727 },
        { juce::DirectoryContentsDisplayComponent::textColourId,      0xffbdbdbd },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff1c91ab },
        { juce::TreeView::backgroundColourId,                         0xff272727 },
        { juce::TreeView::linesColourId,                              0xffbdbdbd },
        { juce::DrawableButton::backgroundOnColourId,                 0x00ffffff },
        { juce::DrawableButton::backgroundColourId,                   0x00ffffff },
    };

    for (auto& entry : table)
    {
        // The colour id in hex names the entry in a failure message.
        SCOPED_TRACE (juce::String::toHexString (entry.id));
        EXPECT_EQ (look.findColour (entry.id).getARGB(), entry.argb);
        EXPECT_EQ (bipolarLook.findColour (entry.id).getARGB(), entry.argb);
    }

    // The menu's background colour keeps the framework's default: the look
    // paints that background itself.
    juce::LookAndFeel_V2 framework;
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId),
               framework.findColour (juce::PopupMenu::backgroundColourId));
    // The slider's thumb colour is also left at the framework's default.
    EXPECT_EQ (look.findColour (juce::Slider::thumbColourId), framework.findColour (juce::Slider::thumbColourId));
}

TEST_F (HVLookTest, EveryFontGetsTheEmbeddedTypeface)
{
    // The typeface for a plain 14-pixel font is taken as the reference for every other font.
    const auto embedded = look.getTypefaceForFont (juce::Font (14.0f));
    ASSERT_NE (embedded, nullptr);
    EXPECT_TRUE (embedded->getName().startsWith ("Roboto"));

    // A different size and style, a different family name and the monospaced face all return the
    // very same typeface pointer.
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (30.0f, juce::Font::bold | juce::Font::italic)), embedded);
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Some Other Face", 9.0f, juce::Font::plain)), embedded);
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, 0)), embedded);

    // As the default look, it is the typeface every text of the plug-in uses.
    EXPECT_EQ (juce::Font (16.0f).getTypefacePtr(), embedded);

    // Each look loads its own copy.
    EXPECT_NE (bipolarLook.getTypefaceForFont (juce::Font (14.0f)), embedded);
}

//==============================================================================
// The rotary knob, checked through what it hands to the renderer: the body
// art, the value arc, the cap art and the pointer, in that order.
struct DrawnKnob
{
    // Body holds every fill before the arc and cap every fill between the arc and the pointer.
    std::vector<RecordedFill> body, cap;
    RecordedFill arc, pointer;
    // How many transparency layers the draw began.
    int transparencyLayers = 0;
};

// Picks the arc and pointer by colour: the arc is the first fill in the arc colour, and the
// pointer is the first fill in the pointer colour after it. Any earlier fill goes to body or cap.
// A body fill that happened to be in the arc colour would be taken for the arc. The 200 x 200
// image leaves room for knobs placed away from the origin.
DrawnKnob drawKnob (juce::LookAndFeel& look, juce::Slider& slider, int x, int y, int width, int height, float sliderPos)
{
    juce::Image image (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    RecordingContext context (image);
    {
        juce::Graphics g (context);
        const auto rotary = slider.getRotaryParameters();
        look.drawRotarySlider (g, x, y, width, height, sliderPos,
                               rotary.startAngleRadians, rotary.endAngleRadians, slider);
    }

    // The colours the look is expected to use: the slider's fill colour at full alpha, or at 0.5
    // when disabled, and 0.8 of that for the arc.
    const auto pointerColour = slider.findColour (juce::Slider::rotarySliderFillColourId)
                                     .withAlpha (slider.isEnabled() ? 1.0f : 0.5f);
    const auto arcColour = pointerColour.withMultipliedAlpha (0.8f);

    DrawnKnob knob;
    knob.transparencyLayers = context.transparencyLayersBegun;
    int stage = 0;

    for (auto& f : context.fills)
    {
        const auto isSolid = f.fill.isColour();

        if (stage == 0 && isSolid && f.fill.colour == arcColour)
        {
            knob.arc = f;
            stage = 1;
        }
        else if (stage == 1 && isSolid && f.fill.colour == pointerColour)
        {
            knob.pointer = f;
            stage = 2;
        }
        else if (stage == 0)
        {
            knob.body.push_back (f);
        }
        else if (stage == 1)
        {
            knob.cap.push_back (f);
        }
        else
        {
            // Anything after the pointer fails, which pins the pointer as the last fill.
            ADD_FAILURE() << "something was drawn after the pointer";
        }
    }

    // Stage 2 means both the arc and the pointer were found, in that order.
    EXPECT_EQ (stage, 2) << "the arc or the pointer is missing";
    return knob;
}

// Starts from an empty rectangle, which getUnion skips, so the origin is not pulled into the
// bounds; devicePath gives the bounds in image coordinates.
juce::Rectangle<float> boundsOf (const std::vector<RecordedFill>& fills)
{
    juce::Rectangle<float> r;

    for (auto& f : fills)
        r = r.getUnion (f.devicePath.getBounds());

    return r;
}

void expectRectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 1.0e-3f)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
}

struct KnobCase
{
    int x, y, width, height;
    float radius, centreX, centreY;
    // The arc square's inset is measured from the dial square; capInset is measured the same way.
    float arcInset;             // on every side of the dial square
    float capInset;
    // Distances from the centre to the two ends of the pointer, and its width, before it is
    // turned.
    float pointerFrom, pointerTo, pointerThickness;
};

class RotaryGeometry : public HVLookTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P (RotaryGeometry, BodyArcCapAndPointerSitWhereTheyBelong)
{
    const auto& c = GetParam();
    juce::Slider slider;
    vesmar::test::setUpAsKnob (slider);
    const auto rotary = slider.getRotaryParameters();

    // Two positions, so that both the arc's end and the pointer's turn follow sliderPos.
    for (float sliderPos : { 0.3f, 1.0f })
    {
        SCOPED_TRACE (sliderPos);
        const auto knob = drawKnob (look, slider, c.x, c.y, c.width, c.height, sliderPos);
        const juce::Rectangle<float> dial (c.centreX - c.radius, c.centreY - c.radius, 2.0f * c.radius, 2.0f * c.radius);
        // The angle the value maps to, linear between the dial's start and end angles.
        const auto angle = rotary.startAngleRadians + sliderPos * (rotary.endAngleRadians - rotary.startAngleRadians);

        // The body fills the dial square; the cap its middle.
        expectRectNear (boundsOf (knob.body), dial);
        expectRectNear (boundsOf (knob.cap), dial.reduced (c.capInset));

        // The arc: a solid pie from the start of the dial to the value, inside
        // the dial square reduced by the exact single-precision inset.
        juce::Path expectedArc;
        expectedArc.addPieSegment (dial.getX() + c.arcInset, dial.getY() + c.arcInset,
                                   dial.getWidth() - c.arcInset * 2.0f, dial.getHeight() - c.arcInset * 2.0f,
                                   rotary.startAngleRadians, angle, 0.0f);
        // Exact equality with an identity transform means the arc is built directly in image
        // coordinates from the same float values.
        EXPECT_TRUE (knob.arc.path == expectedArc);
        EXPECT_TRUE (knob.arc.transform.isIdentity());

        // The pointer: upright from the centre, then turned and moved to the dial.
        const auto pointer = knob.pointer.path.getBounds();
        EXPECT_NEAR (pointer.getY(), -c.pointerTo, 1.0e-5f);
        EXPECT_NEAR (pointer.getBottom(), -c.pointerFrom, 1.0e-5f);
        EXPECT_NEAR (pointer.getWidth(), c.pointerThickness, 1.0e-5f);
        EXPECT_NEAR (pointer.getCentreX(), 0.0f, 1.0e-6f);

        // The pointer is turned about its own origin first and then moved to the centre; in the
        // other order it would swing around the image origin.
        const auto expected = juce::AffineTransform::rotation (angle).translated (c.centreX, c.centreY);
        EXPECT_FLOAT_EQ (knob.pointer.transform.mat00, expected.mat00);
        EXPECT_FLOAT_EQ (knob.pointer.transform.mat01, expected.mat01);
        EXPECT_FLOAT_EQ (knob.pointer.transform.mat02, expected.mat02);
        EXPECT_FLOAT_EQ (knob.pointer.transform.mat10, expected.mat10);
        EXPECT_FLOAT_EQ (knob.pointer.transform.mat11, expected.mat11);
        EXPECT_FLOAT_EQ (knob.pointer.transform.mat12, expected.mat12);

        // Both drawings are drawn at full opacity.
        EXPECT_EQ (knob.transparencyLayers, 0);
    }
}

// The radius is half the shorter side less 2, so 60 gives 28 and 70 gives 33. In both of those
// rows the arc inset is 0.1 R, the cap inset 0.25 R, and the pointer runs from 0.2 R to 0.45 R and
// is 0.1 R thick. Float rounding makes the arc inset 2.8000007 rather than 2.8.
INSTANTIATE_TEST_SUITE_P (Knobs, RotaryGeometry, ::testing::Values (
    // 60 x 60: R 28, arc square 50.4 wide, cap square 42, pointer 5.6 to 12.6 and 2.8 thick.
    KnobCase { 0, 0, 60, 60,   28.0f, 30.0f, 30.0f,   2.8000007f, 7.0f,    5.6f, 12.6f,  2.8f },
    // 70 x 70: R 33.
    KnobCase { 0, 0, 70, 70,   33.0f, 35.0f, 35.0f,   3.3000007f, 8.25f,   6.6f, 14.85f, 3.3f },
    // 80 x 60: the largest centred square that leaves 2 pixels on the shorter side.
    KnobCase { 0, 0, 80, 60,   28.0f, 40.0f, 30.0f,   2.8000007f, 7.0f,    5.6f, 12.6f,  2.8f },
    // Placed away from the origin, as the slider's knob area may be.
    KnobCase { 15, 40, 60, 60, 28.0f, 45.0f, 70.0f,   2.8000007f, 7.0f,    5.6f, 12.6f,  2.8f }));

TEST_F (HVLookTest, ArcAndPointerAtTheEndsOfTheRange)
{
    juce::Slider slider;
    vesmar::test::setUpAsKnob (slider);

    // At the start the arc is empty and the pointer stands at the lower left.
    auto knob = drawKnob (look, slider, 0, 0, 60, 60, 0.0f);
    // At position 0 the arc runs from the start angle to itself, so it covers nothing.
    EXPECT_EQ (countCoveredPixels (knob.arc.path, knob.arc.transform), 0);

    // The tip should be at 1.2 pi, 12.6 from the centre: left of and below the centre, since y
    // grows downward.
    const auto tip = juce::Point<float> (0.0f, -12.6f).transformedBy (knob.pointer.transform);
    const auto lowerLeft = vesmar::test::dialPoint (30.0f, 30.0f, 1.2f * juce::MathConstants<float>::pi, 12.6f);
    EXPECT_NEAR (tip.x, lowerLeft.x, 1.0e-4f);
    EXPECT_NEAR (tip.y, lowerLeft.y, 1.0e-4f);
    EXPECT_LT (tip.x, 30.0f);
    EXPECT_GT (tip.y, 30.0f);

    // At the end the arc sweeps the whole dial: it covers the top and both
    // sides, but not the gap at the bottom.
    knob = drawKnob (look, slider, 0, 0, 60, 60, 1.0f);
    const auto pi = juce::MathConstants<float>::pi;

    // At radius 20 the full arc must cover points from 1.25 pi to 2.75 pi, while pi, in the gap
    // between 2.8 pi and 1.2 pi, stays bare.
    for (float angle : { 1.25f * pi, 1.5f * pi, 2.0f * pi, 2.5f * pi, 2.75f * pi })
    {
        const auto p = vesmar::test::dialPoint (30.0f, 30.0f, angle, 20.0f);
        EXPECT_TRUE (vesmar::test::covers (knob.arc, p.x, p.y)) << angle;
    }

    const auto bottom = vesmar::test::dialPoint (30.0f, 30.0f, pi, 20.0f);
    EXPECT_FALSE (vesmar::test::covers (knob.arc, bottom.x, bottom.y));

    // At 2.8 pi the tip sits right of and below the centre.
    const auto end = juce::Point<float> (0.0f, -12.6f).transformedBy (knob.pointer.transform);
    EXPECT_GT (end.x, 30.0f);
    EXPECT_GT (end.y, 30.0f);
}

TEST_F (HVLookTest, DisabledKnobFadesArcAndPointerButNotItsArt)
{
    juce::Component parent;
    juce::Slider slider;
    vesmar::test::setUpAsKnob (slider);
    parent.addAndMakeVisible (slider);

    // The same slider is drawn at the same position, before and after its parent is disabled.
    const auto enabled = drawKnob (look, slider, 0, 0, 60, 60, 0.5f);
    parent.setEnabled (false);
    ASSERT_FALSE (slider.isEnabled());
    const auto disabled = drawKnob (look, slider, 0, 0, 60, 60, 0.5f);

    const juce::Colour accent (accentArgb);
    EXPECT_EQ (enabled.pointer.fill.colour, accent);
    EXPECT_EQ (enabled.arc.fill.colour, accent.withAlpha (0.8f));
    EXPECT_EQ (disabled.pointer.fill.colour, accent.withAlpha (0.5f));
    EXPECT_EQ (disabled.arc.fill.colour, accent.withAlpha (0.5f).withMultipliedAlpha (0.8f));
    // 0.5 x 0.8 = 0.4 of 255, which gives 102.
    EXPECT_EQ (disabled.arc.fill.colour.getAlpha(), 102);   // 0.4 of full opacity

    // The two drawings look the same whether the knob is enabled or not.
    EXPECT_EQ (disabled.transparencyLayers, 0);
    ASSERT_EQ (disabled.body.size(), enabled.body.size());
    ASSERT_EQ (disabled.cap.size(), enabled.cap.size());

    // Body and cap fills must match one by one, so only the arc and the pointer depend on whether
    // the knob is enabled.
    for (size_t i = 0; i < enabled.body.size(); ++i)
        EXPECT_TRUE (disabled.body[i].fill == enabled.body[i].fill);

    for (size_t i = 0; i < enabled.cap.size(); ++i)
        EXPECT_TRUE (disabled.cap[i].fill == enabled.cap[i].fill);

    // The first body fill is opaque black.
    EXPECT_TRUE (enabled.body.front().fill.isColour());
    EXPECT_EQ (enabled.body.front().fill.colour.getARGB(), 0xff000000u);
}

//==============================================================================
TEST_F (HVLookTest, ValueBoxUsesASmallFontAndTheSlidersColours)
{
    // A UI scale of 2 must not change the box's font height.
    uiScale = 2.0f;

    // Bar styles get a see-through label background and a 0.7 alpha editor background; the other
    // styles use the slider's colours as they are.
    const struct { juce::Slider::SliderStyle style; bool bar; } cases[] = {
        { juce::Slider::RotaryVerticalDrag, false },
        { juce::Slider::LinearHorizontal,   false },
        { juce::Slider::LinearBar,          true },
        { juce::Slider::LinearBarVertical,  true },
    };

    for (auto& c : cases)
    {
        juce::Slider slider;
        slider.setSliderStyle (c.style);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff010203));
        slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff040506));
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff070809));
        slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff0a0b0c));

        // The test owns the created label and deletes it at the end of each pass.
        std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
        ASSERT_NE (dynamic_cast<hlvn::HVLook::SliderLabelComp*> (box.get()), nullptr);

        EXPECT_FLOAT_EQ (box->getFont().getHeight(), 10.0f);   // whatever the scale
        EXPECT_FALSE (box->getFont().isBold());
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);

        // The box's editor asks for a number pad.
        box->setEditable (true);
        box->setSize (40, 16);
        box->showEditor();
        ASSERT_NE (box->getCurrentTextEditor(), nullptr);
        EXPECT_EQ (box->getCurrentTextEditor()->getKeyboardType(), juce::TextInputTarget::decimalKeyboard);
        // Closes the editor and discards its text, leaving the slider unchanged.
        box->hideEditor (true);

        EXPECT_EQ (box->findColour (juce::Label::textColourId).getARGB(), 0xff010203u);
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId).getARGB(), c.bar ? 0x00000000u : 0xff040506u);
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId).getARGB(), 0xff070809u);
        EXPECT_EQ (box->findColour (juce::TextEditor::textColourId).getARGB(), 0xff010203u);
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId),
                   juce::Colour (0xff040506).withAlpha (c.bar ? 0.7f : 1.0f));
        EXPECT_EQ (box->findColour (juce::TextEditor::outlineColourId).getARGB(), 0xff070809u);
        EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId).getARGB(), 0xff0a0b0cu);
    }
}

TEST_F (HVLookTest, ValueBoxPaintsADarkGroundUnderTheLabel)
{
    juce::Slider slider;
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
    // With the label's own background and outline transparent, whatever shows must be the ground
    // the box paints.
    box->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    box->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    box->setBounds (0, 0, 40, 16);

    juce::Image image (juce::Image::ARGB, 40, 16, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        box->paintEntireComponent (g, false);
    }

    // The ground is a darkened 0xff272727; pixels one in from two opposite corners must both hold
    // it.
    const auto ground = juce::Colour (0xff272727).withMultipliedBrightness (0.3f);
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), ground.getARGB());
    EXPECT_EQ (image.getPixelAt (38, 14).getARGB(), ground.getARGB());
}

/** Remembers whether a mouse-wheel event reached it. */
struct WheelCatcher : public juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override    { ++wheelEvents; }
    // Counts the wheel events that reached this component.
    int wheelEvents = 0;
};

// An event at (5, 5) with no mouse button, aimed at the given component.
juce::MouseEvent mouseEventFor (juce::Component& c, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, { 5.0f, 5.0f }, now, 1, false);
}

TEST_F (HVLookTest, WheelOverTheValueBoxDoesNothing)
{
    WheelCatcher parent;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);
    slider.setBounds (0, 0, 100, 60);
    parent.addAndMakeVisible (slider);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;

    // The value box sits inside the slider; the wheel over it goes nowhere.
    juce::Label* box = nullptr;

    // Finds the value box among the slider's children by its type.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<hlvn::HVLook::SliderLabelComp*> (child))
            box = label;

    ASSERT_NE (box, nullptr);
    // The wheel over the box neither moves the slider's value nor reaches the parent.
    box->mouseWheelMove (mouseEventFor (*box), wheel);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (parent.wheelEvents, 0);

    // A plain label passes the wheel on to what lies behind it.
    juce::Label plain;
    parent.addAndMakeVisible (plain);
    // A plain label hands the wheel on, so the parent's count going to 1 shows that the catcher
    // does receive forwarded events.
    plain.mouseWheelMove (mouseEventFor (plain), wheel);
    EXPECT_EQ (parent.wheelEvents, 1);
}

} // namespace
