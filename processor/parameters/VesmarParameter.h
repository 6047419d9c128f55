#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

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
    - A value that is not a finite number, handed in as a number or as text,
      is refused: the parameter keeps the value it had. A finite value outside
      0 to 1 is brought into the range.

    It holds its value itself rather than leaving that to the framework's float
    parameter, whose setter cannot be screened: a host that sends NaN would
    otherwise reach the audio path, the value texts and the saved state.
*/
class VesmarParameter : public juce::RangedAudioParameter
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

    /** The value in the parameter's own units. */
    float get() const noexcept                  { return value.load(); }

    float getValue() const override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override    { return range; }

    juce::String getName (int maximumStringLength) const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** The value with exactly two decimals, the last one rounded to the
        nearest and halves away from zero, at least one digit before the point
        and a minus sign for a negative value (-0.001 gives "-0.00"). A value
        that is not a finite number reads "NaN", "INF" or "-INF". */
    static juce::String withTwoDecimals (float value);

    /** The longest leading part of text that fits into maximumBytes of UTF-8
        without splitting a character. */
    static juce::String cutToUtf8Bytes (const juce::String& text, int maximumBytes);

private:
    void setValue (float normalisedValue) override;

    const juce::NormalisableRange<float> range;
    const float defaultValueInUnits;
    std::atomic<float> value;
    ValueToText valueToText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarParameter)
};
