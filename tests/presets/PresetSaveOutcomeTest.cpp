// Saving through the save button either writes the preset whole, under the
// name given and into the folder chosen, or writes nothing anywhere and tells
// the user which file and why; a preset it would have replaced stays as it was.

#include "tests/presets/PresetsFixture.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include "processor/state/PresetFileFormat.h"
#include "platform/WholeFileWriter.h"

#include <map>
#include <string>

using namespace presetstest;

namespace
{
    using vesmartest::FailingDisk;
    using vesmartest::ScopedEnvironmentVariable;

    /** What a folder holds, every file and folder under it by its relative
        path, with each file's bytes. */
    using Contents = std::map<std::string, std::string>;

    Contents contentsOf (const juce::File& root)
    {
        Contents contents;

        for (const auto& entry : root.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        {
            const auto path = entry.getRelativePathFrom (root).toStdString();
            juce::MemoryBlock bytes;

            if (entry.isDirectory() || ! entry.loadFileAsData (bytes))
                contents[path] = "(folder)";
            else
                contents[path] = bytes.toString().toStdString();
        }

        return contents;
    }

    /** Makes the folder the working folder for the life of a test. */
    class ScopedWorkingFolder
    {
    public:
        explicit ScopedWorkingFolder (const juce::File& folder)
        {
            folder.setAsCurrentWorkingDirectory();
        }

        ~ScopedWorkingFolder()      { previous.setAsCurrentWorkingDirectory(); }

    private:
        const juce::File previous = juce::File::getCurrentWorkingDirectory();
    };

    enum class Disk { healthy, fullWithNoPage, fullWithOnePage, aFewBytesAtATime, refusingNewFiles,
                      failingToSync, fileInPlaceOfTheFolder };

    /** One save: the name given, where the preset goes, the disk, and what
        should come of it. */
    struct Row
    {
        const char* what;
        std::string name;
        bool throughTheSystemDialog;     // otherwise the box that asks for a name alone
        Disk disk;
        bool stateLargerThanAPage;
        std::string target;              // the preset's file name in the folder
        bool targetExists;               // an older preset is there already
        bool saved;
        std::string shown;               // the warning's text; empty for none
    };

    const std::string oldPreset = "<Vesmar old=\"yes\"/>\r\n";
    const std::string name245 (245, 'n'), name256 (256, 'n');

    std::string notSaved (const std::string& fileName, const std::string& reason)
    {
        return "Preset Not Saved\n\n\"" + fileName + "\" was not saved.\n\n" + reason;
    }

    const std::vector<Row> rows =
    {
        { "a leading tilde", "~WIP pad", false, Disk::healthy, false, "~WIP pad.vpst", false, true, "" },
        { "a tilde alone", "~", false, Disk::healthy, false, "~.vpst", false, true, "" },
        { "a slash", "a/b", false, Disk::healthy, false, "a_b.vpst", false, true, "" },
        { "two dots", "..", false, Disk::healthy, false, "", false, false,
          "Preset Not Saved\n\n\"..\" cannot be the name of a preset.\n\nPlease choose another name." },
        { "245 bytes", name245, false, Disk::healthy, false, name245 + ".vpst", false, true, "" },
        { "256 bytes", name256, false, Disk::healthy, false, name256 + ".vpst", false, false,
          notSaved (name256 + ".vpst", "The name is too long for the disk. Please choose a shorter name.") },
        { "a tilde through the system dialog, over a preset", "~pad", true, Disk::healthy, false, "~pad.vpst", true, true, "" },
        { "more than a page, over a preset", "Bass", false, Disk::healthy, true, "Bass.vpst", true, true, "" },
        { "more than a page, a few bytes at a time", "Bass", false, Disk::aFewBytesAtATime, true, "Bass.vpst", true, true, "" },
        { "a full disk", "Bass", false, Disk::fullWithNoPage, false, "Bass.vpst", true, false,
          notSaved ("Bass.vpst", "The disk is full.") },
        { "one page free for more than a page", "Bass", false, Disk::fullWithOnePage, true, "Bass.vpst", true, false,
          notSaved ("Bass.vpst", "The disk is full.") },
        { "a folder the user may not write", "Bass", false, Disk::refusingNewFiles, false, "Bass.vpst", true, false,
          notSaved ("Bass.vpst", "The presets folder cannot be written.") },
        { "a disk that fails to store what it took", "Bass", false, Disk::failingToSync, false, "Bass.vpst", true, false,
          notSaved ("Bass.vpst", "The disk reported an error.") },
        { "a file in place of the folder", "Bass", false, Disk::fileInPlaceOfTheFolder, false, "Bass.vpst", false, false,
          notSaved ("Bass.vpst", "The presets folder is missing, or is not a folder.") },
    };

    FailingDisk diskFor (Disk disk)
    {
        FailingDisk failing;

        switch (disk)
        {
            case Disk::fullWithNoPage:          failing.freeBytes = 0; break;
            case Disk::fullWithOnePage:         failing.freeBytes = FailingDisk::pageBytes; break;
            case Disk::aFewBytesAtATime:        failing.maxBytesPerWrite = 1000; break;
            case Disk::refusingNewFiles:        failing.createError = EACCES; break;
            case Disk::failingToSync:           failing.syncError = EIO; break;
            case Disk::healthy:
            case Disk::fileInPlaceOfTheFolder:  break;
        }

        return failing;
    }

    using PresetSaveOutcome = EditorFixture;
}

TEST_F (PresetSaveOutcome, WrittenWholeWhereAskedOrNowhereAndTheUserIsTold)
{
    for (const auto& row : rows)
    {
        // The presets folder beside a home folder and a working folder, where
        // a name taken for a path would land.
        const TemporaryFolder sandbox;
        const auto presets = sandbox.get().getChildFile ("presets");
        const auto home = sandbox.get().getChildFile ("home");
        const auto work = sandbox.get().getChildFile ("work");
        ASSERT_TRUE (home.createDirectory() && work.createDirectory());

        const ScopedEnvironmentVariable homeVariable ("HOME", home.getFullPathName().toStdString());
        const ScopedWorkingFolder workingFolder (work);

        const auto target = PresetLibrary::fileIn (presets, row.target);

        ASSERT_TRUE (row.disk == Disk::fileInPlaceOfTheFolder ? presets.replaceWithText ("not a folder")
                                                               : presets.createDirectory().wasOk());

        if (row.targetExists)
        {
            ASSERT_TRUE (WholeFileWriter().write (target, oldPreset.data(), oldPreset.size()).wasOk());
        }

        auto disk = diskFor (row.disk);
        editor->setPresetsDirectory (presets, disk);

        // A state carries along children it does not know, such as a newer
        // version's notes, which make its preset larger than one page.
        auto& state = processor.parameters.state;
        state.removeChild (state.getChildWithName ("Notes"), nullptr);

        if (row.stateLargerThanAPage)
            state.appendChild (juce::ValueTree ("Notes", { { "text", juce::String::repeatedString ("0123456789", 600) } }), nullptr);

        const auto presetBytes = PresetFileFormat::toFileBytes (*processor.createStateTree (false).createXml());
        ASSERT_EQ (row.stateLargerThanAPage, presetBytes.getSize() > FailingDisk::pageBytes) << row.what;

        processor.currentPreset.set ("Before", "/before.vpst");
        editor->timerCallback();

        auto expected = contentsOf (sandbox.get());

        if (row.saved)
            expected[target.getRelativePathFrom (sandbox.get()).toStdString()] = presetBytes.toString().toStdString();

        RecordingDesktop user;
        user.allowOverwrite = true;
        editor->setDesktop (user);

        if (row.throughTheSystemDialog)
            user.fileToSave = PresetLibrary::fileIn (presets, row.name);
        else
            user.typedName = row.name;

        click (saveButton);

        EXPECT_EQ (contentsOf (sandbox.get()), expected) << row.what;

        const auto asked = row.targetExists ? juce::Array<juce::File> { target } : juce::Array<juce::File>();
        EXPECT_EQ (user.overwriteQuestions, asked) << row.what;

        const auto shown = row.shown.empty() ? juce::StringArray() : juce::StringArray (juce::String (row.shown));
        EXPECT_EQ (user.warnings, shown) << row.what;

        // A preset that was not saved leaves the current one as it was, on screen too.
        editor->timerCallback();
        const auto name = row.saved ? target.getFileNameWithoutExtension() : juce::String ("Before");
        EXPECT_EQ (currentName(), name) << row.what;
        EXPECT_EQ (labelText(), name) << row.what;
        EXPECT_EQ (currentPath(), row.saved ? target.getFullPathName() : juce::String ("/before.vpst")) << row.what;

        editor->setDesktop (desktop);
        editor->setPresetsDirectory (presetsFolder());
    }
}
