// A host reconfiguring the plug-in while its audio thread goes on calling the
// process function: switched off and on, given new block sizes and rates,
// from a thread of its own, for a couple of seconds. VST 2.4 asks hosts not
// to do this, and hosts do it all the same while they reconfigure. Process
// calls that meet a reconfiguration write silence; none touches memory that
// the reconfiguration frees (AddressSanitizer), no data is shared unguarded
// (ThreadSanitizer runs this program too), and every output stays finite.
// Also the host's threads idling the editors at once.

#include "tests/host/ChildProcess.h"
#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"
#include "tests/host/ScriptedHost.h"
#include "tests/support/LetThreadsRace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using vesmarhosttest::BufferLayout;
using vesmarhosttest::HostBuffers;

TEST_F (PluginTest, SwitchingOnAndOffWhileTheAudioThreadProcessesLeavesOnlyFiniteAudio)
{
    std::atomic<bool> stop { false }, audioStayedFinite { true };
    std::atomic<long> blocks { 0 }, reconfigurations { 0 };

    // The audio thread starts before the host has switched anything on.
    std::thread audio ([&]
    {
        const BufferLayout layouts[] = { BufferLayout::separate, BufferLayout::outputsShared,
                                         BufferLayout::oneOutputMissing, BufferLayout::inPlace };
        const int lengths[] = { 512, 4096, 64, 1 };

        for (long n = 0; ! stop.load(); ++n)
        {
            HostBuffers buffers (layouts[n % 4], lengths[(n / 4) % 4]);
            buffers.fill();
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), buffers.getLength());

            if (! buffers.outputsAreFinite())
                audioStayedFinite = false;

            ++blocks;
        }
    });

    std::thread host ([&]
    {
        const int blockSizes[] = { 512, 64, 4096, 0, 1, -1, 8192 };

        for (long n = 0; ! stop.load(); ++n)
        {
            plugin->dispatch (effMainsChanged, 0, 0);
            plugin->dispatch (effSetSampleRate, 0, 0, nullptr, n % 3 == 0 ? 44100.0f : 48000.0f);
            plugin->dispatch (effSetBlockSize, 0, blockSizes[n % 7]);
            plugin->dispatch (effMainsChanged, 0, 1);

            // Now and then a new block size while on.
            if (n % 5 == 0)
                plugin->dispatch (effSetBlockSize, 0, blockSizes[(n + 3) % 7]);

            ++reconfigurations;
            std::this_thread::yield();
        }
    });

    testsupport::letThreadsRace (std::chrono::seconds (2), [&] { return blocks.load() >= 100 && reconfigurations.load() >= 20; });

    stop = true;
    audio.join();
    host.join();

    plugin->dispatch (effMainsChanged, 0, 0);

    EXPECT_TRUE (audioStayedFinite.load());
    std::printf ("  %ld blocks, %ld switch-offs and switch-ons\n", blocks.load(), reconfigurations.load());
}

//==============================================================================
// Requests that change nothing a process call reads, sent again and again
// from the host's thread while the audio thread processes: a block size or a
// rate while the plug-in is on (kept for the next switch-on), and the rate
// already in force. No block comes out silenced. Each row runs in a child
// process, which a watchdog ends if a call hangs.
namespace
{
    struct RequestWhileOn
    {
        const char* name;
        int opcode;
        VstIntPtr value;
        float opt;
    };

    void PrintTo (const RequestWhileOn& request, std::ostream* out)
    {
        *out << request.name;
    }

    constexpr float rateInForce = 48000.0f;

    const RequestWhileOn requestsWhileOn[] =
    {
        { "RateInForce",   effSetSampleRate, 0,    rateInForce },
        { "OtherRate",     effSetSampleRate, 0,    96000.0f },
        { "SameBlockSize", effSetBlockSize,  512,  0.0f },
        { "OtherBlockSize", effSetBlockSize, 4096, 0.0f },
    };
}

class RequestWhileOnTest : public ::testing::TestWithParam<RequestWhileOn>
{
};

TEST_P (RequestWhileOnTest, SilencesNoBlock)
{
    const auto& request = GetParam();

    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        vesmarhosttest::ScriptedHost host;
        ASSERT_TRUE (host.isLoaded());
        host.prepare (rateInForce, 512);

        std::atomic<bool> stop { false };
        std::atomic<long> blocks { 0 }, silencedBlocks { 0 }, requests { 0 };

        std::thread audio ([&]
        {
            HostBuffers buffers (BufferLayout::separate, 512);

            while (! stop.load())
            {
                buffers.fill (1.0f);
                host.process (buffers.getInputs(), buffers.getOutputs(), 512);

                // Half dry, half wet: a processed block always carries the tones.
                if (! buffers.everyOutputCarriesSound())
                    ++silencedBlocks;

                ++blocks;
            }
        });

        std::thread hostThread ([&]
        {
            while (! stop.load())
            {
                host.dispatch (request.opcode, 0, request.value, nullptr, request.opt);
                ++requests;
            }
        });

        testsupport::letThreadsRace (std::chrono::milliseconds (500), [&] { return blocks.load() >= 100 && requests.load() >= 1000; });

        stop = true;
        audio.join();
        hostThread.join();

        EXPECT_EQ (silencedBlocks.load(), 0) << "of " << blocks.load() << " blocks";
    }), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, RequestWhileOnTest, ::testing::ValuesIn (requestsWhileOn),
                          [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
// A switch on or off that the host asks for from inside a process call
// (answering the framework's request for the transport position) is carried
// out once the call has returned, while another host thread goes on: a close
// from that thread waits until the call has done with the plug-in, and a
// switch-on from there that waits for the host's own audio lock (which the
// host holds around the process call and takes to answer the framework's
// requests during the switch-on) came later and wins; the switch asked for
// from inside yields to it rather than wait. Each row runs in a child process,
// which a watchdog ends if a call hangs.
namespace
{
    enum class OtherThread { closes, switchesOnUnderTheHostsAudioLock };

    struct SwitchFromInside
    {
        const char* name;
        bool switchOn;
        OtherThread otherThread;
    };

    void PrintTo (const SwitchFromInside& row, std::ostream* out)
    {
        *out << row.name;
    }

    const SwitchFromInside switchesFromInside[] =
    {
        { "OffThenACloseFromAnotherThread",             false, OtherThread::closes },
        { "OnThenACloseFromAnotherThread",              true,  OtherThread::closes },
        { "OffMeetsASwitchOnWaitingForTheHostsLock",    false, OtherThread::switchesOnUnderTheHostsAudioLock },
        { "OnMeetsASwitchOnWaitingForTheHostsLock",     true,  OtherThread::switchesOnUnderTheHostsAudioLock },
    };
}

class SwitchFromInsideTest : public ::testing::TestWithParam<SwitchFromInside>
{
};

TEST_P (SwitchFromInsideTest, NeitherOutlivesTheGuardNorWaitsForTheHost)
{
    const auto& row = GetParam();

    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        vesmarhosttest::ScriptedHost host;
        ASSERT_TRUE (host.isLoaded());
        host.prepare (48000.0f, 512);

        const auto closes = row.otherThread == OtherThread::closes;
        const auto audioThread = std::this_thread::get_id();
        std::mutex hostAudioLock;
        std::atomic<bool> asked { false };
        std::thread other;

        host.callBackFromEvery ([&] (int opcode)
        {
            if (std::this_thread::get_id() != audioThread)
            {
                if (! closes && (opcode == audioMasterWantMidi || opcode == audioMasterGetCurrentProcessLevel))
                {
                    // The host answers under its audio lock.
                    const std::lock_guard<std::mutex> lock (hostAudioLock);
                }

                return;
            }

            if (opcode != audioMasterGetTime || asked.exchange (true))
                return;

            host.dispatch (effMainsChanged, 0, row.switchOn ? 1 : 0);
            other = std::thread ([&] { host.dispatch (closes ? effClose : effMainsChanged, 0, 1); });

            // Long enough for the other thread to be waiting for this call.
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        });

        HostBuffers buffers (BufferLayout::separate, 512);
        buffers.fill (1.0f);

        {
            const std::lock_guard<std::mutex> lock (hostAudioLock);
            host.process (buffers.getInputs(), buffers.getOutputs(), 512);
        }

        other.join();
        ASSERT_TRUE (asked.load());
        EXPECT_TRUE (buffers.everyOutputCarriesSound());

        if (closes)
        {
            host.forgetClosedPlugin();
            return;
        }

        // The other thread's switch-on came last: the plug-in is on.
        host.callBackFromEvery (nullptr);

        for (int block = 0; block < 3; ++block)
        {
            buffers.fill (1.0f);
            host.process (buffers.getInputs(), buffers.getOutputs(), 512);
            EXPECT_TRUE (buffers.everyOutputCarriesSound()) << "block " << block;
        }
    }), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, SwitchFromInsideTest, ::testing::ValuesIn (switchesFromInside),
                          [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
// Hosts idle each plug-in's editor from the thread that opened it, so several
// threads idle at once. The framework runs one event loop for every instance
// from these calls; they take turns, and none brings the host down.
TEST (HostIdleTest, SeveralThreadsIdlingAtOnceKeepTheHostAlive)
{
    EXPECT_EQ (vesmarhosttest::runInChildProcess ([]
    {
        vesmarhosttest::ScriptedHost first, second;
        ASSERT_TRUE (first.isLoaded() && second.isLoaded());

        std::atomic<bool> stop { false };
        std::atomic<long> idleCalls { 0 };
        std::vector<std::thread> threads;

        for (auto* host : { &first, &second, &first, &second, &first, &second })
        {
            threads.emplace_back ([&, host]
            {
                while (! stop.load())
                {
                    host->dispatch (effEditIdle);
                    ++idleCalls;
                }
            });
        }

        testsupport::letThreadsRace (std::chrono::seconds (3), [&] { return idleCalls.load() >= 1000; });

        stop = true;

        for (auto& thread : threads)
            thread.join();

        std::printf ("  %ld idle calls\n", idleCalls.load());
    }), 0);
}
