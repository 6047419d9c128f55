// The ten parameters as a VST 2.4 host sees them: names, labels, defaults,
// value texts, snapping and text entry.

#include "tests/host/PluginUnderTest.h"

#include <cmath>
#include <cstring>

namespace
{
    // One row per parameter: the texts a host receives, and the range and skew that turn a plain
    // value into the normalised 0 to 1 value a host sees.
    struct ParameterRow
    {
        int index;
        const char* receivedName;   // as the host receives it: at most 16 bytes
        const char* label;
        // Plain-value range, skew and default. normalise uses them to work out what getParameter
        // should read at the start.
        float start, end, skew, defaultValue;
        const char* defaultText;
        // Texts expected when a host asks for the display at normalised 0 and at normalised 1.
        const char* textAtZero;
        const char* textAtOne;
    };

    // Names longer than 16 bytes reach the host cut, which is why the trajectory rows end
    // mid-word, such as "X Trajectory Rat".
    const ParameterRow parameterRows[] =
    {
        { 0, "Input Gain",       "dB", -70.0f,  6.0f, 1.5f, 0.0f, "+0.00 dB", "-INF dB", "+6.00 dB" },
        { 1, "X Position",       "",     0.0f,  1.0f, 1.0f, 0.5f, "0.50",     "0.00",    "1.00" },
        { 2, "Y Position",       "",     0.0f,  1.0f, 1.0f, 0.5f, "0.50",     "0.00",    "1.00" },
        { 3, "Trajectory",       "",     0.0f,  1.0f, 1.0f, 0.0f, "0.00",     "0.00",    "1.00" },
        { 4, "X Trajectory Rat", "",   0.001f,  1.0f, 0.5f, 0.1f, "0.31",     "0.00",    "1.00" },
        { 5, "X Trajectory Ran", "",     0.1f,  1.0f, 1.0f, 1.0f, "1.00",     "0.00",    "1.00" },
        { 6, "Y Trajectory Rat", "",   0.001f,  1.0f, 0.5f, 0.1f, "0.31",     "0.00",    "1.00" },
        { 7, "Y Trajectory Ran", "",     0.1f,  1.0f, 1.0f, 1.0f, "1.00",     "0.00",    "1.00" },
        { 8, "Out Gain",         "dB", -70.0f, 12.0f, 1.5f, 0.0f, "+0.00 dB", "-INF dB", "+12.00 dB" },
        { 9, "Dry/Wet",          "",     0.0f,  1.0f, 1.0f, 0.5f, "0.50",     "0.00",    "1.00" },
    };

    void PrintTo (const ParameterRow& row, std::ostream* out)
    {
        *out << "parameter " << row.index;
    }

    float normalise (const ParameterRow& row, float value)
    {
        // Position within start to end, raised to skew. For a rate parameter, the default 0.1
        // gives (0.099 / 0.999) ^ 0.5 ≈ 0.315, which is why its default text reads 0.31.
        return std::pow ((value - row.start) / (row.end - row.start), row.skew);
    }
}

class ParameterRowTest : public PluginTest,
                         public ::testing::WithParamInterface<ParameterRow>
{
};

TEST_P (ParameterRowTest, NameReachesHostCutToSixteenBytes)
{
    const auto name = plugin->getParameterName (GetParam().index);
    EXPECT_EQ (name, GetParam().receivedName);
    // The size limit is checked on its own, so it holds even if a row's expected name were longer.
    EXPECT_LE (name.size(), 16u);
}

TEST_P (ParameterRowTest, HasItsLabel)
{
    EXPECT_EQ (plugin->getParameterLabel (GetParam().index), GetParam().label);
}

TEST_P (ParameterRowTest, StartsAtItsDefault)
{
    const auto& row = GetParam();
    // Compared within 1e-6, since pow here and the plug-in's own float arithmetic may differ in
    // the last bits.
    EXPECT_NEAR (plugin->getParameter (row.index), normalise (row, row.defaultValue), 1.0e-6f);
    EXPECT_EQ (plugin->getParameterDisplay (row.index), row.defaultText);
}

TEST_P (ParameterRowTest, ShowsTextsAtTheEdges)
{
    const auto& row = GetParam();
    EXPECT_EQ (plugin->getParameterDisplayAt (row.index, 0.0f), row.textAtZero);
    EXPECT_EQ (plugin->getParameterDisplayAt (row.index, 1.0f), row.textAtOne);
    // getParameterDisplayAt leaves the parameter at the last value it displayed. After showing the
    // text at 1, the parameter reads exactly 1.
    EXPECT_EQ (plugin->getParameter (row.index), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (EveryParameter, ParameterRowTest, ::testing::ValuesIn (parameterRows),
                          [] (const auto& test) { return "Parameter" + std::to_string (test.param.index); });

//==============================================================================
TEST_F (PluginTest, ParameterNamesEndWithTheTerminatingZero)
{
    // A host's buffer for a name: 16 bytes are written at most, then a zero.
    for (int index = 0; index < plugin->getNumParameters(); ++index)
    {
        char buffer[vesmarhost::VstPluginInstance::textBufferSize];
        // The buffer is filled with 'x' first, so a zero found after the name must have been
        // written by the plug-in.
        std::memset (buffer, 'x', sizeof (buffer));
        plugin->dispatch (effGetParamName, index, 0, buffer, 0.0f);

        const auto length = std::strlen (buffer);
        EXPECT_LE (length, 16u);
        EXPECT_EQ (buffer[length], 0);
    }
}

TEST_F (PluginTest, TrajectorySwitchSnapsAtHalf)
{
    // Trajectory is a switch. Below 0.5 it stores 0, and from 0.5 up it stores 1. Going down to
    // 0.2 afterwards must snap back to 0, not stay at 1.
    plugin->setParameter (3, 0.49f);
    EXPECT_EQ (plugin->getParameter (3), 0.0f);
    EXPECT_EQ (plugin->getParameterDisplay (3), "0.00");

    plugin->setParameter (3, 0.5f);
    EXPECT_EQ (plugin->getParameter (3), 1.0f);
    EXPECT_EQ (plugin->getParameterDisplay (3), "1.00");

    plugin->setParameter (3, 0.2f);
    EXPECT_EQ (plugin->getParameter (3), 0.0f);
}

TEST_F (PluginTest, ValuesSnapToThousandths)
{
    // x_pos: 0.12345 is stored as 0.123.
    plugin->setParameter (1, 0.12345f);
    // EXPECT_FLOAT_EQ because 0.123 has no exact float form. The text rounds the stored value to
    // two places.
    EXPECT_FLOAT_EQ (plugin->getParameter (1), 0.123f);
    EXPECT_EQ (plugin->getParameterDisplay (1), "0.12");
}

TEST_F (PluginTest, GainMidpointsFollowTheSkew)
{
    // Normalised 0.5 is about -22.1 dB for the input and -18.3 dB for the output.
    EXPECT_EQ (plugin->getParameterDisplayAt (0, 0.5f), "-22.12 dB");
    // Undoing the skew, 0.5 ^ (1 / 1.5) ≈ 0.63 of the range. That gives -70 + 76 × 0.63 ≈ -22.12
    // for the input and -70 + 82 × 0.63 ≈ -18.34 for the output.
    EXPECT_EQ (plugin->getParameterDisplayAt (8, 0.5f), "-18.34 dB");
}

TEST_F (PluginTest, RateMidpointIsAQuarter)
{
    // Normalised 0.5 maps to 0.001 + 0.999 x 0.25 = 0.25075, stored as 0.251,
    // which shows as its normalised value.
    plugin->setParameter (4, 0.5f);
    // The stored plain 0.251 maps back through the skew of 0.5, a square root: ((0.251 - 0.001) /
    // 0.999) ^ 0.5 ≈ 0.50. Rate parameters show this normalised value as their text.
    EXPECT_NEAR (plugin->getParameter (4), std::sqrt ((0.251f - 0.001f) / 0.999f), 1.0e-6f);
    EXPECT_EQ (plugin->getParameterDisplay (4), "0.50");
}

TEST_F (PluginTest, GainBottomStoresMinusSeventy)
{
    plugin->setParameter (0, 0.0f);
    // The bottom of the range reads back as normalised 0, and its text is -INF dB instead of a
    // number.
    EXPECT_EQ (plugin->getParameter (0), 0.0f);
    EXPECT_EQ (plugin->getParameterDisplay (0), "-INF dB");

    // Just above the bottom the value text shows the decibels again.
    ASSERT_TRUE (plugin->setParameterFromText (0, "-69.999"));
    // -69.999 lies above the bottom, so decibels are shown, and it rounds to -70.00 in the text.
    // Only the bottom itself gives -INF dB.
    EXPECT_EQ (plugin->getParameterDisplay (0), "-70.00 dB");
}

//==============================================================================
struct TextEntry
{
    int index;
    const char* text;
    // Text expected back after entry, once the value is clamped and snapped.
    const char* display;
};

void PrintTo (const TextEntry& entry, std::ostream* out)
{
    *out << "parameter " << entry.index << " given " << entry.text;
}

class TextEntryTest : public PluginTest,
                      public ::testing::WithParamInterface<TextEntry>
{
};

// The entered text is read as a plain value in the parameter's units, not as a normalised one.
// Entry must report success before the display is compared.
TEST_P (TextEntryTest, ReadsPlainNumberInTheParametersUnits)
{
    ASSERT_TRUE (plugin->setParameterFromText (GetParam().index, GetParam().text));
    EXPECT_EQ (plugin->getParameterDisplay (GetParam().index), GetParam().display);
}

// Trajectory's 0.4 lies below the switch point, so it shows 0.00.
INSTANTIATE_TEST_SUITE_P (HostTexts, TextEntryTest, ::testing::Values (
    TextEntry { 0, "-3", "-3.00 dB" },
    TextEntry { 0, "-3 dB", "-3.00 dB" },       // trailing text is ignored
    TextEntry { 0, "6", "+6.00 dB" },
    TextEntry { 0, "20", "+6.00 dB" },          // clamped to the range
    TextEntry { 0, "-80", "-INF dB" },
    TextEntry { 8, "12", "+12.00 dB" },
    TextEntry { 8, "-12.5", "-12.50 dB" },
    TextEntry { 1, "0.25", "0.25" },
    TextEntry { 3, "1", "1.00" },
    TextEntry { 3, "0.4", "0.00" },
    TextEntry { 5, "0.55", "0.50" },            // (0.55 - 0.1) / 0.9
    TextEntry { 9, "0.7", "0.70" }));

TEST_F (PluginTest, ParameterTextsBeyondTheLastIndexAreEmpty)
{
    // Index 10 is one past the last parameter. Every text comes back empty, and text entry reports
    // failure.
    EXPECT_EQ (plugin->getParameterName (10), "");
    EXPECT_EQ (plugin->getParameterLabel (10), "");
    EXPECT_EQ (plugin->getParameterDisplay (10), "");
    EXPECT_FALSE (plugin->setParameterFromText (10, "0.5"));
}
