// Loading and saving presets on the message thread while the host saves its
// state on a thread of its own and the audio thread processes: no data race
// (this program runs under ThreadSanitizer in CI), finite output throughout,
// and a saved state always naming one of the presets.

#include "tests/presets/PresetsFixture.h"
#include "tests/support/ThreadMeeting.h"

using namespace presetstest;

TEST_F (EditorFixture, PresetsMeetTheHostAndTheAudioThreadSafely)
{
    writeDistinctPresets ({ "One.vpst", "Two.vpst", "Three.vpst" });
    const juce::StringArray names { "INIT", "One", "Two", "Three", "Saved" };

    processor.setRateAndBufferSizeDetails (44100.0, 256);
    processor.prepareToPlay (44100.0, 256);

    const auto meeting = testsupport::meetTheAudioThread (processor,
        [&]
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);

            const auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8,
                                                      (int) chunk.getSize() - 9);
            const auto state = juce::ValueTree::fromXml (text);
            const auto name = state.getChildWithName ("Metadata").getProperty ("preset_name").toString();
            EXPECT_TRUE (names.contains (name)) << name;
        },
        [&] (int n)
        {
            switch (n % 4)
            {
                case 0:  click (nextButton); break;
                case 1:  click (previousButton); break;
                case 2:  desktop.menuAnswers = { 1 + n % 3 }; click (presetBoxButton); break;
                default: saveAs (fileNamed ("Saved")); break;
            }

            editor->timerCallback();
        });

    EXPECT_TRUE (meeting.audioStayedFinite);
    processor.releaseResources();
}
