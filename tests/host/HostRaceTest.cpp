// A host reconfiguring the plug-in while its audio thread goes on calling the
// process function: switched off and on, given new block sizes and rates,
// from a thread of its own, for a couple of seconds. VST 2.4 asks hosts not
// to do this, and hosts do it all the same while they reconfigure. Process
// calls that meet a reconfiguration write silence; none touches memory that
// the reconfiguration frees (AddressSanitizer), no data is shared unguarded
// (ThreadSanitizer runs this program too), and every output stays finite.

#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"
#include "tests/support/LetThreadsRace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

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
