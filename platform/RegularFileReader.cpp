/*
 * Opens a path only after stat shows a regular file, using O_NONBLOCK so the open itself never
 * waits, then checks with fstat that the opened descriptor is still a regular file. readFrom reads
 * with pread, growing its buffer until end of file or the byte limit.
 */
#include "platform/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileReader::RegularFileReader (const char* path) noexcept
{
    struct stat info {};

    if (stat (path, &info) != 0 || ! S_ISREG (info.st_mode))
        return;

    descriptor = open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor >= 0 && (fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode)))
    {
        close (descriptor);
        descriptor = -1;
        return;
    }

    size = (juce::int64) info.st_size;
}

RegularFileReader::~RegularFileReader()
{
    if (descriptor >= 0)
        close (descriptor);
}

std::optional<juce::MemoryBlock> RegularFileReader::readFrom (juce::int64 offset, size_t maxBytes) const
{
    if (! isOpen())
        return std::nullopt;

    // Room for one byte more than may be read tells a file that holds more.
    const auto room = maxBytes == anyLength ? anyLength : maxBytes + 1;
    const auto expected = (size_t) juce::jmax<juce::int64> (0, size - offset);

    // Sized one byte past the bytes expected, so a file unchanged since opening is read in one
    // pass, ending with a zero-length read.
    juce::MemoryBlock bytes (juce::jmin (expected == anyLength ? anyLength : expected + 1, room));
    size_t got = 0;

    for (;;)
    {
        if (got == bytes.getSize())
        {
            if (got == room)
                return std::nullopt;

            // Doubles the buffer, or jumps straight to room when doubling would pass it.
            bytes.setSize (got > room / 2 ? room : got * 2);
        }

        const auto read = pread (descriptor, static_cast<char*> (bytes.getData()) + got, bytes.getSize() - got,
                                 (off_t) (offset + (juce::int64) got));

        if (read < 0 && errno == EINTR)
            continue;

        if (read < 0)
            return std::nullopt;

        if (read == 0)
            break;

        got += (size_t) read;
    }

    bytes.setSize (got);
    return bytes;
}
