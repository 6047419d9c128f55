#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host parameter with the texts this product shows the host.

    - Its name reaches the host cut to at most 16 bytes of UTF-8, at a whole
      character ("X Trajectory Rate" arrives as "X Trajectory Rat").
    - Its value text is the value-to-text function's text of the value in the
      parameter's own units when it has one, otherwise the normalised value
      with two decimals ("0.50", "0.31", "1.00").
    - Text handed in by the host is read as a plain number in the parameter's
      own units (trailing text such as " dB" is ignored).
    - The stored value is snapped to the range's interval, so a switch with an
      interval of 1 holds 0 or 1.
*/
class VesmarParameter : public juce::AudioParameterFloat
{
public:
    using ValueToText = juce::String (*) (float valueInUnits);

    /** The longest name, in bytes of UTF-8, that the host receives. */
    static constexpr int maximumNameBytes = 16;

    VesmarParameter (const juce::String& parameterID,
                     const juce::String& parameterName,
                     const juce::String& unitLabel,
                     juce::NormalisableRange<float> valueRange,
                     float defaultValue,
                     ValueToText valueToText);

    juce::String getName (int maximumStringLength) const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;

    /** The value with exactly two decimals, the last one rounded to the
        nearest and halves away from zero, at least one digit before the point
        and a minus sign for a negative value (-0.001 gives "-0.00"). */
    static juce::String withTwoDecimals (float value);

    /** The longest leading part of text that fits into maximumBytes of UTF-8
        without splitting a character. */
    static juce::String cutToUtf8Bytes (const juce::String& text, int maximumBytes);

private:
    ValueToText valueToText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarParameter)
};
