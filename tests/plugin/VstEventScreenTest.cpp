// The screen between a host's event lists and the framework's wrapper: what
// the framework cannot read is left out, the rest keeps its order, and one
// block gets no more than its share however many lists come.

#include <gtest/gtest.h>

#include "plugin/VstEventScreen.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    /** A host's list over events it owns. */
    class HostList
    {
    public:
        VstEvent* addMidi (int deltaFrames)
        {
            auto event = std::make_unique<VstMidiEvent>();
            std::memset (event.get(), 0, sizeof (VstMidiEvent));
            event->type = kVstMidiType;
            event->deltaFrames = deltaFrames;
            event->midiData[0] = 0x90;
            pointers.push_back (reinterpret_cast<VstEvent*> (event.get()));
            midi.push_back (std::move (event));
            return pointers.back();
        }

        VstEvent* addSysEx (char* dump, VstIntPtr dumpBytes)
        {
            auto event = std::make_unique<VstMidiSysexEvent>();
            std::memset (event.get(), 0, sizeof (VstMidiSysexEvent));
            event->type = kVstSysExType;
            event->sysexDump = dump;
            event->dumpBytes = dumpBytes;
            pointers.push_back (reinterpret_cast<VstEvent*> (event.get()));
            sysEx.push_back (std::move (event));
            return pointers.back();
        }

        void addNull()    { pointers.push_back (nullptr); }

        const VstEvents* get()
        {
            storage.assign (sizeof (VstEvents) / sizeof (VstIntPtr) + pointers.size() + 1, 0);
            auto* list = reinterpret_cast<VstEvents*> (storage.data());
            list->numEvents = (int) pointers.size();
            std::copy (pointers.begin(), pointers.end(), list->events);
            return list;
        }

    private:
        std::vector<std::unique_ptr<VstMidiEvent>> midi;
        std::vector<std::unique_ptr<VstMidiSysexEvent>> sysEx;
        std::vector<VstEvent*> pointers;
        std::vector<VstIntPtr> storage;
    };

    std::vector<VstEvent*> eventsOf (const VstEvents* list)
    {
        return { list->events, list->events + list->numEvents };
    }
}

TEST (VstEventScreen, LeavesOutWhatTheFrameworkCannotReadAndKeepsTheOrder)
{
    char dump[] = { (char) 0xf0, 0x01, (char) 0xf7 };
    HostList host;
    host.addNull();
    auto* note = host.addMidi (3);
    host.addSysEx (nullptr, 0);
    host.addSysEx (nullptr, 3);
    auto* sysEx = host.addSysEx (dump, 3);
    host.addSysEx (dump, 0);
    host.addSysEx (dump, -3);
    host.addSysEx (dump, VstEventScreen::largestSysExBytes + 1);
    auto* late = host.addMidi (-20);

    VstEventScreen screen;
    EXPECT_EQ (eventsOf (screen.screen (host.get())), (std::vector<VstEvent*> { note, sysEx, late }));
}

TEST (VstEventScreen, NoListGivesAnEmptyList)
{
    VstEventScreen screen;
    const auto* list = screen.screen (nullptr);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->numEvents, 0);
}

TEST (VstEventScreen, OneBlockGetsAtMostItsShareOverAllItsLists)
{
    HostList host;

    for (int i = 0; i < 200000; ++i)
        host.addMidi (i % 512);

    VstEventScreen screen;
    const auto first = eventsOf (screen.screen (host.get()));
    ASSERT_EQ ((int) first.size(), VstEventScreen::maximumEventsPerBlock);
    EXPECT_EQ (first.front(), host.get()->events[0]);
    EXPECT_EQ (first.back(), host.get()->events[VstEventScreen::maximumEventsPerBlock - 1]);

    EXPECT_EQ (screen.screen (host.get())->numEvents, 0);

    screen.startNextBlock();
    EXPECT_EQ (screen.screen (host.get())->numEvents, VstEventScreen::maximumEventsPerBlock);
}
