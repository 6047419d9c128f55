#pragma once

#include "tests/toolkit/RecordingContext.h"
#include "toolkit/looks/HVBipolarLook.h"
#include "toolkit/looks/HVLook.h"

#include <gtest/gtest.h>

namespace vesmar::test
{

constexpr juce::uint32 accentArgb = 0xff4bc89a;

/** A look made the process-wide default, as the editor does, with a fresh
    typeface cache so that fonts resolve to its typeface. */
class LookFixture : public ::testing::Test
{
protected:
    LookFixture()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache();
    }

    ~LookFixture() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    float uiScale = 1.0f;
    hlvn::HVLook look { &uiScale };
    hlvn::HVBipolarLook bipolarLook { &uiScale };
};

/** A rotary slider as the editor's knob factory sets it up. */
inline void setUpAsKnob (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, 1.0, 0.001);
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (accentArgb));
}

/** A point at the given dial angle (clockwise from 12 o'clock) and distance from the centre. */
inline juce::Point<float> dialPoint (float centreX, float centreY, float angle, float distance)
{
    return { centreX + distance * std::sin (angle), centreY - distance * std::cos (angle) };
}

} // namespace vesmar::test
