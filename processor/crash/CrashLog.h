#pragma once

#include "platform/FileSystemCalls.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/**
    The crash log: a text file in the maker's folder under the user's
    application-data folder ("Halvane Vorlen/VesmarLog.txt"). The crash handler
    (CrashSignalHandler) appends a backtrace and a description of the machine
    to it when the host process fails; the editor's menu appends the
    description and shows the file.

    There is no running log. The menu opens the file with the framework's file
    logger and closes it again at once; opening it cuts a file of more than
    128 KB down to its last 128 KB (from a line break, with a cut of our own
    that never leaves a partial copy) and appends the framework's header with
    the welcome "Halvane Vorlen Vesmar". The handler
    writes the same header itself, and cuts nothing: the log is cut when the
    handler is installed and when the menu opens it.

    Only a regular file is ever opened, or a missing one made: a FIFO would
    block the opener or feed whoever reads it, and a device or a folder is no
    log. Anything else at the log's place is left as it is.
*/
class CrashLog
{
public:
    /** The framework's size limit for a log file at opening: 128 KB. */
    static constexpr juce::int64 maxInitialFileSize = 128 * 1024;

    /** The log file; nothing when there is no application-data folder. */
    static std::optional<juce::File> getLogFile();

    /** Whether the file is missing or a regular file (a link to one will do),
        as the crash handler asks it: nothing else may be handed to the
        framework's logger. */
    static bool canBeOpenedSafely (const juce::File& file);

    /** Cuts the log file to the limit (see trimFile), then opens it with the
        framework's logger, which appends its header. */
    static std::unique_ptr<juce::FileLogger> openLogger (const juce::File& file);

    /** Cuts the log file to the limit (see trimFile), writing nothing else. */
    static void trimToLimit();

    /** Cuts a log of more than 128 KB to its last 128 KB, from the first line
        break in them on, as the framework's logger cuts it when it opens a
        file; a log whose last 128 KB hold no line break, or a zero byte before
        the first one, is left as it is, as there. A log that cannot be opened
        safely is left alone; a link to a log stays a link to the cut log.

        The cut log is written whole or not at all (see WholeFileWriter),
        through the given calls: the framework's own cut puts its copy in
        place even when the disk took only part of it. True when the log was
        cut. */
    static bool trimFile (const juce::File& log, FileSystemCalls& calls = FileSystemCalls::ofSystem());

    /** The five lines that describe the product, the host and the machine. */
    static juce::StringArray getSystemInformation();

    /** Writes the five lines of getSystemInformation(), one message each. */
    static void logSystemInfo (juce::FileLogger& logger);

    /** Appends a header and the system information, and returns the file's full
        path for the editor to show; empty when there is no log file. A file that
        cannot be opened safely gets nothing, but its path is still returned. */
    static juce::String getCrashLogPath();

    /** The memory line's figure: the whole megabytes of the installed memory, plus
        one, as the product has always shown it (8 GiB shows as 8193 MB). */
    static int memoryLineMegabytes (juce::uint64 installedBytes) noexcept;

    /** The installed physical memory in bytes; 0 when it cannot be told. */
    static juce::uint64 installedMemoryBytes() noexcept;
};
