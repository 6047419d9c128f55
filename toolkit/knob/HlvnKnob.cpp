#include "toolkit/knob/HlvnKnob.h"

#include "processor/Palette.h"

#include <cmath>

namespace hlvn
{

namespace
{
    // The framework's default dial: it starts at 1.2 pi and sweeps to 2.8 pi.
    // The modulation arc keeps to these whatever the knob's own rotary range.
    constexpr float dialStartAngle = 3.7699115f;
    constexpr float dialSweep = 5.0265474f;

    constexpr float smallestVisibleModulation = 0.0001f;
}

HlvnKnob::HlvnKnob()
{
    // Moving other parts of the window never redraws the knob's art.
    setBufferedToImage (true);
}

HlvnKnob::~HlvnKnob() = default;

void HlvnKnob::setModulation (float amount, bool squared)
{
    modulationAmount = amount;
    modulationSquared = squared;
    repaint();
}

void HlvnKnob::mouseDown (const juce::MouseEvent& e)
{
    // The MIDI-learn menu takes the press: no drag or value change starts.
    if (e.mods.isAltDown() && targetName.isNotEmpty())
    {
        showMidiLearnMenu();
        return;
    }

    juce::Slider::mouseDown (e);
}

void HlvnKnob::valueChanged()
{
    // NaN never equals itself, so a slider that holds it sends itself change
    // messages for ever and the message thread never rests.
    if (std::isfinite (getValue()))
        lastFiniteValue = getValue();
    else
        setValue (lastFiniteValue, juce::dontSendNotification);
}

void HlvnKnob::paint (juce::Graphics& g)
{
    paintModulationArc (g);
    juce::Slider::paint (g);
}

void HlvnKnob::paintModulationArc (juce::Graphics& g)
{
    if (! (modulationAmount > smallestVisibleModulation && getSliderStyle() == juce::Slider::RotaryVerticalDrag))
        return;

    const auto centreY = ((float) getHeight() - (float) getTextBoxHeight()) * 0.5f;
    const auto centreX = (float) getWidth() * 0.5f;
    const auto radius = juce::jmin (centreY, centreX);
    const juce::Rectangle<float> area (centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f);

    const auto proportion = (float) valueToProportionOfLength (getValue());
    const auto amount = modulationSquared ? modulationAmount * modulationAmount : modulationAmount;

    // From the value towards the end of the dial, over the given share of the
    // sweep that remains.
    const auto from = proportion * dialSweep + dialStartAngle;
    const auto to = ((1.0f - proportion) * amount + proportion) * dialSweep + dialStartAngle;

    juce::Path arc;
    arc.addPieSegment (area, from, to, 0.0f);
    g.setColour (modulationColour.withAlpha (isEnabled() ? 0.8f : 0.2f));
    g.fillPath (arc);
}

} // namespace hlvn
