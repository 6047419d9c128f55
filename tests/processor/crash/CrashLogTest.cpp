/*
 * Tests the crash log. Asking for the log's path appends a header and the system description each
 * time. An oversized log is cut to its last 128 KB or less, starting at a line break. Installing
 * the fatal-signal handlers stacks, and a crash in a forked child must leave a header, backtrace
 * frames and system lines. The cut is compared with juce::FileLogger::trimFileSize and tried
 * against refusing disks, a symlink, a file mode, a sparse file and things other than regular
 * files standing in the log's place. The handler test saves the process's own handlers and puts
 * them back at its end.
 */
#include <gtest/gtest.h>

#include "processor/crash/CrashHandlerInstallation.h"
#include "processor/crash/CrashLog.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <regex>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    using vesmartest::TemporaryHome;

    // Counts overlapping matches, because each search resumes one character after the last hit:
    // "aaa" holds "aa" twice.
    int countOf (const juce::String& text, const juce::String& part)
    {
        int count = 0;

        for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
            ++count;

        return count;
    }

    /** The five lines that describe product, host and machine, in order, starting
        at the given line. */
    void expectSystemInfoAt (const juce::StringArray& lines, int first)
    {
        // An assertion here returns from this helper only, not from the test, but it stops the
        // five lines below from being read past the end.
        ASSERT_LE (first + 5, lines.size());
        EXPECT_EQ (lines[first], "Vesmar v 1.0.0");
        EXPECT_EQ (lines[first + 1], juce::PluginHostType().getHostDescription());
        EXPECT_EQ (lines[first + 2], juce::SystemStats::getOperatingSystemName());
        EXPECT_TRUE (std::regex_match (lines[first + 3].toStdString(), std::regex ("CPU : [0-9]+ x [0-9]+ MHz"))) << lines[first + 3];
        EXPECT_TRUE (std::regex_match (lines[first + 4].toStdString(), std::regex ("Memory : [0-9]+ MB"))) << lines[first + 4];
    }

    /** Fills the log with 200 KB of numbered lines; returns them. */
    juce::String writeLongLog (const TemporaryHome& home)
    {
        juce::MemoryOutputStream oldLines;

        // Stops the first time the text reaches 200 KB, so the log ends just over 200 * 1024
        // bytes, well above the 128 KB cut.
        for (int i = 0; oldLines.getDataSize() < 200 * 1024; ++i)
            oldLines << "old line " << i << "\n";

        const auto old = oldLines.toString();
        home.crashLog().getParentDirectory().createDirectory();
        // The old lines end in a bare LF, unlike the CR LF the framework writes, so kept text and
        // new header can be told apart.
        EXPECT_TRUE (home.crashLog().replaceWithText (old, false, false, "\n"));
        return old;
    }

    /** What is kept of the old lines is their end, just under 128 KB of it,
        starting at the line break where the cut falls. */
    void expectTheEndCutFromALineBreak (const juce::String& kept, const juce::String& old)
    {
        // A bound of 127 to 128 KB means the cut dropped less than one old line's length past the
        // limit.
        EXPECT_LE (kept.length(), 128 * 1024);
        EXPECT_GT (kept.length(), 127 * 1024);
        // The kept part begins with the line break itself, not with the text after it.
        EXPECT_TRUE (kept.startsWith ("\nold line "));
        EXPECT_TRUE (old.endsWith (kept));
    }

    // Every helper below indexes its arrays in this order, so SignalHandlers[i] belongs to
    // fatalSignals[i].
    constexpr std::array<int, 6> fatalSignals { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };

    // Two empty handlers with distinct addresses, so a check can tell whose handler is installed.
    void hostsOwnHandler (int) {}
    void someoneElsesHandler (int) {}

    using SignalHandlers = std::array<struct sigaction, fatalSignals.size()>;

    // A null new action only reads each current disposition and changes nothing.
    SignalHandlers currentHandlers()
    {
        SignalHandlers handlers {};

        for (size_t i = 0; i < fatalSignals.size(); ++i)
            sigaction (fatalSignals[i], nullptr, &handlers[i]);

        return handlers;
    }

    void setHandlers (const SignalHandlers& handlers)
    {
        for (size_t i = 0; i < fatalSignals.size(); ++i)
            sigaction (fatalSignals[i], &handlers[i], nullptr);
    }

    void setPlainHandler (int signal, void (*handler) (int))
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset (&action.sa_mask);
        sigaction (signal, &action, nullptr);
    }

    bool handlerIs (int signal, void (*handler) (int))
    {
        struct sigaction current {};
        sigaction (signal, nullptr, &current);
        // With SA_SIGINFO set, the handler lives in sa_sigaction, so sa_handler means nothing and
        // the check fails.
        return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == handler;
    }
}

TEST (CrashLog, OpeningTheLogFromTheMenuTwiceAppendsTwoHeadersAndTwoDescriptions)
{
    TemporaryHome home;

    // The first call writes one header and description; the second call writes the other.
    const auto path = CrashLog::getCrashLogPath();
    EXPECT_EQ (path, home.crashLog().getFullPathName());
    EXPECT_EQ (CrashLog::getCrashLogPath(), path);

    // The framework ends every line with CR LF and leaves an empty line after its header.
    const auto text = home.crashLog().loadFileAsString();
    EXPECT_EQ (countOf (text, "\r\n**********************************************************\r\n"
                              "Halvane Vorlen Vesmar\r\nLog started: "), 2);
    EXPECT_EQ (countOf (text, "Vesmar v 1.0.0"), 2);

    juce::StringArray lines;
    lines.addLines (text);

    // The system lines start two lines after each "Log started:", because of the empty line after
    // the framework's header.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith ("Log started: "))
            expectSystemInfoAt (lines, i + 2);
}

TEST (CrashLog, AFileOverTheLimitIsCutAtTheNextOpeningFromALineBreak)
{
    TemporaryHome home;
    const auto old = writeLongLog (home);
    // Called only for its side effect: the cut, then one new header.
    CrashLog::getCrashLogPath();

    // What is kept ends where the new header begins.
    const auto text = home.crashLog().loadFileAsString();
    // The new header begins with CR LF and stars, so everything before it is what the cut kept.
    expectTheEndCutFromALineBreak (text.upToFirstOccurrenceOf ("\r\n*****", false, false), old);
    EXPECT_EQ (countOf (text, "Vesmar v 1.0.0"), 1);
}

TEST (CrashLog, MemoryLineCountsWholeMegabytesPlusOne)
{
    const juce::uint64 gibibyte = 1024ull * 1024 * 1024;
    // 8 GiB is exactly 8192 MB, giving 8193. One byte less is 8191 whole MB, giving 8192. Zero
    // bytes still give 1.
    EXPECT_EQ (CrashLog::memoryLineMegabytes (8 * gibibyte), 8193);
    EXPECT_EQ (CrashLog::memoryLineMegabytes (8 * gibibyte - 1), 8192);
    EXPECT_EQ (CrashLog::memoryLineMegabytes (0), 1);
    EXPECT_GT (CrashLog::installedMemoryBytes(), 0u);
}

TEST (CrashLog, AFatalSignalWritesHeaderBacktraceAndSystemInformation)
{
    TemporaryHome home;

    // The crash happens in a child, so only the child process ends.
    const auto child = fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        const CrashHandlerInstallation installation;
        raise (SIGSEGV);
        _exit (0);      // not reached: the framework's handler ends the process
    }

    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    // The child must end by a signal; an exit would mean the handler returned.
    EXPECT_TRUE (WIFSIGNALED (status));

    juce::StringArray lines;
    lines.addLines (home.crashLog().loadFileAsString());

    const auto started = lines.indexOf ("Halvane Vorlen Vesmar");
    // Requiring index 1 or more makes the line before, the stars, readable.
    ASSERT_GE (started, 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[started - 1].startsWith ("*****"));
    EXPECT_TRUE (lines[started + 1].startsWith ("Log started: "));

    const auto info = lines.indexOf ("Vesmar v 1.0.0");
    ASSERT_GT (info, started + 2);

    int frames = 0;

    // Backtrace frames are the lines holding "[0x" between the header and the system lines; the
    // test wants at least two.
    for (int i = started + 2; i < info; ++i)
        if (lines[i].contains ("[0x"))
            ++frames;

    EXPECT_GE (frames, 2) << lines.joinIntoString ("\n");
    expectSystemInfoAt (lines, info);
}

TEST (CrashLog, TheLastInstallationPutsBackTheHandlersInForceBeforeTheFirst)
{
    // Fails if an earlier test left an installation alive, since the counts below assume a fresh
    // start.
    ASSERT_EQ (CrashHandlerInstallation::getNumInstallations(), 0);

    const auto original = currentHandlers();

    for (auto signal : fatalSignals)
        setPlainHandler (signal, hostsOwnHandler);

    {
        auto first = std::make_unique<CrashHandlerInstallation>();
        auto second = std::make_unique<CrashHandlerInstallation>();
        EXPECT_EQ (CrashHandlerInstallation::getNumInstallations(), 2);

        // While any installation exists, no fatal signal may still reach the host's handler.
        for (auto signal : fatalSignals)
            EXPECT_FALSE (handlerIs (signal, hostsOwnHandler)) << signal;

        const auto frameworks = currentHandlers();
        // With one installation gone and one left, the framework's handlers must stay exactly as
        // they were.
        first.reset();

        // One instance is left: the crash handler stays in force.
        for (size_t i = 0; i < fatalSignals.size(); ++i)
            EXPECT_EQ (currentHandlers()[i].sa_handler, frameworks[i].sa_handler);

        // Someone else takes SIGBUS over meanwhile; theirs is left in place.
        setPlainHandler (SIGBUS, someoneElsesHandler);
    }

    EXPECT_EQ (CrashHandlerInstallation::getNumInstallations(), 0);

    // After the last installation, each signal the framework still held returns to the host's
    // handler. SIGBUS keeps the handler that replaced the framework's in the meantime.
    for (auto signal : fatalSignals)
        EXPECT_TRUE (handlerIs (signal, signal == SIGBUS ? someoneElsesHandler : hostsOwnHandler)) << signal;

    // Restores the dispositions from before the test, so later tests start from the process's own.
    setHandlers (original);
}

TEST (CrashLog, InstallingTheHandlerCutsALongLogAndWritesNothingElse)
{
    TemporaryHome home;
    const auto old = writeLongLog (home);

    {
        // Only a cut is expected: the file must equal the kept end exactly, with no header added.
        const CrashHandlerInstallation installation;
    }

    expectTheEndCutFromALineBreak (home.crashLog().loadFileAsString(), old);
}

TEST (CrashLog, OurCutKeepsWhatTheFrameworksOwnCutKeeps)
{
    // In the third log, 1000 + 1 + (limit - 1) bytes leave the break as the first kept byte. In
    // the fourth, the break falls one byte before the kept end.
    const auto limit = (int) CrashLog::maxInitialFileSize;

    // Line ends of either kind, a break right where the cut falls, one just
    // after it, and an end with no break at all, which is left as it is.
    const struct { const char* what; juce::String text; } logs[] =
    {
        { "LF lines", juce::String::repeatedString ("a log line\n", 20000) },
        { "CR LF lines", juce::String::repeatedString ("a log line\r\n", 20000) },
        { "a break where the cut falls", juce::String::repeatedString ("x", 1000) + "\n" + juce::String::repeatedString ("y", limit - 1) },
        { "a break just after it", juce::String::repeatedString ("x", 1000) + "\n" + juce::String::repeatedString ("y", limit) },
        { "no break", juce::String::repeatedString ("x", 2 * limit) },
    };

    for (const auto& log : logs)
    {
        const vesmartest::TemporaryFolder folder;
        const auto ours = folder.get().getChildFile ("ours.txt");
        const auto theirs = folder.get().getChildFile ("theirs.txt");
        ASSERT_TRUE (ours.replaceWithText (log.text, false, false, nullptr) && theirs.replaceWithText (log.text, false, false, nullptr));

        // Both copies get the same input, so any difference in output comes from the cut alone.
        CrashLog::trimFile (ours);
        juce::FileLogger::trimFileSize (theirs, CrashLog::maxInitialFileSize);

        EXPECT_EQ (ours.loadFileAsString(), theirs.loadFileAsString()) << log.what;
    }
}

TEST (CrashLog, ACutTheDiskCannotTakeKeepsTheOldLogByteForByte)
{
    // freeBytes limits space, createError fails creating a file, and syncError fails the flush;
    // nullopt leaves space unlimited.
    const struct { const char* what; std::optional<size_t> freeBytes; int createError, syncError; } disks[] =
    {
        { "a full disk", 0, 0, 0 },
        { "one page free", vesmartest::FailingDisk::pageBytes, 0, 0 },
        { "a folder the user may not write", std::nullopt, EACCES, 0 },
        { "a disk that fails to store what it took", std::nullopt, 0, EIO },
    };

    for (const auto& d : disks)
    {
        TemporaryHome home;
        writeLongLog (home);
        juce::MemoryBlock before;
        ASSERT_TRUE (home.crashLog().loadFileAsData (before));

        vesmartest::FailingDisk disk;
        disk.freeBytes = d.freeBytes;
        disk.createError = d.createError;
        disk.syncError = d.syncError;

        // Every refusal must make the cut report failure rather than leave a partial log.
        EXPECT_FALSE (CrashLog::trimFile (home.crashLog(), disk)) << d.what;

        juce::MemoryBlock after;
        ASSERT_TRUE (home.crashLog().loadFileAsData (after));
        // Byte equality shows the old log was never opened for rewriting in place.
        EXPECT_TRUE (after == before) << d.what;

        // Nor is anything left beside it.
        EXPECT_EQ (home.crashLog().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false),
                   juce::Array<juce::File> { home.crashLog() }) << d.what;
    }
}

TEST (CrashLog, ALinkToALongLogStaysALinkToTheCutLog)
{
    TemporaryHome home;
    const auto old = writeLongLog (home);
    const auto real = home.crashLog().getSiblingFile ("kept elsewhere.txt");
    ASSERT_TRUE (home.crashLog().moveFileTo (real));
    // The link's target is relative, so it resolves to the real file beside it.
    ASSERT_EQ (symlink (real.getFileName().toRawUTF8(), home.crashLog().getFullPathName().toRawUTF8()), 0);

    // The cut goes through the link: the real file is shortened and the link itself stays.
    EXPECT_TRUE (CrashLog::trimFile (home.crashLog()));

    EXPECT_TRUE (home.crashLog().isSymbolicLink());
    expectTheEndCutFromALineBreak (real.loadFileAsString(), old);
}

TEST (CrashLog, TheCutKeepsTheLogsMode)
{
    TemporaryHome home;
    writeLongLog (home);
    const auto path = home.crashLog().getFullPathName();
    // 0600 differs from a usual default, so a cut through a new file with default permissions
    // would show.
    ASSERT_EQ (chmod (path.toRawUTF8(), 0600), 0);

    EXPECT_TRUE (CrashLog::trimFile (home.crashLog()));

    struct stat info {};
    ASSERT_EQ (stat (path.toRawUTF8(), &info), 0);
    // Masking with 07777 compares the permission bits and the setuid, setgid and sticky bits, not
    // the file type.
    EXPECT_EQ (info.st_mode & 07777, 0600u);
}

TEST (CrashLog, InstallingTheHandlerMakesNoLog)
{
    TemporaryHome home;

    {
        const CrashHandlerInstallation installation;
    }

    // Installing the handler without a crash creates not even the log's folder.
    EXPECT_FALSE (home.crashLog().getParentDirectory().exists());
}

TEST (CrashLog, AHugeSparseLogIsLeftUncutAndNothingWaitsOnIt)
{
    // Its end holds only zero bytes, where the framework's cut finds no line
    // break and gives up.
    TemporaryHome home;
    ASSERT_TRUE (home.crashLog().create().wasOk());
    // 64 GiB made with truncate is sparse: it takes almost no disk space and reads back as zero
    // bytes.
    constexpr off_t size = off_t (64) << 30;
    ASSERT_EQ (truncate (home.crashLog().getFullPathName().toRawUTF8(), size), 0);

    {
        const CrashHandlerInstallation installation;
    }

    // The size is unchanged, so the installation neither cut the file nor waited on it.
    EXPECT_EQ (home.crashLog().getSize(), size);

    EXPECT_EQ (CrashLog::getCrashLogPath(), home.crashLog().getFullPathName());
    // Asking for the path still appends a header and description, of under 1 KB, to the uncut
    // file.
    EXPECT_GT (home.crashLog().getSize(), size);
    EXPECT_LT (home.crashLog().getSize(), size + 1024);
}

namespace
{
    /** Something that stands where the log should be and is no regular file. */
    struct LogPlace
    {
        const char* name;
        bool (*arrange) (const juce::File& log);
        bool (*isUnchanged) (const juce::File& log);
    };

    const char* pathOf (const juce::File& file)      { return file.getFullPathName().toRawUTF8(); }

    bool isLinkTo (const juce::File& file, const char* target)
    {
        char read[256] {};
        // readlink writes no terminating zero; the zeroed buffer and size - 1 leave one in place.
        return readlink (pathOf (file), read, sizeof (read) - 1) > 0 && juce::String (read) == target;
    }

    bool isFifo (const juce::File& file)
    {
        struct stat status {};
        // stat follows links, so only a FIFO standing at the path itself, or one reached through a
        // link, counts.
        return stat (pathOf (file), &status) == 0 && S_ISFIFO (status.st_mode);
    }

    const LogPlace logPlaces[] =
    {
        { "a FIFO",
          [] (const juce::File& log) { return log.getParentDirectory().createDirectory().wasOk() && mkfifo (pathOf (log), 0644) == 0; },
          [] (const juce::File& log) { return isFifo (log); } },
        { "a folder",
          [] (const juce::File& log) { return log.createDirectory().wasOk(); },
          [] (const juce::File& log) { return log.isDirectory() && log.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0; } },
        { "a link to /dev/full",
          [] (const juce::File& log) { return log.getParentDirectory().createDirectory().wasOk() && symlink ("/dev/full", pathOf (log)) == 0; },
          [] (const juce::File& log) { return isLinkTo (log, "/dev/full"); } },
        { "a link to nothing",
          [] (const juce::File& log) { return log.getParentDirectory().createDirectory().wasOk()
                                            && symlink ("missing", pathOf (log)) == 0; },
          [] (const juce::File& log) { return isLinkTo (log, "missing") && ! log.getSiblingFile ("missing").exists(); } },
    };
}

TEST (CrashLog, WhatIsNoRegularFileIsLeftAloneByTheInstallationAndTheMenu)
{
    for (const auto& place : logPlaces)
    {
        TemporaryHome home;
        // A failed arrangement stops the test, since the later checks would mean nothing.
        ASSERT_TRUE (place.arrange (home.crashLog())) << place.name;

        // A reader on a FIFO would receive whatever is written into it.
        const auto reader = isFifo (home.crashLog()) ? open (pathOf (home.crashLog()), O_RDONLY | O_NONBLOCK) : -1;

        {
            const CrashHandlerInstallation installation;
        }

        // The menu still shows where the log should be.
        EXPECT_EQ (CrashLog::getCrashLogPath(), home.crashLog().getFullPathName()) << place.name;
        EXPECT_TRUE (place.isUnchanged (home.crashLog())) << place.name;

        if (reader >= 0)
        {
            char got[16];
            // On a non-blocking FIFO, 0 means no writer and -1 means no data; either way, nothing
            // was written into it.
            EXPECT_LE (read (reader, got, sizeof (got)), 0) << place.name;
            close (reader);
        }
    }
}
