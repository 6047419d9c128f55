#include "processor/crash/CrashSignalHandler.h"

#include "platform/PathKind.h"
#include "processor/crash/CrashTimeText.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

// Everything below runs inside a signal handler: see the class comment before
// adding any call, and the test that lists the calls.

namespace
{
    // pthread_self() is on POSIX's list of calls a signal handler may make and
    // pthread_equal() is not, so thread ids are compared with ==, which needs
    // the C library's integral ids.
    static_assert (std::is_integral_v<pthread_t>);
    static_assert (std::atomic<pthread_t>::is_always_lock_free);

    /** The thread writing the log, or 0 while no crash has happened. */
    std::atomic<pthread_t> handlingThread { 0 };

    // Two records, so that a new preparation never writes the one that a
    // handler on another thread may be reading at that very moment.
    PreparedCrashLog records[2];
    std::atomic<const PreparedCrashLog*> published { nullptr };

    void setDefaultActionAndUnblock (int signalNumber) noexcept
    {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset (&action.sa_mask);
        sigaction (signalNumber, &action, nullptr);

        sigset_t signals;
        sigemptyset (&signals);
        sigaddset (&signals, signalNumber);
        pthread_sigmask (SIG_UNBLOCK, &signals, nullptr);
    }

    [[noreturn]] void waitForTheEnd() noexcept
    {
        for (;;)
            pause();
    }

    /** The fault happened inside the handler: end now, the way the process
        would have ended without any handler. */
    [[noreturn]] void endWithDefaultAction (int signalNumber) noexcept
    {
        setDefaultActionAndUnblock (signalNumber);
        raise (signalNumber);

        // Only a signal whose default is to be ignored gets here.
        kill (getpid(), SIGKILL);
        waitForTheEnd();
    }

    /** SIGALRM's default action ends the process; a host may have taken it
        over or blocked it, so both are undone first. */
    void armWatchdog() noexcept
    {
        setDefaultActionAndUnblock (SIGALRM);
        alarm (CrashSignalHandler::watchdogSeconds);
    }

    void writeAll (int file, const char* data, size_t length) noexcept
    {
        while (length > 0)
        {
            const auto written = write (file, data, length);

            if (written > 0)
            {
                data += written;
                length -= (size_t) written;
            }
            else if (written == 0 || errno != EINTR)
            {
                return;
            }
        }
    }

    /** Makes the folders above the log that are missing, as the framework's
        logger would. */
    void makeFoldersAbove (const char* path) noexcept
    {
        char folder[PreparedCrashLog::maxPathBytes];

        for (size_t i = 0; i < sizeof (folder) && path[i] != 0; ++i)
        {
            if (path[i] == '/' && i > 0)
            {
                folder[i] = 0;
                mkdir (folder, 0777);
            }

            folder[i] = path[i];
        }
    }

    /** Opens the log for appending; -1 when there is none to write. Only a
        regular file (a link to one will do) is written to, or a missing one
        made: a FIFO would block the writer or feed whoever reads it, and a
        device or a folder is no log. */
    int openLog (const char* path) noexcept
    {
        makeFoldersAbove (path);

        constexpr int appending = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
        int file = -1;

        switch (PathKind::of (path))
        {
            // Missing: made here, refusing anything that appears meanwhile.
            case PathKind::Kind::missing:     file = open (path, appending | O_CREAT | O_EXCL, 0644); break;
            case PathKind::Kind::regularFile: file = open (path, appending); break;
            case PathKind::Kind::other:       break;
        }

        if (file < 0)
            return -1;

        // What was opened is looked at again, in case the place changed meanwhile.
        struct stat status {};

        if (fstat (file, &status) != 0 || ! S_ISREG (status.st_mode))
        {
            close (file);
            return -1;
        }

        return file;
    }

    /** The header's start, then the local time of the crash as the
        framework's logger shows it, then its line ends. */
    void writeHeader (int file, const PreparedCrashLog& prepared) noexcept
    {
        char header[PreparedCrashLog::maxTextBytes + CrashTimeText::maxLength + 4];
        auto length = prepared.headerStartLength < PreparedCrashLog::maxTextBytes ? prepared.headerStartLength
                                                                                  : PreparedCrashLog::maxTextBytes;

        for (size_t i = 0; i < length; ++i)
            header[i] = prepared.headerStart[i];

        struct timespec now {};
        clock_gettime (CLOCK_REALTIME, &now);
        const auto seconds = (int64_t) now.tv_sec;
        length += CrashTimeText::format (seconds + prepared.utcOffsetAt (seconds), header + length);

        // The time's line end, and the one the framework's logger adds to
        // every message.
        constexpr char lineEnds[] = "\r\n\r\n";

        for (size_t i = 0; i + 1 < sizeof (lineEnds); ++i)
            header[length++] = lineEnds[i];

        writeAll (file, header, length);
    }

    void writeLog (const PreparedCrashLog& prepared) noexcept
    {
        if (! prepared.hasLogPath())
            return;

        const auto file = openLog (prepared.logPath);

        if (file < 0)
            return;

        writeHeader (file, prepared);

        // The stack as glibc prints it: one line per frame. backtrace() was
        // called once before, so that its one-time loading is done.
        void* frames[128];
        backtrace_symbols_fd (frames, backtrace (frames, (int) (sizeof (frames) / sizeof (frames[0]))), file);

        // The framework's logger ends every message with a line end.
        writeAll (file, "\r\n", 2);

        writeAll (file, prepared.systemInformation,
                  prepared.systemInformationLength < PreparedCrashLog::maxTextBytes ? prepared.systemInformationLength
                                                                                    : PreparedCrashLog::maxTextBytes);
        close (file);
    }
}

void CrashSignalHandler::handleCrash (void* signalNumber) noexcept
{
    const auto crashSignal = (int) reinterpret_cast<intptr_t> (signalNumber);
    const auto self = pthread_self();
    pthread_t first = 0;

    if (! handlingThread.compare_exchange_strong (first, self))
    {
        if (first == self)
            endWithDefaultAction (crashSignal);

        // The first thread ends the process when its log is written, or the
        // watchdog does.
        waitForTheEnd();
    }

    armWatchdog();

    if (const auto* prepared = published.load (std::memory_order_acquire))
        writeLog (*prepared);
}

PreparedCrashLog& CrashSignalHandler::getRecordForPreparation() noexcept
{
    return published.load() == &records[0] ? records[1] : records[0];
}

void CrashSignalHandler::publish (const PreparedCrashLog& record) noexcept
{
    published.store (&record, std::memory_order_release);
}

const PreparedCrashLog* CrashSignalHandler::getPublished() noexcept
{
    return published.load (std::memory_order_acquire);
}
