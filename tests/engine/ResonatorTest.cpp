/*
 * Each test builds a Resonator, usually through tunedResonator, and checks one property either to
 * the bit or within a tolerance: how the coefficient follows frequency and sample rate, the
 * filter's output in extreme cases, reset, and the state carried through a ValueTree. The state
 * tests show that setState changes only the settings and the coefficient follows at the next
 * updateCoefficient call, so the helper applies settings before updating the coefficient.
 */
#include <gtest/gtest.h>

#include "engine/Resonator.h"

#include <cmath>
#include <vector>

namespace
{
    // updateCoefficient takes the reciprocal of the sample rate as a float.
    float inverseRate (double rate)    { return (float) (1.0 / rate); }

    // Settings go in before updateCoefficient, because the coefficient is worked out from the
    // frequency already stored.
    Resonator tunedResonator (float freq, float feed, double rate = 44100.0)
    {
        Resonator resonator;
        resonator.applySettings ({ freq, feed });
        resonator.updateCoefficient (inverseRate (rate));
        return resonator;
    }

    // Uniform noise in [-0.9, 0.9); the seed makes each call repeat the same samples.
    std::vector<float> noise (int count, int seed)
    {
        juce::Random random (seed);
        std::vector<float> samples;

        for (int n = 0; n < count; ++n)
            samples.push_back (random.nextFloat() * 1.8f - 0.9f);

        return samples;
    }
}

TEST (Resonator, StartsAt220HzWithFeedbackPointNineAndCoefficientPointNine)
{
    Resonator resonator;
    EXPECT_EQ (resonator.getSettings().freq, 220.0f);
    EXPECT_EQ (resonator.getSettings().feed, 0.9f);
    EXPECT_EQ (resonator.getCoefficient(), 0.9f);
}

struct CoefficientCase
{
    float freq;
    double rate;
    float expected;
};

std::ostream& operator<< (std::ostream& out, const CoefficientCase& c)
{
    return out << c.freq << " Hz at " << c.rate;
}

class ResonatorCoefficient : public ::testing::TestWithParam<CoefficientCase> {};

// Compared bit for bit, so the expected values must be exactly what the float arithmetic yields.
TEST_P (ResonatorCoefficient, IsOneMinusFourTimesFrequencyOverRateWithinZeroToOne)
{
    const auto& c = GetParam();
    EXPECT_EQ (tunedResonator (c.freq, 0.5f, c.rate).getCoefficient(), c.expected);
}

// Worked: 1 - 4 × 220 / 44100 = 0.98004538; 4 × 11025 / 44100 and 4 × 12000 / 48000 are exactly 1,
// giving 0; 15000 Hz would fall below zero and -100 Hz rise above one, and both are clamped.
INSTANTIATE_TEST_SUITE_P (Cases, ResonatorCoefficient, ::testing::Values (
    CoefficientCase { 220.0f, 44100.0, 0.98004538f },
    CoefficientCase { 11025.0f, 44100.0, 0.0f },
    CoefficientCase { 15000.0f, 44100.0, 0.0f },
    CoefficientCase { 12000.0f, 48000.0, 0.0f },
    CoefficientCase { 0.0f, 44100.0, 1.0f },
    CoefficientCase { -100.0f, 44100.0, 1.0f }));

TEST (Resonator, CoefficientZeroMakesACombOfSixAndSevenSamples)
{
    const float feed = 0.5f;
    auto resonator = tunedResonator (11025.0f, feed);
    ASSERT_EQ (resonator.getCoefficient(), 0.0f);

    const auto x = noise (400, 1);
    std::vector<float> y;

    for (auto sample : x)
        y.push_back (resonator.processSample (sample));

    // Expected output follows y[n] = x[n-6] + feed × y[n-7], with zeros before the first sample;
    // equality is exact.
    for (size_t n = 0; n < y.size(); ++n)
    {
        const float delayedInput = n >= 6 ? x[n - 6] : 0.0f;
        const float delayedOutput = n >= 7 ? y[n - 7] : 0.0f;
        ASSERT_EQ (y[n], delayedInput + feed * delayedOutput) << "sample " << n;
    }
}

TEST (Resonator, WithoutFeedbackTheSectionsPassAllEnergy)
{
    // Six all-pass sections: the impulse response carries the impulse's energy.
    auto resonator = tunedResonator (220.0f, 0.0f);
    // Summed in double so that 200000 small squares keep their precision.
    double energy = 0.0;

    for (int n = 0; n < 200000; ++n)
    {
        const double y = resonator.processSample (n == 0 ? 1.0f : 0.0f);
        energy += y * y;
    }

    EXPECT_NEAR (energy, 1.0, 1.0e-3);
}

TEST (Resonator, ResetSilencesButKeepsSettingsAndCoefficient)
{
    auto resonator = tunedResonator (440.0f, 0.8f);

    for (auto sample : noise (1000, 2))
        resonator.processSample (sample);

    // Read before reset so that it can be compared afterwards.
    const float coefficient = resonator.getCoefficient();
    resonator.reset();

    // Exact zeros for 100 samples show that no internal value survived the reset.
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (resonator.processSample (0.0f), 0.0f);

    EXPECT_EQ (resonator.getCoefficient(), coefficient);
    EXPECT_EQ (resonator.getSettings().freq, 440.0f);
    EXPECT_EQ (resonator.getSettings().feed, 0.8f);
}

TEST (Resonator, HighestFeedbackStaysBoundedAtEveryCoefficient)
{
    for (float freq : { 0.0f, 80.0f, 960.0f, 11025.0f })
    {
        auto resonator = tunedResonator (freq, Resonator::maxFeedback);
        float largest = 0.0f;

        for (auto sample : noise (100000, 3))
            largest = std::max (largest, std::abs (resonator.processSample (sample)));

        // 0.9 / (1 - maxFeedback) is the geometric sum of the largest input echoed with gain
        // maxFeedback; the added 1 leaves slack.
        EXPECT_LT (largest, 0.9f / (1.0f - Resonator::maxFeedback) + 1.0f) << freq;
    }
}

//==============================================================================
TEST (ResonatorState, TreeHoldsFreqThenFeedAsWidenedFloats)
{
    Resonator resonator;
    resonator.applySettings ({ 123.4f, 0.3f });
    const auto tree = resonator.getState ("Resonator");

    EXPECT_EQ (tree.getType().toString(), juce::String ("Resonator"));
    ASSERT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (tree.getPropertyName (0).toString(), juce::String ("freq"));
    EXPECT_EQ (tree.getPropertyName (1).toString(), juce::String ("feed"));
    EXPECT_TRUE (tree["freq"].isDouble());
    // Compared with 123.4f widened, not with 123.4, so the stored double is the float's exact
    // value.
    EXPECT_EQ ((double) tree["freq"], (double) 123.4f);
    EXPECT_EQ ((double) tree["feed"], (double) 0.3f);

    Resonator other;
    // The round trip through XML text checks that the values survive being written out and read
    // back.
    other.setState (juce::ValueTree::fromXml (tree.toXmlString()));
    EXPECT_EQ (other.getSettings().freq, 123.4f);
    EXPECT_EQ (other.getSettings().feed, 0.3f);
}

struct MissingCase
{
    const char* name;
    bool hasFreq, hasFeed, valid;
    float expectedFreq, expectedFeed;
};

std::ostream& operator<< (std::ostream& out, const MissingCase& c)
{
    return out << c.name;
}

class ResonatorMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P (ResonatorMissing, MissingPropertiesKeepTheCurrentValues)
{
    const auto& c = GetParam();
    // A default ValueTree is invalid; the invalid row leaves it so, and setState must then change
    // nothing.
    juce::ValueTree tree;

    if (c.valid)
    {
        tree = juce::ValueTree ("Resonator");

        if (c.hasFreq) tree.setProperty ("freq", 500.0, nullptr);
        if (c.hasFeed) tree.setProperty ("feed", 0.25, nullptr);
    }

    Resonator resonator;
    // Start values unlike the tree's, so that each kept or replaced value shows.
    resonator.applySettings ({ 300.0f, 0.7f });
    resonator.setState (tree);
    EXPECT_EQ (resonator.getSettings().freq, c.expectedFreq);
    EXPECT_EQ (resonator.getSettings().feed, c.expectedFeed);
}

INSTANTIATE_TEST_SUITE_P (Cases, ResonatorMissing, ::testing::Values (
    MissingCase { "both",    true,  true,  true,  500.0f, 0.25f },
    MissingCase { "noFeed",  true,  false, true,  500.0f, 0.7f },
    MissingCase { "noFreq",  false, true,  true,  300.0f, 0.25f },
    MissingCase { "neither", false, false, true,  300.0f, 0.7f },
    MissingCase { "invalid", true,  true,  false, 300.0f, 0.7f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ResonatorState, CoefficientFollowsOnlyAtTheNextUpdate)
{
    auto resonator = tunedResonator (220.0f, 0.5f);
    juce::ValueTree tree ("Resonator");
    tree.setProperty ("freq", 11025.0, nullptr);

    resonator.setState (tree);
    // Still the coefficient for 220 Hz at 44100; after the update, 4 × 11025 / 44100 = 1 gives 0.
    EXPECT_EQ (resonator.getCoefficient(), 0.98004538f);

    resonator.updateCoefficient (inverseRate (44100.0));
    EXPECT_EQ (resonator.getCoefficient(), 0.0f);
}
