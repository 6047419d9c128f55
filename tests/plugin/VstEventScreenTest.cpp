// The screen between a host's event lists and the framework's wrapper: what
// the framework cannot read, and every system-exclusive message, is left
// out, the rest keeps its order, and one block gets no more than its share
// however many lists come.

#include <gtest/gtest.h>

#include "plugin/VstEventScreen.h"
#include "tests/support/VstEventList.h"

#include <vector>

namespace
{
    std::vector<VstEvent*> eventsOf (const VstEvents* list)
    {
        return { list->events, list->events + list->numEvents };
    }
}

TEST (VstEventScreen, LeavesOutNullEventsAndEverySysExAndKeepsTheOrder)
{
    char dump[] = { (char) 0xf0, 0x01, (char) 0xf7 };
    std::vector<char> longDump (65535, 0x01);
    longDump.front() = (char) 0xf0;
    longDump.back() = (char) 0xf7;

    testsupport::VstEventList host;
    host.addNull();
    auto* note = &reinterpret_cast<VstEvent&> (host.addNote (3));
    host.addSysEx (nullptr, 0);
    host.addSysEx (nullptr, 3);
    host.addSysEx (dump, 3);
    host.addSysEx (longDump.data(), (VstIntPtr) longDump.size());
    host.addSysEx (dump, 0);
    host.addSysEx (dump, -3);
    auto* late = &reinterpret_cast<VstEvent&> (host.addNote (-20));

    VstEventScreen screen;
    EXPECT_EQ (eventsOf (screen.screen (host.get())), (std::vector<VstEvent*> { note, late }));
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
    testsupport::VstEventList host;

    for (int i = 0; i < 200000; ++i)
        host.addNote (i % 512);

    VstEventScreen screen;
    const auto first = eventsOf (screen.screen (host.get()));
    ASSERT_EQ ((int) first.size(), VstEventScreen::maximumEventsPerBlock);
    EXPECT_EQ (first.front(), host.get()->events[0]);
    EXPECT_EQ (first.back(), host.get()->events[VstEventScreen::maximumEventsPerBlock - 1]);

    EXPECT_EQ (screen.screen (host.get())->numEvents, 0);

    screen.startNextBlock();
    EXPECT_EQ (screen.screen (host.get())->numEvents, VstEventScreen::maximumEventsPerBlock);
}
