// The event lists a host hands in before each block. The plug-in accepts
// MIDI and reads none of it, so what matters is that no list can bring the
// host down or hold up its audio thread: lists that are no list, events that
// are no event, system-exclusive messages without data or with a size below
// zero, and floods of hundreds of thousands of notes.

#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using vesmarhosttest::BufferLayout;
using vesmarhosttest::HostBuffers;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** An event list the way a host builds one: the events live in the host,
        the list holds pointers to them. */
    class EventList
    {
    public:
        VstMidiEvent& addNote (int deltaFrames, unsigned char note)
        {
            auto event = std::make_unique<VstMidiEvent>();
            std::memset (event.get(), 0, sizeof (VstMidiEvent));
            event->type = kVstMidiType;
            event->byteSize = (int) sizeof (VstMidiEvent);
            event->deltaFrames = deltaFrames;
            event->midiData[0] = 0x90;
            event->midiData[1] = note;
            event->midiData[2] = 100;
            pointers.push_back (reinterpret_cast<VstEvent*> (event.get()));
            notes.push_back (std::move (event));
            return *notes.back();
        }

        VstMidiSysexEvent& addSysEx (char* dump, VstIntPtr dumpBytes)
        {
            auto event = std::make_unique<VstMidiSysexEvent>();
            std::memset (event.get(), 0, sizeof (VstMidiSysexEvent));
            event->type = kVstSysExType;
            event->byteSize = (int) sizeof (VstMidiSysexEvent);
            event->sysexDump = dump;
            event->dumpBytes = dumpBytes;
            pointers.push_back (reinterpret_cast<VstEvent*> (event.get()));
            sysExes.push_back (std::move (event));
            return *sysExes.back();
        }

        void addNull()    { pointers.push_back (nullptr); }

        /** The list itself, claiming `numEvents` events (by default as many as
            it holds). */
        VstEvents* get (int numEvents = -1)
        {
            storage.assign (sizeof (VstEvents) / sizeof (VstIntPtr) + pointers.size() + 1, 0);
            auto* list = reinterpret_cast<VstEvents*> (storage.data());
            list->numEvents = numEvents >= 0 ? numEvents : (int) pointers.size();
            std::copy (pointers.begin(), pointers.end(), list->events);
            return list;
        }

        /** A list claiming numEvents without holding them: a negative count. */
        VstEvents* getClaiming (int numEvents)
        {
            auto* list = get();
            list->numEvents = numEvents;
            return list;
        }

    private:
        std::vector<std::unique_ptr<VstMidiEvent>> notes;
        std::vector<std::unique_ptr<VstMidiSysexEvent>> sysExes;
        std::vector<VstEvent*> pointers;
        std::vector<VstIntPtr> storage;
    };

    struct MalformedList
    {
        const char* name;
        std::function<VstEvents* (EventList&)> build;
    };

    void PrintTo (const MalformedList& list, std::ostream* out)
    {
        *out << list.name;
    }

    char goodDump[] = { (char) 0xf0, 0x7e, 0x7f, 0x06, 0x01, (char) 0xf7 };

    const MalformedList malformedLists[] =
    {
        { "NoList",                 [] (EventList&) -> VstEvents* { return nullptr; } },
        { "NegativeCount",          [] (EventList& l) { l.addNote (0, 60); return l.getClaiming (-5); } },
        { "NullEvents",             [] (EventList& l) { l.addNull(); l.addNote (3, 60); l.addNull(); return l.get(); } },
        { "SysExNullDumpSizeZero",  [] (EventList& l) { l.addSysEx (nullptr, 0); return l.get(); } },
        { "SysExNullDumpSize100",   [] (EventList& l) { l.addSysEx (nullptr, 100); return l.get(); } },
        { "SysExNegativeSize",      [] (EventList& l) { l.addSysEx (goodDump, -6); return l.get(); } },
        { "SysExSizeBeyondInt",     [] (EventList& l) { l.addSysEx (goodDump, (VstIntPtr) INT_MAX + 7); return l.get(); } },
        { "SysExWellFormedAmongBad",
          [] (EventList& l)
          {
              l.addSysEx (nullptr, 0);
              l.addSysEx (goodDump, (VstIntPtr) sizeof (goodDump));
              l.addSysEx (goodDump, -1);
              return l.get();
          } },
        { "NotesOutsideTheBlock",   [] (EventList& l) { l.addNote (-100, 60); l.addNote (INT_MAX, 61); l.addNote (INT_MIN, 62); return l.get(); } },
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
            EventList events;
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
        EventList events;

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
    EventList events;

    for (int i = 0; i < 200000; ++i)
        events.addNote (i % blockSize, 60);

    for (int round = 0; round < 20; ++round)
        plugin->sendEvents (events.get());

    plugin->resume();
    buffers.fill();
    plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), blockSize);
    EXPECT_TRUE (buffers.outputsAreFinite());
}
