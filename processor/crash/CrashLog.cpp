#include "processor/crash/CrashLog.h"

#include "platform/PathKind.h"
#include "platform/UserApplicationData.h"
#include "processor/ProductConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX
 #include <sys/sysinfo.h>
#endif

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
    return std::make_unique<juce::FileLogger> (file, pluginFullName, maxInitialFileSize);
}

void CrashLog::trimToLimit()
{
    const auto file = getLogFile();

    // The framework's own cut, which gives up on a file whose end holds no
    // line break or only zero bytes (a sparse one).
    if (file.has_value() && canBeOpenedSafely (*file) && file->getSize() > maxInitialFileSize)
        juce::FileLogger::trimFileSize (*file, maxInitialFileSize);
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
