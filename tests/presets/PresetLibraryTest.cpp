// The preset folder's files: the list, the file behind a name, the extension
// rules, the file layout and what the reader refuses before parsing.

#include <gtest/gtest.h>

#include "editor/presets/PresetLibrary.h"
#include "processor/state/PresetFileFormat.h"
#include "tests/presets/PresetsFixture.h"

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

using namespace presetstest;

namespace
{
    // Sorted case-sensitively on both sides, so the comparison does not depend on the order the
    // file system lists entries in.
    juce::StringArray sorted (juce::StringArray names)
    {
        names.sort (false);
        return names;
    }

    // An ASSERT failing in this void helper returns only from the helper; the calling test goes
    // on.
    void touch (const juce::File& file, const juce::String& text = "<Vesmar/>")
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }
}

//==============================================================================
TEST (PresetLibrary, ListsPresetFilesOfTheFolderOnlyWithTheirNamesWithoutExtension)
{
    TemporaryFolder folder;
    const auto& dir = folder.get();

    touch (dir.getChildFile ("Bass.vpst"));
    touch (dir.getChildFile ("Lead.VPST"));             // the extension in any letter case
    touch (dir.getChildFile ("Warm.Pad.vpst"));         // dots of its own
    touch (dir.getChildFile (".Hidden.vpst"));          // hidden files too
    // Another extension is not listed, and neither is a file named only vpst with no dot before
    // it.
    touch (dir.getChildFile ("Notes.txt"));
    touch (dir.getChildFile ("vpst"));
    // Only the folder's own entries count: a preset inside a subfolder is not listed.
    touch (dir.getChildFile ("Deeper").getChildFile ("Nested.vpst"));
    // A directory whose name has the extension is not listed either.
    ASSERT_TRUE (dir.getChildFile ("Folder.vpst").createDirectory());

    const PresetLibrary library (dir);

    EXPECT_EQ (sorted (library.getPresetNames()),
               sorted (juce::StringArray { "Bass", "Lead", "Warm.Pad", ".Hidden" }));
}

TEST (PresetLibrary, AMissingOrEmptyFolderListsNothing)
{
    TemporaryFolder folder;

    EXPECT_TRUE (PresetLibrary (folder.get()).getPresetNames().isEmpty());
    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE (PresetLibrary (folder.get().getChildFile ("missing")).getPresetNames().isEmpty());
}

// One library object serves all three calls, so each change to the folder shows only if the folder
// is read again on every call.
TEST (PresetLibrary, TheListIsReadAfreshOnEveryCall)
{
    TemporaryFolder folder;
    const PresetLibrary library (folder.get());

    EXPECT_EQ (library.getPresetNames().size(), 0);
    touch (folder.get().getChildFile ("One.vpst"));
    EXPECT_EQ (library.getPresetNames(), juce::StringArray { "One" });
    ASSERT_TRUE (folder.get().getChildFile ("One.vpst").deleteFile());
    EXPECT_EQ (library.getPresetNames().size(), 0);
}

TEST (PresetLibrary, EveryListedNameLeadsBackToItsOwnFile)
{
    TemporaryFolder folder;
    const auto& dir = folder.get();

    // Each file holds its own name in an attribute; the names include several dots and a double
    // dot.
    for (auto fileName : { "Bass.vpst", "Lead.VPST", "Warm.Pad.vpst", "Old.Bass.vpst", ".Hidden.vpst", "a..b.vpst" })
        touch (dir.getChildFile (fileName), juce::String ("<Vesmar name=\"") + fileName + "\"/>");

    const PresetLibrary library (dir);
    const auto names = library.getPresetNames();
    ASSERT_EQ (names.size(), 6);

    for (const auto& name : names)
    {
        const auto file = library.getPresetFile (name);
        EXPECT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (file.getParentDirectory(), dir) << name;
        // The listed name is the file name without its last extension, so "Warm.Pad.vpst" is
        // listed as "Warm.Pad".
        EXPECT_EQ (file.getFileNameWithoutExtension(), name);
    }

    // Not the framework's extension replacement, which would cut at the name's own dot.
    EXPECT_EQ (library.getPresetFile ("Warm.Pad").getFileName(), "Warm.Pad.vpst");
    // The existing file's spelling of the extension is kept: "Lead" maps to Lead.VPST, not
    // Lead.vpst.
    EXPECT_EQ (library.getPresetFile ("Lead").getFileName(), "Lead.VPST");

    // A name with no file is spelled with the extension all the same.
    EXPECT_EQ (library.getPresetFile ("Gone"), dir.getChildFile ("Gone.vpst"));
}

//==============================================================================
TEST (PresetLibrary, NavigationTable)
{
    const juce::StringArray three { "A", "B", "C" };
    const juce::StringArray one { "Solo" };

    struct Case
    {
        const juce::StringArray* names;
        const char* current;
        int next, previous;
    };

    const juce::StringArray none;

    // Each case gives the expected next and previous index. For "A", next is 1 and previous wraps
    // from -1 to 2; with no names both are -1.
    const Case cases[] =
    {
        { &three, "INIT", 0, 0 },        // the start: the first either way
        { &three, "Other", 0, 0 },       // any name not listed
        { &three, "a", 0, 0 },           // exact, case-sensitive
        { &three, "A ", 0, 0 },
        { &three, "A", 1, 2 },           // the first: previous wraps to the last
        { &three, "B", 2, 0 },
        { &three, "C", 0, 1 },           // the last: next wraps to the first
        { &one, "Solo", 0, 0 },          // a single current preset reloads itself
        { &one, "INIT", 0, 0 },
        { &none, "INIT", -1, -1 },       // nothing to load
        { &none, "A", -1, -1 },
    };

    for (const auto& c : cases)
    {
        // Names are matched exactly, so "a" and "A " count as not listed and go to index 0 either
        // way.
        EXPECT_EQ (PresetLibrary::indexAfter (*c.names, c.current), c.next) << c.current;
        EXPECT_EQ (PresetLibrary::indexBefore (*c.names, c.current), c.previous) << c.current;
    }

    // Duplicates: the first exact match counts.
    EXPECT_EQ (PresetLibrary::indexAfter ({ "A", "B", "A" }, "A"), 1);
}

TEST (PresetLibrary, TheOrderInWhichTheArrowsTryPresets)
{
    // Each arrow tries every listed preset once, the one it would load first
    // at the front, and ends at the current one.
    const juce::StringArray four { "A", "B", "C", "D" };

    // Each list holds all four indices once. For "C" at index 2, after gives 3, 0, 1, 2 and before
    // gives 1, 0, 3, 2, ending at the current preset.
    const struct { const char* current; juce::Array<int> next, previous; } cases[] =
    {
        { "A", { 1, 2, 3, 0 }, { 3, 2, 1, 0 } },
        { "C", { 3, 0, 1, 2 }, { 1, 0, 3, 2 } },
        { "D", { 0, 1, 2, 3 }, { 2, 1, 0, 3 } },
        { "INIT", { 0, 1, 2, 3 }, { 0, 1, 2, 3 } },     // not listed: the first that loads, either way
        { "a", { 0, 1, 2, 3 }, { 0, 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (PresetLibrary::candidatesAfter (four, c.current), c.next) << c.current;
        EXPECT_EQ (PresetLibrary::candidatesBefore (four, c.current), c.previous) << c.current;
        // The first candidate must agree with indexAfter and indexBefore, so the arrows try first
        // the preset those functions pick.
        EXPECT_EQ (PresetLibrary::candidatesAfter (four, c.current)[0], PresetLibrary::indexAfter (four, c.current));
        EXPECT_EQ (PresetLibrary::candidatesBefore (four, c.current)[0], PresetLibrary::indexBefore (four, c.current));
    }

    // A lone current preset is its own only candidate; an empty list gives no candidates.
    EXPECT_EQ (PresetLibrary::candidatesAfter ({ "Solo" }, "Solo"), juce::Array<int> { 0 });
    EXPECT_EQ (PresetLibrary::candidatesBefore ({ "Solo" }, "Solo"), juce::Array<int> { 0 });
    EXPECT_TRUE (PresetLibrary::candidatesAfter ({}, "INIT").isEmpty());
    EXPECT_TRUE (PresetLibrary::candidatesBefore ({}, "INIT").isEmpty());
}

TEST (PresetLibrary, ExtensionRulesForAChosenFile)
{
    // No files are created here; only the file name of the result is compared.
    const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory);

    // Only a case-insensitive match of the extension is kept as typed; "Old.Bass" becomes
    // "Old.vpst" because the text after the last dot is replaced.
    const struct { const char* typed; const char* written; } cases[] =
    {
        { "Bass", "Bass.vpst" },
        { "Bass.vpst", "Bass.vpst" },
        { "Bass.VPST", "Bass.VPST" },        // written as typed
        { "Bass.Vpst", "Bass.Vpst" },
        { "Bass.txt", "Bass.vpst" },         // another extension is replaced
        { "Old.Bass", "Old.vpst" },          // the text after the last dot counts as an extension
        { "Bass.", "Bass.vpst" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetLibrary::withPresetExtension (dir.getChildFile (c.typed)).getFileName(), c.written) << c.typed;
}

TEST (PresetLibrary, SavingTargetsTheFileThatDiffersOnlyInTheExtensionsLetterCase)
{
    struct Case
    {
        juce::StringArray existing;
        const char* typed;
        juce::StringArray target;       // any of these
    };

    // Each case lists the files already present, the typed name and the acceptable targets. For
    // example, with Lead.VPST present, typing Lead.vpst targets Lead.VPST.
    const Case cases[] =
    {
        { {}, "Lead", { "Lead.vpst" } },
        { {}, "Lead.VPST", { "Lead.VPST" } },                           // written as typed
        { { "Lead.VPST" }, "Lead.vpst", { "Lead.VPST" } },              // the same preset
        { { "Lead.VPST" }, "Lead", { "Lead.VPST" } },
        { { "Lead.VPST" }, "Lead.txt", { "Lead.VPST" } },
        { { "Lead.vpst" }, "Lead.Vpst", { "Lead.vpst" } },
        { { "Lead.VPST", "Lead.vpst" }, "Lead.vpst", { "Lead.vpst" } }, // spelled exactly: that one
        { { "Lead.VPST", "Lead.vpst" }, "Lead.VPST", { "Lead.VPST" } },
        { { "Lead.VPST", "Lead.vpst" }, "Lead.Vpst", { "Lead.VPST", "Lead.vpst" } },
        { { "lead.vpst" }, "Lead", { "Lead.vpst" } },                   // the name's own letter case counts
        { { "Lead.VPST.vpst" }, "Lead.VPST", { "Lead.VPST" } },
        { { "Warm.Pad.VPST" }, "Warm.Pad.vpst", { "Warm.Pad.VPST" } },
        { { "Lead.vpst.old" }, "Lead", { "Lead.vpst" } },
    };

    for (const auto& c : cases)
    {
        TemporaryFolder folder;

        for (const auto& name : c.existing)
            touch (folder.get().getChildFile (name));

        // A folder is no preset file to write over.
        ASSERT_TRUE (folder.get().getChildFile ("Lead.VpSt").createDirectory());

        // "lead.vpst" does not match "Lead", since only the extension's letter case is ignored.
        // "Lead.VPST.vpst" has the name "Lead.VPST", and "Lead.vpst.old" has another extension, so
        // neither matches.
        const auto target = PresetLibrary::getSaveTarget (folder.get().getChildFile (c.typed));

        EXPECT_EQ (target.getParentDirectory(), folder.get()) << c.typed;
        // Several targets are allowed only where two existing files match equally.
        EXPECT_TRUE (c.target.contains (target.getFileName())) << c.typed << " -> " << target.getFileName();
    }
}

//==============================================================================
TEST (PresetLibrary, FileLayoutByteForByte)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Layout.vpst");

    juce::XmlElement root ("Vesmar");
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "in_gain");
    param->setAttribute ("value", "0.5");

    // 12 + 13 + 13 + 12 + 16 = 66 characters of attributes: the sixth wraps,
    // indented to stand under the first one's leading space.
    auto* granulizer = root.createNewChildElement ("Granulizer");
    granulizer->setAttribute ("density", "8");
    granulizer->setAttribute ("envelope", "2");
    granulizer->setAttribute ("size", "100.0");
    granulizer->setAttribute ("speed", "1.0");
    granulizer->setAttribute ("size_rnd", "0.25");
    granulizer->setAttribute ("speed_rnd", "0.5");
    granulizer->setAttribute ("pole", "0");

    ASSERT_TRUE (PresetLibrary::writePresetFile (root, file));

    // Expected bytes: CRLF line ends, a declaration, an empty line, a line holding one space, then
    // two-space indents.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        " \r\n"
        "<Vesmar>\r\n"
        "  <PARAM id=\"in_gain\" value=\"0.5\"/>\r\n"
        "  <Granulizer density=\"8\" envelope=\"2\" size=\"100.0\" speed=\"1.0\" size_rnd=\"0.25\"\r\n"
        "              speed_rnd=\"0.5\" pole=\"0\"/>\r\n"
        "</Vesmar>\r\n";

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written.toString().toStdString(), expected);
}

TEST (PresetLibrary, AFailedWriteLeavesTheTargetAsItWas)
{
    TemporaryFolder folder;
    const juce::XmlElement root ("Vesmar");

    // With a missing parent folder the write reports failure.
    EXPECT_FALSE (PresetLibrary::writePresetFile (root, folder.get().getChildFile ("missing").getChildFile ("A.vpst")));

    // A folder in the way (the framework would replace an empty one).
    const auto aFolder = folder.get().getChildFile ("Taken.vpst");
    // The folder holds a file, so it is not empty; the failed write must leave that file where it
    // was.
    ASSERT_TRUE (aFolder.getChildFile ("inside").create());
    EXPECT_FALSE (PresetLibrary::writePresetFile (root, aFolder));
    EXPECT_TRUE (aFolder.getChildFile ("inside").existsAsFile());
}

//==============================================================================
TEST (PresetLibrary, ReadsWhatItWrote)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("A.vpst");

    juce::XmlElement root ("Vesmar");
    root.createNewChildElement ("PARAM")->setAttribute ("id", "x_pos");
    ASSERT_TRUE (PresetLibrary::writePresetFile (root, file));

    const auto read = PresetLibrary::readPresetFile (file);
    ASSERT_NE (read, nullptr);
    // The false argument makes attribute order count, so the round trip must keep it.
    EXPECT_TRUE (read->isEquivalentTo (&root, false));
}

TEST (PresetLibrary, AByteOrderMarkIsNoPartOfTheDocument)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Bom.vpst");
    // Three byte-order-mark bytes come before the declaration; the root must still be read.
    const std::string text = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Vesmar a=\"1\"/>\r\n";
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

    const auto read = PresetLibrary::readPresetFile (file);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getTagName(), "Vesmar");
}

TEST (PresetLibrary, RefusesWhatIsNoOrdinaryFileOfSensibleSize)
{
    TemporaryFolder folder;
    const auto& dir = folder.get();

    EXPECT_EQ (PresetLibrary::readPresetFile (dir.getChildFile ("Missing.vpst")), nullptr);
    // A missing file and a directory are both refused with nullptr.
    EXPECT_EQ (PresetLibrary::readPresetFile (dir), nullptr);

    // A named pipe that nobody writes to would block the reader for ever.
    const auto pipe = dir.getChildFile ("Pipe.vpst");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (PresetLibrary::readPresetFile (pipe), nullptr);
    // The 5-second bound shows the reader returned without waiting for a writer on the pipe.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));

    // One byte over the limit, though well-formed: refused without parsing.
    const auto huge = dir.getChildFile ("Huge.vpst");
    {
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.openedOk());
        out << "<Vesmar>";
        // "<Vesmar>" is 8 characters and "</Vesmar>" is 9, so padding of maxFileBytes - 17 makes
        // the file exactly maxFileBytes long.
        const std::string padding (PresetFileFormat::maxFileBytes - 17, ' ');
        out.write (padding.data(), padding.size());
        out << "</Vesmar>";
    }
    ASSERT_EQ (huge.getSize(), (juce::int64) PresetFileFormat::maxFileBytes);
    // A file exactly at the limit is read; one appended space puts it one byte over, and it is
    // refused.
    EXPECT_NE (PresetLibrary::readPresetFile (huge), nullptr);
    huge.appendText (" ");
    EXPECT_EQ (PresetLibrary::readPresetFile (huge), nullptr);

    // Unreadable (the superuser reads anything, so the case means nothing then).
    if (geteuid() != 0)
    {
        const auto locked = dir.getChildFile ("Locked.vpst");
        touch (locked);
        // Mode 000 takes every permission from the file, so a process that is not the superuser
        // cannot open it.
        ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
        EXPECT_EQ (PresetLibrary::readPresetFile (locked), nullptr);
    }
}
