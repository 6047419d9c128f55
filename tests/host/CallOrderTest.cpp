// Process calls out of turn: before the host has switched the plug-in on (it
// then prepares itself, as the framework does for such hosts), after it has
// switched it off (an audio thread one block late while the host stops: the
// plug-in writes silence), with a frame count below zero (nothing is
// processed and nothing is written), and requests made from inside a process
// call.

#include "tests/host/ChildProcess.h"
#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"
#include "tests/host/ScriptedHost.h"

#include "tools/host/PluginChunk.h"

#include <climits>
#include <cstdint>

using vesmarhosttest::BufferLayout;
using vesmarhosttest::HostBuffers;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // What the tests leave in the outputs before a call, to see what it wrote.
    constexpr float untouched = 7.0f;

    class CallOrderTest : public PluginTest,
                          public ::testing::WithParamInterface<BufferLayout>
    {
    protected:
        /** One block in the layout under test; the outputs start as `untouched`. */
        HostBuffers& process (int numFrames = blockSize)
        {
            buffers.fill (untouched);
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), numFrames);
            return buffers;
        }

        /** Blocks that must come out processed: finite, and with the tones in. */
        void expectProcessedBlocks (int numBlocks)
        {
            for (int block = 0; block < numBlocks; ++block)
            {
                process();
                ASSERT_TRUE (buffers.outputsAreFinite()) << "block " << block;
                EXPECT_TRUE (buffers.everyOutputCarriesSound()) << "block " << block;
            }
        }

        HostBuffers buffers { GetParam(), blockSize };
    };
}

TEST_P (CallOrderTest, AudioBeforeTheFirstSwitchOnIsProcessedAsIfSwitchedOn)
{
    plugin->announce (sampleRate, blockSize);
    expectProcessedBlocks (20);
}

TEST_P (CallOrderTest, AudioBeforeAnythingWasAnnouncedIsProcessed)
{
    expectProcessedBlocks (4);
}

TEST_P (CallOrderTest, ASwitchOffBeforeTheFirstSwitchOnIsNoSwitchOff)
{
    // Some hosts switch a plug-in off as soon as they have opened it; audio
    // that comes without a switch-on after that is still audio before the first.
    plugin->announce (sampleRate, blockSize);
    plugin->dispatch (effMainsChanged, 0, 0);
    expectProcessedBlocks (4);
}

TEST_P (CallOrderTest, AudioAfterASwitchOffGetsSilence)
{
    plugin->prepare (sampleRate, blockSize);
    process();
    ASSERT_TRUE (buffers.everyOutputCarriesSound());

    plugin->suspend();

    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE (process().outputsAllEqual (0.0f)) << "block " << block;

    // The state requests in between change nothing about that.
    const auto chunk = vesmarhost::PluginChunk::save (*plugin);
    vesmarhost::PluginChunk::load (*plugin, chunk);
    EXPECT_TRUE (process().outputsAllEqual (0.0f));
    EXPECT_EQ (vesmarhost::PluginChunk::save (*plugin), chunk);
    EXPECT_TRUE (process().outputsAllEqual (0.0f));

    // Switched on again, it processes again.
    plugin->resume();
    expectProcessedBlocks (1);
}

TEST_P (CallOrderTest, AudioAfterASwitchOffThatFollowedNoBlockGetsSilence)
{
    plugin->prepare (sampleRate, blockSize);
    plugin->suspend();
    EXPECT_TRUE (process().outputsAllEqual (0.0f));
}

TEST_P (CallOrderTest, ANegativeFrameCountWritesNothing)
{
    // Before any switch-on, while on, and after the switch-off.
    for (int stage = 0; stage < 3; ++stage)
    {
        if (stage == 1)
            plugin->prepare (sampleRate, blockSize);
        else if (stage == 2)
            plugin->suspend();

        for (int frames : { -1, -blockSize, INT_MIN })
        {
            buffers.fill (untouched);
            const auto before = buffers.copyOutputs();
            plugin->processReplacing (buffers.getInputs(), buffers.getOutputs(), frames);
            EXPECT_EQ (buffers.copyOutputs(), before) << frames << " frames, stage " << stage;
        }
    }

    plugin->prepare (sampleRate, blockSize);
    expectProcessedBlocks (1);
}

INSTANTIATE_TEST_SUITE_P (EveryLayout, CallOrderTest, ::testing::ValuesIn (vesmarhosttest::allBufferLayouts),
                          [] (const auto& test) { return std::string (vesmarhosttest::nameOf (test.param)); });

//==============================================================================
// Requests a host makes from inside a process call, answering one of the
// callbacks the framework makes while it processes (the transport position
// on every block, the processing level on the first after a switch-on, and
// the wish for MIDI when the framework switches itself on for a host that
// never did). None may wait for the call it comes from: a block size or rate
// is kept for the next switch-on, a switch on or off and closing take effect
// once the call has returned, and editor requests get 0 and do nothing. Each
// row runs in a child process, which a watchdog ends if the call hangs.
namespace
{
    enum class Afterwards { processes, silent, closed };

    struct RequestFromInside
    {
        const char* name;
        int callback;          // the framework's request the host answers with it
        bool switchedOnFirst;  // false: the host never switches the plug-in on
        VstIntPtr (*request) (vesmarhosttest::ScriptedHost&);
        VstIntPtr answer;
        Afterwards afterwards;
    };

    void PrintTo (const RequestFromInside& row, std::ostream* out)
    {
        *out << row.name;
    }

    VstIntPtr switchOff (vesmarhosttest::ScriptedHost& host)     { return host.dispatch (effMainsChanged, 0, 0); }
    VstIntPtr switchOn (vesmarhosttest::ScriptedHost& host)      { return host.dispatch (effMainsChanged, 0, 1); }
    VstIntPtr newBlockSize (vesmarhosttest::ScriptedHost& host)  { return host.dispatch (effSetBlockSize, 0, 256); }
    VstIntPtr newRate (vesmarhosttest::ScriptedHost& host)       { return host.dispatch (effSetSampleRate, 0, 0, nullptr, 44100.0f); }

    VstIntPtr switchOffAndOn (vesmarhosttest::ScriptedHost& host)
    {
        switchOff (host);
        return switchOn (host);
    }

    VstIntPtr askForTheEditorsRectangle (vesmarhosttest::ScriptedHost& host)
    {
        ERect* rectangle = nullptr;
        const auto answer = host.dispatch (effEditGetRect, 0, 0, &rectangle);
        return rectangle == nullptr ? answer : -1;
    }

    VstIntPtr openTheEditor (vesmarhosttest::ScriptedHost& host)
    {
        // No window of that number exists: the request must not get that far.
        return host.dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (std::intptr_t { 0x7ffffff }));
    }

    VstIntPtr idleTheEditor (vesmarhosttest::ScriptedHost& host)   { return host.dispatch (effEditIdle); }
    VstIntPtr closeTheEditor (vesmarhosttest::ScriptedHost& host)  { return host.dispatch (effEditClose); }
    VstIntPtr closeThePlugin (vesmarhosttest::ScriptedHost& host)  { return host.dispatch (effClose); }

    const RequestFromInside requestsFromInside[] =
    {
        { "SwitchOffWhenAskedForTheTime",             audioMasterGetTime,                true,  switchOff,                 0, Afterwards::silent },
        { "SwitchOnWhenAskedForTheTime",              audioMasterGetTime,                true,  switchOn,                  0, Afterwards::processes },
        { "SwitchOffAndOnWhenAskedForTheTime",        audioMasterGetTime,                true,  switchOffAndOn,            0, Afterwards::processes },
        { "BlockSizeWhenAskedForTheTime",             audioMasterGetTime,                true,  newBlockSize,              0, Afterwards::processes },
        { "RateWhenAskedForTheTime",                  audioMasterGetTime,                true,  newRate,                   0, Afterwards::processes },
        { "SwitchOffWhenAskedForTheLevel",            audioMasterGetCurrentProcessLevel, true,  switchOff,                 0, Afterwards::silent },
        { "BlockSizeWhenAskedForTheLevel",            audioMasterGetCurrentProcessLevel, true,  newBlockSize,              0, Afterwards::processes },
        { "RateWhenAskedForTheLevel",                 audioMasterGetCurrentProcessLevel, true,  newRate,                   0, Afterwards::processes },
        { "RateWhenToldOfMidiBeforeAnySwitchOn",      audioMasterWantMidi,               false, newRate,                   0, Afterwards::processes },
        { "SwitchOnWhenToldOfMidiBeforeAnySwitchOn",  audioMasterWantMidi,               false, switchOn,                  0, Afterwards::processes },
        { "SwitchOffWhenToldOfMidiBeforeAnySwitchOn", audioMasterWantMidi,               false, switchOff,                 0, Afterwards::silent },
        { "EditorRectangleWhenAskedForTheTime",       audioMasterGetTime,                true,  askForTheEditorsRectangle, 0, Afterwards::processes },
        { "EditorOpenWhenAskedForTheTime",            audioMasterGetTime,                true,  openTheEditor,             0, Afterwards::processes },
        { "EditorIdleWhenAskedForTheTime",            audioMasterGetTime,                true,  idleTheEditor,             0, Afterwards::processes },
        { "EditorCloseWhenAskedForTheTime",           audioMasterGetTime,                true,  closeTheEditor,            0, Afterwards::processes },
        { "CloseWhenAskedForTheTime",                 audioMasterGetTime,                true,  closeThePlugin,            1, Afterwards::closed },
    };
}

class RequestFromInsideProcessCallTest : public ::testing::TestWithParam<RequestFromInside>
{
};

TEST_P (RequestFromInsideProcessCallTest, NeverWaitsForTheCallItComesFrom)
{
    const auto& row = GetParam();

    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        vesmarhosttest::ScriptedHost host;
        ASSERT_TRUE (host.isLoaded());

        if (row.switchedOnFirst)
        {
            host.prepare ((float) sampleRate, blockSize);
        }
        else
        {
            host.announce ((float) sampleRate, blockSize);
        }

        int requestsMade = 0;
        VstIntPtr answer = -1;

        host.callBackFrom (row.callback, [&]
        {
            if (requestsMade++ == 0)
                answer = row.request (host);
        });

        // The block the request comes from is processed as it began.
        HostBuffers buffers (BufferLayout::separate, blockSize);
        buffers.fill (untouched);
        host.process (buffers.getInputs(), buffers.getOutputs(), blockSize);

        ASSERT_GE (requestsMade, 1);
        EXPECT_EQ (answer, row.answer);
        ASSERT_TRUE (buffers.outputsAreFinite());
        EXPECT_TRUE (buffers.everyOutputCarriesSound());

        if (row.afterwards == Afterwards::closed)
        {
            host.forgetClosedPlugin();
            return;
        }

        for (int block = 0; block < 3; ++block)
        {
            buffers.fill (untouched);
            host.process (buffers.getInputs(), buffers.getOutputs(), blockSize);

            const auto asExpected = row.afterwards == Afterwards::silent ? buffers.outputsAllEqual (0.0f)
                                                                          : buffers.everyOutputCarriesSound();
            EXPECT_TRUE (asExpected) << "block " << block;
        }

        // Switched off and on again by the host, it goes on as ever.
        host.dispatch (effMainsChanged, 0, 0);
        host.dispatch (effMainsChanged, 0, 1);
        buffers.fill (untouched);
        host.process (buffers.getInputs(), buffers.getOutputs(), blockSize);
        EXPECT_TRUE (buffers.everyOutputCarriesSound());
    }), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, RequestFromInsideProcessCallTest, ::testing::ValuesIn (requestsFromInside),
                          [] (const auto& test) { return std::string (test.param.name); });
