// Loading and saving presets on the message thread while the host saves its
// state on a thread of its own and the audio thread processes: no data race
// (this program runs under ThreadSanitizer in CI), finite output throughout,
// and a saved state always naming one of the presets.

#include "tests/presets/PresetsFixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace presetstest;

TEST_F (EditorFixture, PresetsMeetTheHostAndTheAudioThreadSafely)
{
    writeDistinctPresets ({ "One.vpst", "Two.vpst", "Three.vpst" });
    // The host thread may find only these names in a saved state: the three written presets, the
    // file the save button writes as Saved, and INIT.
    const juce::StringArray names { "INIT", "One", "Two", "Three", "Saved" };

    // Prepared on this thread before the audio thread starts, so processBlock only ever runs on a
    // prepared processor.
    processor.setRateAndBufferSizeDetails (44100.0, 256);
    processor.prepareToPlay (44100.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<bool> audioStayedFinite { true };
    std::atomic<int> blocks { 0 }, saves { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int n = 0; ! stop.load(); ++n)
        {
            // The sine carries on across blocks: sample i of block n has index n * 256 + i, so
            // block 1 starts at phase 0.03 * 256 = 7.68.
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

    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);

            // Parses the chunk as UTF-8 without its first 8 bytes and its last byte; a 100-byte
            // chunk gives the 91 bytes from offset 8.
            const auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8,
                                                      (int) chunk.getSize() - 9);
            const auto state = juce::ValueTree::fromXml (text);
            const auto name = state.getChildWithName ("Metadata").getProperty ("preset_name").toString();
            EXPECT_TRUE (names.contains (name)) << name;
            ++saves;
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (1500);

    // Runs at least 1.5 s, and on until the audio thread has done 20 blocks and the host 5 saves,
    // so all three threads overlap even on a slow machine.
    for (int n = 0; std::chrono::steady_clock::now() < until || blocks.load() < 20 || saves.load() < 5; ++n)
    {
        switch (n % 4)
        {
            case 0:  click (nextButton); break;
            case 1:  click (previousButton); break;
            // Menu answers are 1-based item ids; n is 2, 6, 10 here, giving answers 3, 1, 2 in
            // turn.
            case 2:  desktop.menuAnswers = { 1 + n % 3 }; click (presetBoxButton); break;
            default: saveAs (fileNamed ("Saved")); break;
        }

        // Runs the editor's timer on the message thread by hand, so its reads of the current
        // preset race with the other two threads too.
        editor->timerCallback();
    }

    // Both threads are stopped and joined before audioStayedFinite is read and resources are
    // released, so no thread still uses the processor.
    stop = true;
    audio.join();
    host.join();

    EXPECT_TRUE (audioStayedFinite.load());
    processor.releaseResources();
}
