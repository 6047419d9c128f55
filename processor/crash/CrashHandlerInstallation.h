#pragma once

#include <juce_core/juce_core.h>

/**
    Installs the crash log's handler as the framework's application crash
    handler for as long as any processor exists.

    Every instance installs it again when it is built, as the framework expects,
    and each installation first prepares what the handler writes (see
    CrashLogPreparation) and cuts the log to its size limit.
    The framework catches the fatal signals (SIGFPE, SIGILL, SIGSEGV, SIGBUS,
    SIGABRT, SIGSYS) with a function inside this library, so the handlers that
    were in force before the first instance are remembered, and put back when
    the last instance goes (or at the latest when the library is unloaded): the
    host process is never left with a signal handler in an unloaded library.

    A signal whose handler someone else has replaced since then is left alone:
    the new owner's handler stays.
*/
class CrashHandlerInstallation
{
public:
    CrashHandlerInstallation();
    ~CrashHandlerInstallation();

    /** How many installations exist in the process. */
    static int getNumInstallations();

private:
    JUCE_DECLARE_NON_COPYABLE (CrashHandlerInstallation)
};
