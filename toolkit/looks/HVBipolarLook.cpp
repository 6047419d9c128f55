#include "toolkit/looks/HVBipolarLook.h"

#include <cmath>

namespace hlvn
{

HVBipolarLook::HVBipolarLook (float* scale)
    : HVLook (scale),
      bipolarCentreAngle (juce::MathConstants<float>::twoPi)
{
}

HVBipolarLook::~HVBipolarLook() = default;

void HVBipolarLook::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                float /*sliderPos*/, float /*minSliderPos*/, float /*maxSliderPos*/,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
        return;

    const juce::Rectangle<int> r (x, y, width, height);
    fillLinearSliderTrack (g, r, slider);

    // The neutral value: a 2-pixel mark in the middle of the track.
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRect (r.withSizeKeepingCentre (2, height).reduced (0, 2));

    // The bar grows from the middle towards the value. A value without a place
    // in the range (an empty range) shows no bar.
    auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());

    if (! std::isfinite (proportion))
        proportion = 0.5f;

    const auto half = width / 2;
    juce::Rectangle<int> bar;

    if (proportion < 0.5f)
    {
        const auto n = (int) ((float) half * (1.0f - 2.0f * proportion));
        bar = { x + half - n, y, n, height };
    }
    else
    {
        const auto n = (int) ((float) half * (2.0f * proportion - 1.0f));
        bar = { x + half, y, n, height };
    }

    g.fillRect (bar.reduced (2));

    drawLinearSliderTrackSheenAndFrame (g, r, true);
}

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
