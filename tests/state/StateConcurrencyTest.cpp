// Saving and restoring the host state, randomising and naming presets from
// their own threads while the audio thread processes: no data race (this
// program runs under ThreadSanitizer in CI), finite output throughout, and a
// preset name that is always one of those written, never a mixture.

#include <gtest/gtest.h>

#include "processor/VesmarAudioProcessor.h"
#include "tests/support/ThreadMeeting.h"

#include <cstdio>
#include <thread>

TEST (StateConcurrency, HostStateRandomisersAndPresetNamesMeetTheAudioThreadSafely)
{
    VesmarAudioProcessor processor, other;
    processor.setRateAndBufferSizeDetails (44100.0, 256);
    processor.prepareToPlay (44100.0, 256);

    other.currentPreset.setName ("From another instance");
    juce::MemoryBlock otherChunk;
    other.getStateInformation (otherChunk);

    const juce::StringArray names { "INIT", "From another instance", "Message thread name", "A much longer preset name" };

    const auto meeting = testsupport::meetTheAudioThread (processor,
        [&]
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            processor.setStateInformation (otherChunk.getData(), (int) otherChunk.getSize());

            EXPECT_TRUE (names.contains (processor.currentPreset.getName()));
        },
        [&] (int n)
        {
            switch (n % 4)
            {
                case 0: processor.randomizeAll(); break;
                case 1: processor.randomizeChain (n % 16 / 4); break;
                case 2: processor.parameterRandomizer.randomize(); break;
                default: processor.currentPreset.set (n % 8 == 3 ? "Message thread name" : "A much longer preset name",
                                                      "/presets/name.vpst"); break;
            }

            EXPECT_TRUE (names.contains (processor.currentPreset.getName()));
            std::this_thread::yield();
        });

    EXPECT_TRUE (meeting.audioStayedFinite);
    std::printf ("  %d blocks, %d save-and-restore rounds\n", meeting.blocks, meeting.hostRounds);
    processor.releaseResources();
}
