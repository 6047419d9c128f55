// The processor's randomisers: the engine's from `random`, the trajectory's
// through the parameter randomiser.

#include <gtest/gtest.h>

#include "processor/randomization/EngineRandomizer.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/support/HostGestureRecorder.h"

#include <string>
#include <vector>

namespace
{
    // Compares two settings field by field with exact float equality: the granulizer settings and
    // the resonator frequency and feed for each of the 4 chains and 2 channels, plus the feed of
    // diffusers 0 and 1. Any other field is ignored. Exact equality fits here because the values
    // compared come from identical draws.
    bool sameEngineSettings (const EngineSettings& a, const EngineSettings& b)
    {
        for (size_t k = 0; k < 4; ++k)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const auto& g = a.granulizers[k][ch].settings;
                const auto& h = b.granulizers[k][ch].settings;

                if (g.density != h.density || g.envelope != h.envelope || g.size != h.size || g.speed != h.speed
                     || g.size_rnd != h.size_rnd || g.speed_rnd != h.speed_rnd || g.amp_rnd != h.amp_rnd
                     || g.out_gain != h.out_gain || g.freeze != h.freeze
                     || a.resonators[k][ch].freq != b.resonators[k][ch].freq
                     || a.resonators[k][ch].feed != b.resonators[k][ch].feed)
                    return false;
            }
        }

        return a.diffusers[0].feed == b.diffusers[0].feed && a.diffusers[1].feed == b.diffusers[1].feed;
    }

    // Checks the fields the randomiser fixes and the bounds of the ones it draws. The bounds span
    // every branch of a draw: speed 0.5 to 2.0 covers both the near-unity and the wide branch, and
    // speed_rnd up to 0.5 covers the narrow one.
    void expectWithinRandomRanges (const EngineSettings& s, double sampleRate)
    {
        // Grain sizes are in samples, so the millisecond bounds are scaled by this; at 44100 Hz it
        // is 44.1, giving 882 to about 26416 samples.
        const auto samplesPerMs = (float) (sampleRate / 1000.0);

        for (size_t k = 0; k < 4; ++k)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const auto& g = s.granulizers[k][ch].settings;
                EXPECT_EQ (g.density, 8);
                EXPECT_EQ (g.envelope, 2);
                EXPECT_EQ (g.out_gain, 1.0f);
                EXPECT_FALSE (g.freeze);
                // The 0.01% slack absorbs float rounding in the millisecond-to-sample conversion.
                EXPECT_GE (g.size, 20.0f * samplesPerMs * 0.9999f);
                EXPECT_LE (g.size, 599.0f * samplesPerMs * 1.0001f);
                EXPECT_GE (g.speed, 0.5f);
                EXPECT_LE (g.speed, 2.0f);
                EXPECT_GE (g.size_rnd, 0.0f);
                EXPECT_LE (g.size_rnd, 0.25f);
                EXPECT_GE (g.amp_rnd, 0.0f);
                EXPECT_LE (g.amp_rnd, 1.0f);
                EXPECT_GE (g.speed_rnd, 0.0f);
                EXPECT_LE (g.speed_rnd, 0.5f);
                EXPECT_GE (s.resonators[k][ch].freq, 80.0f);
                EXPECT_LE (s.resonators[k][ch].freq, 960.0f);
                EXPECT_GE (s.resonators[k][ch].feed, 0.0f);
                EXPECT_LE (s.resonators[k][ch].feed, 0.9f);
            }
        }

        for (const auto& diffuser : s.diffusers)
        {
            EXPECT_GE (diffuser.feed, 0.1f);
            EXPECT_LE (diffuser.feed, 0.9f);
        }
    }
}

// Two processors built one after the other must draw different settings. The sizes are checked at
// 44100 Hz because no rate has been prepared yet.
TEST (ProcessorRandomization, EveryInstanceStartsWithItsOwnSound)
{
    VesmarAudioProcessor first, second;
    const auto a = first.getEngineSettings().read();
    const auto b = second.getEngineSettings().read();

    EXPECT_FALSE (sameEngineSettings (a, b));
    expectWithinRandomRanges (a, 44100.0);
    expectWithinRandomRanges (b, 44100.0);
}

// With equal seeds, randomizeAll must give equal settings and take exactly 82 draws: ten per chain
// and channel plus one per diffuser, 8 × 10 + 2 = 82. Each nextInt, nextFloat or nextBool advances
// juce::Random by one step. The second seed checks that setSeed fully replaces the state left by
// the first round.
TEST (ProcessorRandomization, SeededAlikeTwoProcessorsEndAlikeAfterEightyTwoDraws)
{
    VesmarAudioProcessor first, second;

    for (juce::int64 seed : { 7, 20240601 })
    {
        first.random.setSeed (seed);
        second.random.setSeed (seed);
        first.randomizeAll();
        second.randomizeAll();

        EXPECT_TRUE (sameEngineSettings (first.getEngineSettings().read(), second.getEngineSettings().read()));

        // A fresh generator, advanced 82 steps, shows where the processor's generator must stand
        // after randomizeAll.
        juce::Random reference (seed);

        for (int i = 0; i < 82; ++i)
            reference.nextInt();

        EXPECT_EQ (first.random.nextInt(), reference.nextInt());
    }
}

// Replays the pure randomiser with the same seed and the prepared rate; equal results show the
// processor scales grain sizes by the prepared rate, not the construction-time one.
TEST (ProcessorRandomization, DrawsMatchThePureDrawsAndUseThePreparedRate)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        VesmarAudioProcessor processor;
        // Sets the rate the way a host would, so that getSampleRate also reports it.
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);

        processor.random.setSeed (99);
        processor.randomizeAll();

        // Starts from a copy of the drawn settings, so any fields the randomiser does not write
        // already match.
        EngineSettings expected = processor.getEngineSettings().read();
        juce::Random replay (99);
        EngineRandomizer::randomizeAll (expected, replay, rate);

        const auto drawn = processor.getEngineSettings().read();
        EXPECT_TRUE (sameEngineSettings (drawn, expected));
        expectWithinRandomRanges (drawn, rate);
        processor.releaseResources();
    }
}

// Randomising chain 1 must change the resonator frequency in both of its channels and nowhere
// else. Randomising granulizer 3/1 must change only that grain size. This relies on a fresh float
// draw practically never equalling the old value.
TEST (ProcessorRandomization, OneChainOrOneGranulizerLeavesTheRestAlone)
{
    VesmarAudioProcessor processor;
    const auto before = processor.getEngineSettings().read();

    processor.randomizeChain (1);
    auto after = processor.getEngineSettings().read();

    for (size_t k = 0; k < 4; ++k)
    {
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const bool changed = after.resonators[k][ch].freq != before.resonators[k][ch].freq;
            EXPECT_EQ (changed, k == 1) << k << "/" << ch;
        }
    }

    EXPECT_EQ (after.diffusers[0].feed, before.diffusers[0].feed);

    // Taken after the chain randomisation, so only the granulizer call's changes are measured.
    const auto beforeGranulizer = after;
    processor.randomizeGranulizer (3, 1);
    after = processor.getEngineSettings().read();

    for (size_t k = 0; k < 4; ++k)
        for (size_t ch = 0; ch < 2; ++ch)
            EXPECT_EQ (after.granulizers[k][ch].settings.size != beforeGranulizer.granulizers[k][ch].settings.size,
                       k == 3 && ch == 1) << k << "/" << ch;
}

// Each of the four parameters must get a complete begin, value, end bracket before the next one
// starts, in index order 4 to 7.
TEST (ProcessorRandomization, TrajectoryRandomiserBracketsItsFourParametersForTheHost)
{
    VesmarAudioProcessor processor;
    testsupport::HostGestureRecorder host;
    processor.addListener (&host);

    // ASSERT stops the test here, so randomize is not run when gestures are switched off.
    ASSERT_TRUE (processor.parameterRandomizer.sendsGestures());
    processor.parameterRandomizer.randomize();

    const std::vector<std::string> expected { "begin 4", "value 4", "end 4", "begin 5", "value 5", "end 5",
                                              "begin 6", "value 6", "end 6", "begin 7", "value 7", "end 7" };
    EXPECT_EQ (host.events, expected);
    // The recorder is destroyed before the processor, so it is removed while both still exist.
    processor.removeListener (&host);
}

// Reseeding both generators must draw nothing observable: every engine setting and every parameter
// value stays as it was.
TEST (ProcessorRandomization, ReseedingChangesNoParameterOrEngineSetting)
{
    VesmarAudioProcessor processor;
    const auto settings = processor.getEngineSettings().read();
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    processor.random.setSeedRandomly();
    processor.parameterRandomizer.reseed();

    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), settings));

    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ (processor.getParameters()[(int) i]->getValue(), values[i]);
}
