#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/**
    A regular file of ours, opened for reading without ever waiting.

    What the path names is looked at before it is opened: a named pipe would
    keep the opener waiting until someone writes to it, a device may never
    end, and merely opening a device can have effects of its own. The opening
    does not wait either, and what was opened is looked at again, in case the
    file was swapped for something else in between. A link to a regular file
    will do.
*/
class RegularFileReader
{
public:
    /** Opens the path when it names a regular file; see isOpen. */
    explicit RegularFileReader (const char* path) noexcept;
    ~RegularFileReader();

    /** False when the path names anything but a regular file, or the file
        could not be opened. */
    bool isOpen() const noexcept                { return descriptor >= 0; }

    /** The file's size in bytes when it was opened. */
    juce::int64 getSize() const noexcept        { return size; }

    /** No limit for readFrom. */
    static constexpr size_t anyLength = std::numeric_limits<size_t>::max();

    /** The bytes from `offset` to the end of the file as it is now (a file that
        grew since it was opened gives its new bytes too). Nothing when a read
        fails, or when there are more than `maxBytes`. */
    std::optional<juce::MemoryBlock> readFrom (juce::int64 offset, size_t maxBytes) const;

private:
    int descriptor = -1;
    juce::int64 size = 0;

    RegularFileReader (const RegularFileReader&) = delete;
    RegularFileReader& operator= (const RegularFileReader&) = delete;
};
