// What the crash handler writes is made before the crash: the path, the
// framework logger's header, the system information and the local time's
// offset from UTC. The handler's own time text must read as the framework's.

#include <gtest/gtest.h>

#include "processor/crash/CrashLog.h"
#include "processor/crash/CrashLogPreparation.h"
#include "processor/crash/CrashSignalHandler.h"
#include "processor/crash/CrashTimeText.h"
#include "tests/support/HomeWithoutUtf8Path.h"
#include "tests/support/TemporaryHome.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace
{
    using vesmartest::HomeWithoutUtf8Path;
    using vesmartest::TemporaryHome;

    /** Sets the time zone by a POSIX rule (no time-zone database needed) for
        the life of a test. */
    class ScopedTimeZone
    {
    public:
        // Keeps any TZ already set so that the destructor can put it back.
        explicit ScopedTimeZone (const char* rule)
        {
            if (auto* zone = std::getenv ("TZ"))
                previous = zone;

            setenv ("TZ", rule, 1);
            // tzset makes the C library's local time read the new TZ at once, so both formatters
            // see the same zone.
            tzset();
        }

        // Restores the earlier TZ, or removes TZ if there was none, and makes the change take
        // effect.
        ~ScopedTimeZone()
        {
            if (previous.has_value())
                setenv ("TZ", previous->c_str(), 1);
            else
                unsetenv ("TZ");

            tzset();
        }

    private:
        std::optional<std::string> previous;
    };

    // Follows the handler's path: the offset prepared for the moment is added to the UTC seconds
    // and the sum formatted, and the text is taken by its returned length.
    std::string handlersTimeText (std::time_t moment, const PreparedCrashLog& record)
    {
        char text[CrashTimeText::maxLength];
        const auto length = CrashTimeText::format (moment + record.utcOffsetAt (moment), text);
        return std::string (text, length);
    }

    // juce::Time takes milliseconds; toString (true, true) gives the date and the time.
    std::string frameworksTimeText (std::time_t moment)
    {
        return juce::Time ((juce::int64) moment * 1000).toString (true, true).toStdString();
    }

    // Fills a record with the offsets found from the given moment onward.
    std::unique_ptr<PreparedCrashLog> offsetsFrom (std::time_t moment)
    {
        auto record = std::make_unique<PreparedCrashLog>();
        CrashLogPreparation::findUtcOffsets (moment, *record);
        return record;
    }

    constexpr std::time_t fifteenthOfJanuary2024 = 1705276800;
}

TEST (CrashTimeText, ReadsAsTheFrameworksLogTime)
{
    // In UTC the offset is zero, so the handler's text comes from the formatter alone, and both
    // texts must match the table.
    const ScopedTimeZone utc ("UTC0");
    const auto noOffset = offsetsFrom (0);

    // The cases cover midnight and noon in the 12-hour form, an hour without a leading zero, leap
    // days, the last second before a new month, and a century year that is no leap year.
    const struct { std::time_t moment; const char* text; } cases[] =
    {
        { 0,            "1 Jan 1970 12:00:00am" },
        { 43200,        "1 Jan 1970 12:00:00pm" },
        { 46800,        "1 Jan 1970 1:00:00pm" },
        { 951782400,    "29 Feb 2000 12:00:00am" },
        { 1709251199,   "29 Feb 2024 11:59:59pm" },
        { 1709255109,   "1 Mar 2024 1:05:09am" },
        { 4107542399,   "28 Feb 2100 11:59:59pm" },
        { 4107542400,   "1 Mar 2100 12:00:00am" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (handlersTimeText (c.moment, *noOffset), c.text);
        EXPECT_EQ (frameworksTimeText (c.moment), c.text);
    }
}

TEST (CrashLogPreparation, FindsTheSecondTheClocksChangeAndItsNewOffset)
{
    const ScopedTimeZone centralEurope ("CET-1CEST,M3.5.0,M10.5.0/3");
    // The search starts in winter, so the present offset is the standard +3600 and the changes
    // ahead go into and out of summer time.
    const auto record = offsetsFrom (fifteenthOfJanuary2024);

    EXPECT_EQ (record->utcOffsetSeconds, 3600);
    // Only changes within the search horizon are kept.
    ASSERT_EQ (record->numOffsetChanges, 2);

    // 31 March and 27 October 2024, each at 01:00 UTC; the next is too far.
    EXPECT_EQ (record->offsetChanges[0].fromSecondsSinceEpoch, 1711846800);
    EXPECT_EQ (record->offsetChanges[0].offsetSeconds, 7200);
    EXPECT_EQ (record->offsetChanges[1].fromSecondsSinceEpoch, 1729990800);
    EXPECT_EQ (record->offsetChanges[1].offsetSeconds, 3600);

    // The second before the change reads as 1:59:59am standard time, and the change itself as
    // 3:00:00am, with the skipped hour missing.
    EXPECT_EQ (handlersTimeText (1711846799, *record), "31 Mar 2024 1:59:59am");
    EXPECT_EQ (handlersTimeText (1711846800, *record), "31 Mar 2024 3:00:00am");
}

TEST (CrashLogPreparation, TheCrashTimeReadsAsTheFrameworksLocalTimeForAYearAhead)
{
    // Northern and southern summers, a zone half an hour off, and none.
    for (const auto* rule : { "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NZST-12NZDT,M9.5.0,M4.1.0/3",
                              "NST3:30NDT,M3.2.0,M11.1.0" })
    {
        // Each rule is set for one pass only, and the record is found anew under it.
        const ScopedTimeZone zone (rule);
        const auto record = offsetsFrom (fifteenthOfJanuary2024);

        std::vector<std::time_t> moments;

        // A step of 5 hours plus 1234 seconds reaches every hour of the day across the horizon and
        // stays off the whole minute.
        for (std::time_t hours = 0; hours < 24 * CrashLogPreparation::offsetChangeHorizonDays; hours += 5)
            moments.push_back (fifteenthOfJanuary2024 + hours * 3600 + 1234);

        // Each change is also checked a second before, at, and a second after it, where an offset
        // applied one second off would show.
        for (int i = 0; i < record->numOffsetChanges; ++i)
            for (auto around : { -1, 0, 1 })
                moments.push_back (record->offsetChanges[i].fromSecondsSinceEpoch + around);

        for (auto moment : moments)
            ASSERT_EQ (handlersTimeText (moment, *record), frameworksTimeText (moment)) << rule << " at " << moment;
    }
}

TEST (CrashLogPreparation, MakesThePathTheHeaderAndTheSystemInformationOfTheLog)
{
    TemporaryHome home;
    auto record = std::make_unique<PreparedCrashLog>();
    CrashLogPreparation::prepare (*record);

    // The expected path is the temporary home's crash log, so the record must have resolved it
    // against the home folder.
    EXPECT_EQ (juce::String (record->logPath), home.crashLog().getFullPathName());

    // The framework's logger writes its header, the time, a blank line and
    // then, from the menu, the system information: the same bytes.
    CrashLog::getCrashLogPath();
    // What the framework wrote through CrashLog::getCrashLogPath() is read back as the real bytes
    // to compare against.
    const auto written = home.crashLog().loadFileAsString().toStdString();
    const std::string headerStart (record->headerStart, record->headerStartLength);
    const std::string systemInformation (record->systemInformation, record->systemInformationLength);

    EXPECT_EQ (written.substr (0, headerStart.size()), headerStart);
    // The system information is everything after the first blank line, which ends the header.
    EXPECT_EQ (written.substr (written.find ("\r\n\r\n") + 4), systemInformation);
    // The prepared text may end with a line break, so it is trimmed before comparing it with the
    // lines joined by CRLF.
    EXPECT_EQ (juce::String (systemInformation).trimEnd(), CrashLog::getSystemInformation().joinIntoString ("\r\n"));
}

TEST (CrashLogPreparation, WithoutAnApplicationDataFolderThereIsNoLog)
{
    const HomeWithoutUtf8Path home;
    auto record = std::make_unique<PreparedCrashLog>();
    CrashLogPreparation::prepare (*record);

    // With no usable home folder the record keeps no path, yet the system information is still
    // prepared.
    EXPECT_FALSE (record->hasLogPath());
    EXPECT_GT (record->systemInformationLength, 0u);
    EXPECT_FALSE (CrashLog::getLogFile().has_value());
    EXPECT_EQ (CrashLog::getCrashLogPath(), juce::String());
}

TEST (CrashLogPreparation, APathTooLongToKeepIsNotCutIntoAnotherOne)
{
    TemporaryHome home;
    // A home one directory of maxPathBytes characters deeper makes the full log path longer than
    // the record can hold.
    const auto deepHome = home.crashLog().getParentDirectory().getFullPathName().toStdString()
                              + "/" + std::string (PreparedCrashLog::maxPathBytes, 'h');
    const auto* previousHome = std::getenv ("HOME");
    const std::string restoredHome (previousHome != nullptr ? previousHome : "");
    setenv ("HOME", deepHome.c_str(), 1);

    auto record = std::make_unique<PreparedCrashLog>();
    CrashLogPreparation::prepare (*record);
    // HOME is put back right after preparing, so nothing after this test sees the deep folder.
    setenv ("HOME", restoredHome.c_str(), 1);

    // The record must hold no path at all rather than a cut-off prefix, which would name a
    // different file.
    EXPECT_FALSE (record->hasLogPath());
}

TEST (CrashSignalHandler, APreparationNeverWritesTheRecordTheHandlerReads)
{
    // Three rounds check that each preparation after a publish moves to a record other than the
    // published one.
    for (int round = 0; round < 3; ++round)
    {
        auto& record = CrashSignalHandler::getRecordForPreparation();
        // The record handed out for preparation is never the one the handler would read now.
        EXPECT_NE (&record, CrashSignalHandler::getPublished());

        // Publishing makes that record the one the handler reads, so the next round must hand out
        // a different one.
        CrashSignalHandler::publish (record);
        EXPECT_EQ (&record, CrashSignalHandler::getPublished());
    }
}
