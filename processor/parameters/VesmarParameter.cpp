#include "processor/parameters/VesmarParameter.h"

#include <cmath>
#include <cstdio>

VesmarParameter::VesmarParameter (const juce::String& parameterID,
                                  const juce::String& parameterName,
                                  const juce::String& unitLabel,
                                  juce::NormalisableRange<float> valueRange,
                                  float defaultValue,
                                  ValueToText valueToTextToUse)
    : juce::RangedAudioParameter (juce::ParameterID { parameterID, 1 },
                                  parameterName,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (unitLabel)),
      range (valueRange),
      defaultValueInUnits (defaultValue),
      value (defaultValue),
      valueToText (valueToTextToUse)
{
}

float VesmarParameter::getValue() const
{
    return convertTo0to1 (value.load());
}

void VesmarParameter::setValue (float normalisedValue)
{
    if (std::isfinite (normalisedValue))
        value = convertFrom0to1 (normalisedValue);
}

float VesmarParameter::getDefaultValue() const
{
    return convertTo0to1 (defaultValueInUnits);
}

// Hosts see a continuous parameter, as with the framework's float parameter:
// the interval only snaps the stored value.
int VesmarParameter::getNumSteps() const
{
    return juce::AudioProcessorParameter::getNumSteps();
}

juce::String VesmarParameter::getName (int maximumStringLength) const
{
    return cutToUtf8Bytes (name, maximumNameBytes).substring (0, maximumStringLength);
}

juce::String VesmarParameter::getText (float normalisedValue, int maximumStringLength) const
{
    if (valueToText != nullptr)
        return valueToText (convertFrom0to1 (normalisedValue));

    return withTwoDecimals (normalisedValue).substring (0, maximumStringLength);
}

float VesmarParameter::getValueForText (const juce::String& text) const
{
    // The host applies whatever this returns, so a text that reads as no
    // finite number ("nan", "inf", "1e99") gives the present value.
    const auto valueInUnits = text.getFloatValue();

    if (! std::isfinite (valueInUnits))
        return getValue();

    return convertTo0to1 (valueInUnits);
}

juce::String VesmarParameter::withTwoDecimals (float value)
{
    if (std::isnan (value))
        return "NaN";

    if (std::isinf (value))
        return value > 0.0f ? "INF" : "-INF";

    // Scaled to hundredths in double precision and rounded half away from
    // zero; even the largest float's hundredths are a whole double that printf
    // writes digit for digit. Three digits at least: one before the point.
    const auto hundredths = std::floor (100.0 * std::abs ((double) value) + 0.5);

    char digits[64];
    std::snprintf (digits, sizeof (digits), "%03.0f", hundredths);

    const juce::String magnitude (digits);
    return (value < 0.0f ? "-" : "") + magnitude.dropLastCharacters (2) + "." + magnitude.getLastCharacters (2);
}

juce::String VesmarParameter::cutToUtf8Bytes (const juce::String& text, int maximumBytes)
{
    auto characters = text.getCharPointer();
    size_t bytes = 0;
    int count = 0;

    while (! characters.isEmpty())
    {
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (characters.getAndAdvance());

        if (bytes > (size_t) maximumBytes)
            break;

        ++count;
    }

    return text.substring (0, count);
}
