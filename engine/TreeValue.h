#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

/** Reads numbers from value-tree properties that come from outside (a saved
    project, a preset file): through the framework's var conversions, so the
    strings of a parsed XML file read like numbers, but a missing or non-finite
    value gives the fallback and every value is clamped before it is narrowed,
    so no conversion can overflow.
*/
struct TreeValue
{
    /** The property as a finite double, or `fallback` when missing or not finite. */
    static double toFiniteDouble (const juce::ValueTree& tree, const char* property, double fallback)
    {
        const auto* value = tree.getPropertyPointer (juce::Identifier (property));

        if (value == nullptr)
            return fallback;

        const auto number = static_cast<double> (*value);
        return std::isfinite (number) ? number : fallback;
    }

    /** The property as a float within lowest..highest. */
    static float toFloat (const juce::ValueTree& tree, const char* property, float fallback,
                          float lowest, float highest)
    {
        const auto number = toFiniteDouble (tree, property, fallback);
        return static_cast<float> (juce::jlimit (static_cast<double> (lowest), static_cast<double> (highest), number));
    }

    /** The property as an int within lowest..highest, truncated toward zero. */
    static int toInt (const juce::ValueTree& tree, const char* property, int fallback, int lowest, int highest)
    {
        const auto number = toFiniteDouble (tree, property, fallback);
        return static_cast<int> (juce::jlimit (static_cast<double> (lowest), static_cast<double> (highest), number));
    }
};
