/*
 * Reads each chunk built by HostileChunks through StateChunk::read and checks only whether a tree
 * comes back against the expectation paired with that chunk. It also prints each chunk's size and
 * how long the read took. The cases cover nesting depths, entity references, megabytes of escaped
 * ampersands, a million attributes, a stored length ending inside a UTF-8 character, child counts
 * on either side of what read accepts, and numbers that are not finite. The times are printed but
 * not checked, so a read that hangs shows only as a run that never finishes.
 */
#include <gtest/gtest.h>

#include "processor/state/StateChunk.h"
#include "tests/processor/state/HostileChunks.h"

#include <chrono>

namespace
{
    // One chunk to read: a label for messages and the printout, its bytes, and whether read must
    // return a tree.
    struct Case
    {
        const char* name;
        std::vector<char> chunk;
        bool parses;
    };
}

// Each chunk is read, and refused or parsed, at once; the times are printed.
// The framework's parser alone overflows its stack, expands entities for
// minutes or reads past its buffer on several of these.
TEST (HostileChunkParsing, EachChunkIsRefusedOrParsedAtOnce)
{
    using namespace HostileChunks;

    // The depths and child counts come in pairs on either side of what read accepts: 30 levels
    // parse and 1000 do not; 3000 children parse and 5000 do not. Non-finite and huge numbers
    // still parse, so catching them is left to the restore.
    const Case cases[] = {
        { "30000 levels of nesting",             wrap (deepNesting (30000)), false },
        { "1000 levels of nesting",              wrap (deepNesting (1000)), false },
        { "30 levels of nesting",                wrap (deepNesting (30)), true },
        { "entity referenced 5000 times",        wrap (entityExpansion()), false },
        { "20 MB of &amp;",                      wrap (manyAmpersands (20)), false },
        { "a million attribute names",           wrap (manyAttributeNames (1000000)), false },
        { "text cut inside a character",         cutInsideACharacter(), false },
        { "5000 children",                       wrap (childrenOfOneKind ("<Granulizer pole=\"0\" channel=\"0\"/>", 5000)), false },
        { "3000 children",                       wrap (childrenOfOneKind ("<Granulizer pole=\"0\" channel=\"0\"/>", 3000)), true },
        { "non-finite and huge values",          wrap ("<Vesmar><PARAM id=\"x_pos\" value=\"nan\"/><PARAM id=\"y_pos\" value=\"inf\"/>"
                                                       "<PARAM id=\"in_gain\" value=\"1e39\"/></Vesmar>"), true },
    };

    for (const auto& c : cases)
    {
        const auto started = std::chrono::steady_clock::now();
        const auto xml = StateChunk::read (c.chunk.data(), (int) c.chunk.size());
        // The clock is read just before and just after read, so the printed time covers parsing
        // alone.
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;

        // Only whether a tree came back is compared; what the tree holds is checked by the restore
        // tests.
        EXPECT_EQ (xml != nullptr, c.parses) << c.name;
        std::printf ("  %-36s %9zu bytes  %s in %.2f ms\n", c.name, c.chunk.size(),
                     xml != nullptr ? "parsed " : "refused", took.count());
    }
}
