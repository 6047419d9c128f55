// Several host threads asking for the state at once (an autosave on one while
// the user saves on another), with restores mixed in: every chunk a thread is
// handed is whole, and stays as it was until that thread asks again, whatever
// the other threads do meanwhile. ThreadSanitizer runs this program too.

#include "tests/host/PluginUnderTest.h"
#include "tests/support/ChunkBytes.h"
#include "tests/support/LetThreadsRace.h"
#include "tools/host/PluginChunk.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
    /** Whether the bytes are one whole chunk: the header, as much XML text as
        it says, the closing tag of the state and the zero byte. */
    bool isWholeChunk (const char* bytes, VstIntPtr size)
    {
        if (bytes == nullptr || size < 9)
            return false;

        const std::vector<char> chunk (bytes, bytes + size);
        const auto text = vesmartest::textOf (chunk);
        return chunk == vesmartest::chunkWithText (text) && text.rfind ("<Vesmar", 0) == 0
            && text.size() >= 9 && text.compare (text.size() - 9, 9, "</Vesmar>") == 0;
    }

    struct Rounds
    {
        std::atomic<long> chunks { 0 }, torn { 0 }, changed { 0 };
    };

    /** One host thread: asks for the chunk, checks it, restores one of the
        given chunks now and then, and checks that the memory it was handed
        still holds what it held before it asks again. */
    void askAgainAndAgain (vesmarhost::VstPluginInstance& plugin, const std::vector<std::vector<char>>& toRestore,
                           bool restores, const std::atomic<bool>& stop, Rounds& rounds)
    {
        const char* handed = nullptr;
        std::vector<char> copy;

        for (long n = 0; ! stop.load(); ++n)
        {
            if (handed != nullptr && std::memcmp (handed, copy.data(), copy.size()) != 0)
                ++rounds.changed;

            void* data = nullptr;
            const auto size = plugin.dispatch (effGetChunk, 0, 0, &data);
            handed = static_cast<const char*> (data);

            if (! isWholeChunk (handed, size))
            {
                ++rounds.torn;
                handed = nullptr;
            }
            else
            {
                copy.assign (handed, handed + size);
            }

            ++rounds.chunks;

            if (restores && n % 3 == 0)
                vesmarhost::PluginChunk::load (plugin, toRestore[(size_t) n % toRestore.size()]);

            std::this_thread::yield();
        }
    }
}

class ChunkThreads : public PluginTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (ChunkThreads, EveryThreadGetsWholeChunksThatStayUntilItAsksAgain)
{
    const bool withRestores = GetParam();

    // Two states of other instances, to restore now and then.
    std::vector<std::vector<char>> others;

    for (int i = 0; i < 2; ++i)
        others.push_back (vesmarhost::PluginChunk::save (*loadPluginUnderTest()));

    plugin->prepare (48000.0, 512);

    std::atomic<bool> stop { false };
    Rounds rounds;
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t] { askAgainAndAgain (*plugin, others, withRestores && t % 2 == 0, stop, rounds); });

    testsupport::letThreadsRace (std::chrono::milliseconds (1500), [&] { return rounds.chunks.load() >= 2000; });

    stop = true;

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (rounds.torn.load(), 0);
    EXPECT_EQ (rounds.changed.load(), 0);
    std::printf ("  %ld chunks handed out\n", rounds.chunks.load());
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutRestores, ChunkThreads, ::testing::Bool(),
                          [] (const auto& instance) { return instance.param ? "WithRestores" : "SavesOnly"; });
