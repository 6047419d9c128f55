// The gate between the host's process calls and the calls that reconfigure
// what they use: a process call never waits, a reconfiguration waits for the
// process calls inside and keeps new ones out while it works.

#include <gtest/gtest.h>

#include "plugin/ProcessCallGate.h"
#include "tests/support/LetThreadsRace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

TEST (ProcessCallGate, PassesProcessCallsUnlessAReconfigurationHoldsIt)
{
    ProcessCallGate gate;

    {
        const ProcessCallGate::Passage passage (gate);
        EXPECT_TRUE (passage.isOpen());
    }

    {
        const ProcessCallGate::Closure closure (gate);
        const ProcessCallGate::Passage passage (gate);
        EXPECT_FALSE (passage.isOpen());
    }

    const ProcessCallGate::Passage passage (gate);
    EXPECT_TRUE (passage.isOpen());
}

TEST (ProcessCallGate, NestedReconfigurationsKeepItClosedUntilTheOutermostEnds)
{
    ProcessCallGate gate;

    {
        const ProcessCallGate::Closure outer (gate);

        {
            const ProcessCallGate::Closure inner (gate);
        }

        EXPECT_FALSE (ProcessCallGate::Passage (gate).isOpen());
    }

    EXPECT_TRUE (ProcessCallGate::Passage (gate).isOpen());
}

TEST (ProcessCallGate, AClosureThatOnlyTriesGivesWayToAnotherThreadsAndNeverWaits)
{
    ProcessCallGate gate;

    {
        const ProcessCallGate::Closure tried (gate, std::try_to_lock);
        EXPECT_TRUE (tried.holdsGate());
        EXPECT_FALSE (ProcessCallGate::Passage (gate).isOpen());
    }

    EXPECT_TRUE (ProcessCallGate::Passage (gate).isOpen());

    std::atomic<bool> held { false }, release { false };

    std::thread host ([&]
    {
        const ProcessCallGate::Closure closure (gate);
        held = true;

        while (! release.load())
            std::this_thread::yield();
    });

    while (! held.load())
        std::this_thread::yield();

    {
        const ProcessCallGate::Closure tried (gate, std::try_to_lock);
        EXPECT_FALSE (tried.holdsGate());
    }

    // Giving way leaves the other thread's hold as it was.
    EXPECT_FALSE (ProcessCallGate::Passage (gate).isOpen());

    release = true;
    host.join();
    EXPECT_TRUE (ProcessCallGate::Passage (gate).isOpen());
}

TEST (ProcessCallGate, AReconfigurationWaitsForTheProcessCallInside)
{
    ProcessCallGate gate;
    std::atomic<bool> inside { false }, leave { false }, closed { false };

    std::thread audio ([&]
    {
        const ProcessCallGate::Passage passage (gate);
        EXPECT_TRUE (passage.isOpen());
        inside = true;

        while (! leave.load())
            std::this_thread::yield();
    });

    while (! inside.load())
        std::this_thread::yield();

    std::thread host ([&]
    {
        const ProcessCallGate::Closure closure (gate);
        closed = true;
    });

    // However long the process call takes, the reconfiguration waits for it.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (closed.load());

    leave = true;
    audio.join();
    host.join();
    EXPECT_TRUE (closed.load());
}

TEST (ProcessCallGate, ProcessCallsAndReconfigurationsNeverOverlap)
{
    // What a process call uses, and a reconfiguration rebuilds: a process
    // call that got through must find it whole, however the threads meet.
    ProcessCallGate gate;
    int first = 0, second = 0;   // guarded by the gate alone
    std::atomic<bool> stop { false }, overlapped { false };
    std::atomic<long> passed { 0 }, turnedBack { 0 }, reconfigurations { 0 };

    std::thread audio ([&]
    {
        while (! stop.load())
        {
            const ProcessCallGate::Passage passage (gate);

            if (! passage.isOpen())
            {
                ++turnedBack;
                continue;
            }

            if (first != second)
                overlapped = true;

            ++passed;
        }
    });

    std::thread host ([&]
    {
        while (! stop.load())
        {
            const ProcessCallGate::Closure closure (gate);
            ++first;
            std::this_thread::yield();
            ++second;
            ++reconfigurations;
        }
    });

    testsupport::letThreadsRace (std::chrono::milliseconds (500), [&] { return passed.load() >= 100 && reconfigurations.load() >= 100; });

    stop = true;
    audio.join();
    host.join();

    EXPECT_FALSE (overlapped.load());
    std::printf ("  %ld process calls through, %ld turned back, %ld reconfigurations\n",
                 passed.load(), turnedBack.load(), reconfigurations.load());
}
