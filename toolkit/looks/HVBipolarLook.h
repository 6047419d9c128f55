#pragma once

#include "toolkit/looks/HVLook.h"

namespace hlvn
{

/** The look for controls whose neutral value lies in the middle of their
    range: the knob's value arc grows from the top of the dial towards the
    pointer instead of from the start of the range, and a horizontal slider's
    bar grows from the middle of its track. */
class HVBipolarLook : public HVLook
{
public:
    explicit HVBipolarLook (float* uiScale);
    ~HVBipolarLook() override;

    //==============================================================================
    // juce::Slider::LookAndFeelMethods
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    /** 12 o'clock on the framework's default dial, which runs from 1.2 pi to 2.8 pi. */
    float bipolarCentreAngle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVBipolarLook)
};

} // namespace hlvn
