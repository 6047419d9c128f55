// The editor is offered only when the framework can list the system's fonts
// from names it can take: the home folder, the working folder, the
// environment and every name in the font folders, each valid UTF-8.

#include <gtest/gtest.h>

#include "platform/SystemFontsCheck.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryFolder.h"

#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using vesmartest::ScopedEnvironmentVariable;
    using vesmartest::TemporaryFolder;

    std::string pathOf (const TemporaryFolder& folder)
    {
        return folder.get().getFullPathName().toStdString();
    }

    void makeFile (const std::string& path)
    {
        std::ofstream (path) << "not really a font";
    }

    /** A font folder three levels deep with ordinary names. */
    void fillWithFonts (const std::string& root)
    {
        ASSERT_EQ (mkdir ((root + "/truetype").c_str(), 0755), 0);
        ASSERT_EQ (mkdir ((root + "/truetype/roboto").c_str(), 0755), 0);
        makeFile (root + "/truetype/roboto/Roboto-Medium.ttf");
        makeFile (root + "/truetype/roboto/R\xc3\xb6" "bot.ttf");
        makeFile (root + "/fonts.dir");
    }
}

TEST (SystemFontsCheck, EveryNameBelowAFolderIsLookedAt)
{
    TemporaryFolder folder;
    const auto root = pathOf (folder);
    fillWithFonts (root);
    EXPECT_TRUE (SystemFontsCheck::namesBelowAreValid (root));

    // A link back up is followed once; the walk ends.
    ASSERT_EQ (symlink (root.c_str(), (root + "/truetype/roboto/loop").c_str()), 0);
    EXPECT_TRUE (SystemFontsCheck::namesBelowAreValid (root));

    for (const std::string badName : { "Caf\xe9.ttf", "X\x80", "\xc0" "abc", "\xf0" "ab", "\xff" })
    {
        const auto deep = root + "/truetype/roboto/" + badName;
        makeFile (deep);
        EXPECT_FALSE (SystemFontsCheck::namesBelowAreValid (root)) << badName;
        unlink (deep.c_str());
    }

    // Below a link to a folder elsewhere, too.
    TemporaryFolder elsewhere;
    makeFile (pathOf (elsewhere) + "/Lead 5\x80 pad.otf");
    ASSERT_EQ (symlink (pathOf (elsewhere).c_str(), (root + "/linked").c_str()), 0);
    EXPECT_FALSE (SystemFontsCheck::namesBelowAreValid (root));

    EXPECT_TRUE (SystemFontsCheck::namesBelowAreValid (root + "/missing"));

    // The framework's own clean-up of the folders could not take that name.
    unlink ((pathOf (elsewhere) + "/Lead 5\x80 pad.otf").c_str());
}

TEST (SystemFontsCheck, TheEnvironmentAndTheFoldersDecide)
{
    TemporaryFolder home, fonts;
    fillWithFonts (pathOf (fonts));

    const ScopedEnvironmentVariable fontPath ("JUCE_FONT_PATH", pathOf (fonts));
    const ScopedEnvironmentVariable dataHome ("XDG_DATA_HOME", std::nullopt);

    {
        const ScopedEnvironmentVariable goodHome ("HOME", pathOf (home));
        EXPECT_TRUE (SystemFontsCheck::passes());

        VesmarAudioProcessor processor;
        EXPECT_TRUE (processor.hasEditor());
    }

    const std::pair<const char*, std::string> badHomes[] = {
        { "Latin-1",            pathOf (home) + "/h\xe0me" },
        { "lone continuation",  pathOf (home) + "/X\x80" + std::string (240, 'a') },
        { "relative",           "home" },
        { "empty",              "" },
    };

    for (const auto& [name, badHome] : badHomes)
    {
        const ScopedEnvironmentVariable homeVariable ("HOME", badHome);
        EXPECT_FALSE (SystemFontsCheck::passes()) << name;

        VesmarAudioProcessor processor;
        EXPECT_FALSE (processor.hasEditor()) << name;
        EXPECT_EQ (processor.createEditor(), nullptr) << name;
    }

    const ScopedEnvironmentVariable goodHome ("HOME", pathOf (home));

    {
        const ScopedEnvironmentVariable badDataHome ("XDG_DATA_HOME", "/tmp/d\xe0ta");
        EXPECT_FALSE (SystemFontsCheck::passes());
    }

    {
        const ScopedEnvironmentVariable badFontPath ("JUCE_FONT_PATH", pathOf (fonts) + ";/tmp/f\xe0nts");
        EXPECT_FALSE (SystemFontsCheck::passes());
    }

    const auto badFont = pathOf (fonts) + "/truetype/Caf\xe9.ttf";
    makeFile (badFont);
    EXPECT_FALSE (SystemFontsCheck::passes());
    unlink (badFont.c_str());
}

TEST (SystemFontsCheck, AnInstanceGivesTheHostTheSameAnswerEveryTime)
{
    // The host reads the flag once, at opening; the framework asks again
    // when it makes the editor, and the two answers must agree.
    TemporaryFolder home, fonts;
    fillWithFonts (pathOf (fonts));

    const ScopedEnvironmentVariable fontPath ("JUCE_FONT_PATH", pathOf (fonts));
    std::unique_ptr<VesmarAudioProcessor> builtWithoutEditor;

    {
        const ScopedEnvironmentVariable badHome ("HOME", pathOf (home) + "/h\xe0me");
        builtWithoutEditor = std::make_unique<VesmarAudioProcessor>();
    }

    const ScopedEnvironmentVariable goodHome ("HOME", pathOf (home));
    ASSERT_TRUE (SystemFontsCheck::passes());
    EXPECT_FALSE (builtWithoutEditor->hasEditor());
    EXPECT_EQ (builtWithoutEditor->createEditor(), nullptr);
}

TEST (SystemFontsCheck, AWorkingFolderThatIsNotUtf8MeansNoEditor)
{
    TemporaryFolder folder;
    const auto badFolder = pathOf (folder) + "/w\xe0rk";
    ASSERT_EQ (mkdir (badFolder.c_str(), 0755), 0);

    std::vector<char> previous (4096);
    ASSERT_NE (getcwd (previous.data(), previous.size()), nullptr);

    ASSERT_EQ (chdir (badFolder.c_str()), 0);
    const auto passed = SystemFontsCheck::passes();
    ASSERT_EQ (chdir (previous.data()), 0);

    EXPECT_FALSE (passed);
    rmdir (badFolder.c_str());
}
