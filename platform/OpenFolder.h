#pragma once

#include <dirent.h>

/** A folder opened with the system's own call for reading its entries, closed
    again when this goes. */
struct OpenFolder
{
    explicit OpenFolder (const char* path) noexcept : handle (opendir (path)) {}
    ~OpenFolder()   { if (handle != nullptr) closedir (handle); }

    /** Null when the folder could not be opened. */
    DIR* const handle;

    OpenFolder (const OpenFolder&) = delete;
    OpenFolder& operator= (const OpenFolder&) = delete;
};
