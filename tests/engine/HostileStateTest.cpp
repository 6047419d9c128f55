/*
 * Feeds the granulizer, resonator and diffuser damaged saved states and checks two results:
 * restored settings inside their limits, and an audio loop with no NaN or infinite output.
 * hostileValues lists odd property values, from NaN and huge numbers to text, lists, void and a
 * missing property. hostileTrees turns each value into trees that set one property or all of them
 * at once. Each test restores such trees over non-default settings, checks the resulting settings,
 * then runs seeded noise through processSample and counts non-finite samples. Further cases pin
 * down exact clamping, where out-of-range values go to the nearest limit and non-finite ones fall
 * back to a default or keep the current value.
 */
#include <gtest/gtest.h>

#include "engine/Diffuser.h"
#include "engine/Granulizer.h"
#include "engine/Resonator.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
    /** A value a damaged or hostile state might hold; `present` false means
        the property is missing altogether.
    */
    struct HostileValue
    {
        std::string name;
        juce::var value;
        // When false the property is left off the tree; only the Missing entry uses this.
        bool present = true;
    };

    std::vector<HostileValue> hostileValues()
    {
        // A one-element array gives the List entry a var that is not a number.
        juce::Array<juce::var> list;
        list.add (1.0);

        // Covers non-finite doubles, values beyond float and int range, a large int64, text that
        // may parse as special numbers, booleans, an empty var and an absent property.
        return {
            { "NaN", std::numeric_limits<double>::quiet_NaN() },
            { "PlusInfinity", std::numeric_limits<double>::infinity() },
            { "MinusInfinity", -std::numeric_limits<double>::infinity() },
            { "Huge", 1.0e300 },
            { "MinusHuge", -1.0e300 },
            { "BeyondFloat", 1.0e39 },
            { "BeyondInt", 3.0e9 },
            { "MinusBeyondInt", -3.0e9 },
            { "HugeInt64", juce::var ((juce::int64) 1 << 62) },
            { "IntMin", std::numeric_limits<int>::min() },
            { "Negative", -5.0 },
            { "Zero", 0 },
            { "Tiny", 1.0e-300 },
            { "Text", "abc" },
            { "TextNaN", "nan" },
            { "TextInfinity", "inf" },
            { "TextHuge", "1e400" },
            { "TextMinusHuge", "-1e400" },
            { "TextBeyondInt", "99999999999999999999" },
            { "EmptyText", "" },
            { "True", true },
            { "False", false },
            { "List", juce::var (list) },
            { "Void", juce::var() },
            { "Missing", {}, false },
        };
    }

    // Seeded uniform noise in −peak..peak, so each run sees the same input.
    std::vector<float> noise (int count, int seed, float peak)
    {
        juce::Random random (seed);
        std::vector<float> samples;

        for (int n = 0; n < count; ++n)
            samples.push_back ((random.nextFloat() * 2.0f - 1.0f) * peak);

        return samples;
    }

    /** One tree per (property, value), plus one with every property set to the value. */
    struct HostileTree
    {
        std::string name;
        juce::ValueTree tree;
    };

    // For V values and P properties this yields V × (P + 1) trees, each named property=value or
    // all=value for failure messages.
    std::vector<HostileTree> hostileTrees (const char* type, std::initializer_list<const char*> properties)
    {
        std::vector<HostileTree> trees;

        for (const auto& hostile : hostileValues())
        {
            juce::ValueTree all (type);

            for (auto* property : properties)
            {
                juce::ValueTree one (type);

                // An absent value leaves both trees without the property, so a missing property is
                // tested both alone and together with the others.
                if (hostile.present)
                {
                    one.setProperty (property, hostile.value, nullptr);
                    all.setProperty (property, hostile.value, nullptr);
                }

                trees.push_back ({ std::string (property) + "=" + hostile.name, one });
            }

            trees.push_back ({ "all=" + hostile.name, all });
        }

        return trees;
    }

    // Checks every field against its range at the rate the state was read with. freeze must be off
    // after restoring.
    void expectWithinLimits (const GrainSettings& s, double rate, const std::string& name)
    {
        EXPECT_GE (s.density, 0) << name;
        EXPECT_LE (s.density, 64) << name;
        EXPECT_GE (s.size, 1.0f) << name;
        // The size limit depends on the rate, because size is restored through a
        // milliseconds-to-samples conversion at that rate.
        EXPECT_LE (s.size, Granulizer::maxSizeFromTree (rate)) << name;
        EXPECT_GE (s.size_rnd, 0.0f) << name;
        EXPECT_LE (s.size_rnd, 1.0f) << name;

        for (float value : { s.speed, s.speed_rnd })
            EXPECT_LE (std::abs (value), Granulizer::maxSpeed) << name;

        for (float value : { s.amp_rnd, s.out_gain })
            EXPECT_LE (std::abs (value), Granulizer::maxGain) << name;

        EXPECT_FALSE (s.freeze) << name;
    }

    // Runs every input sample through process and returns how many outputs were NaN or infinite.
    int countNonFinite (const std::vector<float>& input, const std::function<float (float)>& process)
    {
        int nonFinite = 0;

        for (auto x : input)
            if (! std::isfinite (process (x)))
                ++nonFinite;

        return nonFinite;
    }
}

//==============================================================================
struct GranulizerScene
{
    const char* name;
    double readRate;   // the rate at which the state is read
    double playRate;   // the rate the granulizer then plays at
};

std::ostream& operator<< (std::ostream& out, const GranulizerScene& c)
{
    return out << c.name;
}

class HostileGranulizerState : public ::testing::TestWithParam<GranulizerScene> {};

// Restores each tree at readRate, then switches to playRate and draws a fresh layout, so a size
// valid for the first buffer may exceed the second.
TEST_P (HostileGranulizerState, EveryTreeGivesSettingsWithinLimitsAndFiniteOutput)
{
    const auto& scene = GetParam();
    const auto input = noise (3000, 11, 1.0f);

    for (const auto& [name, tree] : hostileTrees ("Granulizer", { "density", "envelope", "size", "speed",
                                                                    "size_rnd", "speed_rnd", "amp_rnd", "out_gain" }))
    {
        Granulizer granulizer;
        granulizer.setSampleRate (scene.readRate);
        granulizer.reset();

        // Start from a busy layout so that the restored one replaces it.
        GrainSettings busy;
        busy.density = 64;
        busy.envelope = 2;
        busy.size = 2000.0f;
        busy.size_rnd = 0.5f;
        busy.speed_rnd = 0.4f;
        granulizer.setParameters (busy);

        // setState must replace the busy settings with ones inside the limits, whatever the tree
        // holds.
        granulizer.setState (tree);
        expectWithinLimits (granulizer.getSettings(), scene.readRate, name);

        granulizer.setSampleRate (scene.playRate);
        granulizer.reset();

        // Draw again at the new rate, where the restored size may exceed the buffer.
        const auto layout = Granulizer::drawLayout (granulizer.getSettings(), granulizer.getBufferLength());
        // Adopting this layout makes the drawn segments play from the first processed sample.
        granulizer.adopt (granulizer.getSettings(), &layout);

        EXPECT_EQ (countNonFinite (input, [&] (float x) { return granulizer.processSample (x); }), 0) << name;
    }
}

// The same rate, a high-to-low change and a low-to-high change cover both directions of buffer
// resizing.
INSTANTIATE_TEST_SUITE_P (Scenes, HostileGranulizerState, ::testing::Values (
    GranulizerScene { "CdRate", 44100.0, 44100.0 },
    GranulizerScene { "ReadHighPlayLow", 192000.0, 8000.0 },
    GranulizerScene { "ReadLowPlayHigh", 8000.0, 96000.0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (HostileGranulizerState, ExtremesWithinTheLimitsStillGiveFiniteOutput)
{
    struct Extreme { const char* name; double size, speed, sizeRnd, speedRnd, ampRnd, outGain; };
    // Each extreme mixes sizes of 0 or 1e9 with huge positive or negative speeds, random amounts
    // and gains, which restoring must bring within the limits before processing.
    const Extreme extremes[] = {
        { "TinyFastGrains", 0.0, 1.0e9, 1.0, 1.0e9, 1.0e9, 1.0e9 },
        { "TinyBackwardGrains", 0.0, -1.0e9, 1.0, -1.0e9, -1.0e9, -1.0e9 },
        { "WholeBuffer", 1.0e9, 1.0e9, 0.0, 0.0, 1.0e9, 1.0e9 },
        { "WholeBufferBackward", 1.0e9, -1.0e9, 1.0, 1.0e9, -1.0e9, 1.0e9 },
    };

    for (const auto& e : extremes)
    {
        juce::ValueTree tree ("Granulizer");
        tree.setProperty ("density", 64, nullptr);
        tree.setProperty ("envelope", 1, nullptr);
        tree.setProperty ("size", e.size, nullptr);
        tree.setProperty ("speed", e.speed, nullptr);
        tree.setProperty ("size_rnd", e.sizeRnd, nullptr);
        tree.setProperty ("speed_rnd", e.speedRnd, nullptr);
        tree.setProperty ("amp_rnd", e.ampRnd, nullptr);
        tree.setProperty ("out_gain", e.outGain, nullptr);

        // The two rates give different size limits and buffer lengths for the same tree.
        for (double rate : { 44100.0, 8000.0 })
        {
            Granulizer granulizer;
            granulizer.setSampleRate (rate);
            granulizer.reset();
            granulizer.setState (tree);
            expectWithinLimits (granulizer.getSettings(), rate, e.name);

            const auto input = noise (5000, 12, 1.0f);
            EXPECT_EQ (countNonFinite (input, [&] (float x) { return granulizer.processSample (x); }), 0) << e.name;
        }
    }
}

// Values already inside their ranges pass through unchanged, including envelope 7, a negative
// speed and a negative out_gain. Only size changes, converted from milliseconds to samples.
TEST (HostileGranulizerState, LimitsKeepOrdinaryValuesAsTheyAre)
{
    juce::ValueTree tree ("Granulizer");
    tree.setProperty ("density", 64, nullptr);
    tree.setProperty ("envelope", 7, nullptr);
    tree.setProperty ("size", 3999.0, nullptr);
    tree.setProperty ("speed", -2.0, nullptr);
    tree.setProperty ("size_rnd", 1.0, nullptr);
    tree.setProperty ("speed_rnd", 0.5, nullptr);
    tree.setProperty ("amp_rnd", 1.0, nullptr);
    tree.setProperty ("out_gain", -1.0, nullptr);

    const auto s = Granulizer::settingsFromTree (tree, 44100.0);
    EXPECT_EQ (s.density, 64);
    EXPECT_EQ (s.envelope, 7);
    EXPECT_EQ (s.size, Granulizer::millisecondsToSamples (3999.0f, 44100.0));
    EXPECT_EQ (s.speed, -2.0f);
    EXPECT_EQ (s.size_rnd, 1.0f);
    EXPECT_EQ (s.speed_rnd, 0.5f);
    EXPECT_EQ (s.amp_rnd, 1.0f);
    EXPECT_EQ (s.out_gain, -1.0f);
}

struct ClampCase
{
    const char* property;
    juce::var value;
    std::function<bool (const GrainSettings&)> holds;
};

TEST (HostileGranulizerState, OutOfRangeValuesGoToTheNearestLimitAndNonFiniteOnesToTheDefault)
{
    // At 44100 Hz, size 5000 ms is clamped to 176398 samples and non-positive sizes to 1.
    // Non-finite values, including the texts nan and inf, fall back to density 8, size 4410, speed
    // 1 and out_gain 1.
    const ClampCase cases[] = {
        { "density", 1000, [] (const GrainSettings& s) { return s.density == 64; } },
        { "density", -3, [] (const GrainSettings& s) { return s.density == 0; } },
        { "density", "nan", [] (const GrainSettings& s) { return s.density == 8; } },
        { "size", 0.0, [] (const GrainSettings& s) { return s.size == 1.0f; } },
        { "size", -50.0, [] (const GrainSettings& s) { return s.size == 1.0f; } },
        { "size", 5000.0, [] (const GrainSettings& s) { return s.size == 176398.0f; } },
        { "size", std::numeric_limits<double>::infinity(), [] (const GrainSettings& s) { return s.size == 4410.0f; } },
        { "size_rnd", 3.0, [] (const GrainSettings& s) { return s.size_rnd == 1.0f; } },
        { "size_rnd", -0.5, [] (const GrainSettings& s) { return s.size_rnd == 0.0f; } },
        { "speed", 1.0e6, [] (const GrainSettings& s) { return s.speed == 64.0f; } },
        { "speed", std::numeric_limits<double>::quiet_NaN(), [] (const GrainSettings& s) { return s.speed == 1.0f; } },
        { "out_gain", -1.0e6, [] (const GrainSettings& s) { return s.out_gain == -16.0f; } },
        { "out_gain", "inf", [] (const GrainSettings& s) { return s.out_gain == 1.0f; } },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("Granulizer");
        tree.setProperty (c.property, c.value, nullptr);
        EXPECT_TRUE (c.holds (Granulizer::settingsFromTree (tree, 44100.0)))
            << c.property << " = " << c.value.toString();
    }
}

//==============================================================================
TEST (HostileResonatorState, EveryTreeGivesAFiniteLoop)
{
    const auto input = noise (3000, 13, 0.9f);

    for (const auto& [name, tree] : hostileTrees ("Resonator", { "freq", "feed" }))
    {
        Resonator resonator;
        // Restoring over non-default settings, freq 300 and feed 0.6, shows whether setState keeps
        // or replaces them.
        resonator.applySettings ({ 300.0f, 0.6f });
        resonator.setState (tree);

        const auto s = resonator.getSettings();
        EXPECT_TRUE (std::isfinite (s.freq)) << name;
        EXPECT_LE (std::abs (s.feed), Resonator::maxFeedback) << name;

        for (double rate : { 44100.0, 8000.0 })
        {
            resonator.reset();
            // The coefficient is computed from one sample's duration and must stay within 0..1 at
            // both rates.
            resonator.updateCoefficient ((float) (1.0 / rate));
            EXPECT_GE (resonator.getCoefficient(), 0.0f) << name;
            EXPECT_LE (resonator.getCoefficient(), 1.0f) << name;
            EXPECT_EQ (countNonFinite (input, [&] (float x) { return resonator.processSample (x); }), 0) << name;
        }
    }
}

TEST (HostileResonatorState, NonFiniteValuesKeepTheCurrentOnesAndOthersAreClamped)
{
    const ResonatorSettings current { 300.0f, 0.6f };
    juce::ValueTree tree ("Resonator");

    tree.setProperty ("freq", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.setProperty ("feed", "inf", nullptr);
    // Non-finite inputs keep the current freq 300 and feed 0.6. Finite out-of-range inputs are
    // clamped, freq to 0..maxFreq and feed to ±maxFeedback.
    auto s = Resonator::settingsFromTree (tree, current);
    EXPECT_EQ (s.freq, 300.0f);
    EXPECT_EQ (s.feed, 0.6f);

    tree.setProperty ("freq", -1.0e300, nullptr);
    tree.setProperty ("feed", 5.0, nullptr);
    s = Resonator::settingsFromTree (tree, current);
    EXPECT_EQ (s.freq, 0.0f);
    EXPECT_EQ (s.feed, Resonator::maxFeedback);

    tree.setProperty ("freq", 1.0e300, nullptr);
    tree.setProperty ("feed", -5.0, nullptr);
    s = Resonator::settingsFromTree (tree, current);
    EXPECT_EQ (s.freq, Resonator::maxFreq);
    EXPECT_EQ (s.feed, -Resonator::maxFeedback);
}

//==============================================================================
TEST (HostileDiffuserState, EveryTreeGivesAFiniteLoop)
{
    const auto input = noise (3000, 14, 1.0f);

    for (const auto& [name, tree] : hostileTrees ("Diffuser", { "feed", "damp" }))
    {
        Diffuser diffuser (26.0f);
        diffuser.prepare (44100.0);
        // Prepared at 44100 Hz with feed 0.5 and damp 0.7 before the tree is restored over them.
        diffuser.applySettings ({ 0.5f, 0.7f });
        diffuser.setState (tree);

        const auto s = diffuser.getSettings();
        EXPECT_LE (std::abs (s.feed), Diffuser::maxFeedback) << name;
        EXPECT_GE (s.damp, 0.0f) << name;
        EXPECT_LE (s.damp, 1.0f) << name;
        EXPECT_EQ (countNonFinite (input, [&] (float x) { return diffuser.processSample (x); }), 0) << name;
    }
}

TEST (HostileDiffuserState, NonFiniteValuesKeepTheCurrentOnesAndOthersAreClamped)
{
    const DiffuserSettings current { 0.5f, 0.7f };
    juce::ValueTree tree ("Diffuser");

    tree.setProperty ("feed", -std::numeric_limits<double>::infinity(), nullptr);
    tree.setProperty ("damp", "nan", nullptr);
    // Non-finite feed and damp keep the current 0.5 and 0.7. Finite out-of-range values are
    // clamped, feed to ±maxFeedback and damp to 0..1.
    auto s = Diffuser::settingsFromTree (tree, current);
    EXPECT_EQ (s.feed, 0.5f);
    EXPECT_EQ (s.damp, 0.7f);

    tree.setProperty ("feed", 2.0, nullptr);
    tree.setProperty ("damp", 3.0, nullptr);
    s = Diffuser::settingsFromTree (tree, current);
    EXPECT_EQ (s.feed, Diffuser::maxFeedback);
    EXPECT_EQ (s.damp, 1.0f);

    tree.setProperty ("feed", -2.0, nullptr);
    tree.setProperty ("damp", -3.0, nullptr);
    s = Diffuser::settingsFromTree (tree, current);
    EXPECT_EQ (s.feed, -Diffuser::maxFeedback);
    EXPECT_EQ (s.damp, 0.0f);
}

TEST (HostileDiffuserState, HighestFeedbackWithAnyDampingStaysBounded)
{
    // At the feedback limit of either sign and at any damping, 100000 samples of noise must keep
    // every output below 5000 in magnitude.
    for (float damp : { 0.0f, 0.3f, 1.0f })
    {
        for (float feed : { Diffuser::maxFeedback, -Diffuser::maxFeedback })
        {
            Diffuser diffuser (26.0f);
            diffuser.prepare (44100.0);
            diffuser.applySettings ({ feed, damp });
            float largest = 0.0f;

            for (auto x : noise (100000, 15, 1.0f))
                largest = std::max (largest, std::abs (diffuser.processSample (x)));

            EXPECT_LT (largest, 5000.0f) << "feed " << feed << ", damp " << damp;
        }
    }
}
