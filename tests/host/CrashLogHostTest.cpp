// The crash log, written when the host process receives a fatal signal while
// the plug-in is loaded: our host is run as a child process with its own HOME.

#include "tests/host/ChildProcess.h"
#include "tests/host/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    namespace fs = std::filesystem;
    using vesmarhosttest::ScratchFolder;

    fs::path logFileIn (const ScratchFolder& home)
    {
        return home.path / ".config" / "Halvane Vorlen" / "VesmarLog.txt";
    }

    /** Runs our host with HOME pointing elsewhere; returns its wait status. */
    int runHost (const ScratchFolder& home, const std::vector<std::string>& arguments)
    {
        return vesmarhosttest::runChild (VESMAR_HOST_PROGRAM, arguments, home.path, home.path).waitStatus;
    }

    std::vector<std::string> linesOf (const fs::path& file)
    {
        std::ifstream in (file);
        std::vector<std::string> lines;

        for (std::string line; std::getline (in, line);)
        {
            if (! line.empty() && line.back() == '\r')
                line.pop_back();

            lines.push_back (line);
        }

        return lines;
    }

    int indexOf (const std::vector<std::string>& lines, const std::string& line, int from = 0)
    {
        for (auto i = (size_t) from; i < lines.size(); ++i)
            if (lines[i] == line)
                return (int) i;

        return -1;
    }
}

TEST (CrashLogThroughHost, AFatalSignalInTheHostWritesTheLogAndEndsTheProcess)
{
    ScratchFolder home ("vesmar-crash");
    const auto status = runHost (home, { "raise-signal", VESMAR_PLUGIN_LIBRARY });

    // The framework's handler ends the process itself once the log is written.
    ASSERT_TRUE (WIFSIGNALED (status));
    EXPECT_EQ (WTERMSIG (status), SIGKILL);

    const auto lines = linesOf (logFileIn (home));
    const auto welcome = indexOf (lines, "Halvane Vorlen Vesmar");
    ASSERT_GE (welcome, 1);
    EXPECT_EQ (lines[(size_t) welcome - 1], "**********************************************************");
    EXPECT_EQ (lines[(size_t) welcome + 1].rfind ("Log started: ", 0), 0u);

    const auto info = indexOf (lines, "Vesmar v 1.0.0", welcome);
    ASSERT_GT (info, welcome + 2);
    ASSERT_GE (lines.size(), (size_t) info + 5);

    int frames = 0;

    for (auto i = welcome + 2; i < info; ++i)
        if (lines[(size_t) i].find ("[0x") != std::string::npos)
            ++frames;

    EXPECT_GE (frames, 3);

    EXPECT_FALSE (lines[(size_t) info + 1].empty());     // the host's description
    EXPECT_EQ (lines[(size_t) info + 2], "Linux");
    EXPECT_TRUE (std::regex_match (lines[(size_t) info + 3], std::regex ("CPU : [0-9]+ x [0-9]+ MHz"))) << lines[(size_t) info + 3];
    EXPECT_TRUE (std::regex_match (lines[(size_t) info + 4], std::regex ("Memory : [0-9]+ MB"))) << lines[(size_t) info + 4];
}

TEST (CrashLogThroughHost, OnceThePlugInIsGoneTheHostsOwnSignalHandlingIsBack)
{
    ScratchFolder home ("vesmar-crash");
    const auto status = runHost (home, { "raise-signal", VESMAR_PLUGIN_LIBRARY, "--unload-first",
                                                "--signal", std::to_string (SIGABRT) });

    // The default action ends the process with the signal it raised, and the
    // plug-in's handler writes nothing.
    ASSERT_TRUE (WIFSIGNALED (status));
    EXPECT_EQ (WTERMSIG (status), SIGABRT);
    EXPECT_FALSE (fs::exists (logFileIn (home)));
}
