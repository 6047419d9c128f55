#pragma once

#include <cstddef>
#include <cstdint>

/**
    Everything the crash handler writes that is not known only at the moment of
    the crash, made beforehand as plain bytes: inside a signal handler nothing
    may allocate, lock or call the framework, so no text can be built there.

    A plain record of fixed size, so that it can live in static storage and be
    read by a handler that has nothing else to rely on. Texts are cut to fit.
*/
struct PreparedCrashLog
{
    static constexpr size_t maxPathBytes = 4096;
    static constexpr size_t maxTextBytes = 2048;
    static constexpr int maxOffsetChanges = 8;

    /** The log file's full path, ending in a zero byte; empty when there is no
        crash log (no application-data folder, or a path too long to keep). */
    char logPath[maxPathBytes];

    /** The framework's file logger's header up to and including "Log started: ";
        the time of the crash follows it. */
    char headerStart[maxTextBytes];
    size_t headerStartLength;

    /** The five lines of the system-information block, each ended as the
        framework's logger ends a message. */
    char systemInformation[maxTextBytes];
    size_t systemInformationLength;

    /** A change of the local time's offset from UTC (daylight saving time),
        from a moment on. */
    struct OffsetChange
    {
        int64_t fromSecondsSinceEpoch;
        int32_t offsetSeconds;
    };

    /** The local time's offset when this was made, and its changes in the year
        after, so that a crash months later still gets its local time right. */
    int32_t utcOffsetSeconds;
    OffsetChange offsetChanges[maxOffsetChanges];
    int numOffsetChanges;

    bool hasLogPath() const noexcept        { return logPath[0] != 0; }

    /** The local time's offset from UTC at a moment after this was made. */
    int32_t utcOffsetAt (int64_t secondsSinceEpoch) const noexcept
    {
        auto offset = utcOffsetSeconds;
        const auto count = numOffsetChanges < maxOffsetChanges ? numOffsetChanges : maxOffsetChanges;

        for (int i = 0; i < count; ++i)
            if (secondsSinceEpoch >= offsetChanges[i].fromSecondsSinceEpoch)
                offset = offsetChanges[i].offsetSeconds;

        return offset;
    }
};
