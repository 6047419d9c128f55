// The event lists a host hands in before each block. The plug-in accepts
// MIDI and reads none of it, so what matters is that no list can bring the
// host down, hold up its audio thread or make it allocate: lists that are no
// list, events that are no event, system-exclusive messages without data,
// with a size below zero or of the largest size, and floods of hundreds of
// thousands of notes.

#include "plugin/VstEventScreen.h"
#include "tests/host/ChildProcess.h"
#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"
#include "tests/host/ScriptedHost.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/VstEventList.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

using vesmarhosttest::BufferLayout;
using vesmarhosttest::HostBuffers;
using testsupport::VstEventList;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    struct MalformedList
    {
        const char* name;
        std::function<VstEvents* (VstEventList&)> build;
    };

    void PrintTo (const MalformedList& list, std::ostream* out)
    {
        *out << list.name;
    }

    char goodDump[] = { (char) 0xf0, 0x7e, 0x7f, 0x06, 0x01, (char) 0xf7 };

    const MalformedList malformedLists[] =
    {
        { "NoList",                 [] (VstEventList&) -> VstEvents* { return nullptr; } },
        { "NegativeCount",          [] (VstEventList& l) { l.addNote (0, 60); return l.getClaiming (-5); } },
        { "NullEvents",             [] (VstEventList& l) { l.addNull(); l.addNote (3, 60); l.addNull(); return l.get(); } },
        { "SysExNullDumpSizeZero",  [] (VstEventList& l) { l.addSysEx (nullptr, 0); return l.get(); } },
        { "SysExNullDumpSize100",   [] (VstEventList& l) { l.addSysEx (nullptr, 100); return l.get(); } },
        { "SysExNegativeSize",      [] (VstEventList& l) { l.addSysEx (goodDump, -6); return l.get(); } },
        { "SysExSizeBeyondInt",     [] (VstEventList& l) { l.addSysEx (goodDump, (VstIntPtr) INT_MAX + 7); return l.get(); } },
        { "SysExWellFormedAmongBad",
          [] (VstEventList& l)
          {
              l.addSysEx (nullptr, 0);
              l.addSysEx (goodDump, (VstIntPtr) sizeof (goodDump));
              l.addSysEx (goodDump, -1);
              return l.get();
          } },
        { "NotesOutsideTheBlock",   [] (VstEventList& l) { l.addNote (-100, 60); l.addNote (INT_MAX, 61); l.addNote (INT_MIN, 62); return l.get(); } },
    };
}

class MalformedEventListTest : public PluginTest,
                               public ::testing::WithParamInterface<MalformedList>
{
};

TEST_P (MalformedEventListTest, KeepsTheHostAliveAndTheAudioFinite)
{
    HostBuffers buffers (BufferLayout::separate, blockSize);

    // Before the first switch-on, while on, and after the switch-off.
    for (int stage = 0; stage < 3; ++stage)
    {
        if (stage == 1)
            plugin->prepare (sampleRate, blockSize);
        else if (stage == 2)
            plugin->suspend();

        for (int block = 0; block < 3; ++block)
        {
            VstEventList events;
            plugin->sendEvents (GetParam().build (events));
            buffers.fill();
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), blockSize);
            ASSERT_TRUE (buffers.outputsAreFinite()) << "stage " << stage << ", block " << block;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Table, MalformedEventListTest, ::testing::ValuesIn (malformedLists),
                          [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
TEST_F (PluginTest, FloodsOfNotesCostTheAudioThreadLittle)
{
    plugin->prepare (sampleRate, blockSize);
    HostBuffers buffers (BufferLayout::separate, blockSize);

    for (int numEvents : { 1000, 200000 })
    {
        VstEventList events;

        for (int i = 0; i < numEvents; ++i)
            events.addNote (i % blockSize, (unsigned char) (i % 128));

        // Several lists for one block, as a host may send, then the block.
        constexpr int numBlocks = 4;
        const auto start = std::chrono::steady_clock::now();

        for (int block = 0; block < numBlocks; ++block)
        {
            plugin->sendEvents (events.get());
            plugin->sendEvents (events.get());
            buffers.fill();
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), blockSize);
            ASSERT_TRUE (buffers.outputsAreFinite());
        }

        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        std::printf ("  %d events twice a block: %.3f ms a block\n", numEvents, 1000.0 * seconds / numBlocks);
    }

    // Events pile up for no block while the plug-in is off.
    plugin->suspend();
    VstEventList events;

    for (int i = 0; i < 200000; ++i)
        events.addNote (i % blockSize, 60);

    for (int round = 0; round < 20; ++round)
        plugin->sendEvents (events.get());

    plugin->resume();
    buffers.fill();
    plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), blockSize);
    EXPECT_TRUE (buffers.outputsAreFinite());
}

//==============================================================================
// Event lists that would make the framework grow its MIDI buffer on the audio
// thread: system-exclusive messages up to the largest size a host may send,
// alone or after many notes. While the plug-in is on, the audio thread
// allocates nothing for them. Each row runs in a child process.
namespace
{
    struct ListWithoutAllocation
    {
        const char* name;
        int notesBefore;
        VstIntPtr sysExBytes;
    };

    void PrintTo (const ListWithoutAllocation& list, std::ostream* out)
    {
        *out << list.name;
    }

    const ListWithoutAllocation listsWithoutAllocation[] =
    {
        { "LargestSysEx",     0,                                          65535 },
        { "SysExAmongNotes",  VstEventScreen::maximumEventsPerBlock / 2,  2048 },
    };
}

class ListWithoutAllocationTest : public ::testing::TestWithParam<ListWithoutAllocation>
{
};

TEST_P (ListWithoutAllocationTest, MakesTheAudioThreadAllocateNothing)
{
    const auto& row = GetParam();

    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        std::vector<char> dump ((size_t) row.sysExBytes, 0x01);
        dump.front() = (char) 0xf0;
        dump.back() = (char) 0xf7;

        VstEventList events;

        for (int i = 0; i < row.notesBefore; ++i)
            events.addNote (i % blockSize, (unsigned char) (i % 128));

        events.addSysEx (dump.data(), row.sysExBytes);
        events.addNote (blockSize - 1, 64);
        auto* list = events.get();

        vesmarhosttest::ScriptedHost host;
        ASSERT_TRUE (host.isLoaded());
        host.prepare ((float) sampleRate, blockSize);
        HostBuffers buffers (BufferLayout::separate, blockSize);

        for (int block = 0; block < 4; ++block)
        {
            buffers.fill();
            testsupport::AllocationCounter allocations;
            host.dispatch (effProcessEvents, 0, 0, list);
            host.process (buffers.getInputs(), buffers.getOutputs(), blockSize);
            EXPECT_EQ (allocations.count(), 0) << "block " << block;
        }

        EXPECT_TRUE (buffers.outputsAreFinite());
    }), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, ListWithoutAllocationTest, ::testing::ValuesIn (listsWithoutAllocation),
                          [] (const auto& test) { return std::string (test.param.name); });
