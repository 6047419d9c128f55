// The channels and block lengths real hosts hand the process call: outputs
// that share one buffer or have none, processing in place, one buffer for
// both inputs; announced block sizes from none at all to a billion, and host
// blocks from empty to longer than anything prepared for, also after the
// block size has changed while the plug-in is on. In every case the host
// lives, and every output it has holds finite samples (AddressSanitizer
// watches every buffer, each exactly as long as its block).

#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"

#include <string>
#include <tuple>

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
