/*
 * Checks the parameter layer: how ParameterSet::gainToText and VesmarParameter::withTwoDecimals
 * format numbers, how VesmarParameter cuts names to whole UTF-8 characters and reads host text,
 * and how a ParameterSet built on an AudioProcessorValueTreeState lays out its parameters. Table
 * cases use gtest value-parameterised suites, and their PrintTo overloads name each row in failure
 * output. The ParameterSetTest fixture builds the owner processor, then the value tree state, then
 * the set. Tests drive parameters through owner.getParameters() and read back the set's rawValues,
 * which hold each value in real units.
 */
#include "processor/parameters/ParameterSet.h"
#include "processor/parameters/VesmarParameter.h"
#include "tests/support/NullAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // One row of the gain table: a decibel value and the exact text gainToText must return for it.
    struct GainText
    {
        float decibels;
        const char* text;
    };

    // gtest finds this overload through the row's namespace and prints the row as "<value> dB" in
    // failure messages instead of a raw byte dump.
    void PrintTo (const GainText& row, std::ostream* out)
    {
        *out << row.decibels << " dB";
    }
}

class GainToTextTest : public ::testing::TestWithParam<GainText>
{
};

TEST_P (GainToTextTest, WritesDecibelsWithTwoDecimals)
{
    EXPECT_EQ (ParameterSet::gainToText (GetParam().decibels), juce::String (GetParam().text));
}

// At or below -70 dB the text is "-INF dB", while just above it the two-decimal form returns.
// Positive values carry an explicit plus sign. A negative value that rounds to zero keeps its
// minus sign ("-0.00 dB").
INSTANTIATE_TEST_SUITE_P (Table, GainToTextTest, ::testing::Values (
    GainText { -70.0f, "-INF dB" },
    GainText { -75.0f, "-INF dB" },
    GainText { -69.999f, "-70.00 dB" },
    GainText { 0.0f, "+0.00 dB" },
    GainText { 6.0f, "+6.00 dB" },
    GainText { 12.0f, "+12.00 dB" },
    GainText { -3.456f, "-3.46 dB" },
    GainText { -0.001f, "-0.00 dB" },
    GainText { 0.004f, "+0.00 dB" },
    GainText { 0.005f, "+0.00 dB" },       // 0.005f lies just below the half
    GainText { 0.006f, "+0.01 dB" },
    GainText { -22.125f, "-22.13 dB" },     // an exact half rounds away from zero
    GainText { 1.125f, "+1.13 dB" },
    GainText { -0.5f, "-0.50 dB" }));

//==============================================================================
struct DecimalText
{
    // The float given to withTwoDecimals and its expected text, which, unlike gain text, has no
    // unit and no plus sign.
    float value;
    const char* text;
};

// Prints only the value, so NaN and infinities appear in output as the stream writes them.
void PrintTo (const DecimalText& row, std::ostream* out)
{
    *out << row.value;
}

class TwoDecimalsTest : public ::testing::TestWithParam<DecimalText>
{
};

TEST_P (TwoDecimalsTest, RoundsHalvesAwayFromZero)
{
    // 0.125f and -0.125f are exact in binary, so their rows test the tie rule itself rather than
    // representation error.
    EXPECT_EQ (VesmarParameter::withTwoDecimals (GetParam().value), juce::String (GetParam().text));
}

// The table also covers magnitudes too large to count in 64-bit hundredths: 1.0e15f is stored as
// 999999986991104, and the float maximum must print every integer digit. Non-finite values give
// "NaN", "INF" and "-INF" with no decimals.
INSTANTIATE_TEST_SUITE_P (Table, TwoDecimalsTest, ::testing::Values (
    DecimalText { 0.0f, "0.00" },
    DecimalText { 0.5f, "0.50" },
    DecimalText { 1.0f, "1.00" },
    DecimalText { 0.3148f, "0.31" },
    DecimalText { 0.125f, "0.13" },
    DecimalText { -0.125f, "-0.13" },
    DecimalText { 0.375f, "0.38" },
    DecimalText { 0.994f, "0.99" },
    DecimalText { 0.995f, "1.00" },    // 0.995f is a little above 0.995
    DecimalText { 123.456f, "123.46" },
    DecimalText { -0.001f, "-0.00" },
    DecimalText { 1.0e15f, "999999986991104.00" },     // beyond 64-bit hundredths
    DecimalText { -3.4028235e38f, "-340282346638528859811704183484516925440.00" },
    DecimalText { std::numeric_limits<float>::quiet_NaN(), "NaN" },
    DecimalText { std::numeric_limits<float>::infinity(), "INF" },
    DecimalText { -std::numeric_limits<float>::infinity(), "-INF" }));

// Negative infinity falls in with values below -70 as "-INF dB", positive infinity gives "+INF dB"
// and NaN gives "NaN dB". The largest finite float still prints in full with a plus sign.
TEST (GainToText, NamesValuesThatAreNoFiniteNumber)
{
    EXPECT_EQ (ParameterSet::gainToText (-std::numeric_limits<float>::infinity()), "-INF dB");
    EXPECT_EQ (ParameterSet::gainToText (std::numeric_limits<float>::infinity()), "+INF dB");
    EXPECT_EQ (ParameterSet::gainToText (std::numeric_limits<float>::quiet_NaN()), "NaN dB");
    EXPECT_EQ (ParameterSet::gainToText (3.4028235e38f), "+340282346638528859811704183484516925440.00 dB");
}

TEST (VesmarParameter, CutsTextAtWholeUtf8Characters)
{
    // A limit of 16 bytes drops the seventeenth character of the 17-byte name. Shorter and empty
    // strings come back unchanged.
    EXPECT_EQ (VesmarParameter::cutToUtf8Bytes ("X Trajectory Rate", 16), "X Trajectory Rat");
    EXPECT_EQ (VesmarParameter::cutToUtf8Bytes ("Dry/Wet", 16), "Dry/Wet");
    EXPECT_EQ (VesmarParameter::cutToUtf8Bytes ("", 16), "");

    // "Größe": G and r one byte each, ö and ß two each, then e: 7 bytes.
    const auto text = juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e"));
    // With 5 bytes, G, r and ö use 4, and ß would need bytes 5 and 6, so the cut falls after ö
    // rather than inside ß.
    EXPECT_EQ (VesmarParameter::cutToUtf8Bytes (text, 5), juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6")));
    EXPECT_EQ (VesmarParameter::cutToUtf8Bytes (text, 6), juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f")));
    // With 3 bytes, ö would need bytes 3 and 4, so only "Gr" fits.
    EXPECT_EQ (VesmarParameter::cutToUtf8Bytes (text, 3), "Gr");
}

TEST (VesmarParameter, TextWithoutFunctionIsTheNormalisedValue)
{
    // Range 0.001 to 1 with step 0.001 and skew 0.5, default 0.1, and no text function.
    VesmarParameter rate ("rate", "Rate", "", { 0.001f, 1.0f, 0.001f, 0.5f }, 0.1f, nullptr);

    // Without a text function the text is the normalised value. For the default 0.1, (0.1 - 0.001)
    // / 0.999 ≈ 0.0991, raised to the skew 0.5 gives ≈ 0.3148, printed as "0.31".
    EXPECT_EQ (rate.getCurrentValueAsText(), "0.31");
    EXPECT_EQ (rate.getText (0.5f, 1024), "0.50");
    // A maximum length of 2 cuts "0.50" to its first two bytes.
    EXPECT_EQ (rate.getText (0.5f, 2), "0.");
}

TEST (VesmarParameter, TextWithFunctionIsInTheParametersUnits)
{
    // With gainToText as its function, the text is built from the denormalised value in decibels.
    VesmarParameter gain ("gain", "Gain", "dB", { -70.0f, 6.0f, 0.001f, 1.5f }, 0.0f, ParameterSet::gainToText);

    // The default 0 dB reads "+0.00 dB". Normalised 0 is the range start of -70, so it reads "-INF
    // dB", and 1 is the end, 6 dB.
    EXPECT_EQ (gain.getCurrentValueAsText(), "+0.00 dB");
    EXPECT_EQ (gain.getText (0.0f, 1024), "-INF dB");
    EXPECT_EQ (gain.getText (1.0f, 1024), "+6.00 dB");
    EXPECT_EQ (gain.getLabel(), "dB");
}

TEST (VesmarParameter, ReadsHostTextAsPlainNumber)
{
    VesmarParameter gain ("gain", "Gain", "dB", { -70.0f, 6.0f, 0.001f, 1.5f }, 0.0f, ParameterSet::gainToText);

    // Calling through the base-class reference tests the virtual override that host code reaches.
    const juce::AudioProcessorParameter& asHostSeesIt = gain;
    // Only the leading number counts and the unit is ignored. "6" is the range end, so it maps to
    // 1.
    EXPECT_FLOAT_EQ (asHostSeesIt.getValueForText ("-3 dB"), gain.convertTo0to1 (-3.0f));
    EXPECT_FLOAT_EQ (asHostSeesIt.getValueForText ("6"), 1.0f);
}

//==============================================================================
class ParameterSetTest : public ::testing::Test
{
protected:
    testsupport::NullAudioProcessor owner;
    // Built with no undo manager. Each member is constructed from the one declared before it, so
    // this order must stay.
    juce::AudioProcessorValueTreeState state { owner, nullptr };
    // The tests below find the set's parameters in owner.getParameters(), in host order.
    ParameterSet set { state };
};

//==============================================================================
namespace
{
    // A label for failure output and a non-finite normalised value that a host might send.
    struct RefusedValue
    {
        const char* description;
        float normalised;
    };

    void PrintTo (const RefusedValue& row, std::ostream* out)
    {
        *out << row.description;
    }

    // Both signs of NaN and both infinities. Finite values outside 0..1 are clamped instead, and
    // are tested separately.
    const RefusedValue refusedValues[] =
    {
        { "NaN", std::numeric_limits<float>::quiet_NaN() },
        { "negative NaN", -std::numeric_limits<float>::quiet_NaN() },
        { "+inf", std::numeric_limits<float>::infinity() },
        { "-inf", -std::numeric_limits<float>::infinity() },
    };
}

class RefusedValueTest : public ParameterSetTest,
                         public ::testing::WithParamInterface<RefusedValue>
{
};

// For each parameter: set a known value, record its normalised value, raw value and text, send the
// non-finite value, then expect all three unchanged.
TEST_P (RefusedValueTest, EveryParameterKeepsItsValue)
{
    for (int index = 0; index < ParameterSet::numParameters; ++index)
    {
        auto* parameter = owner.getParameters()[index];
        parameter->setValueNotifyingHost (0.25f);

        const auto normalised = parameter->getValue();
        const auto raw = set.rawValues[index]->load();
        const auto text = parameter->getCurrentValueAsText();

        parameter->setValueNotifyingHost (GetParam().normalised);

        // Streaming the identifier names the failing parameter in the message.
        EXPECT_EQ (parameter->getValue(), normalised) << set.getParameterID (index);
        EXPECT_EQ (set.rawValues[index]->load(), raw) << set.getParameterID (index);
        EXPECT_EQ (parameter->getCurrentValueAsText(), text) << set.getParameterID (index);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, RefusedValueTest, ::testing::ValuesIn (refusedValues));

//==============================================================================
// Every parameter against the product's table, whole names included: the host
// sees only 16 bytes of a name, so a slip past them would show nowhere else.
namespace
{
    // hostIndex is the position in owner.getParameters(). The floats are the NormalisableRange
    // fields, then the default in real units.
    struct ParameterDefinition
    {
        int hostIndex;
        const char* identifier;
        const char* name;
        const char* label;
        float start, end, interval, skew, defaultValue;
    };

    void PrintTo (const ParameterDefinition& row, std::ostream* out)
    {
        *out << row.identifier;
    }

    // Trajectory has interval 1, so its stored value snaps to 0 or 1. The rates use skew 0.5 and
    // the gains use skew 1.5.
    const ParameterDefinition parameterDefinitions[] =
    {
        { 0, "in_gain",       "Input Gain",         "dB", -70.0f,  6.0f, 0.001f, 1.5f, 0.0f },
        { 1, "x_pos",         "X Position",         "",     0.0f,  1.0f, 0.001f, 1.0f, 0.5f },
        { 2, "y_pos",         "Y Position",         "",     0.0f,  1.0f, 0.001f, 1.0f, 0.5f },
        { 3, "trajectory",    "Trajectory",         "",     0.0f,  1.0f, 1.0f,   1.0f, 0.0f },
        { 4, "x_traj_amount", "X Trajectory Rate",  "",   0.001f,  1.0f, 0.001f, 0.5f, 0.1f },
        { 5, "x_traj_range",  "X Trajectory Range", "",     0.1f,  1.0f, 0.001f, 1.0f, 1.0f },
        { 6, "y_traj_amount", "Y Trajectory Rate",  "",   0.001f,  1.0f, 0.001f, 0.5f, 0.1f },
        { 7, "y_traj_range",  "Y Trajectory Range", "",     0.1f,  1.0f, 0.001f, 1.0f, 1.0f },
        { 8, "out_gain",      "Out Gain",           "dB", -70.0f, 12.0f, 0.001f, 1.5f, 0.0f },
        { 9, "dry_wet",       "Dry/Wet",            "",     0.0f,  1.0f, 0.001f, 1.0f, 0.5f },
    };
}

class ParameterDefinitionTest : public ParameterSetTest,
                                public ::testing::WithParamInterface<ParameterDefinition>
{
};

TEST_P (ParameterDefinitionTest, MatchesTheTable)
{
    const auto& row = GetParam();
    auto* parameter = dynamic_cast<VesmarParameter*> (owner.getParameters()[row.hostIndex]);
    // ASSERT stops this row before the pointer is used if the parameter is not a VesmarParameter.
    ASSERT_NE (parameter, nullptr);

    EXPECT_EQ (parameter->paramID, row.identifier);
    // Compares the name field itself, because getName cuts to 16 bytes and would hide a slip past
    // them.
    EXPECT_EQ (parameter->name, row.name);
    EXPECT_EQ (parameter->getLabel(), row.label);

    const auto& range = parameter->getNormalisableRange();
    EXPECT_EQ (range.start, row.start);
    EXPECT_EQ (range.end, row.end);
    EXPECT_EQ (range.interval, row.interval);
    EXPECT_EQ (range.skew, row.skew);
    // With symmetricSkew off, the skew runs from the range start to the end.
    EXPECT_FALSE (range.symmetricSkew);

    // get() returns the real value and must equal the default exactly. The next line checks that
    // the normalised default maps back to it within float tolerance.
    EXPECT_EQ (parameter->get(), row.defaultValue);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);

    // Hosts see a continuous parameter; only the stored value is snapped.
    EXPECT_EQ (parameter->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
    // This holds even for trajectory, whose interval of 1 allows only two stored values.
    EXPECT_FALSE (parameter->isDiscrete());
    EXPECT_TRUE (parameter->isAutomatable());
}

// The name generator appends the identifier, so a failing row shows as, for example,
// EveryParameter/ParameterDefinitionTest.MatchesTheTable/in_gain.
INSTANTIATE_TEST_SUITE_P (EveryParameter, ParameterDefinitionTest, ::testing::ValuesIn (parameterDefinitions),
                          [] (const auto& test) { return std::string (test.param.identifier); });

TEST (VesmarParameter, KeepsItsWholeNameForTheProduct)
{
    VesmarParameter rate ("x_traj_amount", "X Trajectory Rate", "", { 0.001f, 1.0f, 0.001f, 0.5f }, 0.1f, nullptr);

    EXPECT_EQ (rate.name, "X Trajectory Rate");
    // Even with a limit of 100, getName gives only 16 bytes. A smaller limit such as 4 still wins.
    EXPECT_EQ (rate.getName (100), "X Trajectory Rat");
    EXPECT_EQ (rate.getName (4), "X Tr");
}


TEST_F (ParameterSetTest, IdentifiesParametersInHostOrder)
{
    const juce::StringArray expected { "in_gain", "x_pos", "y_pos", "trajectory", "x_traj_amount",
                                       "x_traj_range", "y_traj_amount", "y_traj_range", "out_gain", "dry_wet" };

    EXPECT_EQ (set.parameterIDs, expected);

    for (int index = 0; index < expected.size(); ++index)
    {
        EXPECT_EQ (set.getParameterID (index), expected[index]);
        // Each parameter's own index matches its position, and its paramID, read through the JUCE
        // base class, matches the list.
        EXPECT_EQ (owner.getParameters()[index]->getParameterIndex(), index);
        EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (owner.getParameters()[index])->paramID,
                   expected[index]);
    }
}

TEST_F (ParameterSetTest, GivesEmptyIdentifierOutsideTheRange)
{
    EXPECT_EQ (set.getParameterID (0), "in_gain");
    EXPECT_EQ (set.getParameterID (9), "dry_wet");
    // An index outside 0..9 gives an empty string in both directions instead of reading past the
    // list.
    EXPECT_EQ (set.getParameterID (-1), "");
    EXPECT_EQ (set.getParameterID (10), "");
}

TEST_F (ParameterSetTest, RawValuesStartAtTheDefaults)
{
    // The table's defaults in real units, in host order.
    const float defaults[] = { 0.0f, 0.5f, 0.5f, 0.0f, 0.1f, 1.0f, 0.1f, 1.0f, 0.0f, 0.5f };

    ASSERT_EQ (set.rawValues.size(), 10);

    for (int index = 0; index < 10; ++index)
        EXPECT_FLOAT_EQ (set.rawValues[index]->load(), defaults[index]) << set.getParameterID (index);
}

TEST_F (ParameterSetTest, RawValuesFollowTheParameters)
{
    owner.getParameters()[ParameterSet::inGain]->setValueNotifyingHost (0.0f);
    owner.getParameters()[ParameterSet::outGain]->setValueNotifyingHost (1.0f);
    // Trajectory snaps to the nearer of 0 and 1: 0.49 gives 0, and the next step shows that
    // exactly 0.5 goes up to 1.
    owner.getParameters()[ParameterSet::trajectory]->setValueNotifyingHost (0.49f);

    // The range ends are met exactly, so equality rather than tolerance is used.
    EXPECT_EQ (set.rawValues[ParameterSet::inGain]->load(), -70.0f);
    EXPECT_EQ (set.rawValues[ParameterSet::outGain]->load(), 12.0f);
    EXPECT_EQ (set.rawValues[ParameterSet::trajectory]->load(), 0.0f);

    owner.getParameters()[ParameterSet::trajectory]->setValueNotifyingHost (0.5f);
    EXPECT_EQ (set.rawValues[ParameterSet::trajectory]->load(), 1.0f);

    owner.getParameters()[ParameterSet::inGain]->setValueNotifyingHost (1.0f);
    EXPECT_EQ (set.rawValues[ParameterSet::inGain]->load(), 6.0f);
}

TEST_F (ParameterSetTest, FiniteValuesOutsideTheRangeAreStillBroughtIntoIt)
{
    auto* dryWet = owner.getParameters()[ParameterSet::dryWet];

    // Finite values outside 0..1 are clamped: 1.5 gives the end of dry/wet, and -3.0e38 gives its
    // start.
    dryWet->setValueNotifyingHost (1.5f);
    EXPECT_EQ (set.rawValues[ParameterSet::dryWet]->load(), 1.0f);

    dryWet->setValueNotifyingHost (-3.0e38f);
    EXPECT_EQ (set.rawValues[ParameterSet::dryWet]->load(), 0.0f);
}

TEST_F (ParameterSetTest, TextThatIsNoFiniteNumberGivesThePresentValue)
{
    auto* gain = owner.getParameters()[ParameterSet::outGain];
    gain->setValueNotifyingHost (0.75f);
    const auto present = gain->getValue();

    // Text whose number is not finite, or lies beyond float range like 1e99, leaves the present
    // normalised value, whether or not a unit follows.
    for (const char* text : { "nan", "NaN dB", "inf", "-inf", "1e99", "-1e99 dB" })
        EXPECT_EQ (gain->getValueForText (text), present) << text;

    // Finite text past either end clamps: 12 is out gain's end, so 1, and -100 dB is below -70, so
    // 0.
    EXPECT_EQ (gain->getValueForText ("12"), 1.0f);
    EXPECT_EQ (gain->getValueForText ("-100 dB"), 0.0f);
}
