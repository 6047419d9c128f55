#pragma once

#include "processor/crash/PreparedCrashLog.h"

/**
    What runs when the host process receives a fatal signal: the framework's
    crash handler calls handleCrash, which appends the crash log and returns,
    and the framework then ends the process.

    It runs inside a signal handler, while the thread it interrupted, or any
    other, may hold the allocator's lock, the framework's or the C library's,
    and may have left the heap damaged. So it allocates nothing, takes no lock
    and calls no framework code: every call it makes is one POSIX lets a signal
    handler make (a test reads them out of the built library), and every text
    it writes was made before the crash (PreparedCrashLog). Keep it that way:
    one call that allocates turns a host's crash into a hang.

    It never leaves the process running for long:
    - one thread writes the log; a crash on another thread meanwhile waits for
      it to end the process;
    - a fault inside the handler itself ends the process at once with that
      signal's default action, so the handler neither runs again nor loops;
    - a watchdog ends the process whatever the handler is stuck on (a lock in
      the stack unwinder, a file system that does not answer).
*/
class CrashSignalHandler
{
public:
    /** The framework's crash-handler signature; the argument is the signal's
        number on this platform. Returns once the log is written. */
    static void handleCrash (void* signalNumber) noexcept;

    /** How long the handler may take before the watchdog ends the process. */
    static constexpr unsigned int watchdogSeconds = 1;

    //==============================================================================
    /** Where the next preparation is written: never the record a handler may
        be reading. One preparation at a time (callers serialise). */
    static PreparedCrashLog& getRecordForPreparation() noexcept;

    /** Makes a prepared record the one that the handler reads. */
    static void publish (const PreparedCrashLog& record) noexcept;

    /** The record the handler reads; nullptr before the first preparation. */
    static const PreparedCrashLog* getPublished() noexcept;
};
