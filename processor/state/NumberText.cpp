/*
 * Rewrites number text so the framework's conversions never see an overlong exponent, and reads
 * integers without signed overflow. The string version copies character by character and trims
 * long exponent digit runs. The tree version applies that to each text property of a shallow copy.
 */
#include "processor/state/NumberText.h"

#include <cmath>

juce::String NumberText::withBoundedExponents (const juce::String& text)
{
    constexpr int maxExponentDigits = 4;

    if (! text.containsAnyOf ("eE"))
        return text;

    juce::String result;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
        result += c;

        if (c != 'e' && c != 'E')
            continue;

        if (*p == '+' || *p == '-')
            result += p.getAndAdvance();

        // Leading zeros are copied but not counted.
        while (*p == '0')
            result += p.getAndAdvance();

        int digits = 0;

        while (p.isDigit())
        {
            const auto digit = p.getAndAdvance();

            if (++digits <= maxExponentDigits)
                result += digit;
        }

        // For example, "1e-00012345" copies "1e-0000" and "1234", skips the 5, then swaps "1234"
        // for "9999", giving "1e-00009999".
        if (digits > maxExponentDigits)
            result = result.dropLastCharacters (maxExponentDigits) + "9999";
    }

    return result;
}

juce::ValueTree NumberText::withBoundedExponents (const juce::ValueTree& node)
{
    // Only the type and properties are copied; children are left out.
    juce::ValueTree copy (node.getType());

    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName (i);
        const auto& value = node[name];
        copy.setProperty (name, value.isString() ? juce::var (withBoundedExponents (value.toString())) : value, nullptr);
    }

    return copy;
}

int NumberText::toInt (const juce::ValueTree& node, const juce::Identifier& property, int valueIfMissing)
{
    const auto* value = node.getPropertyPointer (property);

    if (value == nullptr)
        return valueIfMissing;

    if (value->isString())
    {
        auto p = value->toString().getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (negative)
            ++p;

        juce::uint32 magnitude = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            magnitude = magnitude * 10u + (juce::uint32) (*p - '0');

        // Unsigned arithmetic wraps instead of overflowing: "-2147483648" gives INT_MIN, and
        // "4294967297" wraps to 1.
        return (int) (negative ? 0u - magnitude : magnitude);
    }

    if (value->isInt() || value->isBool())
        return (int) *value;

    const auto number = (double) *value;
    // Converting a double that is not finite, or outside int, would be undefined, so such values
    // give valueIfMissing.
    return std::isfinite (number) && number >= (double) std::numeric_limits<int>::min()
                                  && number <= (double) std::numeric_limits<int>::max()
               ? (int) number : valueIfMissing;
}
