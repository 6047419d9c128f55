#pragma once

#include <cstddef>
#include <cstdint>

/**
    The time as the framework's file logger writes it after "Log started: "
    (juce::Time::toString with the date and the time: "7 Mar 2024 3:05:09pm"),
    worked out by hand from a count of seconds, for the crash handler: only
    arithmetic, no library call, nothing that a signal handler may not do.
*/
struct CrashTimeText
{
    /** Room for the longest text: any year that 64 bits of seconds reach. */
    static constexpr size_t maxLength = 40;

    /** Writes the text for a local time given as seconds since 1970-01-01
        00:00:00 local, and returns its length (at most maxLength). */
    static size_t format (int64_t localSecondsSinceEpoch, char* out) noexcept
    {
        constexpr int64_t secondsPerDay = 86400;
        auto days = localSecondsSinceEpoch / secondsPerDay;
        auto secondOfDay = localSecondsSinceEpoch % secondsPerDay;

        if (secondOfDay < 0)
        {
            secondOfDay += secondsPerDay;
            --days;
        }

        // The proleptic Gregorian calendar from a day count, in eras of 400
        // years that begin on 1 March, so that the leap day ends a year.
        const auto shifted = days + 719468;
        const auto era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
        const auto dayOfEra = shifted - era * 146097;
        const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const auto monthFromMarch = (5 * dayOfYear + 2) / 153;
        const auto dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
        const auto month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
        const auto year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

        static constexpr char monthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

        const auto hours = (int) (secondOfDay / 3600);
        const auto minutes = (int) (secondOfDay / 60 % 60);
        const auto seconds = (int) (secondOfDay % 60);
        const auto hoursOnTheClock = hours == 0 ? 12 : (hours <= 12 ? hours : hours - 12);

        size_t length = 0;
        length += writeNumber (dayOfMonth, out + length);
        out[length++] = ' ';

        for (int i = 0; i < 3; ++i)
            out[length++] = monthNames[(month - 1) * 3 + i];

        out[length++] = ' ';
        length += writeNumber (year, out + length);
        out[length++] = ' ';
        length += writeNumber (hoursOnTheClock, out + length);
        length += writeTwoDigits (minutes, out + length);
        length += writeTwoDigits (seconds, out + length);
        out[length++] = hours >= 12 ? 'p' : 'a';
        out[length++] = 'm';
        return length;
    }

private:
    /** A whole number in decimal, with a minus sign when negative. */
    static size_t writeNumber (int64_t value, char* out) noexcept
    {
        char reversed[20];
        size_t count = 0;
        auto magnitude = value < 0 ? 0 - (uint64_t) value : (uint64_t) value;

        do
        {
            reversed[count++] = (char) ('0' + magnitude % 10);
            magnitude /= 10;
        }
        while (magnitude != 0);

        size_t length = 0;

        if (value < 0)
            out[length++] = '-';

        while (count > 0)
            out[length++] = reversed[--count];

        return length;
    }

    /** A colon and a number from 0 to 59 in two digits. */
    static size_t writeTwoDigits (int value, char* out) noexcept
    {
        out[0] = ':';
        out[1] = (char) ('0' + value / 10);
        out[2] = (char) ('0' + value % 10);
        return 3;
    }
};
