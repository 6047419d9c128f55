#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace hlvn
{

/** The toolkit's look-and-feel: every text in the embedded typeface, rotary
    knobs drawn from the embedded knob art with a value arc and a pointer, and
    popup menus and value boxes in the product's dark colours.

    The look is complete once constructed and never changes afterwards. It
    reads the interface scale through the pointer it is given (the processor's
    scale factor, which must outlive the look) whenever a popup menu asks for
    its font.
*/
class HVLook : public juce::LookAndFeel_V2
{
public:
    explicit HVLook (float* uiScale);
    ~HVLook() override;

    /** The value box a slider gets from createSliderTextBox: a label on a dark
        ground that swallows mouse-wheel events, so turning the wheel over the
        box moves neither the slider nor anything behind it. */
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp();

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
    };

    //==============================================================================
    // juce::LookAndFeel
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    //==============================================================================
    // juce::PopupMenu::LookAndFeelMethods
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    //==============================================================================
    // juce::Label::LookAndFeelMethods: labels keep the framework's drawing; the
    // typeface reaches them through getTypefaceForFont.

    //==============================================================================
    // juce::Slider::LookAndFeelMethods
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

protected:
    /** Where a knob of the given bounds sits and where its pointer points. */
    struct KnobGeometry
    {
        float radius;
        float centreX, centreY;
        juce::Rectangle<float> dial;   // the square the knob body fills
        float angle;                   // the pointer's angle, clockwise from 12 o'clock
    };

    static KnobGeometry getKnobGeometry (int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle);

    /** Draws body, value arc (from arcStart to arcEnd), cap and pointer. */
    void drawKnob (juce::Graphics&, const KnobGeometry&, float arcStart, float arcEnd, juce::Slider&);

private:
    juce::Typeface::Ptr embeddedTypeface;
    std::unique_ptr<juce::Drawable> knobBack;
    std::unique_ptr<juce::Drawable> knobFront;
    float* uiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVLook)
};

} // namespace hlvn
