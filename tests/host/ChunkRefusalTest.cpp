// Chunks that make the framework's tree reader allocate what they say, handed
// over through the VST 2.4 interface by a host that has no exception handler
// (a host written in C): each is refused, the process lives, and the chunk the
// plug-in gives afterwards is the one it gave before, byte for byte.

#include "tests/host/PluginUnderTest.h"
#include "tests/support/ChunkBytes.h"
#include "tests/support/TestNames.h"
#include "tools/host/PluginChunk.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using vesmarhost::VstPluginInstance;
    using vesmartest::chunkWithText;
    using vesmartest::textOf;

    /** What a C host does: nothing catches an exception that leaves the plug-in,
        so one ends the process (here through std::terminate). */
    void setChunkWithoutHandler (VstPluginInstance& plugin, const std::vector<char>& chunk) noexcept
    {
        vesmarhost::PluginChunk::load (plugin, chunk);
    }

    std::vector<char> getChunkWithoutHandler (VstPluginInstance& plugin) noexcept
    {
        return vesmarhost::PluginChunk::save (plugin);
    }

    struct Row
    {
        const char* element;    // where the attribute goes
        const char* size;       // the value, "SIZE.DATA" as the reader takes it
    };

    /** The saved text with ` base64:x="SIZE"` in the first element of the kind;
        "Extra" adds a child of a type the plug-in does not know. */
    std::string withBase64Attribute (std::string text, const Row& row)
    {
        const auto attribute = std::string (" base64:x=\"") + row.size + "\"";

        if (std::strcmp (row.element, "Extra") == 0)
            return text.insert (text.rfind ("</Vesmar>"), "<Extra" + attribute + "/>");

        const auto at = text.find (std::string ("<") + row.element);
        EXPECT_NE (at, std::string::npos) << row.element;
        return text.insert (at + 1 + std::strlen (row.element), attribute);
    }

    std::vector<Row> rows()
    {
        std::vector<Row> all;

        for (const auto* element : { "Vesmar", "PARAM", "Granulizer", "Resonator", "Diffuser", "Metadata", "Extra" })
            for (const auto* size : { "-1.", "-2147483648.AAAA", "2000000000.", "4294967296.", "99999999999999999999.",
                                      "1e9.", "abc", ".", "16.%%%%", "8.AAAAAAAAAAAAAAAA" })
                all.push_back ({ element, size });

        return all;
    }

    bool processesFiniteAudio (VstPluginInstance& plugin)
    {
        constexpr int blockSize = 512;
        std::vector<float> in ((size_t) blockSize), outLeft ((size_t) blockSize), outRight ((size_t) blockSize);

        for (int i = 0; i < blockSize; ++i)
            in[(size_t) i] = 0.5f * std::sin (0.05f * (float) i);

        float* inputs[] = { in.data(), in.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        plugin.processReplacing (inputs, outputs, blockSize);

        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (outLeft[(size_t) i]) || ! std::isfinite (outRight[(size_t) i]))
                return false;

        return true;
    }

    class Base64Chunk : public PluginTest,
                        public ::testing::WithParamInterface<Row>
    {
    };
}

TEST_P (Base64Chunk, IsRefusedAndTheStateBeforeIsGivenBackByteForByte)
{
    plugin->prepare (44100.0, 512);
    ASSERT_TRUE (processesFiniteAudio (*plugin));    // a block sets the diffusers' damping

    const auto before = getChunkWithoutHandler (*plugin);
    ASSERT_GT (before.size(), 9u);

    const auto hostile = chunkWithText (withBase64Attribute (textOf (before), GetParam()));
    setChunkWithoutHandler (*plugin, hostile);

    EXPECT_EQ (getChunkWithoutHandler (*plugin), before);
    EXPECT_TRUE (processesFiniteAudio (*plugin));

    // The same chunk from a fresh instance: refused all the same.
    auto fresh = loadPluginUnderTest();
    ASSERT_NE (fresh, nullptr);
    const auto freshBefore = getChunkWithoutHandler (*fresh);
    setChunkWithoutHandler (*fresh, hostile);
    EXPECT_EQ (getChunkWithoutHandler (*fresh), freshBefore);
}

INSTANTIATE_TEST_SUITE_P (EveryKindOfElement, Base64Chunk, ::testing::ValuesIn (rows()),
                          [] (const ::testing::TestParamInfo<Row>& row)
                          {
                              return vesmartest::testNameFrom (std::string (row.param.element) + "_" + row.param.size)
                                   + "_" + std::to_string (row.index);
                          });
