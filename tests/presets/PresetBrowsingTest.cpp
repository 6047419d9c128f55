// Every preset that loads can be reached with the arrows and from the list,
// whatever else the folder holds: look-alike names, files that differ only in
// the extension's letter case, and files that cannot be loaded.

#include "tests/presets/PresetsFixture.h"
#include "tests/processor/state/HostileChunks.h"

#include <fcntl.h>
#include <map>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace presetstest;

namespace
{
    /** Makes a file unreadable to this thread while it lives: mode 000 and,
        for the superuser, who reads any file whatever its mode, files reached
        as the user nobody. Whether that worked is checked by opening it. */
    class UnreadableFile
    {
    public:
        explicit UnreadableFile (const juce::File& file)
        {
            chmod (file.getFullPathName().toRawUTF8(), 0);

            if (geteuid() == 0)
            {
                // nobody must still see the folder and the other files.
                chmod (file.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
                previousUser = setfsuid (nobody);
            }

            const auto descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
            unreadable = descriptor < 0;

            if (descriptor >= 0)
                close (descriptor);
        }

        ~UnreadableFile()
        {
            if (previousUser >= 0)
                setfsuid ((uid_t) previousUser);
        }

        bool isUnreadable() const noexcept     { return unreadable; }

    private:
        static constexpr uid_t nobody = 65534;
        int previousUser = -1;
        bool unreadable = false;

        JUCE_DECLARE_NON_COPYABLE (UnreadableFile)
    };

    class PresetBrowsing : public EditorFixture
    {
    protected:
        /** Writes a preset with settings of its own and remembers its parameters. */
        juce::File writeOwnPreset (const juce::String& fileName)
        {
            VesmarAudioProcessor source;
            source.parameters.getParameter ("in_gain")->setValueNotifyingHost ((float) (++written) / 64.0f);
            const auto file = writePresetOf (source, fileName);
            parametersOf[file.getFileName()] = parameterValues (source);
            return file;
        }

        /** Saves through the save button with settings of its own. */
        void saveOwnPreset (const juce::File& chosen)
        {
            processor.parameters.getParameter ("in_gain")->setValueNotifyingHost ((float) (++written) / 64.0f);
            saveAs (chosen);
            parametersOf[juce::File (currentPath()).getFileName()] = parameterValues (processor);
        }

        PresetLibrary::List list() const        { return PresetLibrary (presetsFolder()).getPresetList(); }

        /** The current preset is the listed entry, its file and its settings. */
        void expectCurrentIs (const PresetLibrary::List& listed, int index)
        {
            ASSERT_TRUE (juce::isPositiveAndBelow (index, listed.files.size()));
            const auto& file = listed.files[index];
            EXPECT_EQ (currentName(), listed.names[index]);
            EXPECT_EQ (currentPath(), file.getFullPathName());
            EXPECT_EQ (parameterValues (processor), parametersOf[file.getFileName()]) << file.getFileName();
        }

        void pick (int index)
        {
            desktop.menuAnswers = { index + 1 };
            click (presetBoxButton);
        }

        /** The list's items as shown: which are coloured and which can be chosen. */
        std::vector<MenuItem> shownList()
        {
            desktop.menus.clear();
            click (presetBoxButton);
            return desktop.menus.empty() ? std::vector<MenuItem>() : itemsOf (desktop.menus[0].menu);
        }

        std::map<juce::String, std::vector<float>> parametersOf;
        int written = 0;
    };
}

//==============================================================================
TEST_F (PresetBrowsing, SavingLeadVpstBesideLeadVPSTAsksAboutThatFileAndWritesIt)
{
    saveOwnPreset (fileNamed ("Lead.VPST"));
    ASSERT_EQ (currentName(), "Lead");
    const auto lead = fileNamed ("Lead.VPST");
    const auto leadText = lead.loadFileAsString();

    // Refused: nothing is written, nothing changes.
    desktop.allowOverwrite = false;
    processor.parameters.getParameter ("in_gain")->setValueNotifyingHost (0.9f);
    saveAs (fileNamed ("Lead.vpst"));

    EXPECT_EQ (desktop.overwriteQuestions, juce::Array<juce::File> { lead });
    EXPECT_EQ (lead.loadFileAsString(), leadText);
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Allowed, however the name is typed: the same file is written again.
    desktop.allowOverwrite = true;

    for (const auto* typed : { "Lead.vpst", "Lead", "Lead.txt", "Lead.Vpst" })
    {
        desktop.overwriteQuestions.clear();
        saveOwnPreset (fileNamed (typed));

        EXPECT_EQ (desktop.overwriteQuestions, juce::Array<juce::File> { lead }) << typed;
        EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << typed;
        EXPECT_EQ (currentName(), "Lead") << typed;
        EXPECT_EQ (currentPath(), lead.getFullPathName()) << typed;
    }

    EXPECT_NE (lead.loadFileAsString(), leadText);

    // Typed exactly as it is, the dialog has asked already.
    desktop.overwriteQuestions.clear();
    saveOwnPreset (lead);
    EXPECT_TRUE (desktop.overwriteQuestions.isEmpty());

    // With two more presets, the arrows visit each once a round, each from its own file.
    saveOwnPreset (fileNamed ("Bass"));
    saveOwnPreset (fileNamed ("Keys.vpst"));
    const auto listed = list();
    ASSERT_EQ (listed.names.size(), 3);
    EXPECT_EQ (shownList().size(), 3u);

    pick (listed.names.indexOf ("Lead"));

    for (int press = 1; press <= 6; ++press)
    {
        click (nextButton);
        expectCurrentIs (listed, (listed.names.indexOf ("Lead") + press) % 3);
    }
}

TEST_F (PresetBrowsing, LeadVpstAndLeadVPSTMadeByHandAreListedApartAndEachLoadsItsOwnFile)
{
    writeOwnPreset ("Lead.VPST");
    writeOwnPreset ("Lead.vpst");
    writeOwnPreset ("Bass.vpst");
    writeOwnPreset ("Keys.vpst");

    const auto listed = list();
    ASSERT_EQ (listed.names.size(), 4);
    EXPECT_EQ (listed.files[listed.names.indexOf ("Lead")], fileNamed ("Lead.vpst"));
    EXPECT_EQ (listed.files[listed.names.indexOf ("Lead.VPST")], fileNamed ("Lead.VPST"));
    EXPECT_EQ (editor->getPresetNames(), listed.names);

    // Each entry loads its own file and is then the one coloured entry.
    for (int i = 0; i < 4; ++i)
    {
        pick (i);
        expectCurrentIs (listed, i);

        editor->timerCallback();
        EXPECT_EQ (labelText(), listed.names[i]);

        const auto items = shownList();
        ASSERT_EQ (items.size(), 4u);

        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (items[(size_t) k].text, listed.names[k]);
            EXPECT_EQ (items[(size_t) k].coloured, k == i) << listed.names[k];
            EXPECT_TRUE (items[(size_t) k].enabled);
        }
    }

    // Picked, then next three times: three other presets, each from its own file.
    pick (listed.names.indexOf ("Lead"));

    for (int press = 1; press <= 3; ++press)
    {
        click (nextButton);
        expectCurrentIs (listed, (listed.names.indexOf ("Lead") + press) % 4);
    }

    // Both arrows, a whole round and more, from the start.
    for (const auto arrow : { nextButton, previousButton })
    {
        processor.currentPreset.set ("INIT", {});
        click (arrow);
        expectCurrentIs (listed, 0);

        for (int press = 1; press <= 5; ++press)
        {
            click (arrow);
            expectCurrentIs (listed, arrow == nextButton ? press % 4 : (4 - press % 4) % 4);
        }
    }

    // Saving as either file writes that file and names it as the list does.
    desktop.allowOverwrite = true;

    for (const auto* typed : { "Lead.VPST", "Lead" })
    {
        desktop.overwriteQuestions.clear();
        saveOwnPreset (fileNamed (typed));

        const auto index = listed.files.indexOf (juce::File (currentPath()));
        ASSERT_GE (index, 0) << typed;
        EXPECT_EQ (currentName(), listed.names[index]) << typed;
        EXPECT_EQ (shownList()[(size_t) index].coloured, true) << typed;
    }

    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 4);
    EXPECT_EQ (list().names, listed.names);
}

//==============================================================================
namespace
{
    enum class Kind { pipe, folder, unreadable, empty, notXml, nestedTooDeep, valid };

    const char* nameOf (Kind kind)
    {
        switch (kind)
        {
            case Kind::pipe:            return "pipe";
            case Kind::folder:          return "folder";
            case Kind::unreadable:      return "unreadable";
            case Kind::empty:           return "empty";
            case Kind::notXml:          return "not XML";
            case Kind::nestedTooDeep:   return "nested too deep";
            case Kind::valid:           return "valid";
        }

        return "";
    }

    /** The folder's entries in one arrangement: the kinds turned round by some
        places, and perhaps reversed. The file system lists them in an order of
        its own; across the arrangements each kind comes at each place. */
    struct Arrangement
    {
        int rotation;
        bool reversed;

        std::vector<Kind> kinds (const std::vector<Kind>& all) const
        {
            auto ordered = all;

            if (reversed)
                std::reverse (ordered.begin(), ordered.end());

            std::rotate (ordered.begin(), ordered.begin() + rotation, ordered.end());
            return ordered;
        }
    };

    void PrintTo (const Arrangement& arrangement, std::ostream* out)
    {
        *out << (arrangement.reversed ? "reversed, " : "") << "turned by " << arrangement.rotation;
    }

    class MixedFolder : public PresetBrowsing
    {
    protected:
        /** Fills the folder with one entry of each kind, in this arrangement. */
        void fill (const std::vector<Kind>& kinds)
        {
            for (size_t i = 0; i < kinds.size(); ++i)
            {
                const auto fileName = "Entry " + juce::String ((int) i) + ".vpst";
                const auto file = fileNamed (fileName);
                kindOf[fileName] = kinds[i];

                switch (kinds[i])
                {
                    case Kind::pipe:            ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0); break;
                    case Kind::folder:          ASSERT_TRUE (file.createDirectory()); folder = file; break;
                    case Kind::empty:           ASSERT_TRUE (file.create()); break;
                    case Kind::notXml:          writeText (fileName, "Vesmar preset, version 1\r\nin_gain = 0\r\n"); break;
                    case Kind::nestedTooDeep:   writeText (fileName, HostileChunks::deepNesting (40)); break;
                    case Kind::unreadable:      writeOwnPreset (fileName); unreadableFile = file; break;
                    case Kind::valid:           writeOwnPreset (fileName); break;
                }
            }
        }

        bool loads (const juce::File& file)     { return kindOf[file.getFileName()] == Kind::valid; }

        /** The first listed entry that loads, going from start by step, round the list. */
        int firstLoadable (const PresetLibrary::List& listed, int start, int step)
        {
            const auto n = listed.files.size();

            for (int i = 0; i < n; ++i)
            {
                const auto index = ((start + step * i) % n + n) % n;

                if (loads (listed.files[index]))
                    return index;
            }

            return -1;
        }

        std::map<juce::String, Kind> kindOf;
        juce::File unreadableFile, folder;
    };

    class FolderOfMixedEntries : public MixedFolder,
                                 public ::testing::WithParamInterface<Arrangement>
    {
    };

    const std::vector<Kind> allKinds { Kind::pipe, Kind::folder, Kind::unreadable, Kind::empty,
                                       Kind::notXml, Kind::nestedTooDeep, Kind::valid, Kind::valid };

    std::vector<Arrangement> arrangements()
    {
        std::vector<Arrangement> all;

        for (const auto reversed : { false, true })
            for (int rotation = 0; rotation < (int) allKinds.size(); ++rotation)
                all.push_back ({ rotation, reversed });

        return all;
    }
}

TEST_P (FolderOfMixedEntries, ArrowsVisitExactlyThePresetsThatLoadAndTheListLoadsEach)
{
    const auto kinds = GetParam().kinds (allKinds);
    fill (kinds);

    const UnreadableFile unreadable (unreadableFile);

    if (! unreadable.isUnreadable())
        GTEST_SKIP() << "cannot make a file unreadable to this process";

    // Everything but the folder is listed, in the file system's order.
    const auto listed = list();
    ASSERT_EQ (listed.names.size(), 7);
    EXPECT_FALSE (listed.files.contains (folder));
    EXPECT_EQ (editor->getPresetNames(), listed.names);

    juce::StringArray order;

    for (const auto& file : listed.files)
        order.add (nameOf (kindOf[file.getFileName()]));

    SCOPED_TRACE (order.joinIntoString (", ").toStdString());

    const auto first = firstLoadable (listed, 0, 1);
    const auto second = firstLoadable (listed, first + 1, 1);
    ASSERT_NE (first, second);

    // From the start, either arrow: the first that loads, then on round the two.
    for (const auto arrow : { nextButton, previousButton })
    {
        processor.currentPreset.set ("INIT", {});

        for (const auto expected : { first, second, first, second })
        {
            click (arrow);
            expectCurrentIs (listed, expected);
        }
    }

    // From every listed entry, loadable or not: the next and the previous one that loads.
    for (int current = 0; current < listed.names.size(); ++current)
    {
        processor.currentPreset.set (listed.names[current], {});
        click (nextButton);
        expectCurrentIs (listed, firstLoadable (listed, current + 1, 1));

        processor.currentPreset.set (listed.names[current], {});
        click (previousButton);
        expectCurrentIs (listed, firstLoadable (listed, current - 1, -1));
    }

    // The list reads no file: every entry is enabled. Each that can be loaded
    // loads when it is chosen; one that cannot changes nothing.
    const auto items = shownList();
    ASSERT_EQ (items.size(), 7u);

    for (int i = 0; i < listed.names.size(); ++i)
    {
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, listed.names[i]);
        EXPECT_TRUE (items[(size_t) i].enabled) << listed.names[i];

        processor.currentPreset.set ("Before", "/before.vpst");
        const auto before = hostState (processor);

        pick (i);

        if (loads (listed.files[i]))
        {
            expectCurrentIs (listed, i);
        }
        else
        {
            EXPECT_EQ (hostState (processor), before) << listed.names[i];
            EXPECT_EQ (currentName(), "Before");
            EXPECT_EQ (currentPath(), "/before.vpst");
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Arrangements, FolderOfMixedEntries, ::testing::ValuesIn (arrangements()),
                          [] (const ::testing::TestParamInfo<Arrangement>& test)
                          {
                              return (test.param.reversed ? "reversed_turned_" : "turned_")
                                   + std::to_string (test.param.rotation);
                          });

TEST_F (MixedFolder, WhenNothingLoadsTheArrowsGoRoundOnceAndChangeNothing)
{
    fill ({ Kind::notXml, Kind::pipe, Kind::empty, Kind::folder, Kind::nestedTooDeep, Kind::unreadable });

    const UnreadableFile unreadable (unreadableFile);

    if (! unreadable.isUnreadable())
        GTEST_SKIP() << "cannot make a file unreadable to this process";

    ASSERT_EQ (editor->getPresetNames().size(), 5);

    for (const auto* current : { "INIT", "Entry 0", "Entry 5" })
    {
        processor.currentPreset.set (current, "/before.vpst");
        const auto before = hostState (processor);

        for (const auto child : { nextButton, previousButton })
            click (child);

        for (const auto& item : shownList())
            EXPECT_TRUE (item.enabled) << item.text;

        for (int answer = 1; answer <= 5; ++answer)
        {
            desktop.menuAnswers = { answer };
            click (presetBoxButton);
        }

        EXPECT_EQ (hostState (processor), before);
        EXPECT_EQ (currentName(), current);
        EXPECT_EQ (currentPath(), "/before.vpst");
    }
}
