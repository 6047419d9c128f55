// What loading a preset does: the restore rules shared with the host state,
// children carried along, and a preset moving from one instance to another.

#include "tests/presets/PresetsFixture.h"
#include "tests/support/SineBlocks.h"

using namespace presetstest;

namespace
{
    using PresetLoading = EditorFixture;

    // Builds a self-closing element from raw attribute text. The settings are placed before the
    // tags, even though they are passed after them. For example, engineChild ("Resonator",
    // "pole=\"1\" channel=\"0\"", "freq=\"100\"") gives <Resonator freq="100" pole="1"
    // channel="0"/>.
    juce::String engineChild (const char* type, const char* tags, const char* settings)
    {
        // Starting from a juce::String makes each + append text rather than add char pointers.
        return juce::String ("<") + type + " " + settings + " " + tags + "/>";
    }
}

// None of the engine-named children here is expected to change the engine settings. So they, and
// the Metadata and Notes children, are expected to be kept and written out again.
TEST_F (PresetLoading, ChildrenThatAddressNoEngineObjectAreCarriedAlong)
{
    // Snapshot taken before loading, to show afterwards that no engine object changed.
    const auto before = processor.getEngineSettings().read();

    // The XML declaration, CRLF endings and blank lines before the root also check that such
    // leading text does not stop the parse.
    writeText ("Odd.vpst",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n"
               "<Vesmar>\r\n"
               "  <PARAM id=\"in_gain\" value=\"3.0\"/>\r\n"
               "  <Granulizer density=\"3\" size=\"50\" pole=\"4\" channel=\"0\"/>\r\n"
               "  <Diffuser feed=\"0.2\"/>\r\n"
               "  <Resonator freq=\"300\" feed=\"0.5\" channel=\"1\"/>\r\n"
               "  <Granulizer density=\"3\" size=\"50\" pole=\"0\" channel=\"2\"/>\r\n"
               "  <Metadata preset_name=\"Not this\"/>\r\n"
               "  <Notes text=\"keep me\"/>\r\n"
               "</Vesmar>\r\n");

    // The arrow loads the file from the presets folder; the name checked next shows which file
    // came in.
    click (nextButton);

    // Loaded: the name is the file's, not the "Metadata" child's.
    EXPECT_EQ (currentName(), "Odd");
    // The PARAM child still applies alongside the children that are not applied.
    EXPECT_EQ (processor.parameters.getRawParameterValue ("in_gain")->load(), 3.0f);
    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), before));

    // The next preset and host state hold them ahead of fresh engine children.
    saveAs (fileNamed ("Next"));
    // Saving to "Next" with no extension writes "Next.vpst".
    const auto saved = juce::XmlDocument::parse (fileNamed ("Next.vpst"));
    ASSERT_NE (saved, nullptr);

    juce::StringArray carried;

    // Each non-PARAM child is recorded as "tag pole channel", with "-" for a missing attribute, so
    // carried children can be told apart by position.
    for (auto* child : saved->getChildIterator())
        if (child->getTagName() != "PARAM")
            carried.add (child->getTagName() + " " + child->getStringAttribute ("pole", "-")
                          + " " + child->getStringAttribute ("channel", "-"));

    // Removes 18 entries starting at index 6. The six carried children come first in the saved
    // file, in their original order, and the engine's own children follow.
    carried.removeRange (6, 18);    // the fresh engine children, checked elsewhere
    EXPECT_EQ (carried, (juce::StringArray { "Granulizer 4 0", "Diffuser - -", "Resonator - 1",
                                             "Granulizer 0 2", "Metadata - -", "Notes - -" }));
    // One PARAM child per parameter, plus 6 carried children, plus 18 engine children.
    EXPECT_EQ (saved->getNumChildElements(), processor.getParameters().size() + 6 + 18);

    // A restored host state names its preset by its own "Metadata" child, the last one.
    VesmarAudioProcessor other;
    // The serialized host state is fed into a fresh instance, the same way a host restores it.
    const auto chunk = hostState (processor);
    other.setStateInformation (chunk.data(), (int) chunk.size());
    // The carried "Not this" Metadata comes earlier, so the later Metadata naming "Next" decides
    // the name.
    EXPECT_EQ (other.currentPreset.getName(), "Next");
}

// Text that is not a number reads as 0, so each child lands on index 0 for that tag.
TEST_F (PresetLoading, ATagWhoseTextIsALetterReadsAsZero)
{
    writeText ("Letters.vpst",
               "<Vesmar>"
               + engineChild ("Resonator", "pole=\"1\" channel=\"x\"", "freq=\"321\" feed=\"0.25\"")
               + engineChild ("Resonator", "pole=\"b\" channel=\"1\"", "freq=\"432\" feed=\"0.5\"")
               + engineChild ("Diffuser", "channel=\"one\"", "feed=\"0.33\" damp=\"0.7\"")
               + "</Vesmar>");

    click (nextButton);
    ASSERT_EQ (currentName(), "Letters");

    const auto settings = processor.getEngineSettings().read();
    // Pole 1 with channel "x" reads as channel 0, so the child lands at resonators[1][0].
    EXPECT_EQ (settings.resonators[1][0].freq, 321.0f);
    EXPECT_EQ (settings.resonators[1][0].feed, 0.25f);
    // Pole "b" reads as 0 and channel is 1, so the child lands at resonators[0][1].
    EXPECT_EQ (settings.resonators[0][1].freq, 432.0f);
    // Channel "one" reads as 0, so the feed goes to diffusers[0].
    EXPECT_EQ (settings.diffusers[0].feed, 0.33f);

    // Applied, so not carried along.
    EXPECT_EQ (processor.parameters.state.getNumChildren(), processor.getParameters().size());
}

// PARAM children still apply under a root tag other than Vesmar. With no engine children, the
// engine settings must stay as they were.
TEST_F (PresetLoading, AnotherRootTagOrNoEngineChildrenLoadAllTheSame)
{
    const auto before = processor.getEngineSettings().read();

    writeText ("Other.vpst", "<Something><PARAM id=\"dry_wet\" value=\"0.0\"/></Something>");
    click (nextButton);

    EXPECT_EQ (currentName(), "Other");
    EXPECT_EQ (processor.parameters.getRawParameterValue ("dry_wet")->load(), 0.0f);
    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), before));
}

// Both children address pole 1, channel 0. The later one, with freq 200, is expected to be the
// value that stays.
TEST_F (PresetLoading, LaterChildrenForTheSameObjectWin)
{
    writeText ("Twice.vpst",
               "<Vesmar>"
               + engineChild ("Resonator", "pole=\"1\" channel=\"0\"", "freq=\"100\" feed=\"0.1\"")
               + engineChild ("Resonator", "pole=\"1\" channel=\"0\"", "freq=\"200\" feed=\"0.2\"")
               + "</Vesmar>");

    click (nextButton);

    EXPECT_EQ (processor.getEngineSettings().read().resonators[1][0].freq, 200.0f);
}

TEST_F (PresetLoading, APresetMovesEverySettingFromOneInstanceToAnother)
{
    // The source: every parameter and every engine object set at random.
    VesmarAudioProcessor source;
    // A fixed seed keeps every run drawing the same values.
    juce::Random random (20240611);

    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    // Randomizes the engine objects, which the parameter loop above does not touch.
    source.randomizeAll();

    {
        // The source's editor lives only in this block. It saves into the same presets folder the
        // fixture's editor reads.
        VesmarAudioProcessorEditor sourceEditor (source);
        RecordingDesktop sourceDesktop;
        sourceEditor.setDesktop (sourceDesktop);
        sourceEditor.setPresetsDirectory (presetsFolder());
        // The recording desktop answers the save dialog with this file.
        sourceDesktop.fileToSave = fileNamed ("Travelling");
        sourceEditor.savePresetAs();
    }

    // Saving also renames the source's current preset.
    ASSERT_EQ (source.currentPreset.getName(), "Travelling");

    // The fixture's processor starts on a name that is not listed, so the arrow goes to the first
    // listed preset, "Travelling".
    click (nextButton);

    EXPECT_EQ (currentName(), "Travelling");
    EXPECT_EQ (currentPath(), fileNamed ("Travelling.vpst").getFullPathName());

    const auto expected = parameterValues (source);
    const auto actual = parameterValues (processor);
    ASSERT_EQ (actual.size(), expected.size());

    // The parameter name, up to 64 characters, labels any mismatch.
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ (actual[i], expected[i]) << processor.getParameters()[(int) i]->getName (64);

    // The settings come back; the grain segments are drawn afresh.
    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), source.getEngineSettings().read()));

    // And both instances now save the same host state but for nothing at all.
    EXPECT_EQ (hostState (processor), hostState (source));
}

TEST_F (PresetLoading, ANameWithDotsLoadsTheListedFile)
{
    VesmarAudioProcessor dotted, plain;
    dotted.parameters.getParameter ("out_gain")->setValueNotifyingHost (0.2f);
    plain.parameters.getParameter ("out_gain")->setValueNotifyingHost (0.8f);

    // A preset file saved with out_gain at 0.2.
    writePresetOf (dotted, "Warm.Pad.vpst");
    // Holds out_gain at 0.8, so loading it instead would fail the out_gain check below.
    writePresetOf (plain, "Warm.vpst");     // where cutting at the name's dot would lead

    const auto names = editor->getPresetNames();
    const auto index = names.indexOf ("Warm.Pad");
    ASSERT_GE (index, 0);

    // Menu answers are item ids, numbered from 1, so the id is the index plus 1.
    desktop.menuAnswers = { index + 1 };
    click (presetBoxButton);

    EXPECT_EQ (currentName(), "Warm.Pad");
    EXPECT_EQ (currentPath(), fileNamed ("Warm.Pad.vpst").getFullPathName());
    // Compared against the source's normalised value, not the literal 0.2.
    EXPECT_EQ (processor.parameters.getParameter ("out_gain")->getValue(),
               dotted.parameters.getParameter ("out_gain")->getValue());
}

// With one name listed, index 1 and index -1 fall outside the list, and an empty list has no index
// 0.
TEST_F (PresetLoading, AnIndexOutsideTheListLoadsNothing)
{
    writeDistinctPresets ({ "A.vpst" });
    const auto before = hostState (processor);

    editor->loadPreset (editor->getPresetNames(), 1);
    editor->loadPreset (editor->getPresetNames(), -1);
    editor->loadPreset ({}, 0);

    EXPECT_EQ (hostState (processor), before);
    // The fixture's processor starts as INIT, and nothing has renamed it.
    EXPECT_EQ (currentName(), "INIT");
}

TEST_F (PresetLoading, AFileGoneSinceTheListWasMadeChangesNothing)
{
    writeDistinctPresets ({ "A.vpst" });
    const auto names = editor->getPresetNames();
    // The file is deleted after the list naming it was taken.
    fileNamed ("A.vpst").deleteFile();
    const auto before = hostState (processor);

    editor->loadPreset (names, 0);

    EXPECT_EQ (hostState (processor), before);
    EXPECT_EQ (currentName(), "INIT");
}

namespace
{
    /** Switches the processor on at the rate, as a host does, and plays a block. */
    void switchOnAndPlay (VesmarAudioProcessor& processor, double rate)
    {
        // Switches the processor on at the given rate, then plays sine blocks through it.
        vesmartest::switchOn (processor, rate);
        vesmartest::playSineBlocks (processor);
    }

    // Runs each test once per sample rate listed in INSTANTIATE_TEST_SUITE_P.
    class PresetLoadedBeforeSwitchOn : public EditorFixture,
                                       public ::testing::WithParamInterface<double>
    {
    };
}

TEST_P (PresetLoadedBeforeSwitchOn, PlaysAndSavesAsItWasSavedAtTheRateItIsSwitchedOnAt)
{
    VesmarAudioProcessor source;
    switchOnAndPlay (source, GetParam());
    // The saved file is kept so its bytes can be compared at the end.
    const auto saved = writePresetOf (source, "Saved.vpst");

    // The fixture's processor has never been switched on.
    click (nextButton);
    ASSERT_EQ (currentName(), "Saved");
    // Switched on only after the preset has loaded, the reverse of the source's order.
    switchOnAndPlay (processor, GetParam());

    // The second save must match the first byte for byte.
    EXPECT_EQ (writePresetOf (processor, "Again.vpst").loadFileAsString(), saved.loadFileAsString());
}

INSTANTIATE_TEST_SUITE_P (Rates, PresetLoadedBeforeSwitchOn,
                          ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 192000.0));
