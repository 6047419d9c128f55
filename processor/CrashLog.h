#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    The crash log: a text file in the maker's folder under the user's
    application-data folder ("Halvane Vorlen/VesmarLog.txt"). The crash handler
    writes a backtrace and a description of the machine into it when the host
    process fails; the editor's menu appends the description and shows the file.

    There is no running log: the file is opened with the framework's file logger
    for each use and closed again at once. Opening it cuts a file of more than
    128 KB down to its last 128 KB (from a line break) and appends the
    framework's header with the welcome "Halvane Vorlen Vesmar".
*/
class CrashLog
{
public:
    /** The framework's size limit for a log file at opening: 128 KB. */
    static constexpr juce::int64 maxInitialFileSize = 128 * 1024;

    /** Opens the log file, appending the framework's header. */
    static std::unique_ptr<juce::FileLogger> openLogger();

    /** Writes the five lines that describe the product, the host and the machine. */
    static void logSystemInfo (juce::FileLogger& logger);

    /** The handler the framework calls when the process receives a fatal signal:
        the header, the backtrace of the failing thread and the system information.
        The argument (the signal number on this platform) is not used. */
    static void crashHandler (void* exceptionInfo);

    /** Appends a header and the system information, and returns the file's full
        path for the editor to show. */
    static juce::String getCrashLogPath();

    /** The memory line's figure: the whole megabytes of the installed memory, plus
        one, as the product has always shown it (8 GiB shows as 8193 MB). */
    static int memoryLineMegabytes (juce::uint64 installedBytes) noexcept;

    /** The installed physical memory in bytes; 0 when it cannot be told. */
    static juce::uint64 installedMemoryBytes() noexcept;
};
