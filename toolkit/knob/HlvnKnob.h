#pragma once

#include "toolkit/knob/MIDITarget.h"

namespace hlvn
{

/** The toolkit's rotary control.

    It paints through an image cache, can show a modulation range as an arc
    under its face, and turns an Alt-click into the MIDI-learn menu once it has
    a target name. Its face is drawn by the look's drawRotarySlider.
*/
class HlvnKnob : public juce::Slider,
                 public MIDITarget
{
public:
    HlvnKnob();
    ~HlvnKnob() override;

    /** The modulation arc covers this fraction of the dial left above the
        value (squared first when squared is true); 0 shows no arc. */
    void setModulation (float amount, bool squared);
    float getModulationAmount() const noexcept     { return modulationAmount; }
    bool isModulationSquared() const noexcept      { return modulationSquared; }

    //==============================================================================
    // juce::Component
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // juce::Slider
    /** Keeps the knob on the last value that was a finite number. */
    void valueChanged() override;

private:
    void paintModulationArc (juce::Graphics&);

    double lastFiniteValue = 0.0;
    float modulationAmount = 0.0f;
    bool modulationSquared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HlvnKnob)
};

} // namespace hlvn
