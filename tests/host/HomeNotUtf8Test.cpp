// A home folder whose path is not valid UTF-8 (or is no absolute path): the
// framework would overflow a buffer turning it into text, when the library
// loads (the presets folder) and when the editor opens (the system's fonts).
// Our host runs as a child process with such a HOME: the plug-in loads and
// plays, offers no editor, and makes no folder anywhere. Under the address
// sanitizer an overflow would end the child.

#include "tests/host/ChildProcess.h"
#include "tests/host/ScratchFolder.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
    namespace fs = std::filesystem;

    struct Home
    {
        const char* name;
        std::string path;       // below the scratch folder when relative to it
    };

    std::vector<Home> homes()
    {
        return {
            { "Latin-1 letter",             "h\xe0me" },
            { "Latin-1 in a long name",     "Ambient \xe0 la maison - long evolving texture for film scoring and sound design v2" },
            { "lone continuation byte",     "X\x80" + std::string (240, 'a') },
            { "lead byte before text",      "Lead 5\xc0 pad" },
            { "four-byte lead before text", "\xf0" "abc" },
            { "overlong slash",             "home\xc0\xaf" "x" },
            { "invalid byte",               "\xff\xfe" },
        };
    }

    class HomeNotUtf8 : public ::testing::TestWithParam<Home>
    {
    };
}

TEST_P (HomeNotUtf8, ThePlugInLoadsPlaysHasNoEditorAndMakesNoFolder)
{
    vesmarhosttest::ScratchFolder scratch;
    ASSERT_FALSE (scratch.path.empty());

    const auto home = scratch.path / GetParam().path;
    ASSERT_TRUE (fs::create_directory (home));

    const auto info = vesmarhosttest::runChild (VESMAR_HOST_PROGRAM, { "info", VESMAR_PLUGIN_LIBRARY }, scratch.path, home);
    ASSERT_EQ (info.status(), 0) << info.errors;
    EXPECT_NE (info.out.find ("effect name: \"Vesmar\""), std::string::npos) << info.out;
    EXPECT_NE (info.out.find ("flags: 48 (can-replacing program-chunks)"), std::string::npos) << info.out;

    const auto rendered = (scratch.path / "out.wav").string();
    const auto render = vesmarhosttest::runChild (VESMAR_HOST_PROGRAM, { "render", VESMAR_PLUGIN_LIBRARY, "--out", rendered,
                                                                         "--seconds", "1", "--set", "9=1" },
                                                  scratch.path, home);
    ASSERT_EQ (render.status(), 0) << render.errors;

    const auto check = vesmarhosttest::runChild (VESMAR_HOST_PROGRAM, { "check-wav", rendered }, scratch.path, home);
    EXPECT_EQ (check.status(), 0) << check.out << check.errors;

    // The state goes to and fro as ever.
    const auto saved = (scratch.path / "state.chunk").string(), again = (scratch.path / "again.chunk").string();
    EXPECT_EQ (vesmarhosttest::runChild (VESMAR_HOST_PROGRAM, { "save-chunk", VESMAR_PLUGIN_LIBRARY, saved, "--set", "1=0.25" },
                                         scratch.path, home).status(), 0);
    EXPECT_EQ (vesmarhosttest::runChild (VESMAR_HOST_PROGRAM, { "load-chunk", VESMAR_PLUGIN_LIBRARY, saved, "--save", again },
                                         scratch.path, home).status(), 0);
    EXPECT_EQ (fs::file_size (saved), fs::file_size (again));

    EXPECT_TRUE (fs::is_empty (home)) << "no presets folder, no crash log";
}

INSTANTIATE_TEST_SUITE_P (Homes, HomeNotUtf8, ::testing::ValuesIn (homes()),
                          [] (const ::testing::TestParamInfo<Home>& home)
                          {
                              return vesmartest::testNameFrom (home.param.name);
                          });
