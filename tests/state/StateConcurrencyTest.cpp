// Saving and restoring the host state, randomising and naming presets from
// their own threads while the audio thread processes: no data race (this
// program runs under ThreadSanitizer in CI), finite output throughout, and a
// preset name that is always one of those written, never a mixture.

#include <gtest/gtest.h>

#include "processor/VesmarAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cmath>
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

    // Shared by all three threads: stop ends both worker loops, and the atomics let the main
    // thread read, after the joins, what the audio thread wrote.
    std::atomic<bool> stop { false };
    std::atomic<bool> audioStayedFinite { true };
    std::atomic<int> blocks { 0 }, restores { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int n = 0; ! stop.load(); ++n)
        {
            // The argument n * 256 + i is the running sample index, so the sine continues across
            // blocks; the buffer is refilled each block because processBlock overwrites it in
            // place.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, 0.3f * std::sin (0.03f * (float) (n * 256 + i)));

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        audioStayedFinite = false;

            ++blocks;
        }
    });

    // Saves the current state, restores it, then restores the other instance's state, named From
    // another instance, racing the renames and randomisers below.
    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            processor.setStateInformation (otherChunk.getData(), (int) otherChunk.getSize());

            EXPECT_TRUE (names.contains (processor.currentPreset.getName()));
            ++restores;
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (1500);

    // Runs for at least 1.5 seconds and keeps going until there have been 20 blocks and 5 restore
    // rounds, so a slow sanitized build still overlaps all three threads.
    for (int n = 0; std::chrono::steady_clock::now() < until || blocks.load() < 20 || restores.load() < 5; ++n)
    {
        switch (n % 4)
        {
            case 0: processor.randomizeAll(); break;
            // Case 1 falls on n = 1, 5, 9, 13, where n % 16 / 4 is 0, 1, 2, 3, so four chains are
            // randomised in turn.
            case 1: processor.randomizeChain (n % 16 / 4); break;
            case 2: processor.parameterRandomizer.randomize(); break;
            // n = 3, 11, 19 and so on give the short name, and n = 7, 15, 23 and so on the long
            // one, so names of different lengths keep replacing each other.
            default: processor.currentPreset.set (n % 8 == 3 ? "Message thread name" : "A much longer preset name",
                                                  "/presets/name.vpst"); break;
        }

        EXPECT_TRUE (names.contains (processor.currentPreset.getName()));
        std::this_thread::yield();
    }

    // Set before joining, since both worker loops test it on each pass.
    stop = true;
    audio.join();
    host.join();

    EXPECT_TRUE (audioStayedFinite.load());
    std::printf ("  %d blocks, %d save-and-restore rounds\n", blocks.load(), restores.load());
    processor.releaseResources();
}
