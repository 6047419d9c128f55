// Granulizer::processBlock gives what processSample gives, sample for sample
// and bit for bit, and leaves every grain slot in the same state.

#include "engine/Granulizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    // Floats are compared by bit pattern because a NaN output fails any == test. This also makes
    // the sign of zero count, so both paths must agree exactly, NaNs included.
    std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    // Settings and layouts from anywhere in their ranges and beyond them:
    // segments before the buffer or reaching its end, steps backwards, steps
    // that are not numbers, no window and both windows, frozen recording.
    struct Scenario
    {
        explicit Scenario (int seed) : random (seed) {}

        // juce::Random::nextInt with a range excludes its end. Density therefore falls in -2..65
        // and envelope in 0..3, which reaches below zero, past the 64 slots and past the two
        // window numbers. When wild is set, one draw in ten makes the speed NaN. Sizes run from 1
        // to 20001 samples, and speeds run from -2 to 3 otherwise.
        GrainSettings drawSettings (bool wild)
        {
            GrainSettings settings;
            settings.density = random.nextInt ({ -2, 66 });
            settings.envelope = random.nextInt ({ 0, 4 });
            settings.size = 1.0f + 20000.0f * random.nextFloat();
            settings.speed = wild && random.nextInt (10) == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                             : -2.0f + 5.0f * random.nextFloat();
            settings.size_rnd = random.nextFloat();
            settings.speed_rnd = random.nextFloat();
            settings.amp_rnd = random.nextFloat();
            settings.out_gain = 2.0f * random.nextFloat();
            settings.freeze = random.nextInt (5) == 0;
            return settings;
        }

        // Case 0 places short segments just ahead of where the recording writes next, wrapped by
        // the modulo. For example, with a 1000-sample buffer, write position 900 and offset 250,
        // the start is 150. Cases 0 and 1 each take a quarter of the draws, and the default takes
        // half.
        GrainLayout drawLayout (int bufferLength, int writePosition)
        {
            GrainLayout layout;
            layout.density = random.nextInt ({ 0, 65 });

            for (size_t i = 0; (int) i < layout.density; ++i)
            {
                switch (random.nextInt (4))
                {
                    case 0:  // short segments where the next samples are written
                        layout.nextStart[i] = (writePosition + random.nextInt (300)) % bufferLength;
                        layout.nextLength[i] = random.nextInt ({ 1, 400 });
                        break;
                    case 1:  // anywhere, also before the buffer and longer than it
                        layout.nextStart[i] = random.nextInt ({ -bufferLength, bufferLength });
                        // Lengths run from -5 to 99999 samples past the buffer's length. This
                        // exercises how both paths treat negative, empty and overlong segments.
                        layout.nextLength[i] = random.nextInt ({ -5, bufferLength + 100000 });
                        break;
                    default:
                        layout.nextStart[i] = random.nextInt (bufferLength / 2);
                        layout.nextLength[i] = random.nextInt ({ 1, bufferLength / 4 });
                        break;
                }

                layout.speedOffset[i] = -1.0f + 2.0f * random.nextFloat();
                layout.amplitude[i] = random.nextFloat();
            }

            return layout;
        }

        // The test also draws its step choices, block sizes and input from this generator. One
        // sequence per seed therefore fixes the whole run.
        juce::Random random;
    };

    // Stops at the first differing field of any slot. Position and invLength are compared by bits,
    // so even NaN positions must agree. An ASSERT here only leaves this helper, so the caller
    // checks HasFatalFailure afterwards.
    void expectSameSlots (const Granulizer& a, const Granulizer& b, int step)
    {
        for (int i = 0; i < Granulizer::numSlots; ++i)
        {
            const auto x = a.getSlot (i), y = b.getSlot (i);
            ASSERT_EQ (bitsOf (x.position), bitsOf (y.position)) << "slot " << i << ", step " << step;
            ASSERT_EQ (x.start, y.start) << "slot " << i << ", step " << step;
            ASSERT_EQ (x.length, y.length) << "slot " << i << ", step " << step;
            ASSERT_EQ (bitsOf (x.invLength), bitsOf (y.invLength)) << "slot " << i << ", step " << step;
            ASSERT_EQ (x.pending, y.pending) << "slot " << i << ", step " << step;
        }
    }
}

// Runs 24 seeds of 60 steps each. In each step, one granulizer gets the block sample by sample
// through processSample, and the other gets the same block through processBlock. Both must give
// identical output bits and identical slot state after every block.
TEST (GranulizerBlock, MatchesSampleBySampleProcessing)
{
    for (int seed = 1; seed <= 24; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        Scenario scenario (seed);
        auto bySample = std::make_unique<Granulizer>();
        auto byBlock = std::make_unique<Granulizer>();
        bySample->reset();
        byBlock->reset();
        int writePosition = 0;

        for (int step = 0; step < 60; ++step)
        {
            // One step in ten changes the rate and resets both granulizers. Three in ten adopt new
            // settings. Every step then processes one block.
            const auto choice = scenario.random.nextInt (10);

            if (choice == 0)
            {
                const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0 };
                const auto rate = rates[scenario.random.nextInt (4)];

                for (auto* granulizer : { bySample.get(), byBlock.get() })
                {
                    granulizer->setSampleRate (rate);
                    granulizer->reset();
                }

                // writePosition tracks where the test expects the recording to write next, taking
                // reset to restart it at 0. Layouts drawn later use it to place segments there.
                writePosition = 0;
            }
            else if (choice < 4)
            {
                // Only seeds divisible by 3 may draw a NaN speed.
                const auto settings = scenario.drawSettings (seed % 3 == 0);
                const auto layout = scenario.drawLayout (bySample->getBufferLength(), writePosition);
                // Half the time nullptr is passed instead of a layout, so adopt is exercised both
                // with and without one.
                const bool withLayout = scenario.random.nextBool();

                bySample->adopt (settings, withLayout ? &layout : nullptr);
                byBlock->adopt (settings, withLayout ? &layout : nullptr);
            }

            // One block in ten is empty, so processBlock with zero samples must leave output and
            // slots matching the sample path.
            const auto numSamples = scenario.random.nextInt (10) == 0 ? 0 : scenario.random.nextInt ({ 1, 700 });
            std::vector<float> input ((size_t) numSamples), expected ((size_t) numSamples), actual ((size_t) numSamples);

            for (auto& sample : input)
                sample = scenario.random.nextFloat() * 2.0f - 1.0f;

            for (int k = 0; k < numSamples; ++k)
                expected[(size_t) k] = bySample->processSample (input[(size_t) k]);

            byBlock->processBlock (input.data(), actual.data(), numSamples);

            // A frozen recording does not advance. Otherwise the position wraps modulo the buffer
            // length; for example, in a 1000-sample buffer, 900 + 200 gives 100.
            if (! bySample->getSettings().freeze)
                writePosition = (writePosition + numSamples) % bySample->getBufferLength();

            for (int k = 0; k < numSamples; ++k)
                ASSERT_EQ (bitsOf (actual[(size_t) k]), bitsOf (expected[(size_t) k])) << "step " << step << ", sample " << k;

            expectSameSlots (*bySample, *byBlock, step);

            // A fatal failure inside expectSameSlots only returns from that helper. This check
            // ends the test at the first mismatch instead of piling up further failures.
            if (HasFatalFailure())
                return;
        }
    }
}

TEST (GranulizerBlock, WorksInPlace)
{
    // processBlock gets the same pointer as input and output. It must read each input sample
    // before writing that position, and the result must still match the sample-by-sample path.
    Granulizer bySample, byBlock;
    bySample.reset();
    byBlock.reset();

    GrainSettings settings;
    settings.density = 16;
    settings.envelope = 2;
    settings.size = 900.0f;
    settings.size_rnd = 0.3f;
    settings.speed = 1.3f;

    juce::Random random (3);
    // The same generator fills the input afterwards, so seed 3 fixes both the layout and the
    // signal.
    const auto layout = Granulizer::drawLayout (settings, bySample.getBufferLength(), random);
    bySample.adopt (settings, &layout);
    byBlock.adopt (settings, &layout);

    std::vector<float> samples (3000);

    for (auto& sample : samples)
        sample = random.nextFloat() - 0.5f;

    std::vector<float> expected;

    for (auto sample : samples)
        expected.push_back (bySample.processSample (sample));

    byBlock.processBlock (samples.data(), samples.data(), (int) samples.size());

    for (size_t k = 0; k < samples.size(); ++k)
        ASSERT_EQ (bitsOf (samples[k]), bitsOf (expected[k])) << k;
}

TEST (GranulizerBlock, ReadsAtTheLastSampleTakeSampleZeroAsTheNextOne)
{
    // A segment of no length at the buffer's last sample keeps its slot there:
    // every sample reads the last sample and sample 0 after it, while the
    // recording passes sample 0 again and again.
    Granulizer bySample, byBlock;

    for (auto* granulizer : { &bySample, &byBlock })
    {
        granulizer->setSampleRate (8000.0);
        granulizer->reset();
    }

    const auto lastIndex = bySample.getBufferLength() - 1;

    GrainSettings settings;
    settings.density = 2;
    settings.envelope = 0;
    settings.speed = 0.5f;

    GrainLayout layout;
    layout.density = 2;
    // An even last index means the buffer's length is odd, which the alternating input below
    // relies on.
    ASSERT_EQ (lastIndex % 2, 0);
    // Slot 0 gets a zero-length segment at the last index. Slot 1 reads a 5000-sample segment from
    // 100 at speed 0.75 (0.5 plus its offset of 0.25), at half amplitude.
    layout.nextStart = { lastIndex, 100 };
    layout.nextLength = { 0, 5000 };
    layout.speedOffset = { 0.0f, 0.25f };
    layout.amplitude = { 1.0f, 0.5f };

    bySample.adopt (settings, &layout);
    byBlock.adopt (settings, &layout);

    juce::Random random (5);
    std::vector<float> input, expected, actual;
    // recorded counts samples over all blocks, so the signs keep alternating across block
    // boundaries. Magnitudes lie between 1.5e38 and 3e38, so the difference of two opposite-sign
    // samples exceeds float's largest value and becomes infinite. Infinity times the zero fraction
    // then gives NaN, which the bitwise comparison sees.
    int recorded = 0;

    for (int block = 0; block < 160; ++block)
    {
        const auto numSamples = random.nextInt ({ 1, 600 });
        input.resize ((size_t) numSamples);
        expected.resize ((size_t) numSamples);
        actual.resize ((size_t) numSamples);

        // The fraction is 0 at the last sample, so the value after it shows
        // only where the difference overflows: full-scale samples of either
        // sign in turn (the buffer's length is odd, so the last sample and
        // sample 0 come to hold opposite signs).
        for (auto& sample : input)
            sample = (recorded++ % 2 == 0 ? 3.0e38f : -3.0e38f) * (0.5f + 0.5f * random.nextFloat());

        for (int k = 0; k < numSamples; ++k)
            expected[(size_t) k] = bySample.processSample (input[(size_t) k]);

        byBlock.processBlock (input.data(), actual.data(), numSamples);

        for (int k = 0; k < numSamples; ++k)
            ASSERT_EQ (bitsOf (actual[(size_t) k]), bitsOf (expected[(size_t) k])) << "block " << block << ", sample " << k;
    }

    // After all 160 blocks, slot 0 must still sit exactly on the buffer's last index.
    EXPECT_EQ (byBlock.getSlot (0).position, (float) lastIndex);
}

TEST (GranulizerBlock, MatchesSampleBySampleWithEverySlotPlayingForSeconds)
{
    // Settings as the randomiser draws them, with all 64 slots and each
    // window, long enough for every grain to wrap and the recording to pass
    // through many grains' segments; a new layout arrives now and then.
    juce::Random random (77);

    for (const int envelope : { 0, 1, 2 })
    {
        SCOPED_TRACE ("envelope " + std::to_string (envelope));
        Granulizer bySample, byBlock;

        for (auto* granulizer : { &bySample, &byBlock })
        {
            granulizer->setSampleRate (48000.0);
            granulizer->reset();
        }

        std::vector<float> input, expected, actual;

        for (int block = 0; block < 200; ++block)
        {
            // A new layout arrives every 50 blocks, so grains take over new segments while
            // playing.
            if (block % 50 == 0)
            {
                GrainSettings settings;
                settings.density = 64;
                settings.envelope = envelope;
                // At 48 kHz there are 48 samples per millisecond, so the size spans 20 to 600 ms,
                // that is 960 to 28800 samples.
                settings.size = 48.0f * (20.0f + 580.0f * random.nextFloat());
                settings.speed = 0.5f + 1.5f * random.nextFloat();
                settings.size_rnd = 0.25f * random.nextFloat();
                settings.speed_rnd = 0.5f * random.nextFloat();
                settings.amp_rnd = random.nextFloat();

                const auto layout = Granulizer::drawLayout (settings, bySample.getBufferLength(), random);
                bySample.adopt (settings, &layout);
                byBlock.adopt (settings, &layout);
            }

            // Blocks of 1 to 1099 samples average about 550. Over 200 blocks that is roughly
            // 110000 samples, a little over two seconds at 48 kHz.
            const auto numSamples = random.nextInt ({ 1, 1100 });
            input.resize ((size_t) numSamples);
            expected.resize ((size_t) numSamples);
            actual.resize ((size_t) numSamples);

            for (auto& sample : input)
                sample = random.nextFloat() * 2.0f - 1.0f;

            for (int k = 0; k < numSamples; ++k)
                expected[(size_t) k] = bySample.processSample (input[(size_t) k]);

            byBlock.processBlock (input.data(), actual.data(), numSamples);

            for (int k = 0; k < numSamples; ++k)
                ASSERT_EQ (bitsOf (actual[(size_t) k]), bitsOf (expected[(size_t) k])) << "block " << block << ", sample " << k;
        }

        // Slot state is compared only at the end, while output is compared after every block.
        expectSameSlots (bySample, byBlock, 200);
    }
}
