/*
 * Tests the Diffuser, which runs three AllpassStage sections in series with an optional damped
 * feedback path, and tests a single stage on its own. A stage holds one second of buffer at its
 * rate and a delay in whole samples, taken from whole milliseconds and limited to the buffer.
 * Preparing a stage at the rate it already has adds one sample to the delay, while a new rate
 * recomputes it. The diffuser's feed and damp settings survive prepare and travel through a
 * ValueTree state. Reference loops rebuild the output sample by sample and compare exactly, so
 * they repeat the diffuser's arithmetic in the same order.
 */
#include <gtest/gtest.h>

#include "engine/Diffuser.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
    // Delays of the three stages in order, gathered into one array so a whole case compares at
    // once.
    std::array<int, 3> stageDelays (const Diffuser& diffuser)
    {
        return { diffuser.getStage (0).getDelay(), diffuser.getStage (1).getDelay(), diffuser.getStage (2).getDelay() };
    }

    // Uniform samples in [-1, 1) from a seeded juce::Random. A given seed repeats its sequence, so
    // each test uses its own seed and stays repeatable.
    std::vector<float> noise (int count, int seed)
    {
        juce::Random random (seed);
        std::vector<float> samples;

        for (int n = 0; n < count; ++n)
            samples.push_back (random.nextFloat() * 2.0f - 1.0f);

        return samples;
    }

    using Delays = std::array<int, 3>;
}

//==============================================================================
TEST (AllpassStage, StartsWithOneSecondAtCdRateAndADelayOfTwo)
{
    // A stage that was never prepared acts as if set up at 44100 Hz, with one second of buffer, a
    // two-sample delay and zero gain.
    AllpassStage stage;
    EXPECT_EQ (stage.getBufferSize(), 44100);
    EXPECT_EQ (stage.getDelay(), 2);
    EXPECT_EQ (stage.getGain(), 0.0f);
    EXPECT_EQ (stage.getSampleRate(), 44100.0);
}

TEST (AllpassStage, DelayComesFromWholeMillisecondsAtTheStageRate)
{
    AllpassStage stage;
    // 26 ms at 44100 Hz is 1146.6 samples, which is cut to 1146 rather than rounded.
    stage.setParameters ({ 0.5f, 26 });
    EXPECT_EQ (stage.getDelay(), 1146);
    EXPECT_EQ (stage.getGain(), 0.5f);
}

TEST (AllpassStage, PassesAllEnergy)
{
    AllpassStage stage;
    // A unit impulse through an allpass keeps its total energy at 1. Over 44100 samples at gain
    // 0.72 the remaining tail lies far below the 1e-6 tolerance.
    stage.setParameters ({ 0.72f, 1 });
    double energy = 0.0;

    for (int n = 0; n < 44100; ++n)
    {
        const double y = stage.processSample (n == 0 ? 1.0f : 0.0f);
        energy += y * y;
    }

    EXPECT_NEAR (energy, 1.0, 1.0e-6);
}

TEST (AllpassStage, ImpulseAnswersMinusGainThenTheDelayedEcho)
{
    AllpassStage stage;
    stage.setParameters ({ 0.5f, 1 });   // 44 samples
    ASSERT_EQ (stage.getDelay(), 44);

    std::vector<float> y;

    for (int n = 0; n < 100; ++n)
        y.push_back (stage.processSample (n == 0 ? 1.0f : 0.0f));

    // With g = 0.5 and D = 44: y[0] = -g, y[D] = 1 - g² = 0.75 and y[2D] = g(1 - g²) = 0.375, with
    // silence between the echoes.
    EXPECT_EQ (y[0], -0.5f);
    EXPECT_EQ (y[44], 1.0f - 0.5f * 0.5f);
    EXPECT_EQ (y[88], 0.5f * 0.75f);

    for (int n : { 1, 43, 45, 87, 89 })
        EXPECT_EQ (y[(size_t) n], 0.0f) << n;
}

struct DelayLimitCase
{
    int delayMs;
    int expectedDelay;   // at 100 Hz: a buffer of 100 samples
};

std::ostream& operator<< (std::ostream& out, const DelayLimitCase& c)
{
    return out << c.delayMs << " ms";
}

class AllpassStageDelayLimit : public ::testing::TestWithParam<DelayLimitCase> {};

TEST_P (AllpassStageDelayLimit, DelayStaysWithinTheBuffer)
{
    AllpassStage stage;
    stage.setSize (100.0);
    stage.setParameters ({ 0.7f, GetParam().delayMs });
    EXPECT_EQ (stage.getDelay(), GetParam().expectedDelay);

    // Even with the delay at the full buffer or at zero, every output sample must stay finite.
    for (auto sample : noise (1000, 4))
        ASSERT_TRUE (std::isfinite (stage.processSample (sample)));
}

// At 100 Hz a millisecond is 0.1 sample, so 500 ms gives 50. Anything from 1000 ms up stops at the
// 100-sample buffer, and zero or negative times give 0.
INSTANTIATE_TEST_SUITE_P (Cases, AllpassStageDelayLimit, ::testing::Values (
    DelayLimitCase { 500, 50 },
    DelayLimitCase { 1000, 100 },
    DelayLimitCase { 5000, 100 },
    DelayLimitCase { -10, 0 },
    DelayLimitCase { 0, 0 }));

TEST (AllpassStage, RepeatedPreparationsStopAtTheBufferSize)
{
    AllpassStage stage;
    stage.setSize (100.0);
    // 950 ms at 100 Hz is 95 samples; the earlier setSize already moved the stage to 100 Hz.
    stage.setParameters ({ 0.7f, 950 });
    ASSERT_EQ (stage.getDelay(), 95);

    // Each repeat of setSize at the unchanged rate adds one sample, until the delay reaches the
    // 100-sample buffer and stays there.
    const int expected[] = { 96, 97, 98, 99, 100, 100, 100 };

    for (int delay : expected)
    {
        stage.setSize (100.0);
        EXPECT_EQ (stage.getDelay(), delay);
    }

    for (auto sample : noise (1000, 5))
        ASSERT_TRUE (std::isfinite (stage.processSample (sample)));
}

//==============================================================================
struct DelayCase
{
    float baseMs;
    std::vector<double> preparations;
    Delays expected;
};

std::ostream& operator<< (std::ostream& out, const DelayCase& c)
{
    out << c.baseMs << " ms, prepared at";

    for (double rate : c.preparations)
        out << " " << rate;

    return out;
}

class DiffuserDelays : public ::testing::TestWithParam<DelayCase> {};

TEST_P (DiffuserDelays, StageDelaysFollowTheBaseAndEveryPreparation)
{
    Diffuser diffuser (GetParam().baseMs);

    // The preparations run in order on the same diffuser, so their effects add up.
    for (double rate : GetParam().preparations)
        diffuser.prepare (rate);

    EXPECT_EQ (stageDelays (diffuser), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, DiffuserDelays, ::testing::Values (
    DelayCase { 26.0f, {}, Delays { 1146, 1411, 1808 } },
    DelayCase { 26.1f, {}, Delays { 1146, 1411, 1808 } },
    DelayCase { 26.0f, { 44100.0 }, Delays { 1147, 1412, 1809 } },
    DelayCase { 26.1f, { 44100.0 }, Delays { 1147, 1412, 1809 } },
    DelayCase { 26.0f, { 48000.0 }, Delays { 1248, 1536, 1968 } },
    DelayCase { 26.0f, { 44100.0, 44100.0 }, Delays { 1148, 1413, 1810 } },
    DelayCase { 26.0f, { 44100.0, 44100.0, 44100.0 }, Delays { 1149, 1414, 1811 } }));

TEST (Diffuser, StageGainsAndBuffersFollowTheRate)
{
    Diffuser diffuser (26.0f);
    // Gains are fixed per stage; prepare changes only the buffer, which then holds one second at
    // the new rate.
    const float gains[] = { 0.72f, 0.73f, 0.76f };

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (diffuser.getStage (k).getGain(), gains[k]);
        EXPECT_EQ (diffuser.getStage (k).getBufferSize(), 44100);
    }

    diffuser.prepare (48000.0);

    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (diffuser.getStage (k).getBufferSize(), 48000);
}

TEST (Diffuser, StartsWithoutFeedbackOrDamping)
{
    // A feed of 0 switches off the feedback, and a damp of 1 passes the feedback term through with
    // no smoothing.
    Diffuser diffuser (26.0f);
    EXPECT_EQ (diffuser.getSettings().feed, 0.0f);
    EXPECT_EQ (diffuser.getSettings().damp, 1.0f);
}

TEST (Diffuser, WithoutFeedbackItIsTheThreeStagesInSeries)
{
    Diffuser diffuser (26.0f);
    diffuser.prepare (44100.0);

    // Reference stages get their parameters first and then one setSize at 44100. Because the rate
    // is already in place, that call adds one sample, matching a diffuser prepared once (1147,
    // 1412, 1809).
    std::array<AllpassStage, 3> stages;
    const AllpassSettings settings[] = { { 0.72f, 26 }, { 0.73f, 32 }, { 0.76f, 41 } };

    for (size_t k = 0; k < 3; ++k)
    {
        stages[k].setParameters (settings[k]);
        stages[k].setSize (44100.0);
    }

    for (auto x : noise (5000, 6))
    {
        float v = x;

        for (auto& stage : stages)
            v = stage.processSample (v);

        // Exact equality holds because with feed 0 the input scale 1 - 0 x 0.65 is exactly 1 and
        // the feedback term is exactly 0.
        ASSERT_EQ (diffuser.processSample (x), v);
    }
}

TEST (Diffuser, FeedbackIsDampedAndTheInputScaled)
{
    const float feed = 0.6f;
    const float damp = 0.7f;
    Diffuser diffuser (26.0f);
    diffuser.prepare (44100.0);
    diffuser.applySettings ({ feed, damp });

    std::array<AllpassStage, 3> stages;
    const AllpassSettings settings[] = { { 0.72f, 26 }, { 0.73f, 32 }, { 0.76f, 41 } };

    for (size_t k = 0; k < 3; ++k)
    {
        stages[k].setParameters (settings[k]);
        stages[k].setSize (44100.0);
    }

    float lastOutput = 0.0f;
    float feedbackState = 0.0f;

    for (auto x : noise (10000, 7))
    {
        // The feedback is a one-pole smoother: damp weights the new term (feed x last output) and
        // 1 - damp keeps the previous feedback value. With feed 0.6 the dry input is scaled by 1 -
        // 0.39 = 0.61.
        const float f = ((feed * lastOutput) * damp) + ((1.0f - damp) * feedbackState);
        float v = ((1.0f - feed * 0.65f) * x) + f;

        for (auto& stage : stages)
            v = stage.processSample (v);

        // Both states update after the stages run, so the next sample sees this sample's output
        // and feedback.
        feedbackState = f;
        lastOutput = v;
        ASSERT_EQ (diffuser.processSample (x), v);
    }
}

TEST (Diffuser, PrepareClearsEverythingButTheSettings)
{
    Diffuser used (26.0f);
    Diffuser fresh (26.0f);
    used.prepare (44100.0);
    fresh.prepare (44100.0);

    used.applySettings ({ 0.5f, 0.7f });
    fresh.applySettings ({ 0.5f, 0.7f });

    for (auto x : noise (3000, 8))
        used.processSample (x);

    used.prepare (44100.0);
    // fresh is also prepared twice because each preparation at the same rate lengthens every delay
    // by one sample. Only with equal delays can the two match sample for sample.
    fresh.prepare (44100.0);
    EXPECT_EQ (used.getSettings().feed, 0.5f);
    EXPECT_EQ (used.getSettings().damp, 0.7f);

    for (auto x : noise (5000, 9))
        ASSERT_EQ (used.processSample (x), fresh.processSample (x));
}

TEST (Diffuser, ThousandsOfPreparationsKeepEveryDelayInsideItsBuffer)
{
    Diffuser diffuser (26.0f);

    // The first call moves to 2000 Hz and sets the delays from milliseconds. Each later call adds
    // one sample, so all three reach the 2000-sample buffer well before the 3000th call.
    for (int n = 0; n < 3000; ++n)
        diffuser.prepare (2000.0);

    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (diffuser.getStage (k).getDelay(), 2000);

    // A feed of 0.9 with every delay at the buffer limit must still give finite output.
    diffuser.applySettings ({ 0.9f, 0.7f });

    for (auto x : noise (10000, 10))
        ASSERT_TRUE (std::isfinite (diffuser.processSample (x)));
}

//==============================================================================
TEST (DiffuserState, TreeHoldsFeedThenDampAsWidenedFloats)
{
    Diffuser diffuser (26.0f);
    diffuser.applySettings ({ 0.45f, 0.7f });
    // The tree takes the given type name and stores feed, then damp, as doubles widened from the
    // floats, so 0.45f compares as (double) 0.45f and not as 0.45.
    const auto tree = diffuser.getState ("Diffuser");

    EXPECT_EQ (tree.getType().toString(), juce::String ("Diffuser"));
    ASSERT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (tree.getPropertyName (0).toString(), juce::String ("feed"));
    EXPECT_EQ (tree.getPropertyName (1).toString(), juce::String ("damp"));
    EXPECT_TRUE (tree["feed"].isDouble());
    EXPECT_EQ ((double) tree["feed"], (double) 0.45f);
    EXPECT_EQ ((double) tree["damp"], (double) 0.7f);

    // The state carries no base delay, so a diffuser built with 26.1 ms accepts it, and the XML
    // round trip keeps both values.
    Diffuser other (26.1f);
    other.setState (juce::ValueTree::fromXml (tree.toXmlString()));
    EXPECT_EQ (other.getSettings().feed, 0.45f);
    EXPECT_EQ (other.getSettings().damp, 0.7f);
}

TEST (DiffuserState, MissingPropertiesKeepTheCurrentValues)
{
    Diffuser diffuser (26.0f);
    diffuser.applySettings ({ 0.3f, 0.8f });

    juce::ValueTree onlyFeed ("Diffuser");
    onlyFeed.setProperty ("feed", 0.5, nullptr);
    diffuser.setState (onlyFeed);
    EXPECT_EQ (diffuser.getSettings().feed, 0.5f);
    EXPECT_EQ (diffuser.getSettings().damp, 0.8f);

    // A tree with neither property and an invalid tree both leave the settings unchanged.
    diffuser.setState (juce::ValueTree ("Diffuser"));
    diffuser.setState (juce::ValueTree());
    EXPECT_EQ (diffuser.getSettings().feed, 0.5f);
    EXPECT_EQ (diffuser.getSettings().damp, 0.8f);
}

TEST (DiffuserState, ProcessorDampingOverridesTheRestoredOne)
{
    Diffuser diffuser (26.0f);
    juce::ValueTree tree ("Diffuser");
    tree.setProperty ("damp", 0.2, nullptr);
    diffuser.setState (tree);
    EXPECT_EQ (diffuser.getSettings().damp, 0.2f);

    // setDamp replaces the restored damping, and getState then reports the new value.
    diffuser.setDamp (0.7f);
    EXPECT_EQ ((double) diffuser.getState ("Diffuser")["damp"], (double) 0.7f);
}
