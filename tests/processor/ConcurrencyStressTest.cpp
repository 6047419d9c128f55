// One thread processes blocks while others randomise the engine, restore
// and save states, set parameters and read what the editor reads, for a few
// seconds. Built and run under ThreadSanitizer too.

#include "tests/processor/ProcessorFixture.h"
#include "tests/processor/RandomEngineSettings.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
    // Every worker loops until this much wall time has passed. The final checks only need more
    // than ten iterations of each loop, so a slower sanitizer build still passes.
    constexpr auto stressDuration = std::chrono::seconds (3);

    // An engine-settings state as a saved state holds it, for restoring.
    juce::ValueTree makeSavedState (const EngineSettings& settings, double sampleRate)
    {
        // The root is typed "Vesmar", like the processor's parameter tree. restoreState below
        // never looks at the root type, only at its children.
        juce::ValueTree state ("Vesmar");

        // Per channel there is one diffuser child and one granulizer and one resonator child for
        // each chain. That makes 2 × (1 + 4 × 2) = 18 children in all.
        for (int channel = 0; channel < 2; ++channel)
        {
            // The channel index is stored as a property so restoreState can route the child back
            // to the same slot.
            state.appendChild (Diffuser::settingsToTree (settings.diffusers[(size_t) channel], "Diffuser")
                                   .setProperty ("channel", channel, nullptr), nullptr);

            for (int chain = 0; chain < 4; ++chain)
            {
                // Granulizer settings are converted with the sample rate. The chain index goes
                // into the "pole" property, which restoreState reads back.
                state.appendChild (Granulizer::settingsToTree (settings.granulizers[(size_t) chain][(size_t) channel].settings,
                                                               sampleRate, "Granulizer")
                                       .setProperty ("pole", chain, nullptr)
                                       .setProperty ("channel", channel, nullptr), nullptr);
                state.appendChild (Resonator::settingsToTree (settings.resonators[(size_t) chain][(size_t) channel], "Resonator")
                                       .setProperty ("pole", chain, nullptr)
                                       .setProperty ("channel", channel, nullptr), nullptr);
            }
        }

        return state;
    }

    void restoreState (EngineSettingsStore& store, const juce::ValueTree& state)
    {
        // The rate is read once, before the edit starts, and every granulizer child is converted
        // with it.
        const auto sampleRate = store.getSampleRate();

        // All children are applied inside one edit call, not one edit per child.
        store.edit ([&] (EngineSettings& settings)
        {
            for (const auto& child : state)
            {
                // A missing property reads as -1. Children without a channel or pole are then
                // dropped by the range checks below.
                const int channel = child.getProperty ("channel", -1);
                const int chain = child.getProperty ("pole", -1);

                // Only channels 0 and 1 are accepted. For example, a child with channel 2, or with
                // no channel at all, is skipped whatever its type.
                if (channel < 0 || channel > 1)
                    continue;

                // Diffusers and resonators are read against their current settings, passed as the
                // second argument. Granulizers are rebuilt from the tree and the sample rate
                // alone. Chains outside 0..3 are skipped.
                if (child.hasType ("Diffuser"))
                    settings.diffusers[(size_t) channel] = Diffuser::settingsFromTree (child, settings.diffusers[(size_t) channel]);
                else if (chain >= 0 && chain < 4 && child.hasType ("Granulizer"))
                    settings.granulizers[(size_t) chain][(size_t) channel].settings = Granulizer::settingsFromTree (child, sampleRate);
                else if (chain >= 0 && chain < 4 && child.hasType ("Resonator"))
                    settings.resonators[(size_t) chain][(size_t) channel] = Resonator::settingsFromTree (child, settings.resonators[(size_t) chain][(size_t) channel]);
            }
        });
    }
}

TEST_F (ProcessorFixture, StaysFiniteAndBoundedWhileOtherThreadsWriteEverything)
{
    // The fixture prepares for 256-sample blocks, the size the audio thread sends on every call
    // below.
    prepare (48000.0, 256);

    std::atomic<bool> running { true };
    // Iteration counts for each thread are checked at the end to show that every thread really ran
    // during the stress period.
    std::atomic<long> blocks { 0 }, edits { 0 }, restores { 0 }, parameterChanges { 0 };
    std::atomic<bool> outputOk { true };
    // This holds the largest magnitude among accepted samples. It is only used in the failure
    // message.
    std::atomic<float> largest { 0.0f };

    std::thread audio ([&]
    {
        // One second of input at 48 kHz, read in 256-sample windows.
        auto input = makeInput (2, 48000);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        int start = 0;

        while (running.load())
        {
            block.copyFrom (0, 0, input, 0, start, 256);
            block.copyFrom (1, 0, input, 1, start, 256);
            // Starts stay below 47744, so start + 256 never runs past the input's 48000 samples.
            // For example, 47616 + 256 = 47872 wraps to 128, and later windows shift by that
            // amount.
            start = (start + 256) % (48000 - 256);

            processor.processBlock (block, midi);

            for (int channel = 0; channel < 2; ++channel)
            {
                for (int i = 0; i < 256; ++i)
                {
                    const auto sample = block.getSample (channel, i);

                    // A sample fails if it is NaN, infinite, or larger than 64 in magnitude.
                    // outputOk only ever goes from true to false.
                    if (! std::isfinite (sample) || std::abs (sample) > 64.0f)
                        outputOk = false;
                    else if (std::abs (sample) > largest.load())
                        largest = std::abs (sample);
                }
            }

            ++blocks;
        }
    });

    std::thread randomiser ([&]
    {
        // Each writer thread has its own fixed seed, so the values it draws repeat from run to run
        // even though the thread interleaving does not.
        juce::Random random (1);

        while (running.load())
        {
            processor.getEngineSettings().edit ([&] (EngineSettings& settings)
            {
                // Half the time the last argument is 8. Otherwise it is any value from 0 to 64,
                // because the range's upper end is exclusive.
                drawRandomEngineSettings (settings, random, processor.getEngineSettings().getSampleRate(),
                                          random.nextBool() ? 8 : random.nextInt ({ 0, 65 }));
            });

            ++edits;
        }
    });

    std::thread stateKeeper ([&]
    {
        juce::Random random (2);

        while (running.load())
        {
            // Save, change, restore: as a host's project reload would.
            const auto saved = makeSavedState (processor.getEngineSettings().read(), processor.getEngineSettings().getSampleRate());
            // This is a deep copy, so changing sizes below leaves saved untouched.
            auto changed = saved.createCopy();

            // Every Granulizer child gets a random "size" between 10 and 1000.
            for (auto child : changed)
                if (child.hasType ("Granulizer"))
                    child.setProperty ("size", 10.0 + 990.0 * random.nextDouble(), nullptr);

            // Restores either the unchanged save or the altered copy, chosen at random.
            restoreState (processor.getEngineSettings(), random.nextBool() ? saved : changed);
            ++restores;
        }
    });

    std::thread automation ([&]
    {
        juce::Random random (3);

        while (running.load())
        {
            // nextInt (n) yields 0..n-1, so any parameter index can be drawn.
            const auto index = random.nextInt (ParameterSet::numParameters);
            // The value is normalised to 0..1 and sent with host notification, the way automation
            // arrives.
            processor.getParameters()[index]->setValueNotifyingHost (random.nextFloat());
            ++parameterChanges;
            // Yields so this tight loop does not crowd out the other threads.
            std::this_thread::yield();
        }
    });

    std::thread editor ([&]
    {
        float sum = 0.0f;

        while (running.load())
        {
            // These are the atomics the editor polls. The sum is checked after the loop, so every
            // load is used.
            sum += processor.padX.load() + processor.padY.load() + processor.xMin.load() + processor.yMax.load()
                 + processor.outputLevel.load();
            // The thread pauses about a millisecond between polls, like a UI timer rather than a
            // busy loop.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        // Only finiteness is checked: any finite published value is acceptable.
        EXPECT_TRUE (std::isfinite (sum));
    });

    std::this_thread::sleep_for (stressDuration);
    // Each worker sees this flag at the top of its next iteration. The joins below therefore wait
    // at most one more iteration per thread.
    running = false;

    for (auto* thread : { &audio, &randomiser, &stateKeeper, &automation, &editor })
        thread->join();

    // This runs after all joins, so the reported largest value is final.
    EXPECT_TRUE (outputOk.load()) << "largest sample " << largest.load();
    EXPECT_GT (blocks.load(), 10);
    EXPECT_GT (edits.load(), 10);
    EXPECT_GT (restores.load(), 10);
    EXPECT_GT (parameterChanges.load(), 10);
}
