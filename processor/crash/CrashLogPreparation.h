#pragma once

#include "processor/crash/PreparedCrashLog.h"

#include <juce_core/juce_core.h>

#include <ctime>

/**
    Makes, before any crash, everything the crash handler writes but cannot
    make inside a signal handler: the log's path as bytes, the framework
    logger's header, the system-information block and the local time's offset
    from UTC; and calls backtrace() once, whose first call loads a library.

    Done at every installation of the handler, so that each new instance
    brings the texts and the time zone up to date.
*/
struct CrashLogPreparation
{
    /** Prepares a record and makes it the one the handler reads. Not to be
        called from two threads at once. */
    static void prepareAndPublish();

    /** Fills a record from the framework and the system. */
    static void prepare (PreparedCrashLog& record);

    /** The framework's file logger's header up to "Log started: ", with its
        line ends, byte for byte. */
    static juce::String getHeaderStart();

    /** How far ahead the changes of the local time's offset are looked up. */
    static constexpr int offsetChangeHorizonDays = 400;

    /** The local time's offset from UTC, and its changes over the horizon
        from a moment on. */
    static void findUtcOffsets (std::time_t from, PreparedCrashLog& record);
};
