#pragma once

#include "platform/FileSystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>

namespace vesmartest
{
    /** A disk that fails the way real ones do, in place of the system's calls;
        whatever it does not fail goes to the real file system.
        - full: a write that does not fit in the room left is cut short, and
          the next one is refused (ENOSPC), as a nearly full disk does;
        - a few bytes at a time: every write is cut short, nothing fails;
        - refusing new files: making one fails with the given error (EACCES for
          a folder the user may not write, EROFS for a read-only disk);
        - failing to sync: the bytes were taken, storing them fails (EIO);
        - failing to set a file's mode. */
    class FailingDisk : public FileSystemCalls
    {
    public:
        static constexpr size_t pageBytes = 4096;

        /** Room for this many more bytes; nothing for a disk with room for all. */
        std::optional<size_t> freeBytes;

        /** The most one write takes; 0 for no limit. */
        size_t maxBytesPerWrite = 0;

        /** The error that making a new file fails with; 0 when it succeeds. */
        int createError = 0;

        /** The error that syncing fails with; 0 when it succeeds. */
        int syncError = 0;

        /** The error that setting a file's mode fails with (EPERM where the
            file system keeps no modes of its own); 0 when it succeeds. */
        int changeModeError = 0;

        int changeMode (int descriptor, mode_t mode) override
        {
            if (changeModeError != 0)
                return fail (changeModeError);

            return FileSystemCalls::changeMode (descriptor, mode);
        }

        int createNew (const char* path, mode_t mode) override
        {
            if (createError != 0)
                return fail (createError);

            return FileSystemCalls::createNew (path, mode);
        }

        ssize_t write (int descriptor, const void* data, size_t size) override
        {
            if (maxBytesPerWrite > 0)
                size = std::min (size, maxBytesPerWrite);

            if (freeBytes.has_value())
            {
                if (*freeBytes == 0)
                    return fail (ENOSPC);

                size = std::min (size, *freeBytes);
            }

            const auto written = FileSystemCalls::write (descriptor, data, size);

            if (written > 0 && freeBytes.has_value())
                *freeBytes -= (size_t) written;

            return written;
        }

        int sync (int descriptor) override
        {
            if (syncError != 0)
                return fail (syncError);

            return FileSystemCalls::sync (descriptor);
        }

    private:
        static int fail (int error)
        {
            errno = error;
            return -1;
        }
    };
} // namespace vesmartest
