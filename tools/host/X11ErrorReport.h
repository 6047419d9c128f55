#pragma once

#include <string>

namespace vesmarhost
{

/**
    The X protocol errors the host lets pass.

    Xlib's own handler ends the process on any protocol error, and a process
    has one handler for all its connections, the plug-in's included. Hosts
    put a forgiving one in its place, so that a request a plug-in makes on its
    own connection (asking for a property that only a window manager defines,
    say) does not end the session. This is that handler: it counts the errors
    and, when verbose, lists each one on the error stream as it comes.
*/
class X11ErrorReport
{
public:
    /** Puts the forgiving handler in place for the whole process. */
    static void install();

    /** Whether every error is listed as it comes (default: counted only). */
    static void setVerbose (bool shouldListEach) noexcept;

    /** How many errors have passed so far. */
    static int getNumErrors() noexcept;

    /** One line saying how many errors passed unlisted and what they usually
        are, or an empty text when none did. */
    static std::string summarise();

private:
    X11ErrorReport() = delete;
};

} // namespace vesmarhost
