// Preset files whose names are not valid UTF-8, as preset packs unzipped from
// archives made on other systems keep them: the framework's directory
// iterator would overflow a buffer making a String of such a name. They are
// left out of the list and the arrows; every valid preset beside them is
// listed, reached by the arrows, loaded from the list and saved over. Runs
// under AddressSanitizer, which reports any overflow.

#include "tests/presets/PresetsFixture.h"

#include <fcntl.h>
#include <set>
#include <unistd.h>

using namespace presetstest;

namespace
{
    /** The names of the packs and more of the kind, short and long. */
    const char* const badNames[] = {
        "Ambient \xe0 la maison - long evolving texture for film scoring and sound design v2.vpst",
        "Lead 5\x80 pad.vpst",
        "Caf\xe9.vpst",
        "\xc0" "bass.vpst",
        "\xe0" "a.vpst",
        "\xf0" "ab.vpst",
        "pad \xc0\xaf.vpst",                // an overlong slash
        "\xed\xa0\x80.vpst",                // a surrogate
        "\xff\xfe.vpst",
        "\x80",                             // no extension at all
    };

    std::string longBadName()
    {
        return "X\x80" + std::string (240, 'a') + ".vpst";
    }

    class FileNamesNotUtf8 : public EditorFixture
    {
    protected:
        // The framework's own clean-up of the temporary folder would stumble on
        // these names as the preset list once did: they go first.
        void TearDown() override
        {
            EditorFixture::TearDown();

            for (const auto& name : rawNames)
                unlink ((presetsFolder().getFullPathName().toStdString() + "/" + name).c_str());
        }

        /** Writes a copy of a valid preset under a name the framework cannot take. */
        void writeUnderRawName (const std::string& rawName, const juce::File& validPreset)
        {
            juce::MemoryBlock bytes;
            ASSERT_TRUE (validPreset.loadFileAsData (bytes));

            rawNames.push_back (rawName);
            const auto path = presetsFolder().getFullPathName().toStdString() + "/" + rawName;
            const auto fd = open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE (fd, 0) << path;
            ASSERT_EQ (write (fd, bytes.getData(), bytes.getSize()), (ssize_t) bytes.getSize());
            close (fd);
        }

        void fill()
        {
            writeDistinctPresets ({ "Alpha.vpst", "Beta.VPST", "Gamma.vpst" });

            for (const auto* name : badNames)
                writeUnderRawName (name, fileNamed ("Alpha.vpst"));

            writeUnderRawName (longBadName(), fileNamed ("Alpha.vpst"));
            ASSERT_TRUE (fileNamed (juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.vpst")).replaceWithText (fileNamed ("Gamma.vpst").loadFileAsString()));
        }

        std::vector<std::string> rawNames;
    };
}

TEST_F (FileNamesNotUtf8, AreLeftOutAndEveryValidPresetIsReachable)
{
    fill();

    const auto names = editor->getPresetNames();
    const std::set<juce::String> listed (names.begin(), names.end());
    EXPECT_EQ (listed, (std::set<juce::String> { "Alpha", "Beta", "Gamma", juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 \xe2\x82\xac") }));

    // The next arrow from the start visits each listed preset once, round the list.
    std::set<juce::String> visited;

    for (int press = 0; press < names.size(); ++press)
    {
        click (nextButton);
        visited.insert (currentName());
    }

    EXPECT_EQ (visited, listed);

    for (int press = 0; press < names.size(); ++press)
        click (previousButton);

    EXPECT_TRUE (listed.count (currentName()) == 1);

    // Every item of the list loads its own file.
    for (int i = 0; i < names.size(); ++i)
    {
        desktop.menuAnswers = { i + 1 };
        click (presetBoxButton);
        EXPECT_EQ (currentName(), names[i]);
        EXPECT_EQ (juce::File (currentPath()).getParentDirectory(), presetsFolder());
    }

    ASSERT_EQ (desktop.menus.back().menu.getNumItems(), names.size());

    // Saving beside them: a new preset, then over an existing one.
    saveAs (fileNamed ("Delta"));
    EXPECT_EQ (currentName(), "Delta");
    EXPECT_TRUE (fileNamed ("Delta.vpst").existsAsFile());

    desktop.allowOverwrite = true;
    saveAs (fileNamed ("Beta.vpst"));
    EXPECT_EQ (currentName(), "Beta");
    EXPECT_EQ (editor->getPresetNames().size(), 5);
}

TEST_F (FileNamesNotUtf8, AFolderOfNothingElseListsNothing)
{
    writeDistinctPresets ({ "Alpha.vpst" });

    for (const auto* name : badNames)
        writeUnderRawName (name, fileNamed ("Alpha.vpst"));

    writeUnderRawName (longBadName(), fileNamed ("Alpha.vpst"));
    ASSERT_TRUE (fileNamed ("Alpha.vpst").deleteFile());

    const auto before = hostState (processor);

    EXPECT_TRUE (editor->getPresetNames().isEmpty());
    click (nextButton);
    click (previousButton);
    click (presetBoxButton);

    EXPECT_TRUE (desktop.menus.empty());
    EXPECT_EQ (hostState (processor), before);
    EXPECT_EQ (currentName(), "INIT");
}
