// The crash log, written when the host process receives a fatal signal while
// the plug-in is loaded: our host is run as a child process with its own HOME.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    class TemporaryHome
    {
    public:
        TemporaryHome()
        {
            std::string pattern = (fs::temp_directory_path() / "vesmar-crash-XXXXXX").string();
            folder = mkdtemp (pattern.data());
        }

        ~TemporaryHome()    { fs::remove_all (folder); }

        fs::path logFile() const    { return fs::path (folder) / ".config" / "Halvane Vorlen" / "VesmarLog.txt"; }

        std::string folder;
    };

    /** Runs our host with HOME pointing elsewhere; returns its wait status. */
    int runHost (const std::string& home, const std::vector<std::string>& arguments)
    {
        const auto child = fork();

        if (child == 0)
        {
            setenv ("HOME", home.c_str(), 1);
            unsetenv ("XDG_CONFIG_HOME");

            std::vector<char*> argv { const_cast<char*> (VESMAR_HOST_PROGRAM) };

            for (const auto& argument : arguments)
                argv.push_back (const_cast<char*> (argument.c_str()));

            argv.push_back (nullptr);
            freopen ("/dev/null", "w", stdout);
            execv (VESMAR_HOST_PROGRAM, argv.data());
            _exit (127);
        }

        int status = 0;
        waitpid (child, &status, 0);
        return status;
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
    TemporaryHome home;
    const auto status = runHost (home.folder, { "raise-signal", VESMAR_PLUGIN_LIBRARY });

    // The framework's handler ends the process itself once the log is written.
    ASSERT_TRUE (WIFSIGNALED (status));
    EXPECT_EQ (WTERMSIG (status), SIGKILL);

    const auto lines = linesOf (home.logFile());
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
    TemporaryHome home;
    const auto status = runHost (home.folder, { "raise-signal", VESMAR_PLUGIN_LIBRARY, "--unload-first",
                                                "--signal", std::to_string (SIGABRT) });

    // The default action ends the process with the signal it raised, and the
    // plug-in's handler writes nothing.
    ASSERT_TRUE (WIFSIGNALED (status));
    EXPECT_EQ (WTERMSIG (status), SIGABRT);
    EXPECT_FALSE (fs::exists (home.logFile()));
}
