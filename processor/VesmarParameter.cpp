/*
 * Builds the texts a float parameter shows the host: its name cut to whole UTF-8 characters within
 * maximumNameBytes, and its value text, taken from the value-to-text function in the parameter's
 * own units or else from the normalised value written with two decimals.
 */
#include "processor/VesmarParameter.h"

#include <cmath>

VesmarParameter::VesmarParameter (const juce::String& parameterID,
                                  const juce::String& parameterName,
                                  const juce::String& unitLabel,
                                  juce::NormalisableRange<float> valueRange,
                                  float defaultValue,
                                  ValueToText valueToTextToUse)
    : juce::AudioParameterFloat (juce::ParameterID { parameterID, 1 },
                                 parameterName,
                                 valueRange,
                                 defaultValue,
                                 juce::AudioParameterFloatAttributes().withLabel (unitLabel)),
      valueToText (valueToTextToUse)
{
}

juce::String VesmarParameter::getName (int maximumStringLength) const
{
    // The byte cut comes first and the host's character limit second.
    return cutToUtf8Bytes (name, maximumNameBytes).substring (0, maximumStringLength);
}

juce::String VesmarParameter::getText (float normalisedValue, int maximumStringLength) const
{
    if (valueToText != nullptr)
        return valueToText (convertFrom0to1 (normalisedValue));

    return withTwoDecimals (normalisedValue).substring (0, maximumStringLength);
}

juce::String VesmarParameter::withTwoDecimals (float value)
{
    // Scaled to hundredths in double precision and rounded half away from
    // zero, then written digit by digit.
    auto hundredths = (juce::int64) (100.0 * std::abs ((double) value) + 0.5);

    char digits[32];
    auto* end = digits + sizeof (digits);
    auto* text = end;
    *--text = 0;

    // The loop runs at least three times, which gives two decimals and a digit before the point:
    // 0.05 gives hundredths 5, written as '5', '0', '.', '0', so "0.05".
    for (int place = 2; place >= 0 || hundredths > 0; --place)
    {
        if (place == 0)
            *--text = '.';

        *--text = (char) ('0' + (int) (hundredths % 10));
        hundredths /= 10;
    }

    // The sign comes from the float, not the rounded digits, so -0.001 gives "-0.00".
    if (value < 0.0f)
        *--text = '-';

    return juce::String (text);
}

juce::String VesmarParameter::cutToUtf8Bytes (const juce::String& text, int maximumBytes)
{
    auto characters = text.getCharPointer();
    size_t bytes = 0;
    int count = 0;

    while (! characters.isEmpty())
    {
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (characters.getAndAdvance());

        // With 15 bytes used, a two-byte character would reach 17, so it and everything after it
        // are dropped.
        if (bytes > (size_t) maximumBytes)
            break;

        ++count;
    }

    return text.substring (0, count);
}
