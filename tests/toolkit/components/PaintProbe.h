#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Paints components into software-rendered images and compares the pixels
// with what the drawing should produce.
namespace paint_probe
{

/** A rectangle that is expected to be filled with one colour. */
struct Fill
{
    juce::Rectangle<int> area;
    juce::Colour colour;
};

/** The component's own paint(), nothing of its children, on a transparent image. */
inline juce::Image paintOwn (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

/** The component with its children, as the framework paints it, on a transparent image. */
inline juce::Image paintEntire (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

inline juce::String describe (juce::Colour c)
{
    return "#" + c.toDisplayString (true);
}

/** Every channel within tolerance (a tolerance of 0 means identical). */
inline ::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
         && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << describe (actual) << " where " << describe (expected)
                                         << " was expected (tolerance " << tolerance << ")";
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y,
                                           juce::Colour expected, int tolerance = 0)
{
    auto result = coloursMatch (image.getPixelAt (x, y), expected, tolerance);

    if (! result)
        result << " at (" << x << ", " << y << ")";

    return result;
}

/** The image holds exactly these fills (later ones over earlier ones) and is
    transparent everywhere else. Reports the first pixel that differs.
*/
inline ::testing::AssertionResult holdsExactly (const juce::Image& image, const std::vector<Fill>& fills)
{
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto expected = juce::Colour();

            for (const auto& fill : fills)
                if (fill.area.contains (x, y))
                    expected = fill.colour;

            if (auto result = pixelIs (image, x, y, expected); ! result)
                return result;
        }
    }

    return ::testing::AssertionSuccess();
}

} // namespace paint_probe
