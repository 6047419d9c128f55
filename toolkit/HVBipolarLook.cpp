#include "toolkit/HVBipolarLook.h"

namespace hlvn
{

HVBipolarLook::HVBipolarLook (float* scale)
    : HVLook (scale),
      bipolarCentreAngle (juce::MathConstants<float>::twoPi)
{
}

HVBipolarLook::~HVBipolarLook() = default;

void HVBipolarLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = getKnobGeometry (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);

    // The arc's side follows the value's own place in the range; a value that
    // is not a number counts as the upper half.
    const auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());

    if (proportion < 0.5f)
        drawKnob (g, knob, knob.angle, bipolarCentreAngle, slider);
    else
        drawKnob (g, knob, bipolarCentreAngle, knob.angle, slider);
}

} // namespace hlvn
