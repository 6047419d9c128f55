/*
 * Writes crash and machine reports to the framework's default application log file, which is
 * opened afresh for each report and released when the returned unique pointer ends.
 */
#include "processor/CrashLog.h"

#include "processor/ProductConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX
 #include <sys/sysinfo.h>
#endif

std::unique_ptr<juce::FileLogger> CrashLog::openLogger()
{
    return std::unique_ptr<juce::FileLogger> (juce::FileLogger::createDefaultAppLogger (pluginMakerName,
                                                                                         logFileName,
                                                                                         pluginFullName,
                                                                                         maxInitialFileSize));
}

void CrashLog::logSystemInfo (juce::FileLogger& logger)
{
    logger.logMessage (pluginProductName + " " + pluginVersionString);
    logger.logMessage (juce::PluginHostType().getHostDescription());
    logger.logMessage (juce::SystemStats::getOperatingSystemName());
    logger.logMessage ("CPU : " + juce::String (juce::SystemStats::getNumCpus())
                       + " x " + juce::String (juce::SystemStats::getCpuSpeedInMegahertz()) + " MHz");
    logger.logMessage ("Memory : " + juce::String (memoryLineMegabytes (installedMemoryBytes())) + " MB");
}

void CrashLog::crashHandler (void*)
{
    auto logger = openLogger();
    // The backtrace is of the calling thread, the one the handler runs on.
    logger->logMessage (juce::SystemStats::getStackBacktrace());
    logSystemInfo (*logger);
}

juce::String CrashLog::getCrashLogPath()
{
    auto logger = openLogger();
    logSystemInfo (*logger);
    // The path is read while the logger is still held, before the unique pointer releases it at
    // return.
    return logger->getLogFile().getFullPathName();
}

int CrashLog::memoryLineMegabytes (juce::uint64 installedBytes) noexcept
{
    // Integer division drops any partial megabyte before the one is added: 1.5 MiB (1572864 bytes)
    // gives 1 + 1 = 2.
    return (int) (installedBytes / (1024 * 1024)) + 1;
}

juce::uint64 CrashLog::installedMemoryBytes() noexcept
{
   #if JUCE_LINUX
    struct sysinfo info {};

    // totalram counts units of mem_unit bytes, and both are widened first so the product is taken
    // in 64 bits.
    if (sysinfo (&info) == 0)
        return (juce::uint64) info.totalram * (juce::uint64) info.mem_unit;

    return 0;
   #else
    // Elsewhere the framework's figure already carries the extra megabyte.
    return (juce::uint64) juce::jmax (0, juce::SystemStats::getMemorySizeInMegabytes() - 1) * 1024 * 1024;
   #endif
}
