#pragma once

/**
    The process's working folder, which the framework reads (and turns into
    text unchecked) whenever it resolves a relative path: in its list of
    system fonts and in the system's save dialog.
*/
struct WorkingFolder
{
    /** True when the working folder's path is valid UTF-8, or cannot be read
        at all (the framework then reads an empty path). */
    static bool isValidUtf8();
};
