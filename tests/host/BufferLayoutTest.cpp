// The channels and block lengths real hosts hand the process call: outputs
// that share one buffer or have none, processing in place, one buffer for
// both inputs, channels left out altogether; announced block sizes from none
// at all to a billion, and host blocks from empty to longer than anything
// prepared for, also after the block size has changed while the plug-in is
// on. In every case the host lives, and every output it has holds finite
// samples (AddressSanitizer watches every buffer, each exactly as long as its
// block).

#include "tests/host/ChildProcess.h"
#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"
#include "tests/host/ScriptedHost.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using vesmarhosttest::BufferLayout;
using vesmarhosttest::HostBuffers;

namespace
{
    constexpr double sampleRate = 48000.0;

    /** Processes blocks of one length in one layout; fails the test when an
        output is not finite or, in a block long enough to hear, silent. */
    void processBlocks (vesmarhost::VstPluginInstance& plugin, BufferLayout layout, int blockLength, int numBlocks)
    {
        HostBuffers buffers (layout, blockLength);

        for (int block = 0; block < numBlocks; ++block)
        {
            buffers.fill();
            plugin.processReplacing (buffers.getInputs(), buffers.getOutputs(), blockLength);

            ASSERT_TRUE (buffers.outputsAreFinite()) << "block " << block << " of " << blockLength;

            // Half dry, half wet: whatever the plug-in does, tones go on coming out.
            if (blockLength >= 511)
            {
                EXPECT_TRUE (buffers.everyOutputCarriesSound()) << "block " << block << " of " << blockLength;
            }
        }
    }

    std::string nameOfSize (long long size)
    {
        return size < 0 ? "Minus" + std::to_string (-size) : std::to_string (size);
    }
}

//==============================================================================
class BufferLayoutTest : public PluginTest,
                         public ::testing::WithParamInterface<std::tuple<BufferLayout, int>>
{
};

TEST_P (BufferLayoutTest, EveryHostBlockLengthKeepsTheHostAliveAndTheOutputsFinite)
{
    const auto [layout, announcedBlockSize] = GetParam();
    plugin->prepare (sampleRate, announcedBlockSize);

    // The longest blocks go through once: they are the slow ones.
    for (int blockLength : { 0, 1, 511, 4096, 70000 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockLength));
        processBlocks (*plugin, layout, blockLength, blockLength > 4096 ? 1 : 2);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, BufferLayoutTest,
                          ::testing::Combine (::testing::ValuesIn (vesmarhosttest::allBufferLayouts),
                                              ::testing::Values (-1, 0, 1, 64, 512, 65536, 1000000000)),
                          [] (const auto& test)
                          {
                              return std::string (vesmarhosttest::nameOf (std::get<0> (test.param)))
                                   + "Announced" + nameOfSize (std::get<1> (test.param));
                          });

//==============================================================================
// A block size handed over while the plug-in is on: VST 2.4 allows it only
// while the plug-in is off, but hosts send it when the audio device changes.
struct BlockSizeChange
{
    const char* name;
    int before, after;
};

void PrintTo (const BlockSizeChange& change, std::ostream* out)
{
    *out << change.name;
}

class BlockSizeChangeTest : public PluginTest,
                            public ::testing::WithParamInterface<std::tuple<BufferLayout, BlockSizeChange>>
{
};

TEST_P (BlockSizeChangeTest, LongerOrShorterBlocksWithoutASwitchOffKeepTheHostAlive)
{
    const auto [layout, change] = GetParam();
    plugin->prepare (sampleRate, change.before);
    processBlocks (*plugin, layout, std::max (1, change.before), 2);

    plugin->announce (sampleRate, change.after);

    for (int blockLength : { std::max (1, change.after), change.before, 8192 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockLength) + " after the change");
        processBlocks (*plugin, layout, blockLength, 2);
    }

    // Switched off and on again, the new size is prepared for.
    plugin->prepare (sampleRate, change.after);
    processBlocks (*plugin, layout, std::max (1, change.after), 2);
}

INSTANTIATE_TEST_SUITE_P (Table, BlockSizeChangeTest,
                          ::testing::Combine (::testing::ValuesIn (vesmarhosttest::allBufferLayouts),
                                              ::testing::Values (BlockSizeChange { "Raised512To8192", 512, 8192 },
                                                                 BlockSizeChange { "Lowered512To64", 512, 64 },
                                                                 BlockSizeChange { "Raised64To65536", 64, 65536 },
                                                                 BlockSizeChange { "Changed512To0", 512, 0 },
                                                                 BlockSizeChange { "Changed512ToMinus1", 512, -1 })),
                          [] (const auto& test)
                          {
                              return std::string (vesmarhosttest::nameOf (std::get<0> (test.param)))
                                   + std::get<1> (test.param).name;
                          });

//==============================================================================
// Channels the host leaves out altogether: a null pointer where an input or
// an output belongs, or no array of them at all. Silence stands in for a
// missing input, so its output channel is silent while the others carry
// their tones; a missing output gets nothing written. Before the first
// switch-on and while on, with blocks within and beyond the prepared size,
// and while on without one allocation for it. Each row runs in a child
// process, so that a crash fails only its row.
namespace
{
    struct MissingChannels
    {
        const char* name;
        bool hasInputs, hasOutputs;                 // false: a null array
        bool inputThere[2], outputThere[2];
    };

    void PrintTo (const MissingChannels& row, std::ostream* out)
    {
        *out << row.name;
    }

    const MissingChannels missingChannelRows[] =
    {
        { "FirstInput",              true,  true,  { false, true },  { true, true } },
        { "SecondInput",             true,  true,  { true, false },  { true, true } },
        { "BothInputs",              true,  true,  { false, false }, { true, true } },
        { "InputArray",              false, true,  { false, false }, { true, true } },
        { "FirstOutput",             true,  true,  { true, true },   { false, true } },
        { "OutputArray",             true,  false, { true, true },   { false, false } },
        { "SecondInputFirstOutput",  true,  true,  { true, false },  { false, true } },
        { "BothArrays",              false, false, { false, false }, { false, false } },
    };

    /** A host's buffers with channels left out; each exactly as long as its block. */
    class BuffersWithGaps
    {
    public:
        BuffersWithGaps (const MissingChannels& row, int blockLength)
            : buffers (BufferLayout::separate, blockLength)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                inputs[channel] = row.inputThere[channel] ? buffers.getInputs()[channel] : nullptr;
                outputs[channel] = row.outputThere[channel] ? buffers.getOutputs()[channel] : nullptr;
            }

            inputArray = row.hasInputs ? inputs : nullptr;
            outputArray = row.hasOutputs ? outputs : nullptr;
        }

        void process (vesmarhosttest::ScriptedHost& host)
        {
            buffers.fill (7.0f);
            host.process (inputArray, outputArray, buffers.getLength());
        }

        /** Whether the host's output channel holds only silence. */
        bool isSilent (int channel) const
        {
            return everySample (channel, [] (float s) { return s == 0.0f; });
        }

        /** Whether it holds finite samples with the tone in them. */
        bool carriesSound (int channel) const
        {
            const auto out = buffers.copyOutputs()[(size_t) channel];
            return everySample (channel, [] (float s) { return std::isfinite (s); })
                && std::any_of (out.begin(), out.end(), [] (float s) { return std::abs (s) > 0.001f; });
        }

        /** Whether nothing was written to it. */
        bool isUntouched (int channel) const
        {
            return everySample (channel, [] (float s) { return s == 7.0f; });
        }

    private:
        template <typename Predicate>
        bool everySample (int channel, Predicate predicate) const
        {
            const auto out = buffers.copyOutputs()[(size_t) channel];
            return std::all_of (out.begin(), out.end(), predicate);
        }

        HostBuffers buffers;
        float* inputs[2] {};
        float* outputs[2] {};
        float** inputArray = nullptr;
        float** outputArray = nullptr;
    };
}

class MissingChannelsTest : public ::testing::TestWithParam<MissingChannels>
{
};

TEST_P (MissingChannelsTest, SilenceStandsInForMissingInputsAndMissingOutputsGetNothing)
{
    const auto& row = GetParam();

    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        vesmarhosttest::ScriptedHost host;
        ASSERT_TRUE (host.isLoaded());
        host.announce ((float) sampleRate, 512);

        const auto expectEveryChannel = [&] (const BuffersWithGaps& buffers, const std::string& when)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto outputThere = row.hasOutputs && row.outputThere[channel];
                const auto inputThere = row.hasInputs && row.inputThere[channel];
                const auto asExpected = ! outputThere ? buffers.isUntouched (channel)
                                      : inputThere    ? buffers.carriesSound (channel)
                                                      : buffers.isSilent (channel);
                EXPECT_TRUE (asExpected) << "output " << channel << ", " << when;
            }
        };

        for (int stage = 0; stage < 2; ++stage)
        {
            if (stage == 1)
                host.dispatch (effMainsChanged, 0, 1);

            for (int blockLength : { 512, 70000 })
            {
                BuffersWithGaps buffers (row, blockLength);
                const auto when = std::string (stage == 0 ? "before the switch-on" : "while on") + ", blocks of " + std::to_string (blockLength);

                for (int block = 0; block < 2; ++block)
                {
                    testsupport::AllocationCounter allocations;
                    buffers.process (host);

                    if (stage == 1)
                    {
                        EXPECT_EQ (allocations.count(), 0) << when;
                    }

                    expectEveryChannel (buffers, when);
                }
            }
        }
    }), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, MissingChannelsTest, ::testing::ValuesIn (missingChannelRows),
                          [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
// Hosts start a new audio thread when their audio device restarts. The first
// process call on it allocates nothing either: what the guard keeps per
// thread lives in the thread's storage from its start, never made on first
// use, as storage of a library loaded at run time otherwise is.
TEST (NewAudioThread, ItsFirstProcessCallAllocatesNothing)
{
    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        constexpr int blockLength = 512;
        vesmarhosttest::ScriptedHost host;
        ASSERT_TRUE (host.isLoaded());
        host.prepare ((float) sampleRate, blockLength);

        HostBuffers buffers (BufferLayout::separate, blockLength);
        buffers.fill();
        host.process (buffers.getInputs(), buffers.getOutputs(), blockLength);

        long allocated = -1;

        std::thread audioThread ([&]
        {
            testsupport::AllocationCounter allocations;
            host.process (buffers.getInputs(), buffers.getOutputs(), blockLength);
            allocated = allocations.count();
        });

        audioThread.join();
        EXPECT_EQ (allocated, 0);
        EXPECT_TRUE (buffers.outputsAreFinite());
    }), 0);
}
