/*
 * Tests EngineRandomizer's static draw functions against a replayed juce::Random: how many values
 * each function takes from the generator, which fields it draws and in what ranges, and which
 * fields it leaves fixed. tookExactly compares a used generator with a fresh one of the same seed
 * advanced by a given count, so draw counts are checked from outside. Further tests show that
 * randomizeAll and randomizeChain consume draws in a fixed order and change only their targets, so
 * one seed always yields the same settings.
 */
#include <gtest/gtest.h>

#include "processor/randomization/EngineRandomizer.h"

#include <cstring>

namespace
{
    /** True when `used` has taken exactly `draws` steps more than a generator that
        started from the same seed. */
    bool tookExactly (juce::Random used, juce::int64 seed, int draws)
    {
        // A fresh generator from the same seed replays the sequence from its start.
        juce::Random reference (seed);

        for (int i = 0; i < draws; ++i)
            reference.nextInt();

        // Both generators must agree on two successive values, not just one. used is taken by
        // value, so the check leaves the caller's generator where it was.
        return used.nextInt() == reference.nextInt() && used.nextInt() == reference.nextInt();
    }
}

TEST (EngineRandomizer, GrainSettingsTakeEightDrawsAndFixTheRest)
{
    // Seeds 1 to 199: each call takes eight values at 44.1 kHz and sets density, envelope,
    // out_gain and freeze to fixed values.
    for (juce::int64 seed = 1; seed < 200; ++seed)
    {
        juce::Random random (seed);
        const auto s = EngineRandomizer::drawGrainSettings (random, 44100.0);

        EXPECT_TRUE (tookExactly (random, seed, 8));
        EXPECT_EQ (s.density, 8);
        EXPECT_EQ (s.envelope, 2);
        EXPECT_EQ (s.out_gain, 1.0f);
        EXPECT_FALSE (s.freeze);
    }
}

TEST (EngineRandomizer, GrainSettingsStayInTheirRangesAt44100And48000)
{
    int shortGrains = 0, longGrains = 0, nearOne = 0, anySpeed = 0, narrow = 0, wide = 0;

    // A fixed seed keeps the branch counts below reproducible.
    juce::Random random (20240601);

    for (int i = 0; i < 4000; ++i)
    {
        // The copy makes both calls consume the same draws, so the two results differ only where
        // the sample rate enters.
        auto at48 = random;
        const auto s = EngineRandomizer::drawGrainSettings (random, 44100.0);
        const auto t = EngineRandomizer::drawGrainSettings (at48, 48000.0);

        // The same draw: 20..100 ms is 882..4410 samples, 100..599 ms up to about 26416.
        if (s.size <= 4410.0f)
        {
            ++shortGrains;
            // The short branch starts at 20 ms, which is 0.02 × 44100 = 882 samples.
            EXPECT_GE (s.size, 882.0f);
        }
        else
        {
            ++longGrains;
            // The long branch ends near 599 ms: 0.599 × 44100 = 26415.9, so 26416 is the bound.
            EXPECT_LE (s.size, 26416.0f);
        }

        // Size scales with the rate, 48000 / 44100 ≈ 1.0884, so it is a time converted to samples.
        EXPECT_NEAR (t.size / s.size, 48000.0 / 44100.0, 1.0e-6);

        // Speeds fall either in a band around 1, from 0.95 to 1.025, or anywhere in 0.5 to 2.
        if (s.speed >= 0.95f && s.speed <= 1.025f)
            ++nearOne;
        else
            ++anySpeed;

        EXPECT_GE (s.speed, 0.5f);
        EXPECT_LE (s.speed, 2.0f);
        EXPECT_GE (s.size_rnd, 0.0f);
        EXPECT_LE (s.size_rnd, 0.25f);
        EXPECT_GE (s.amp_rnd, 0.0f);
        EXPECT_LE (s.amp_rnd, 1.0f);
        EXPECT_GE (s.speed_rnd, 0.0f);
        // speed_rnd at or below 0.01 counts as narrow, and anything above as wide.
        EXPECT_LE (s.speed_rnd, 0.5f);
        (s.speed_rnd <= 0.01f ? narrow : wide)++;

        // Every field except size is the same at both rates.
        EXPECT_EQ (t.speed, s.speed);
        EXPECT_EQ (t.size_rnd, s.size_rnd);
        EXPECT_EQ (t.amp_rnd, s.amp_rnd);
        EXPECT_EQ (t.speed_rnd, s.speed_rnd);
    }

    // One draw in two picks each branch (a wide draw may land in the narrow range).
    for (auto count : { shortGrains, longGrains })
    {
        // Out of 4000 draws, 1800 to 2200 is 45% to 55% for each branch.
        EXPECT_GT (count, 1800);
        EXPECT_LT (count, 2200);
    }

    EXPECT_GT (nearOne, 1800);
    EXPECT_LT (nearOne, 2400);
    EXPECT_GT (anySpeed, 1600);
    EXPECT_GT (narrow, 1800);
    EXPECT_GT (wide, 1600);
}

TEST (EngineRandomizer, ResonatorAndDiffuserDraws)
{
    // The resonator takes two values, frequency 80 to 960 and feedback 0 to 0.9. The diffuser
    // takes one value for feedback 0.1 to 0.9 and keeps the damping it was passed.
    for (juce::int64 seed = 1; seed <= 2000; ++seed)
    {
        juce::Random random (seed);
        const auto r = EngineRandomizer::drawResonatorSettings (random, {});
        EXPECT_TRUE (tookExactly (random, seed, 2));
        EXPECT_GE (r.freq, 80.0f);
        EXPECT_LE (r.freq, 960.0f);
        EXPECT_GE (r.feed, 0.0f);
        EXPECT_LE (r.feed, 0.9f);

        juce::Random other (seed);
        const auto d = EngineRandomizer::drawDiffuserSettings (other, { 0.0f, 0.7f });
        EXPECT_TRUE (tookExactly (other, seed, 1));
        EXPECT_GE (d.feed, 0.1f);
        EXPECT_LE (d.feed, 0.9f);
        EXPECT_EQ (d.damp, 0.7f);
    }

    // Frequency first, then feedback, from consecutive draws.
    juce::Random random (99), same (99);
    const auto r = EngineRandomizer::drawResonatorSettings (random, {});
    // Exact equality pins the formulas: frequency is 80 + 880 times the first draw, and feedback
    // is 0.9 times the second.
    EXPECT_EQ (r.freq, 80.0f + 880.0f * same.nextFloat());
    EXPECT_EQ (r.feed, 0.9f * same.nextFloat());
}

TEST (EngineRandomizer, EverythingTakesEightyTwoDrawsAndGeneratorsSeededAlikeAgree)
{
    for (juce::int64 seed : { 1, 42, 987654321 })
    {
        juce::Random a (seed), b (seed);
        EngineSettings first, second;
        // The two settings differ only in damping, which is not drawn, so their draws must still
        // agree.
        second.diffusers[0].damp = 0.7f;

        EngineRandomizer::randomizeAll (first, a, 44100.0);
        EngineRandomizer::randomizeAll (second, b, 44100.0);

        // 4 chains × 2 channels × (8 grain + 2 resonator draws) = 80, plus 2 diffusers × 1 draw =
        // 82. The constant drawsForAll must match.
        EXPECT_TRUE (tookExactly (a, seed, 82));
        EXPECT_EQ (EngineRandomizer::drawsForAll, 82);

        for (size_t k = 0; k < 4; ++k)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const auto& g = first.granulizers[k][ch].settings;
                const auto& h = second.granulizers[k][ch].settings;
                EXPECT_EQ (g.size, h.size);
                EXPECT_EQ (g.speed, h.speed);
                EXPECT_EQ (g.size_rnd, h.size_rnd);
                EXPECT_EQ (g.speed_rnd, h.speed_rnd);
                EXPECT_EQ (g.amp_rnd, h.amp_rnd);
                EXPECT_EQ (g.density, 8);
                EXPECT_EQ (g.envelope, 2);
                EXPECT_EQ (g.out_gain, 1.0f);
                EXPECT_FALSE (g.freeze);
                EXPECT_EQ (first.resonators[k][ch].freq, second.resonators[k][ch].freq);
                EXPECT_EQ (first.resonators[k][ch].feed, second.resonators[k][ch].feed);
            }
        }

        for (size_t ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (first.diffusers[ch].feed, second.diffusers[ch].feed);
            EXPECT_GE (first.diffusers[ch].feed, 0.1f);
            EXPECT_LE (first.diffusers[ch].feed, 0.9f);
        }

        // The damping is not drawn.
        EXPECT_EQ (first.diffusers[0].damp, EngineSettings().diffusers[0].damp);
        // The 0.7 damping set before the call survives it.
        EXPECT_EQ (second.diffusers[0].damp, 0.7f);
    }
}

TEST (EngineRandomizer, AChainTakesTwentyDrawsInResonatorThenGranulizerOrder)
{
    juce::Random random (5), replay (5);
    EngineSettings settings;
    const auto before = settings;

    // Chain 2 at 48 kHz: 2 channels × (2 resonator + 8 grain draws) = 20.
    EngineRandomizer::randomizeChain (settings, random, 2, 48000.0);
    EXPECT_TRUE (tookExactly (random, 5, 20));

    for (size_t ch = 0; ch < 2; ++ch)
    {
        // Replaying resonator then grains for each channel in turn must reproduce what the chain
        // received.
        const auto resonator = EngineRandomizer::drawResonatorSettings (replay, {});
        const auto grains = EngineRandomizer::drawGrainSettings (replay, 48000.0);
        EXPECT_EQ (settings.resonators[2][ch].freq, resonator.freq);
        EXPECT_EQ (settings.resonators[2][ch].feed, resonator.feed);
        EXPECT_EQ (settings.granulizers[2][ch].settings.size, grains.size);
        EXPECT_EQ (settings.granulizers[2][ch].settings.speed_rnd, grains.speed_rnd);
    }

    // The other chains and the diffusers are untouched.
    for (size_t k : { 0u, 1u, 3u })
        for (size_t ch = 0; ch < 2; ++ch)
            EXPECT_EQ (settings.resonators[k][ch].freq, before.resonators[k][ch].freq);

    EXPECT_EQ (settings.diffusers[1].feed, before.diffusers[1].feed);
}

TEST (EngineRandomizer, ACornerOutsideThePadDrawsNothing)
{
    juce::Random random (3);
    EngineSettings settings;
    const auto before = settings;

    // Chain indices 4 and -1 lie outside the four chains. These calls and the randomizeGranulizer
    // call below are expected to return without drawing.
    EngineRandomizer::randomizeChain (settings, random, 4, 44100.0);
    EngineRandomizer::randomizeChain (settings, random, -1, 44100.0);
    EngineRandomizer::randomizeGranulizer (settings, random, 0, 2, 44100.0);

    EXPECT_TRUE (tookExactly (random, 3, 0));
    // memcmp compares the whole object byte for byte with the copy, so a write to any field would
    // show.
    EXPECT_EQ (std::memcmp (&settings, &before, sizeof (settings)), 0);
}
