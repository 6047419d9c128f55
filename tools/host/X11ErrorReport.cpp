/*
 * Keeps the count and the verbose setting in atomics, since the installed handler may run on any
 * thread's connection while other code reads them.
 */
#include "tools/host/X11ErrorReport.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace vesmarhost
{

namespace
{
    std::atomic<bool> verbose { false };
    std::atomic<int> numErrors { 0 };

    // Called by Xlib on whichever thread's connection got the error.
    int handleError (Display* display, XErrorEvent* event)
    {
        ++numErrors;

        if (verbose)
        {
            char text[256] = {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text) - 1);
            std::fprintf (stderr, "X error (ignored): %s, request %d.%d\n",
                          text, (int) event->request_code, (int) event->minor_code);
        }

        // Returning normally lets the program go on instead of ending it.
        return 0;
    }
}

void X11ErrorReport::install()
{
    XSetErrorHandler (handleError);
}

void X11ErrorReport::setVerbose (bool shouldListEach) noexcept
{
    verbose = shouldListEach;
}

int X11ErrorReport::getNumErrors() noexcept
{
    return numErrors;
}

std::string X11ErrorReport::summarise()
{
    // In verbose mode each error was already printed, so no summary is added.
    if (verbose || numErrors == 0)
        return {};

    return "note: " + std::to_string (numErrors.load()) + " X error(s) passed, as hosts let them (on a display "
           "without a window manager, such as a bare Xvfb, the framework's requests for window-manager "
           "properties fail with BadAtom); --verbose lists each";
}

} // namespace vesmarhost
