// The host's state chunk through the VST 2.4 interface: what one instance gives
// the host restores another, and chunks that a host should never send change
// nothing.

#include "tests/support/ChunkBytes.h"
#include "tests/host/PluginUnderTest.h"
#include "tools/host/PluginChunk.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using vesmarhost::PluginChunk;

namespace
{
    using vesmartest::chunkWithText;
    using vesmartest::textOf;

    // Decodes the chunk's text, replaces the INIT preset-name attribute with the given name and
    // wraps the text again, so the name can be set only by editing a saved chunk. The chunk must
    // hold preset_name="INIT", or the test records a failure.
    std::vector<char> withPresetName (const std::vector<char>& chunk, const std::string& name)
    {
        auto text = textOf (chunk);
        const std::string current = "preset_name=\"INIT\"";
        const auto at = text.find (current);
        EXPECT_NE (at, std::string::npos);
        text.replace (at, current.size(), "preset_name=\"" + name + "\"");
        return chunkWithText (text);
    }

    // Builds balanced empty elements, for example nested (2) gives "<a><a></a></a>". With 3000
    // levels it makes the deep-nesting chunk.
    std::string nested (int levels)
    {
        std::string open, close;

        for (int i = 0; i < levels; ++i)
        {
            open += "<a>";
            close += "</a>";
        }

        return open + close;
    }

    // Reads every parameter in index order, so two instances can be compared element by element
    // with one vector equality.
    std::vector<float> parameterValues (vesmarhost::VstPluginInstance& plugin)
    {
        std::vector<float> values;

        for (int i = 0; i < plugin.getNumParameters(); ++i)
            values.push_back (plugin.getParameter (i));

        return values;
    }

    /** Processes a few blocks of a test tone; false when any output is not finite. */
    bool processesFiniteAudio (vesmarhost::VstPluginInstance& plugin, int blocks = 4, int blockSize = 512)
    {
        // Inputs and outputs are separate buffers, so each block's output is only what the plug-in
        // wrote.
        std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize), outLeft ((size_t) blockSize), outRight ((size_t) blockSize);
        float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };

        for (int block = 0; block < blocks; ++block)
        {
            // The phase runs on from block * blockSize + i, so block 1 starts at sample 512 and
            // the tone has no break between blocks.
            for (int i = 0; i < blockSize; ++i)
                left[(size_t) i] = right[(size_t) i] = 0.5f * std::sin (0.05f * (float) (block * blockSize + i));

            plugin.processReplacing (inputs, outputs, blockSize);

            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (outLeft[(size_t) i]) || ! std::isfinite (outRight[(size_t) i]))
                    return false;
        }

        return true;
    }
}

// Repeats at two rates, with fresh instances each time, so a chunk from one rate is loaded only
// into an instance prepared at that same rate.
TEST (HostState, TheChunkFromOneInstanceRestoresParametersEngineAndPresetNameInAnother)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        auto first = loadPluginUnderTest();
        auto second = loadPluginUnderTest();
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);

        first->prepare (rate, 512);
        second->prepare (rate, 512);

        first->setParameter (0, 0.8f);
        first->setParameter (1, 0.25f);
        first->setParameter (3, 1.0f);
        first->setParameter (9, 0.75f);
        // The preset name has no parameter, so it goes in by loading an edited copy of the
        // instance's own chunk.
        PluginChunk::load (*first, withPresetName (PluginChunk::save (*first), "Deep Space"));

        const auto saved = PluginChunk::save (*first);
        // A chunk must carry more than a bare header, that is, some text after the eight bytes of
        // magic and length.
        ASSERT_GT (saved.size(), 9u);
        EXPECT_NE (textOf (saved).find ("<Metadata preset_name=\"Deep Space\"/>"), std::string::npos);

        // The second instance starts with its own random engine settings.
        EXPECT_NE (PluginChunk::save (*second), saved);

        // Loading alone must bring the second instance's parameters level with the first's.
        PluginChunk::load (*second, saved);
        EXPECT_EQ (parameterValues (*second), parameterValues (*first));

        // Its chunk is byte for byte the first one's: the same parameters, the
        // same settings for every engine object and the same preset name.
        EXPECT_EQ (textOf (PluginChunk::save (*second)), textOf (saved));
        EXPECT_TRUE (processesFiniteAudio (*second));
    }
}

TEST (HostState, AFreshInstancesChunkRoundTripsByteForByte)
{
    // Twenty pairs, because each fresh instance starts with random engine settings, so many
    // different states are round-tripped.
    for (int instance = 0; instance < 20; ++instance)
    {
        auto first = loadPluginUnderTest();
        auto second = loadPluginUnderTest();
        const auto saved = PluginChunk::save (*first);

        PluginChunk::load (*second, saved);
        ASSERT_EQ (PluginChunk::save (*second), saved) << textOf (saved);
    }
}

TEST (HostState, ChunksAHostShouldNeverSendChangeNothing)
{
    // Each chunk is wrong in one way. In "negative length", the byte 0x80 last in a little-endian
    // 32-bit length sets its sign bit.
    const std::vector<std::pair<const char*, std::vector<char>>> chunks = {
        { "eight bytes",            { 'V', 'C', '2', '!', 1, 0, 0, 0 } },
        { "another magic",          { 'V', 'C', '2', '?', 5, 0, 0, 0, '<', 'a', '/', '>', 0 } },
        { "length zero",            { 'V', 'C', '2', '!', 0, 0, 0, 0, '<', 'a', '/', '>', 0 } },
        { "negative length",        { 'V', 'C', '2', '!', 0, 0, 0, (char) 0x80, '<', 'a', '/', '>', 0 } },
        { "not XML",                chunkWithText ("this is not XML") },
        { "document type",          chunkWithText ("<!DOCTYPE Vesmar [<!ENTITY e \"x\">]><Vesmar><Metadata preset_name=\"&e;\"/></Vesmar>") },
        { "deep nesting",           chunkWithText ("<Vesmar>" + nested (3000) + "</Vesmar>") },
        { "text cut in a character", chunkWithText ("<Vesmar><Metadata preset_name=\"caf\xc3") },
    };

    auto plugin = loadPluginUnderTest();
    plugin->prepare (44100.0, 512);
    ASSERT_TRUE (processesFiniteAudio (*plugin, 1));    // a block sets the diffusers' damping
    // The snapshot is taken after that block, so a load that changed the damping would also show
    // as a mismatch.
    const auto before = PluginChunk::save (*plugin);

    for (const auto& [name, chunk] : chunks)
    {
        // Every load is compared with the same snapshot, so a chunk that changed anything fails
        // under its own name.
        PluginChunk::load (*plugin, chunk);
        EXPECT_EQ (PluginChunk::save (*plugin), before) << name;
        EXPECT_TRUE (processesFiniteAudio (*plugin, 1)) << name;
    }
}

TEST (HostState, NonFiniteParameterValuesNeverReachTheHost)
{
    auto plugin = loadPluginUnderTest();
    const auto before = parameterValues (*plugin);

    // 1e39 is beyond the largest float, so four values cannot be represented. Only out_gain
    // carries a usable value.
    PluginChunk::load (*plugin, chunkWithText ("<Vesmar><PARAM id=\"x_pos\" value=\"nan\"/><PARAM id=\"y_pos\" value=\"inf\"/>"
                                               "<PARAM id=\"in_gain\" value=\"1e39\"/><PARAM id=\"dry_wet\" value=\"-inf\"/>"
                                               "<PARAM id=\"out_gain\" value=\"0.5\"/></Vesmar>"));

    const auto after = parameterValues (*plugin);

    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE (std::isfinite (after[i])) << i;

    // Parameters that were given unusable values must keep the values they had before.
    EXPECT_EQ (after[1], before[1]);
    EXPECT_EQ (after[2], before[2]);
    EXPECT_EQ (after[0], before[0]);
    EXPECT_EQ (after[9], before[9]);
    // Index 8 is the only one expected to move, by the one finite value in the chunk.
    EXPECT_NE (after[8], before[8]);

    // Every request the plug-in sent the host during the load must carry a finite value, not only
    // the parameters read back.
    for (const auto& request : plugin->takeHostRequests())
        EXPECT_TRUE (std::isfinite (request.opt)) << "host request " << request.opcode;

    EXPECT_TRUE (processesFiniteAudio (*plugin));
}
