#include "processor/crash/CrashLog.h"

#include "platform/PathKind.h"
#include "platform/RegularFileReader.h"
#include "platform/UserApplicationData.h"
#include "platform/WholeFileWriter.h"
#include "processor/ProductConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX
 #include <sys/sysinfo.h>
#endif

namespace
{
    /** The log's bytes from the first line break in its last limit bytes on:
        what the framework's cut keeps. Nothing when the log is no regular
        file larger than the limit, cannot be read whole, or the cut would give
        up: no line break, or a zero byte before it. */
    std::optional<juce::MemoryBlock> keptEndOf (const char* path, juce::int64 limit)
    {
        const RegularFileReader log (path);

        if (! log.isOpen() || log.getSize() <= limit)
            return std::nullopt;

        // Up to the end as it is now; a log that grew meanwhile keeps its new lines.
        const auto end = log.readFrom (log.getSize() - limit, RegularFileReader::anyLength);

        if (! end.has_value())
            return std::nullopt;

        const auto* bytes = static_cast<const char*> (end->getData());
        const auto size = end->getSize();

        for (size_t i = 0; i < size; ++i)
        {
            if (bytes[i] == 0)
                return std::nullopt;

            if (bytes[i] == '\n' || bytes[i] == '\r')
                return juce::MemoryBlock (bytes + i, size - i);
        }

        return std::nullopt;
    }
}

std::optional<juce::File> CrashLog::getLogFile()
{
    if (const auto folder = UserApplicationData::getFolder())
        return folder->getChildFile (pluginMakerName).getChildFile (logFileName);

    return std::nullopt;
}

bool CrashLog::canBeOpenedSafely (const juce::File& file)
{
    return PathKind::of (file.getFullPathName().toRawUTF8()) != PathKind::Kind::other;
}

std::unique_ptr<juce::FileLogger> CrashLog::openLogger (const juce::File& file)
{
    // The logger is told to cut nothing: its own cut would put a partial copy
    // in place on a full disk.
    trimFile (file);
    constexpr juce::int64 noCut = -1;
    return std::make_unique<juce::FileLogger> (file, pluginFullName, noCut);
}

void CrashLog::trimToLimit()
{
    if (const auto file = getLogFile())
        trimFile (*file);
}

bool CrashLog::trimFile (const juce::File& log, FileSystemCalls& calls)
{
    // Only a regular file is read (see RegularFileReader).
    const auto kept = keptEndOf (log.getFullPathName().toRawUTF8(), maxInitialFileSize);

    if (! kept.has_value())
        return false;

    // The writer replaces the file a link leads to, so a link stays a link.
    return WholeFileWriter (calls).write (log, *kept).wasOk();
}

juce::StringArray CrashLog::getSystemInformation()
{
    return { pluginProductName + " " + pluginVersionString,
             juce::PluginHostType().getHostDescription(),
             juce::SystemStats::getOperatingSystemName(),
             "CPU : " + juce::String (juce::SystemStats::getNumCpus())
                 + " x " + juce::String (juce::SystemStats::getCpuSpeedInMegahertz()) + " MHz",
             "Memory : " + juce::String (memoryLineMegabytes (installedMemoryBytes())) + " MB" };
}

void CrashLog::logSystemInfo (juce::FileLogger& logger)
{
    for (const auto& line : getSystemInformation())
        logger.logMessage (line);
}

juce::String CrashLog::getCrashLogPath()
{
    const auto file = getLogFile();

    if (! file.has_value())
        return {};

    if (canBeOpenedSafely (*file))
    {
        const auto logger = openLogger (*file);
        logSystemInfo (*logger);
    }

    return file->getFullPathName();
}

int CrashLog::memoryLineMegabytes (juce::uint64 installedBytes) noexcept
{
    return (int) (installedBytes / (1024 * 1024)) + 1;
}

juce::uint64 CrashLog::installedMemoryBytes() noexcept
{
   #if JUCE_LINUX
    struct sysinfo info {};

    if (sysinfo (&info) == 0)
        return (juce::uint64) info.totalram * (juce::uint64) info.mem_unit;

    return 0;
   #else
    // Elsewhere the framework's figure already carries the extra megabyte.
    return (juce::uint64) juce::jmax (0, juce::SystemStats::getMemorySizeInMegabytes() - 1) * 1024 * 1024;
   #endif
}
