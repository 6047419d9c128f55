// Audio through the VST 2.4 interface: the plug-in loaded by our host and run
// on a test signal at the usual rates and block sizes.

#include "tests/host/PluginUnderTest.h"

#include "tools/host/Renderer.h"
#include "tools/host/TestSignal.h"

#include <cmath>

using vesmarhost::AudioData;
using vesmarhost::Renderer;
using vesmarhost::TestSignal;

namespace
{
    constexpr int dryWetIndex = 9;

    // One combination of rate and block size. The block size is announced in prepare and is also
    // the size the renderer hands over.
    struct RenderCase
    {
        double sampleRate;
        int blockSize;
    };

    void PrintTo (const RenderCase& renderCase, std::ostream* out)
    {
        *out << renderCase.sampleRate << " Hz, blocks of " << renderCase.blockSize;
    }

    // Root mean square of a channel, or of its difference from another,
    // from a sample on.
    double rms (const std::vector<float>& samples, size_t from, const std::vector<float>* minus = nullptr)
    {
        // Summed in double, so a second of audio at 96 kHz adds up without float rounding.
        double sum = 0.0;

        for (size_t i = from; i < samples.size(); ++i)
        {
            // With minus given, the level of the difference is measured. For the dry case that is
            // the error against the input.
            const auto value = (double) samples[i] - (minus != nullptr ? (double) (*minus)[i] : 0.0);
            sum += value * value;
        }

        // from must be below samples.size(), otherwise the division has no samples to average.
        return std::sqrt (sum / (double) (samples.size() - from));
    }

    double decibels (double level)
    {
        // Level 1 gives 0 dB, 0.01 gives -40 dB and 1e-5 gives -100 dB.
        return 20.0 * std::log10 (level);
    }
}

class RenderTest : public PluginTest,
                   public ::testing::WithParamInterface<RenderCase>
{
protected:
    AudioData render (float dryWet)
    {
        // Each call prepares anew and generates one second of the notes signal at the case's rate.
        // input then holds the signal the last render used.
        plugin->prepare (GetParam().sampleRate, GetParam().blockSize);
        plugin->setParameter (dryWetIndex, dryWet);
        input = TestSignal::generate ("notes", GetParam().sampleRate, 1.0);
        return Renderer::render (*plugin, input, GetParam().blockSize);
    }

    // Past the dry/wet ramp (0.06 s) from its starting point.
    size_t settled() const
    {
        // At 48 kHz this skips the first 4800 samples, a margin beyond the 0.06 s ramp.
        return (size_t) (0.1 * GetParam().sampleRate);
    }

    AudioData input;
};

TEST_P (RenderTest, OutputWithTheWetPathOnIsFiniteAudibleAndNotTheInput)
{
    // Half and full wet are each rendered from a fresh preparation, so both must leave the output
    // finite, audible and different from the input.
    for (auto dryWet : { 0.5f, 1.0f })
    {
        const auto output = render (dryWet);

        ASSERT_EQ (output.getNumChannels(), 2);
        ASSERT_EQ (output.getNumSamples(), input.getNumSamples());

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& samples = output.channels[(size_t) channel];

            for (auto sample : samples)
                ASSERT_TRUE (std::isfinite (sample)) << "dry/wet " << dryWet;

            // Not silent: the whole file, ramps and all, is well above the noise floor.
            EXPECT_GT (decibels (rms (samples, 0)), -60.0) << "dry/wet " << dryWet << ", channel " << channel;

            // Not the input.
            EXPECT_GT (decibels (rms (samples, settled(), &input.channels[(size_t) channel])), -40.0)
                << "dry/wet " << dryWet << ", channel " << channel;
        }
    }
}

TEST_P (RenderTest, FullyDryGivesTheInputBack)
{
    const auto output = render (0.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& samples = output.channels[(size_t) channel];
        const auto error = rms (samples, settled(), &input.channels[(size_t) channel]);

        // -100 dB of error leaves room for little more than float rounding, so once the ramp has
        // passed, fully dry must hand the input back essentially as it was.
        EXPECT_LT (decibels (error), -100.0) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, RenderTest, ::testing::Values (
    RenderCase { 44100.0, 1 }, RenderCase { 44100.0, 64 }, RenderCase { 44100.0, 512 }, RenderCase { 44100.0, 4096 },
    RenderCase { 48000.0, 1 }, RenderCase { 48000.0, 64 }, RenderCase { 48000.0, 512 }, RenderCase { 48000.0, 4096 },
    RenderCase { 96000.0, 1 }, RenderCase { 96000.0, 64 }, RenderCase { 96000.0, 512 }, RenderCase { 96000.0, 4096 }));

TEST_F (PluginTest, ProcessesBlocksLongerThanAnnounced)
{
    plugin->prepare (48000.0, 256);
    plugin->setParameter (dryWetIndex, 1.0f);

    const auto input = TestSignal::generate ("noise", 48000.0, 0.5);
    // Blocks of 1000 samples exceed the 256 announced in prepare. Only finite output is required
    // here, not any particular sound.
    const auto output = Renderer::render (*plugin, input, 1000);

    for (const auto& channel : output.channels)
        for (auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}
