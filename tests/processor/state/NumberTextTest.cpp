/*
 * Tests NumberText in two ways, then restores a whole chunk of extreme numbers into a processor.
 * The first way is a text rewrite that caps exponents too large for four digits; the second is an
 * integer read of a ValueTree property with a fallback. The rewrite keeps the exponent's sign and
 * must read as the same double as juce::String::getDoubleValue wherever the original is short
 * enough to read directly. The integer read must match the framework's int conversion of strings,
 * which wraps on 32 bits, and it gives the fallback for numbers outside int range, for NaN and for
 * a missing property.
 */
#include <gtest/gtest.h>

#include "processor/state/NumberText.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/state/HostileChunks.h"

#include <cmath>
#include <limits>

TEST (NumberText, ExponentsBeyondFourDigitsAreCutWithoutChangingTheValue)
{
    // Only exponents whose value exceeds four digits are cut to 9999. The 22-digit exponent in the
    // third case stays because its value is 12. An e with no digits before it is still cut, and
    // every exponent in a longer text is cut.
    const std::pair<const char*, const char*> cases[] = {
        { "1e9999999999",              "1e9999" },
        { "-2.5e-123456789012",        "-2.5e-9999" },
        { "3E+0000000000000000000012", "3E+0000000000000000000012" },
        { "1e39",                      "1e39" },
        { "4.5e-45",                   "4.5e-45" },
        { "0.5",                       "0.5" },
        { "e123456",                   "e9999" },
        { "1e99999 and 2e99999",       "1e9999 and 2e9999" },
        { "preset",                    "preset" },
        { "",                          "" },
    };

    for (const auto& [text, expected] : cases)
    {
        const auto bounded = NumberText::withBoundedExponents (text);
        EXPECT_EQ (bounded, expected) << text;

        // Where the framework can read the original safely, both read alike.
        if (juce::String (text).length() < 12)
        {
            EXPECT_EQ (bounded.getDoubleValue(), juce::String (text).getDoubleValue()) << text;
        }
    }

    // A cut exponent keeps the value's meaning: 1e9999 overflows a double to infinity, and 1e-9999
    // underflows to 0.
    EXPECT_EQ (NumberText::withBoundedExponents ("1e9999999999").getDoubleValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ (NumberText::withBoundedExponents ("1e-9999999999").getDoubleValue(), 0.0);
}

TEST (NumberText, IntegersReadAsTheFrameworkReadsThemWithoutOverflow)
{
    // Strings: leading spaces are skipped, a plus sign or a non-digit start gives 0, digits are
    // read up to the first non-digit, and overflow wraps modulo 2^32, so 4294967297 gives 1.
    // Numbers are truncated toward zero, so -3.5 gives -3. Doubles outside int range, NaN and a
    // 64-bit 1 << 40 give the fallback -9.
    const std::pair<juce::var, int> cases[] = {
        { "3", 3 }, { "  7", 7 }, { "-1", -1 }, { "x", 0 }, { "", 0 }, { "+1", 0 }, { "2.9", 2 }, { "12abc", 12 },
        { "-2147483648", std::numeric_limits<int>::min() }, { "2147483647", std::numeric_limits<int>::max() },
        { "4294967296", 0 }, { "4294967297", 1 }, { "99999999999999999999", (int) (juce::uint32) 1661992959u },
        { 5, 5 }, { true, 1 }, { 2.9, 2 }, { -3.5, -3 }, { 1.0e300, -9 }, { std::nan (""), -9 },
        { (juce::int64) 1 << 40, -9 },
    };

    for (const auto& [value, expected] : cases)
    {
        juce::ValueTree node ("Granulizer");
        node.setProperty ("pole", value, nullptr);
        EXPECT_EQ (NumberText::toInt (node, "pole", -9), expected) << value.toString();
    }

    // A missing property gives the fallback passed in.
    EXPECT_EQ (NumberText::toInt (juce::ValueTree ("Granulizer"), "pole", -1), -1);
}

// Restores straight through setStateInformation, with no prepare and no block, and reads the
// engine settings directly afterwards.
TEST (NumberText, HostileNumbersInAChunkStayWithinLimits)
{
    VesmarAudioProcessor processor;
    std::vector<float> before;

    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());

    const auto chunk = HostileChunks::wrap (
        "<Vesmar>"
        "<PARAM id=\"x_pos\" value=\"1e99999999999\"/><PARAM id=\"y_pos\" value=\"-1e-99999999999\"/>"
        "<Granulizer size=\"1e9999999999\" speed=\"2e-9999999999\" density=\"8e99999999999\" pole=\"-2147483648\" channel=\"0\"/>"
        "<Granulizer size=\"1e9999999999\" pole=\"1\" channel=\"-2147483648\"/>"
        "<Resonator freq=\"-1e12345678901\" feed=\"1e12345678901\" pole=\"0\" channel=\"0\"/>"
        "</Vesmar>");

    processor.setStateInformation (chunk.data(), (int) chunk.size());

    const auto parameters = processor.getParameters();
    EXPECT_EQ (parameters[1]->getValue(), before[1]);      // not finite: kept
    EXPECT_TRUE (std::isfinite (parameters[2]->getValue()));

    // Resonators are indexed by pole, then channel, so [0][0] is the chunk's Resonator with the
    // -1e12345678901 freq and the 1e12345678901 feed; that feed must end strictly between -1 and
    // 1.
    const auto settings = processor.getEngineSettings().read();
    EXPECT_TRUE (std::isfinite (settings.resonators[0][0].freq));
    EXPECT_LT (std::abs (settings.resonators[0][0].feed), 1.0f);

    // The two granulizer children had tags out of range and stay in the state.
    int carried = 0;

    for (const auto& child : processor.parameters.copyState())
        carried += child.hasType ("Granulizer") ? 1 : 0;

    // A pole and a channel of -2147483648 are both out of range, so neither Granulizer is applied
    // to the engine.
    EXPECT_EQ (carried, 2);
}
