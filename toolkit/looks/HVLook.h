#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace hlvn
{

/** The toolkit's look-and-feel: every text in the embedded typeface, rotary
    knobs drawn from the embedded knob art with a value arc and a pointer, and
    popup menus, value boxes and the framework's other controls (scroll bars,
    text buttons, tree views, combo boxes, linear sliders, tabs) in the
    product's dark colours.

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
    // juce::LookAndFeel and juce::ScrollBar::LookAndFeelMethods
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** A popup-menu row in the older form, with an image instead of a drawable.
        The framework's menus never call it; they draw their rows with the
        framework's own drawPopupMenuItem, which stays available. */
    using juce::LookAndFeel_V2::drawPopupMenuItem;
    virtual void drawPopupMenuItem (juce::Graphics&, int width, int height,
                                    bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                    bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                    juce::Image* image, const juce::Colour* textColour);

    //==============================================================================
    // juce::Button::LookAndFeelMethods
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    //==============================================================================
    // juce::TreeView::LookAndFeelMethods
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;

    //==============================================================================
    // juce::PopupMenu::LookAndFeelMethods
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    //==============================================================================
    // juce::ComboBox::LookAndFeelMethods
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    //==============================================================================
    // juce::Label::LookAndFeelMethods: labels keep the framework's drawing; the
    // typeface reaches them through getTypefaceForFont.

    //==============================================================================
    // juce::Slider::LookAndFeelMethods
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    //==============================================================================
    // juce::TabbedButtonBar::LookAndFeelMethods: the tab's drawing, text, bar
    // background and the area behind the front tab are the framework's.
    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&,
                             bool isMouseOver, bool isMouseDown) override;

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

    /** The dark ground of a linear slider's track, which the value bar goes on. */
    static void fillLinearSliderTrack (juce::Graphics&, juce::Rectangle<int> track, juce::Slider&);

    /** The light falling across a linear slider's track from its minimum end,
        over the value bar, and the frame around the track. */
    static void drawLinearSliderTrackSheenAndFrame (juce::Graphics&, juce::Rectangle<int> track, bool horizontal);

private:
    /** The faint light across a text button at rest, and a combo box. */
    static void fillRestingSheen (juce::Graphics&, int width, int height);

    static juce::Colour createBarColour (juce::Colour);
    static void fillBarShape (juce::Graphics&, float x, float y, float w, float h, juce::Colour, float strokeWidth);

    juce::Typeface::Ptr embeddedTypeface;
    std::unique_ptr<juce::Drawable> knobBack;
    std::unique_ptr<juce::Drawable> knobFront;
    float* uiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVLook)
};

} // namespace hlvn
