// Process calls out of turn: before the host has switched the plug-in on (it
// then prepares itself, as the framework does for such hosts), after it has
// switched it off (an audio thread one block late while the host stops: the
// plug-in writes silence), and with a frame count below zero (nothing is
// processed and nothing is written).

#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"

#include "tools/host/PluginChunk.h"

#include <climits>

using vesmarhosttest::BufferLayout;
using vesmarhosttest::HostBuffers;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // What the tests leave in the outputs before a call, to see what it wrote.
    constexpr float untouched = 7.0f;

    class CallOrderTest : public PluginTest,
                          public ::testing::WithParamInterface<BufferLayout>
    {
    protected:
        /** One block in the layout under test; the outputs start as `untouched`. */
        HostBuffers& process (int numFrames = blockSize)
        {
            buffers.fill (untouched);
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), numFrames);
            return buffers;
        }

        /** Blocks that must come out processed: finite, and with the tones in. */
        void expectProcessedBlocks (int numBlocks)
        {
            for (int block = 0; block < numBlocks; ++block)
            {
                process();
                ASSERT_TRUE (buffers.outputsAreFinite()) << "block " << block;
                EXPECT_TRUE (buffers.everyOutputCarriesSound()) << "block " << block;
            }
        }

        HostBuffers buffers { GetParam(), blockSize };
    };
}

TEST_P (CallOrderTest, AudioBeforeTheFirstSwitchOnIsProcessedAsIfSwitchedOn)
{
    plugin->announce (sampleRate, blockSize);
    expectProcessedBlocks (20);
}

TEST_P (CallOrderTest, AudioBeforeAnythingWasAnnouncedIsProcessed)
{
    expectProcessedBlocks (4);
}

TEST_P (CallOrderTest, ASwitchOffBeforeTheFirstSwitchOnIsNoSwitchOff)
{
    // Some hosts switch a plug-in off as soon as they have opened it; audio
    // that comes without a switch-on after that is still audio before the first.
    plugin->announce (sampleRate, blockSize);
    plugin->dispatch (effMainsChanged, 0, 0);
    expectProcessedBlocks (4);
}

TEST_P (CallOrderTest, AudioAfterASwitchOffGetsSilence)
{
    plugin->prepare (sampleRate, blockSize);
    process();
    ASSERT_TRUE (buffers.everyOutputCarriesSound());

    plugin->suspend();

    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE (process().outputsAllEqual (0.0f)) << "block " << block;

    // The state requests in between change nothing about that.
    const auto chunk = vesmarhost::PluginChunk::save (*plugin);
    vesmarhost::PluginChunk::load (*plugin, chunk);
    EXPECT_TRUE (process().outputsAllEqual (0.0f));
    EXPECT_EQ (vesmarhost::PluginChunk::save (*plugin), chunk);
    EXPECT_TRUE (process().outputsAllEqual (0.0f));

    // Switched on again, it processes again.
    plugin->resume();
    expectProcessedBlocks (1);
}

TEST_P (CallOrderTest, AudioAfterASwitchOffThatFollowedNoBlockGetsSilence)
{
    plugin->prepare (sampleRate, blockSize);
    plugin->suspend();
    EXPECT_TRUE (process().outputsAllEqual (0.0f));
}

TEST_P (CallOrderTest, ANegativeFrameCountWritesNothing)
{
    // Before any switch-on, while on, and after the switch-off.
    for (int stage = 0; stage < 3; ++stage)
    {
        if (stage == 1)
            plugin->prepare (sampleRate, blockSize);
        else if (stage == 2)
            plugin->suspend();

        for (int frames : { -1, -blockSize, INT_MIN })
        {
            buffers.fill (untouched);
            const auto before = buffers.copyOutputs();
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), frames);
            EXPECT_EQ (buffers.copyOutputs(), before) << frames << " frames, stage " << stage;
        }
    }

    plugin->prepare (sampleRate, blockSize);
    expectProcessedBlocks (1);
}

INSTANTIATE_TEST_SUITE_P (EveryLayout, CallOrderTest, ::testing::ValuesIn (vesmarhosttest::allBufferLayouts),
                          [] (const auto& test) { return std::string (vesmarhosttest::nameOf (test.param)); });
