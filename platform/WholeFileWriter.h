#pragma once

#include "platform/FileSystemCalls.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <string>

/**
    Writes a file of ours whole or not at all: the bytes go into a new
    temporary file in the same folder, every write is checked (a disk that is
    nearly full takes part of a write and refuses the rest), the file is synced
    to the disk and closed, and only then does it take the target's place. When
    any step fails, the temporary file is removed and whatever stood at the
    target stays as it was, byte for byte.

    The temporary file's name is short, so that a target whose name is as long
    as the file system allows still has room beside it, and it starts with a
    dot and has no preset extension, so that no list of presets ever shows it.

    The framework's own streams do not do for this: they take no notice of a
    write the disk cut short, and move what they wrote into place all the same.

    What the user set on the file stays: a link at the target (or a chain of
    them) stays a link, and the file it leads to is the one replaced, beside
    itself in its own folder; the new file gets the mode of the file it
    replaces, and a file that was not there gets 0666 less the user's
    file-creation mask, as other programs' new files do.
*/
class WholeFileWriter
{
public:
    /** What came of a write: done, or the system's error number (errno) of
        the step that failed. */
    class Result
    {
    public:
        static Result done() noexcept                   { return Result (0); }
        static Result failed (int error) noexcept       { return Result (error != 0 ? error : EIO); }

        bool wasOk() const noexcept                     { return error == 0; }
        explicit operator bool() const noexcept         { return wasOk(); }

        /** The system's error number; 0 when the write was done. */
        int getError() const noexcept                   { return error; }

    private:
        explicit Result (int e) noexcept : error (e) {}
        int error;
    };

    explicit WholeFileWriter (FileSystemCalls& calls = FileSystemCalls::ofSystem()) noexcept;

    /** Makes the file hold exactly these bytes, or leaves it as it was. */
    Result write (const juce::File& file, const void* data, size_t size) const;
    Result write (const juce::File& file, const juce::MemoryBlock& bytes) const;

    /** The temporary file's name: a dot, the product's name, a dash and six
        letters or digits. */
    static constexpr size_t temporaryNameBytes = 14;

private:
    /** Makes a new temporary file with this mode beside the target; its
        descriptor and path, or -1 with errno set. */
    int createTemporaryFile (const std::string& folder, mode_t mode, std::string& path) const;

    /** Writes all the bytes, taking up where a short write left off; 0 or an
        error number. */
    int writeAll (int descriptor, const char* data, size_t size) const;

    FileSystemCalls& calls;
};
