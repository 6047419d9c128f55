/*
 * Each virtual call passes its arguments straight to the POSIX or C library call of the same
 * purpose and returns that call's result unchanged, so a subclass can override any single call.
 */
#include "platform/FileSystemCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileSystemCalls& FileSystemCalls::ofSystem()
{
    // A function-local static, made on first use and shared by every caller for the rest of the
    // process.
    static FileSystemCalls calls;
    return calls;
}

int FileSystemCalls::createNew (const char* path, mode_t mode)
{
    // Never follows a link, never opens a device or a pipe: only a new file.
    return ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int FileSystemCalls::changeMode (int descriptor, mode_t mode)
{
    return ::fchmod (descriptor, mode);
}

ssize_t FileSystemCalls::write (int descriptor, const void* data, size_t size)
{
    return ::write (descriptor, data, size);
}

int FileSystemCalls::sync (int descriptor)
{
    return ::fsync (descriptor);
}

int FileSystemCalls::close (int descriptor)
{
    return ::close (descriptor);
}

int FileSystemCalls::rename (const char* from, const char* to)
{
    return std::rename (from, to);
}

int FileSystemCalls::remove (const char* path)
{
    return ::unlink (path);
}
