// The hand-out between the host's chunk requests and the framework's single
// chunk: each thread gets a copy of its own, which outlives whatever the
// framework does with its chunk, and the framework's chunk is freed at once.

#include <gtest/gtest.h>

#include "plugin/ChunkHandOut.h"

#include <string>
#include <thread>
#include <vector>

namespace
{
    /** Stands in for the framework's wrapper: one chunk for everybody,
        replaced by every get-chunk request and freed by every set-chunk one. */
    struct FrameworkWithOneChunk
    {
        AEffect effect {};
        std::string chunk;
        int gets = 0;
        std::vector<VstIntPtr> setSizes;

        FrameworkWithOneChunk()
        {
            effect.object = this;
            effect.dispatcher = [] (AEffect* e, int opcode, int, VstIntPtr value, void* ptr, float) -> VstIntPtr
            {
                auto& framework = *static_cast<FrameworkWithOneChunk*> (e->object);

                if (opcode == effGetChunk)
                {
                    framework.chunk = "chunk " + std::to_string (++framework.gets);
                    *static_cast<void**> (ptr) = framework.chunk.data();
                    return (VstIntPtr) framework.chunk.size();
                }

                if (opcode == effSetChunk)
                {
                    framework.chunk.clear();
                    framework.setSizes.push_back (value);
                }

                return 0;
            };
        }
    };

    std::string getChunk (ChunkHandOut& handOut, FrameworkWithOneChunk& framework, const char** handed = nullptr)
    {
        void* data = nullptr;
        const auto size = handOut.pass (framework.effect, effGetChunk, 0, 0, &data, 0.0f);

        if (handed != nullptr)
            *handed = static_cast<const char*> (data);

        return data != nullptr ? std::string (static_cast<const char*> (data), (size_t) size) : std::string();
    }
}

TEST (ChunkHandOut, EachThreadKeepsItsCopyUntilItAsksAgain)
{
    FrameworkWithOneChunk framework;
    ChunkHandOut handOut;

    const char* first = nullptr;
    EXPECT_EQ (getChunk (handOut, framework, &first), "chunk 1");

    // The framework's chunk was freed at once, with a set-chunk request that restores nothing.
    EXPECT_TRUE (framework.chunk.empty());
    EXPECT_EQ (framework.setSizes, std::vector<VstIntPtr> { 0 });

    // Another thread's requests leave this thread's copy as it was.
    std::thread other ([&]
    {
        EXPECT_EQ (getChunk (handOut, framework), "chunk 2");
        char restored[] = "restored";
        handOut.pass (framework.effect, effSetChunk, 0, (VstIntPtr) sizeof (restored), restored, 0.0f);
    });
    other.join();

    EXPECT_EQ (std::string (first, 7), "chunk 1");
    EXPECT_EQ (framework.setSizes.back(), (VstIntPtr) sizeof ("restored"));

    // Asking again hands out the next one.
    EXPECT_EQ (getChunk (handOut, framework), "chunk 3");
}

TEST (ChunkHandOut, ARequestWithoutAPlaceForThePointerGetsNothing)
{
    FrameworkWithOneChunk framework;
    ChunkHandOut handOut;

    EXPECT_EQ (handOut.pass (framework.effect, effGetChunk, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ (framework.gets, 0);
}
