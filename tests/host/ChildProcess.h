#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vesmarhosttest
{
    /** How a program run as a child process ended, and what it printed. */
    struct ChildRun
    {
        int waitStatus = -1;
        std::string out, errors;

        /** The status as a shell reports it: the exit code, or 128 and the
            number of the signal that ended the process. */
        int status() const
        {
            return WIFEXITED (waitStatus) ? WEXITSTATUS (waitStatus) : 128 + WTERMSIG (waitStatus);
        }
    };

    inline std::string readWhole (FILE* file)
    {
        std::string text;

        if (file == nullptr)
            return text;

        std::rewind (file);
        char buffer[4096];

        for (size_t got; (got = std::fread (buffer, 1, sizeof (buffer), file)) > 0;)
            text.append (buffer, got);

        return text;
    }

    /** Runs a program in a working folder with HOME pointing at `home` (so
        that whatever it writes into the user's folders lands there), and
        collects its standard output and error. */
    inline ChildRun runChild (const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& workingFolder, const std::filesystem::path& home)
    {
        auto* out = std::tmpfile();
        auto* errors = std::tmpfile();
        ChildRun run;

        if (out == nullptr || errors == nullptr)
            return run;

        const auto child = fork();

        if (child == 0)
        {
            setenv ("HOME", home.c_str(), 1);
            unsetenv ("XDG_CONFIG_HOME");

            if (chdir (workingFolder.c_str()) != 0)
                _exit (126);

            dup2 (fileno (out), STDOUT_FILENO);
            dup2 (fileno (errors), STDERR_FILENO);

            std::vector<char*> argv { const_cast<char*> (program.c_str()) };

            for (const auto& argument : arguments)
                argv.push_back (const_cast<char*> (argument.c_str()));

            argv.push_back (nullptr);
            execv (program.c_str(), argv.data());
            _exit (127);
        }

        if (child > 0)
            waitpid (child, &run.waitStatus, 0);

        run.out = readWhole (out);
        run.errors = readWhole (errors);
        std::fclose (out);
        std::fclose (errors);
        return run;
    }

    /** Runs `body` in a copy of this process that a watchdog ends after
        `seconds`, for what may hang or bring the process down; the test's
        expectations in `body` print as they fail. Returns the child's status
        as a shell reports it: 0 when every expectation held, 1 when one
        failed, 128 and the signal that ended it otherwise (SIGALRM: the
        watchdog). Call it before this process starts threads of its own. */
    inline int runInChildProcess (const std::function<void()>& body, unsigned seconds = 60)
    {
        std::fflush (nullptr);
        const auto child = fork();

        if (child == 0)
        {
            alarm (seconds);
            body();
            std::fflush (nullptr);
            _exit (::testing::Test::HasFailure() ? 1 : 0);
        }

        ChildRun run;

        if (child > 0)
            waitpid (child, &run.waitStatus, 0);

        return run.status();
    }
} // namespace vesmarhosttest
