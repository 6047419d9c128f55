// A host that crashes never hangs: whatever state its heap and its locks are
// in, and whatever lies where the crash log should be, the process ends
// within two seconds of the crash, by a signal, and the log holds what it can.
//
// Each case runs CrashScenarioChild (the plug-in open, its audio thread
// running) with HOME pointing at a scratch folder, and prints how long the
// child took to end after the crash.
//
// Built without sanitizers only: they bring their own allocator (no arena
// lock to hold, and a double free is their report, not glibc's abort) and
// their own handling of fatal signals.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
    struct ChildEnd
    {
        bool ended = false;
        int waitStatus = 0;
        std::optional<double> millisecondsAfterTheCrash;
    };

    long long monotonicNanoseconds()
    {
        struct timespec now {};
        clock_gettime (CLOCK_MONOTONIC, &now);
        return (long long) now.tv_sec * 1000000000LL + now.tv_nsec;
    }

    /** Runs the child with HOME set to the given bytes. Its standard output
        closes when the process is gone, so that moment is taken as its end;
        a child still there after ten seconds is killed and counts as hung. */
    ChildEnd runCrashingChild (const std::string& scenario, const std::string& home)
    {
        int output[2];

        if (pipe2 (output, O_CLOEXEC) != 0)
            return {};

        const auto child = fork();

        if (child == 0)
        {
            setenv ("HOME", home.c_str(), 1);
            unsetenv ("XDG_CONFIG_HOME");
            dup2 (output[1], STDOUT_FILENO);

            if (const auto quiet = open ("/dev/null", O_WRONLY); quiet >= 0)
                dup2 (quiet, STDERR_FILENO);

            execl (VESMAR_CRASH_CHILD_PROGRAM, VESMAR_CRASH_CHILD_PROGRAM, scenario.c_str(), (char*) nullptr);
            _exit (127);
        }

        close (output[1]);

        ChildEnd end;
        std::string printed;
        const auto deadline = monotonicNanoseconds() + 10'000'000'000LL;

        for (;;)
        {
            const auto left = (deadline - monotonicNanoseconds()) / 1'000'000;
            struct pollfd wanted { output[0], POLLIN, 0 };

            if (left <= 0 || poll (&wanted, 1, (int) left) <= 0)
                break;

            char buffer[256];
            const auto got = read (output[0], buffer, sizeof (buffer));

            if (got > 0)
            {
                printed.append (buffer, (size_t) got);
                continue;
            }

            end.ended = true;
            const auto crashAt = printed.find ("crash-at ");

            if (crashAt != std::string::npos)
                end.millisecondsAfterTheCrash = (double) (monotonicNanoseconds()
                                                          - std::stoll (printed.substr (crashAt + 9))) / 1.0e6;
            break;
        }

        close (output[0]);

        if (! end.ended)
            kill (child, SIGKILL);

        waitpid (child, &end.waitStatus, 0);
        return end;
    }

    std::string signalName (int status)
    {
        return WIFSIGNALED (status) ? std::string (strsignal (WTERMSIG (status))) : "exit " + std::to_string (WEXITSTATUS (status));
    }

    /** Checks that the child ended by the given signal within two seconds
        of its crash, and prints how long it took. */
    void expectEndedSoonBy (const ChildEnd& end, int signal, const std::string& scenario)
    {
        ASSERT_TRUE (end.ended) << scenario << ": still running ten seconds after the crash";
        ASSERT_TRUE (end.millisecondsAfterTheCrash.has_value()) << scenario << ": never reached the crash";
        EXPECT_TRUE (WIFSIGNALED (end.waitStatus) && WTERMSIG (end.waitStatus) == signal)
            << scenario << ": " << signalName (end.waitStatus);
        EXPECT_LT (*end.millisecondsAfterTheCrash, 2000.0) << scenario;

        std::cout << "[ measured ] " << scenario << ": ended by " << signalName (end.waitStatus)
                  << " " << juce::String (*end.millisecondsAfterTheCrash, 1) << " ms after the crash" << std::endl;
    }

    /** The scratch home of one child. */
    class ChildHome
    {
    public:
        ChildHome()
        {
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("vesmar-crash-XXXXXX").getFullPathName().toStdString();

            if (mkdtemp (pattern.data()) != nullptr)
                home = juce::File (pattern);
        }

        ~ChildHome()
        {
            logFolder().setReadOnly (false);
            home.deleteRecursively();
        }

        juce::File logFolder() const    { return home.getChildFile (".config").getChildFile ("Halvane Vorlen"); }
        juce::File log() const          { return logFolder().getChildFile ("VesmarLog.txt"); }
        std::string path() const        { return home.getFullPathName().toStdString(); }

    private:
        juce::File home;
    };

    /** What a log written at a crash holds, line by line. */
    struct CrashLogContent
    {
        explicit CrashLogContent (const juce::File& file)
        {
            lines.addLines (file.loadFileAsString());
            lines.removeEmptyStrings();
        }

        int count (const juce::String& line) const
        {
            int found = 0;

            for (const auto& each : lines)
                found += each == line ? 1 : 0;

            return found;
        }

        int index (const juce::String& line) const     { return lines.indexOf (line); }

        bool hasHeader() const
        {
            const auto welcome = index ("Halvane Vorlen Vesmar");

            return welcome >= 1
                && lines[welcome - 1] == "**********************************************************"
                && std::regex_match (lines[welcome + 1].toStdString(),
                                     std::regex ("Log started: [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}[ap]m"));
        }

        int frames() const
        {
            int found = 0;

            for (const auto& each : lines)
                found += each.contains ("[0x") ? 1 : 0;

            return found;
        }

        bool endsWithSystemInformation() const
        {
            const auto info = index ("Vesmar v 1.0.0");
            return info > index ("Halvane Vorlen Vesmar")
                && info + 5 == lines.size()
                && lines[info + 2] == "Linux"
                && lines[info + 3].startsWith ("CPU : ")
                && lines[info + 4].startsWith ("Memory : ");
        }

        juce::StringArray lines;
    };

    struct HeapAndThreadCase
    {
        const char* scenario;
        int endingSignal;
        bool logComplete;
    };

    class CrashWithThePlugInOpen : public ::testing::TestWithParam<HeapAndThreadCase> {};
}

TEST_P (CrashWithThePlugInOpen, EndsWithinTwoSecondsAndLeavesWhatItCanInTheLog)
{
    const auto& scenario = GetParam();
    ChildHome home;

    const auto end = runCrashingChild (scenario.scenario, home.path());
    expectEndedSoonBy (end, scenario.endingSignal, scenario.scenario);

    const CrashLogContent log (home.log());
    EXPECT_EQ (log.count ("Halvane Vorlen Vesmar"), 1) << log.lines.joinIntoString ("\n");
    EXPECT_TRUE (log.hasHeader()) << log.lines.joinIntoString ("\n");

    if (scenario.logComplete)
    {
        EXPECT_GE (log.frames(), 3) << log.lines.joinIntoString ("\n");
        EXPECT_TRUE (log.endsWithSystemInformation()) << log.lines.joinIntoString ("\n");
    }
    else
    {
        // The handler went wrong after the header and ended there.
        EXPECT_EQ (log.frames(), 0);
        EXPECT_EQ (log.index ("Vesmar v 1.0.0"), -1);
    }
}

// The framework's handler ends the process with SIGKILL once the log is
// written; a fault inside the handler ends it with that fault's own signal,
// and a handler that never finishes is ended by its watchdog's alarm.
INSTANTIATE_TEST_SUITE_P (HeapsLocksAndThreads, CrashWithThePlugInOpen, ::testing::Values (
    HeapAndThreadCase { "segmentation-fault", SIGKILL, true },
    HeapAndThreadCase { "double-free", SIGKILL, true },
    HeapAndThreadCase { "segmentation-fault-while-the-allocator-is-locked", SIGKILL, true },
    HeapAndThreadCase { "two-threads-at-once", SIGKILL, true },
    HeapAndThreadCase { "fault-inside-the-handler", SIGSEGV, false },
    HeapAndThreadCase { "stalled-handler", SIGALRM, false }),
    [] (const auto& test)
    {
        return juce::String (test.param.scenario).replaceCharacter ('-', '_').toStdString();
    });

//==============================================================================
namespace
{
    struct LogPlaceCase
    {
        const char* name;

        /** Puts something in the log's place; returns false when it cannot. */
        bool (*arrange) (const ChildHome&);

        /** Whether what was put there is still there, as it was. */
        bool (*isUnchanged) (const ChildHome&);
    };

    bool isSymbolicLinkTo (const juce::File& file, const char* target)
    {
        char read[64] {};
        return readlink (file.getFullPathName().toRawUTF8(), read, sizeof (read) - 1) > 0 && juce::String (read) == target;
    }

    class CrashWithTheLogOutOfReach : public ::testing::TestWithParam<LogPlaceCase> {};
}

TEST_P (CrashWithTheLogOutOfReach, EndsWithinTwoSecondsAndLeavesThePlaceAsItWas)
{
    const auto& place = GetParam();
    ChildHome home;
    ASSERT_TRUE (place.arrange (home));

    // A reader on a FIFO would receive whatever the handler wrote into it.
    struct stat status {};
    const auto isFifo = stat (home.log().getFullPathName().toRawUTF8(), &status) == 0 && S_ISFIFO (status.st_mode);
    const auto reader = isFifo ? open (home.log().getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK) : -1;

    const auto end = runCrashingChild ("segmentation-fault", home.path());
    expectEndedSoonBy (end, SIGKILL, place.name);
    EXPECT_TRUE (place.isUnchanged (home));

    if (reader >= 0)
    {
        char got[16];
        EXPECT_LE (read (reader, got, sizeof (got)), 0);
        close (reader);
    }
}

INSTANTIATE_TEST_SUITE_P (PlacesOfTheLog, CrashWithTheLogOutOfReach, ::testing::Values (
    LogPlaceCase { "the_log_a_fifo",
                   [] (const ChildHome& home) { return home.logFolder().createDirectory().wasOk()
                                                    && mkfifo (home.log().getFullPathName().toRawUTF8(), 0644) == 0; },
                   [] (const ChildHome& home) { struct stat status {};
                                                return stat (home.log().getFullPathName().toRawUTF8(), &status) == 0
                                                    && S_ISFIFO (status.st_mode); } },
    LogPlaceCase { "the_log_a_folder",
                   [] (const ChildHome& home) { return home.log().createDirectory().wasOk(); },
                   [] (const ChildHome& home) { return home.log().isDirectory()
                                                    && home.log().getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0; } },
    LogPlaceCase { "the_log_a_link_to_dev_full",
                   [] (const ChildHome& home) { return home.logFolder().createDirectory().wasOk()
                                                    && symlink ("/dev/full", home.log().getFullPathName().toRawUTF8()) == 0; },
                   [] (const ChildHome& home) { return isSymbolicLinkTo (home.log(), "/dev/full"); } },
    LogPlaceCase { "the_log_folder_read_only",
                   // A process with root's rights writes there all the same.
                   [] (const ChildHome& home) { return home.logFolder().createDirectory().wasOk()
                                                    && chmod (home.logFolder().getFullPathName().toRawUTF8(), 0555) == 0; },
                   [] (const ChildHome& home) { return geteuid() == 0 || ! home.log().exists(); } },
    LogPlaceCase { "the_log_folder_under_a_file",
                   [] (const ChildHome& home) { return home.logFolder().getParentDirectory().replaceWithText ("not a folder"); },
                   [] (const ChildHome& home) { return home.logFolder().getParentDirectory().loadFileAsString() == "not a folder"; } }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST (CrashWithoutAnApplicationDataFolder, EndsWithinTwoSecondsAndWritesNothing)
{
    // A home folder whose path is not UTF-8 gives no application-data folder.
    ChildHome scratch;
    const auto home = scratch.path() + "/\xff\xfe";
    ASSERT_EQ (mkdir (home.c_str(), 0755), 0);

    const auto end = runCrashingChild ("segmentation-fault", home);
    expectEndedSoonBy (end, SIGKILL, "no application-data folder");

    struct stat status {};
    EXPECT_NE (lstat ((home + "/.config").c_str(), &status), 0);

    // Removed here: the framework cannot be given such a name.
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
}
