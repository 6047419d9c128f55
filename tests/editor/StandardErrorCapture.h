/*
 * Points descriptor 2 at an anonymous temporary file for the lifetime of this object, so anything
 * this process or a loaded library writes to standard error goes to the file. text() returns what
 * has been written so far.
 */
#pragma once

#include "tests/host/ChildProcess.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace editortest
{
    /** Sends this process's standard error into a file while it exists. */
    class StandardErrorCapture
    {
    public:
        StandardErrorCapture()
        {
            /* Flushed first, so output already buffered goes to the old stream and not into the
               file. */
            std::fflush (stderr);
            savedDescriptor = ::dup (STDERR_FILENO);
            file = std::tmpfile();
            ::dup2 (::fileno (file), STDERR_FILENO);
        }

        ~StandardErrorCapture()
        {
            std::fflush (stderr);
            ::dup2 (savedDescriptor, STDERR_FILENO);
            ::close (savedDescriptor);
            std::fclose (file);
        }

        std::string text()
        {
            std::fflush (stderr);
            return vesmarhosttest::readWhole (file);
        }

    private:
        int savedDescriptor = -1;
        std::FILE* file = nullptr;
    };
}
