// The editor is offered only when the framework can list the system's fonts
// from names it can take (the home folder, the working folder, the
// environment and every name in the font folders, each valid UTF-8) and
// from font folders whose walk ends and holds nothing that would block it.
// The check runs once per process, and every instance gives the host its
// answer.

#include <gtest/gtest.h>

#include "platform/SystemFontsCheck.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryFolder.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <regex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

    /** Runs the font-check program, which its own watchdog ends with
        SIGALRM when it is still running after ten seconds. */
    vesmarhosttest::ChildRun runCheckProgram (const std::vector<std::string>& arguments, const std::string& home)
    {
        return vesmarhosttest::runChild (VESMAR_FONTS_CHECK_CHILD_PROGRAM, arguments, "/", home);
    }
}

TEST (SystemFontsCheck, EveryNameBelowAFolderIsLookedAt)
{
    TemporaryFolder folder;
    const auto root = pathOf (folder);
    fillWithFonts (root);
    EXPECT_TRUE (SystemFontsCheck::folderCanBeListed (root));

    for (const std::string badName : { "Caf\xe9.ttf", "X\x80", "\xc0" "abc", "\xf0" "ab", "\xff" })
    {
        const auto deep = root + "/truetype/roboto/" + badName;
        makeFile (deep);
        EXPECT_FALSE (SystemFontsCheck::folderCanBeListed (root)) << badName;
        unlink (deep.c_str());
    }

    // Below a link to a folder elsewhere, too.
    TemporaryFolder elsewhere;
    makeFile (pathOf (elsewhere) + "/Lead 5\x80 pad.otf");
    ASSERT_EQ (symlink (pathOf (elsewhere).c_str(), (root + "/linked").c_str()), 0);
    EXPECT_FALSE (SystemFontsCheck::folderCanBeListed (root));

    EXPECT_TRUE (SystemFontsCheck::folderCanBeListed (root + "/missing"));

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
        EXPECT_TRUE (SystemFontsCheck::passesNow());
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
        EXPECT_FALSE (SystemFontsCheck::passesNow()) << name;

        // An instance built in such a process offers no editor and makes none.
        const auto run = runCheckProgram ({ "two-instances", badHome }, badHome);
        EXPECT_EQ (run.status(), 0) << name << "\n" << run.errors;
        EXPECT_EQ (run.out.rfind ("editor 0 opens 0\neditor 0 opens 0\n", 0), 0u) << name << "\n" << run.out;
    }

    const ScopedEnvironmentVariable goodHome ("HOME", pathOf (home));

    {
        const ScopedEnvironmentVariable badDataHome ("XDG_DATA_HOME", "/tmp/d\xe0ta");
        EXPECT_FALSE (SystemFontsCheck::passesNow());
    }

    {
        const ScopedEnvironmentVariable badFontPath ("JUCE_FONT_PATH", pathOf (fonts) + ";/tmp/f\xe0nts");
        EXPECT_FALSE (SystemFontsCheck::passesNow());
    }

    const auto badFont = pathOf (fonts) + "/truetype/Caf\xe9.ttf";
    makeFile (badFont);
    EXPECT_FALSE (SystemFontsCheck::passesNow());
    unlink (badFont.c_str());
}

TEST (SystemFontsCheck, AWorkingFolderThatIsNotUtf8MeansNoEditor)
{
    TemporaryFolder folder;
    const auto badFolder = pathOf (folder) + "/w\xe0rk";
    ASSERT_EQ (mkdir (badFolder.c_str(), 0755), 0);

    std::vector<char> previous (4096);
    ASSERT_NE (getcwd (previous.data(), previous.size()), nullptr);

    ASSERT_EQ (chdir (badFolder.c_str()), 0);
    const auto passed = SystemFontsCheck::passesNow();
    ASSERT_EQ (chdir (previous.data()), 0);

    EXPECT_FALSE (passed);
    rmdir (badFolder.c_str());
}

//==============================================================================
TEST (SystemFontsCheck, RunsOncePerProcessAndEveryInstanceGivesTheHostTheSameAnswer)
{
    // The host reads the flag when it opens an instance; the framework asks
    // again when it makes the editor. Each instance's answer is the first
    // one of the process, and the second instance looks at no font folder.
    TemporaryFolder home, fonts;
    fillWithFonts (pathOf (fonts));
    const ScopedEnvironmentVariable fontPath ("JUCE_FONT_PATH", pathOf (fonts));
    const ScopedEnvironmentVariable dataHome ("XDG_DATA_HOME", std::nullopt);
    const auto badHome = pathOf (home) + "/h\xe0me";

    const auto goodFirst = runCheckProgram ({ "two-instances", badHome }, pathOf (home));
    ASSERT_EQ (goodFirst.status(), 0) << goodFirst.errors;
    EXPECT_TRUE (std::regex_search (goodFirst.out, std::regex ("^editor 1 opens [1-9][0-9]*\neditor 1 opens 0\n$")))
        << goodFirst.out;

    const auto badFirst = runCheckProgram ({ "two-instances", pathOf (home) }, badHome);
    ASSERT_EQ (badFirst.status(), 0) << badFirst.errors;
    EXPECT_EQ (badFirst.out, "editor 0 opens 0\neditor 0 opens 0\n");
}

//==============================================================================
namespace
{
    /** A font folder that the framework's walk could not get through, or
        would read again and again: each is refused, and the answer comes at
        once. A folder reached by two links is read twice, and such folds,
        one below the other, double the reading at every level. */
    struct BlockingLayout
    {
        const char* name;

        /** Puts the layout into the font folder; false when it cannot. */
        bool (*arrange) (const std::string& fonts, const std::string& elsewhere);
    };

    bool makeFifo (const std::string& path)      { return mkfifo (path.c_str(), 0644) == 0; }
    bool link (const char* target, const std::string& path)    { return symlink (target, path.c_str()) == 0; }

    bool makeSocket (const std::string& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;

        if (path.size() >= sizeof (address.sun_path))
            return false;

        std::strcpy (address.sun_path, path.c_str());
        const auto listening = socket (AF_UNIX, SOCK_STREAM, 0);
        const auto bound = listening >= 0 && bind (listening, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
        close (listening);
        return bound;
    }

    /** Folders 0 to `levels` below `folder`, each but the last with two
        links to the next: the framework reads folder k 2^k times. */
    bool stackRepeats (const std::string& folder, int levels)
    {
        for (int level = 0; level <= levels; ++level)
        {
            const auto path = folder + "/" + std::to_string (level);
            const auto next = folder + "/" + std::to_string (level + 1);

            if (mkdir (path.c_str(), 0755) != 0
                || (level < levels && ! (link (next.c_str(), path + "/a") && link (next.c_str(), path + "/b"))))
                return false;
        }

        return true;
    }

    class FontFolderLayouts : public ::testing::TestWithParam<BlockingLayout> {};
}

TEST_P (FontFolderLayouts, AreRefusedWithinASecond)
{
    TemporaryFolder home, fonts, elsewhere;
    fillWithFonts (pathOf (fonts));
    ASSERT_TRUE (GetParam().arrange (pathOf (fonts), pathOf (elsewhere)));

    const ScopedEnvironmentVariable fontPath ("JUCE_FONT_PATH", pathOf (fonts));
    const auto run = runCheckProgram ({ "check" }, pathOf (home));

    ASSERT_NE (run.status(), 128 + SIGALRM) << "the check was still running after ten seconds";
    ASSERT_EQ (run.status(), 0) << run.errors;

    std::smatch taken;
    ASSERT_TRUE (std::regex_search (run.out, taken, std::regex ("^passes 0\nmilliseconds ([0-9.e+-]+)\n$"))) << run.out;
    EXPECT_LT (std::stod (taken[1].str()), 1000.0);
    std::cout << "[ measured ] " << GetParam().name << ": refused in " << taken[1].str() << " ms" << std::endl;
}

INSTANTIATE_TEST_SUITE_P (BlockingLayouts, FontFolderLayouts, ::testing::Values (
    BlockingLayout { "a_fifo_named_like_a_font",
                     [] (const std::string& fonts, const std::string&) { return makeFifo (fonts + "/truetype/roboto/Pipe.ttf"); } },
    BlockingLayout { "a_link_to_a_fifo",
                     [] (const std::string& fonts, const std::string& elsewhere)
                     { return makeFifo (elsewhere + "/pipe") && link ((elsewhere + "/pipe").c_str(), fonts + "/truetype/Linked.otf"); } },
    BlockingLayout { "a_socket",
                     [] (const std::string& fonts, const std::string&) { return makeSocket (fonts + "/truetype/socket.pcf"); } },
    BlockingLayout { "a_link_to_a_device",
                     [] (const std::string& fonts, const std::string&) { return link ("/dev/zero", fonts + "/truetype/Zero.ttf"); } },
    BlockingLayout { "a_link_back_up",
                     [] (const std::string& fonts, const std::string&) { return link (fonts.c_str(), fonts + "/truetype/roboto/loop"); } },
    BlockingLayout { "links_to_itself_and_to_its_parent",
                     [] (const std::string& fonts, const std::string&)
                     { return link (".", fonts + "/truetype/self") && link ("..", fonts + "/truetype/up"); } },
    BlockingLayout { "repeats_stacked_inside_repeats",
                     [] (const std::string& fonts, const std::string& elsewhere)
                     { return link ((elsewhere + "/0").c_str(), fonts + "/deep") && stackRepeats (elsewhere, 17); } }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST (SystemFontsCheck, OrdinaryLinksPass)
{
    // A link to a font file and one to a folder elsewhere, each reached once,
    // and a link to nothing, which the framework cannot open either.
    TemporaryFolder home, fonts, elsewhere;
    fillWithFonts (pathOf (fonts));
    makeFile (pathOf (elsewhere) + "/Other.otf");
    ASSERT_TRUE (link ((pathOf (fonts) + "/truetype/roboto/Roboto-Medium.ttf").c_str(), pathOf (fonts) + "/Roboto.ttf"));
    ASSERT_TRUE (link (pathOf (elsewhere).c_str(), pathOf (fonts) + "/more"));
    ASSERT_TRUE (link ((pathOf (fonts) + "/gone").c_str(), pathOf (fonts) + "/Dangling.ttf"));

    EXPECT_TRUE (SystemFontsCheck::folderCanBeListed (pathOf (fonts)));

    const ScopedEnvironmentVariable fontPath ("JUCE_FONT_PATH", pathOf (fonts));
    const auto run = runCheckProgram ({ "check" }, pathOf (home));
    EXPECT_EQ (run.out.rfind ("passes 1\n", 0), 0u) << run.out << run.errors;
}

//==============================================================================
namespace
{
    /** A font folder that the framework's walk gets through: it passes, and
        the framework's own font list ends, having opened font folders
        `frameworkOpens` times (the three of fillWithFonts among them). */
    struct HarmlessLayout
    {
        const char* name;
        bool (*arrange) (const std::string& fonts, const std::string& elsewhere);
        int frameworkOpens;
    };

    void PrintTo (const HarmlessLayout& layout, std::ostream* out)
    {
        *out << layout.name;
    }

    class HarmlessFontFolderLayouts : public ::testing::TestWithParam<HarmlessLayout> {};
}

TEST_P (HarmlessFontFolderLayouts, PassAndTheFrameworksListEnds)
{
    TemporaryFolder home, fonts, elsewhere;
    fillWithFonts (pathOf (fonts));
    ASSERT_TRUE (GetParam().arrange (pathOf (fonts), pathOf (elsewhere)));

    EXPECT_TRUE (SystemFontsCheck::folderCanBeListed (pathOf (fonts)));

    const ScopedEnvironmentVariable fontPath ("JUCE_FONT_PATH", pathOf (fonts));
    const auto check = runCheckProgram ({ "check" }, pathOf (home));
    EXPECT_EQ (check.out.rfind ("passes 1\n", 0), 0u) << check.out << check.errors;

    const auto list = runCheckProgram ({ "framework-list" }, pathOf (home));
    ASSERT_NE (list.status(), 128 + SIGALRM) << "the framework's list was still running after ten seconds";
    EXPECT_EQ (list.status(), 0) << list.errors;
    EXPECT_EQ (list.out, "folder-opens " + std::to_string (GetParam().frameworkOpens) + "\n");
}

INSTANTIATE_TEST_SUITE_P (Layouts, HarmlessFontFolderLayouts, ::testing::Values (
    HarmlessLayout { "a_folder_reached_directly_and_through_a_link",
                     [] (const std::string& fonts, const std::string&)
                     { return mkdir ((fonts + "/collection").c_str(), 0755) == 0 && mkdir ((fonts + "/collection/sans").c_str(), 0755) == 0
                              && link ("collection/sans", fonts + "/favourites"); },
                     3 + 2 + 1 },
    HarmlessLayout { "two_links_to_one_folder",
                     [] (const std::string& fonts, const std::string& elsewhere)
                     { return link (elsewhere.c_str(), fonts + "/first") && link (elsewhere.c_str(), fonts + "/truetype/second"); },
                     3 + 2 },
    // The framework takes a socket for a folder (its type's bits include a
    // folder's) and tries to open it as one, in vain.
    HarmlessLayout { "a_socket_not_named_like_a_font",
                     [] (const std::string& fonts, const std::string&) { return makeSocket (fonts + "/.lock-socket"); },
                     3 + 1 },
    HarmlessLayout { "a_fifo_and_a_link_to_a_device_not_named_like_a_font",
                     [] (const std::string& fonts, const std::string&)
                     { return makeFifo (fonts + "/truetype/fonts.cache") && link ("/dev/null", fonts + "/truetype/null"); },
                     3 },
    HarmlessLayout { "repeats_stacked_inside_repeats_within_the_bound",
                     [] (const std::string& fonts, const std::string& elsewhere)
                     { return link ((elsewhere + "/0").c_str(), fonts + "/deep") && stackRepeats (elsewhere, 10); },
                     3 + 2047 }),
    [] (const auto& test) { return std::string (test.param.name); });
