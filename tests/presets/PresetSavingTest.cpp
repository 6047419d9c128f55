// Saving the current settings as a preset through the save button.

#include "tests/presets/PresetsFixture.h"

#include "processor/PresetsLocation.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace presetstest;

namespace
{
    using PresetSaving = EditorFixture;

    // Collects the tag names of the element's direct children in document order, so a saved file's
    // layout can be compared with an expected list in one equality check.
    juce::StringArray childTypes (const juce::XmlElement& element)
    {
        juce::StringArray types;

        for (auto* child : element.getChildIterator())
            types.add (child->getTagName());

        return types;
    }

    /** The engine children as saved: for channel 0 then 1, a diffuser, then a
        granulizer and a resonator per chain. */
    juce::StringArray engineChildTypes()
    {
        juce::StringArray types;

        // Two channels, each with one diffuser then four chains of two entries, give 2 × (1 + 4 ×
        // 2) = 18 names.
        for (int channel = 0; channel < 2; ++channel)
        {
            types.add ("Diffuser");

            for (int chain = 0; chain < 4; ++chain)
                types.addArray (juce::StringArray { "Granulizer", "Resonator" });
        }

        return types;
    }
}

// The fixture's desktop has no file to answer with, so the dialog counts as cancelled; only the
// arguments it was opened with are checked.
TEST_F (PresetSaving, TheDialogStartsInThePresetsFolderWithThePresetFilter)
{
    click (saveButton);     // cancelled

    EXPECT_EQ (desktop.saveDialogs, 1);
    EXPECT_EQ (desktop.saveDialogTitle, "Save Preset");
    EXPECT_EQ (desktop.saveDialogLocation, presetsFolder());
    EXPECT_EQ (desktop.saveDialogPatterns, "*.vpst");
}

TEST_F (PresetSaving, CancellingChangesNothing)
{
    // Taken as raw bytes, so any change in the saved host state, even one of ordering, fails the
    // comparison.
    const auto before = hostState (processor);

    click (saveButton);

    EXPECT_EQ (hostState (processor), before);
    EXPECT_EQ (currentName(), "INIT");
    EXPECT_TRUE (currentPath().isEmpty());
    // Counts files and folders alike, so even an empty directory created by the save would show
    // up.
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetSaving, ExtensionRulesAndTheNameShown)
{
    // Each pair is the name chosen in the dialog and the file expected on disk: no extension gains
    // ".vpst", a capitalised ".VPST" is kept, ".txt" is replaced, and an earlier dot stays part of
    // the name.
    const struct { const char* typed; const char* written; } cases[] =
    {
        { "Bass", "Bass.vpst" },
        { "Bass.VPST", "Bass.VPST" },
        { "Bass.txt", "Bass.vpst" },
        { "Warm.Pad.vpst", "Warm.Pad.vpst" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from an empty folder, so exactly one file is expected and a
        // case-insensitive file system cannot make "Bass.VPST" replace the "Bass.vpst" left by the
        // case before.
        presetsFolder().deleteRecursively();
        presetsFolder().createDirectory();

        saveAs (fileNamed (c.typed));

        const auto written = fileNamed (c.written);
        EXPECT_TRUE (written.existsAsFile()) << c.typed;
        EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << c.typed;
        // The name drops only the last extension: "Warm.Pad.vpst" gives "Warm.Pad".
        EXPECT_EQ (currentName(), written.getFileNameWithoutExtension()) << c.typed;
        EXPECT_EQ (currentPath(), written.getFullPathName()) << c.typed;

        // The label is checked only after the editor's timer callback, which the test runs by
        // hand.
        editor->timerCallback();
        EXPECT_EQ (labelText(), written.getFileNameWithoutExtension()) << c.typed;
    }

    // Whatever its extension's letter case, a saved preset is in the list.
    EXPECT_EQ (editor->getPresetNames(), juce::StringArray { "Warm.Pad" });
}

TEST_F (PresetSaving, ASavedBassVpstInCapitalsIsListedAndLoadsItsOwnFile)
{
    saveAs (fileNamed ("Bass.VPST"));
    // With the current preset back at INIT and no path, the next button moves to the only file in
    // the folder.
    processor.currentPreset.set ("INIT", {});

    click (nextButton);

    EXPECT_EQ (currentName(), "Bass");
    // The path keeps the capitalised extension of the file on disk.
    EXPECT_EQ (currentPath(), fileNamed ("Bass.VPST").getFullPathName());
}

TEST_F (PresetSaving, ThePresetFileLayout)
{
    saveAs (fileNamed ("Layout"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (fileNamed ("Layout.vpst").loadFileAsData (bytes));
    const auto text = bytes.toString().toStdString();

    // Expected start: the declaration, an empty line, a line holding one space, then the root's
    // opening tag, each ending in CR LF.
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<Vesmar>\r\n";
    EXPECT_EQ (text.substr (0, header.size()), header);
    // 11 is the length of "</Vesmar>" plus CR LF.
    EXPECT_EQ (text.substr (text.size() - 11), "</Vesmar>\r\n");

    // Every line ends with CR LF; no line feed stands alone.
    int lines = 0;

    // lines counts line feeds; each must follow a CR, and each CR must precede a line feed.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++lines;
            EXPECT_TRUE (i > 0 && text[i - 1] == '\r') << "line " << lines;
        }

        if (text[i] == '\r')
        {
            EXPECT_TRUE (i + 1 < text.size() && text[i + 1] == '\n');
        }
    }

    // A granulizer's attribute list is longer than 60 characters and wraps:
    // its second line starts under its first attribute's leading space.
    const auto granulizer = text.find ("  <Granulizer ");
    ASSERT_NE (granulizer, std::string::npos);
    const auto lineEnd = text.find ("\r\n", granulizer);
    EXPECT_NE (text[lineEnd - 1], '>');
    // 14 is the length of "  <Granulizer ", so the continuation is indented to the space before
    // the first attribute, and the character after it must not be a space.
    EXPECT_EQ (text.substr (lineEnd + 2, 14), std::string (14, ' '));
    EXPECT_NE (text[lineEnd + 2 + 14], ' ');

    // 1 declaration + 1 empty + 1 space + root open + 10 parameters + 18 engine
    // children (the granulizers on two lines or more) + root close.
    EXPECT_GT (lines, 32);
}

TEST_F (PresetSaving, APresetHoldsTheParametersThenTheEighteenEngineChildrenAndNoName)
{
    saveAs (fileNamed ("Full"));

    const auto xml = juce::XmlDocument::parse (fileNamed ("Full.vpst"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Vesmar");

    auto expected = juce::StringArray();

    for (int i = 0; i < processor.getParameters().size(); ++i)
        expected.add ("PARAM");

    expected.addArray (engineChildTypes());
    EXPECT_EQ (childTypes (*xml), expected);

    // Tags: "pole" then "channel", after the object's own settings.
    int index = processor.getParameters().size();

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* diffuser = xml->getChildElement (index++);
        EXPECT_EQ (diffuser->getAttributeName (diffuser->getNumAttributes() - 1), "channel");
        EXPECT_EQ (diffuser->getIntAttribute ("channel"), channel);

        for (int chain = 0; chain < 4; ++chain)
        {
            // Within a chain the granulizer comes first and the resonator second, and both carry
            // the chain index as "pole".
            for (int object = 0; object < 2; ++object)
            {
                const auto* child = xml->getChildElement (index++);
                const auto n = child->getNumAttributes();
                EXPECT_EQ (child->getAttributeName (n - 2), "pole");
                EXPECT_EQ (child->getAttributeName (n - 1), "channel");
                EXPECT_EQ (child->getIntAttribute ("pole"), chain);
                EXPECT_EQ (child->getIntAttribute ("channel"), channel);
            }
        }
    }
}

// The first save is loaded back through the next button before the second save, so a loaded file's
// engine children must not be written a second time beside the fresh ones.
TEST_F (PresetSaving, LoadingThenSavingGivesOneSetOfEngineChildren)
{
    saveAs (fileNamed ("First"));
    click (nextButton);
    ASSERT_EQ (currentName(), "First");

    saveAs (fileNamed ("Second"));

    const auto xml = juce::XmlDocument::parse (fileNamed ("Second.vpst"));
    ASSERT_NE (xml, nullptr);

    auto expected = juce::StringArray();

    for (int i = 0; i < processor.getParameters().size(); ++i)
        expected.add ("PARAM");

    expected.addArray (engineChildTypes());
    EXPECT_EQ (childTypes (*xml), expected);

    // Nor did any engine child stay behind in the parameter state.
    EXPECT_EQ (processor.parameters.state.getNumChildren(), processor.getParameters().size());
}

TEST_F (PresetSaving, ATypedNameThatBecomesAnExistingPresetIsAskedAbout)
{
    // The dialog asked about "Bass"; the file written is "Bass.vpst", which exists.
    const auto existing = writeText ("Bass.vpst", "<Vesmar kept=\"yes\"/>");

    // "Bass" and the dialog's own overwrite check concerned a file without an extension, so the
    // editor asks about "Bass.vpst" itself; refused, the old file and the INIT name stay.
    desktop.allowOverwrite = false;
    saveAs (fileNamed ("Bass"));

    EXPECT_EQ (desktop.overwriteQuestions, juce::Array<juce::File> { existing });
    EXPECT_EQ (existing.loadFileAsString(), "<Vesmar kept=\"yes\"/>");
    EXPECT_EQ (currentName(), "INIT");

    desktop.allowOverwrite = true;
    // "Bass.txt" also maps onto "Bass.vpst", so a second question is asked; this time it is
    // allowed and the file is replaced with a full preset.
    saveAs (fileNamed ("Bass.txt"));

    EXPECT_EQ (desktop.overwriteQuestions.size(), 2);
    EXPECT_TRUE (existing.loadFileAsString().contains ("Granulizer"));
    EXPECT_EQ (currentName(), "Bass");
}

TEST_F (PresetSaving, TheDialogsOwnOverwriteWarningIsNotRepeated)
{
    writeText ("Bass.vpst", "<Vesmar/>");
    writeText ("Lead.VPST", "<Vesmar/>");

    // Each chosen name matches an existing file exactly, letter case included, so the dialog's own
    // warning covered it and no second question is expected.
    saveAs (fileNamed ("Bass.vpst"));
    saveAs (fileNamed ("Lead.VPST"));
    saveAs (fileNamed ("New"));

    EXPECT_TRUE (desktop.overwriteQuestions.isEmpty());
    EXPECT_EQ (currentName(), "New");
}

TEST_F (PresetSaving, AFailedWriteChangesNeitherNameNorPath)
{
    processor.currentPreset.set ("Before", "/before.vpst");

    // The parent folder does not exist, so this write fails.
    saveAs (presetsFolder().getChildFile ("missing folder").getChildFile ("Bass"));

    const auto aFolder = fileNamed ("Folder.vpst");
    // Creating a file inside makes "Folder.vpst" a directory, so saving to that name fails while
    // its contents must survive.
    ASSERT_TRUE (aFolder.getChildFile ("inside").create());
    saveAs (aFolder);

    EXPECT_EQ (currentName(), "Before");
    EXPECT_EQ (currentPath(), "/before.vpst");
    EXPECT_TRUE (aFolder.getChildFile ("inside").existsAsFile());
}

TEST_F (PresetSaving, APresetThatIsALinkStaysOneAndItsFileKeepsItsMode)
{
    // The user keeps the preset in a synced folder and links it in.
    const TemporaryFolder synced;
    const auto kept = synced.get().getChildFile ("Bass.vpst");
    ASSERT_TRUE (kept.replaceWithText ("<Vesmar kept=\"yes\"/>"));
    // Mode 0600 is set first so the test can tell whether the save kept the target's permissions.
    ASSERT_EQ (chmod (kept.getFullPathName().toRawUTF8(), 0600), 0);
    const auto link = fileNamed ("Bass.vpst");
    ASSERT_EQ (symlink (kept.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    saveAs (link);

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget(), kept);
    EXPECT_TRUE (kept.loadFileAsString().contains ("Granulizer"));

    struct stat info {};
    ASSERT_EQ (stat (kept.getFullPathName().toRawUTF8(), &info), 0);
    // 07777 keeps the permission bits and the setuid, setgid and sticky bits, and drops the file
    // type.
    EXPECT_EQ (info.st_mode & 07777, 0600u);
    // A single entry means the save wrote through the link and left no extra file beside the
    // target.
    EXPECT_EQ (synced.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (currentName(), "Bass");
}

TEST_F (PresetSaving, SavingChangesNoSetting)
{
    // Parameter values, engine settings and the parameter tree are snapshotted separately, so a
    // save that changed any one of them fails its own check.
    const auto parameters = parameterValues (processor);
    const auto engine = processor.getEngineSettings().read();
    const auto tree = processor.parameters.copyState();

    saveAs (fileNamed ("Bass"));

    EXPECT_EQ (parameterValues (processor), parameters);
    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), engine));
    EXPECT_TRUE (processor.parameters.state.isEquivalentTo (tree));
}

TEST (PresetSavingLocation, TheEditorSavesIntoThePresetsFolderByDefault)
{
    // Built without the fixture, so no presets directory is set and the editor's default one is
    // used; with no file to save, the dialog counts as cancelled.
    VesmarAudioProcessor processor;
    VesmarAudioProcessorEditor editor (processor);
    RecordingDesktop desktop;
    editor.setDesktop (desktop);

    editor.savePresetAs();

    EXPECT_EQ (desktop.saveDialogLocation, getPresetsDirectory());
    // The default presets directory must exist after the dialog was opened on it.
    EXPECT_TRUE (getPresetsDirectory().isDirectory());
}
