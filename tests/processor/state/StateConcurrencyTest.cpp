// Saving and restoring the host state, randomising and naming presets from
// their own threads while the audio thread processes: no data race (this
// program runs under ThreadSanitizer in CI), finite output throughout, and a
// preset name that is always one of those written, never a mixture.

#include <gtest/gtest.h>

#include "editor/VesmarAudioProcessorEditor.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/support/ThreadMeeting.h"

#include <atomic>
#include <cstdio>
#include <random>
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

TEST (StateConcurrency, HostStateRestoredWhileAutomationRunsAndTheEditorIsOpen)
{
    // The message thread runs its loop: the parameter state's timer writes the
    // parameters' values into the state tree there, the editor's controls
    // follow the parameters and its timers run. Meanwhile a host thread
    // restores states, another automates every parameter, and audio plays.
    VesmarAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (44100.0, 256);
    processor.prepareToPlay (44100.0, 256);
    auto editor = std::make_unique<VesmarAudioProcessorEditor> (processor);

    std::vector<juce::MemoryBlock> chunks;

    for (int i = 0; i < 3; ++i)
    {
        VesmarAudioProcessor other;

        for (auto* parameter : other.getParameters())
            parameter->setValueNotifyingHost ((float) (i + 1) * 0.23f);

        chunks.emplace_back();
        other.getStateInformation (chunks.back());
    }

    std::atomic<bool> stopAutomation { false };
    std::thread automation ([&]
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);

        while (! stopAutomation.load())
        {
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (anyValue (random));

            std::this_thread::yield();
        }
    });

    int round = 0;
    const auto meeting = testsupport::meetTheAudioThread (processor,
        [&]
        {
            const auto& chunk = chunks[(size_t) (round++ % (int) chunks.size())];
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
        },
        [] (int)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        });

    stopAutomation = true;
    automation.join();

    EXPECT_TRUE (meeting.audioStayedFinite);
    std::printf ("  %d blocks, %d restores\n", meeting.blocks, meeting.hostRounds);

    // Once the threads are quiet, a restore leaves the values the host reads back.
    processor.setStateInformation (chunks[1].getData(), (int) chunks[1].getSize());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    const auto state = processor.parameters.copyState();

    for (auto* parameter : processor.getParameters())
    {
        const auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        const auto expected = ranged.convertFrom0to1 (ranged.convertTo0to1 (ranged.convertFrom0to1 (0.46f)));
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (ranged.paramID)->load(), expected) << ranged.paramID;
        EXPECT_FLOAT_EQ ((float) state.getChildWithProperty ("id", ranged.paramID)["value"], expected) << ranged.paramID;
    }

    editor.reset();
    processor.releaseResources();
}
