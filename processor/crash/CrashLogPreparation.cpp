/*
 * Fills a PreparedCrashLog outside any signal handler and hands it to CrashSignalHandler.
 * prepareAndPublish takes the record the handler is not reading, prepare clears and fills it, and
 * only then does publish make it the one the handler reads, so the handler never reads a
 * half-filled record. Texts are stored as raw UTF-8 bytes with their lengths, cut to fit the
 * record's fields. The offset search records when the local offset from UTC will change, so the
 * handler can work out local time with arithmetic alone.
 */
#include "processor/crash/CrashLogPreparation.h"

#include "processor/crash/CrashLog.h"
#include "processor/crash/CrashSignalHandler.h"
#include "processor/ProductConstants.h"

#include <execinfo.h>

namespace
{
    /** Copies text into a fixed field, cut to fit; returns the bytes kept. */
    size_t copyBytes (const char* text, size_t length, char* field, size_t fieldSize) noexcept
    {
        // No zero byte is written; a caller that needs one relies on the field having been zeroed.
        const auto kept = juce::jmin (length, fieldSize);
        std::copy (text, text + kept, field);
        return kept;
    }

    size_t copyText (const juce::String& text, char* field, size_t fieldSize) noexcept
    {
        return copyBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), field, fieldSize);
    }

    int32_t utcOffsetAt (std::time_t moment) noexcept
    {
        std::tm local {};

        // When the local time cannot be found, UTC is used, with an offset of 0.
        if (localtime_r (&moment, &local) == nullptr)
            return 0;

        return (int32_t) local.tm_gmtoff;
    }
}

void CrashLogPreparation::prepareAndPublish()
{
    auto& record = CrashSignalHandler::getRecordForPreparation();
    prepare (record);
    CrashSignalHandler::publish (record);
}

void CrashLogPreparation::prepare (PreparedCrashLog& record)
{
    // Zeroing first keeps logPath empty when there is no log file and leaves the zero byte after a
    // copied path.
    record = {};

    if (const auto file = CrashLog::getLogFile())
    {
        const auto& path = file->getFullPathName();

        // A path that does not fit is not cut: that would name another file.
        if (path.getNumBytesAsUTF8() < PreparedCrashLog::maxPathBytes)
            copyText (path, record.logPath, PreparedCrashLog::maxPathBytes - 1);
    }

    record.headerStartLength = copyText (getHeaderStart(), record.headerStart, PreparedCrashLog::maxTextBytes);

    juce::String systemInformation;

    for (const auto& line : CrashLog::getSystemInformation())
        systemInformation << line << juce::newLine;

    record.systemInformationLength = copyText (systemInformation, record.systemInformation,
                                               PreparedCrashLog::maxTextBytes);

    findUtcOffsets (std::time (nullptr), record);

    void* frame[1];
    // The result is thrown away; this call only makes the one-time loading happen here rather than
    // inside the handler.
    backtrace (frame, 1);
}

juce::String CrashLogPreparation::getHeaderStart()
{
    juce::String header;
    header << juce::newLine
           << "**********************************************************" << juce::newLine
           << pluginFullName << juce::newLine
           << "Log started: ";
    return header;
}

void CrashLogPreparation::findUtcOffsets (std::time_t from, PreparedCrashLog& record)
{
    constexpr std::time_t day = 86400;

    record.utcOffsetSeconds = utcOffsetAt (from);
    record.numOffsetChanges = 0;

    auto offset = record.utcOffsetSeconds;

    // A day at a time, then the second of a change by halving the day.
    for (int i = 1; i <= offsetChangeHorizonDays && record.numOffsetChanges < PreparedCrashLog::maxOffsetChanges; ++i)
    {
        auto after = from + i * day;
        const auto newOffset = utcOffsetAt (after);

        if (newOffset == offset)
            continue;

        // The change lies in (before, after]: before still has the old offset and after has the
        // new one. Halving leaves them one second apart, so after becomes the first second of the
        // new offset; a day of 86400 seconds needs about 17 halvings.
        auto before = after - day;

        while (after - before > 1)
        {
            const auto middle = before + (after - before) / 2;
            (utcOffsetAt (middle) == offset ? before : after) = middle;
        }

        record.offsetChanges[record.numOffsetChanges++] = { (int64_t) after, newOffset };
        offset = newOffset;
    }
}
