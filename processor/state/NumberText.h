#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    Numbers written as text by someone else (a host's chunk, a preset file),
    made safe before the framework reads them.

    The framework's text-to-number conversions overflow a signed integer on
    some inputs: an exponent of ten digits or more ("1e9999999999") and the
    integer -2147483648. Both are undefined behaviour, so such text must never
    reach them. Exponents are cut to four significant digits, which changes no
    value (anything beyond 10^308 already reads as infinity, anything below
    10^-308 as zero); integers are read here, the framework's way, without the
    overflow.
*/
struct NumberText
{
    /** The text with every exponent ("e" or "E", a sign, digits) of more than
        four significant digits cut to 9999. */
    static juce::String withBoundedExponents (const juce::String& text);

    /** A copy of the node (its properties only; no children) whose text
        properties have bounded exponents. */
    static juce::ValueTree withBoundedExponents (const juce::ValueTree& node);

    /** A property as an integer, as the framework converts it (leading spaces,
        an optional minus, decimal digits, wrapping at 32 bits, 0 for text that
        does not start with a number); `valueIfMissing` when there is none. A
        number that is not a finite value within the int range gives
        `valueIfMissing` too. */
    static int toInt (const juce::ValueTree& node, const juce::Identifier& property, int valueIfMissing);
};
