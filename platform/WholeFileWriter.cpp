#include "platform/WholeFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** The folder part of a full path, without its trailing separator ("/" for
        a file at the root). Taken from the text itself: the framework reads a
        name that starts with a tilde as a path into a home folder. */
    std::string folderOf (const std::string& path)
    {
        const auto slash = path.rfind ('/');

        if (slash == std::string::npos)
            return ".";

        return slash == 0 ? std::string ("/") : path.substr (0, slash);
    }

    /** Makes a rename in the folder last through a power cut; a folder that
        cannot be synced loses nothing that was written. */
    void syncFolder (const std::string& folder) noexcept
    {
        const auto descriptor = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (descriptor >= 0)
        {
            ::fsync (descriptor);
            ::close (descriptor);
        }
    }
}

WholeFileWriter::WholeFileWriter (FileSystemCalls& c) noexcept
    : calls (c)
{
}

WholeFileWriter::Result WholeFileWriter::write (const juce::File& file, const juce::MemoryBlock& bytes) const
{
    return write (file, bytes.getData(), bytes.getSize());
}

WholeFileWriter::Result WholeFileWriter::write (const juce::File& file, const void* data, size_t size) const
{
    const std::string target (file.getFullPathName().toRawUTF8());

    if (target.empty())
        return Result::failed (ENOENT);

    const auto folder = folderOf (target);
    std::string temporary;
    const auto descriptor = createTemporaryFile (folder, temporary);

    if (descriptor < 0)
        return Result::failed (errno);

    auto error = writeAll (descriptor, static_cast<const char*> (data), size);

    // A disk may take the bytes and fail only when it has to store them:
    // syncing and closing are checked as much as every write.
    if (error == 0 && calls.sync (descriptor) != 0)
        error = errno;

    if (calls.close (descriptor) != 0 && error == 0)
        error = errno;

    if (error == 0 && calls.rename (temporary.c_str(), target.c_str()) != 0)
        error = errno;

    if (error != 0)
    {
        calls.remove (temporary.c_str());
        return Result::failed (error);
    }

    syncFolder (folder);
    return Result::done();
}

int WholeFileWriter::createTemporaryFile (const std::string& folder, std::string& path) const
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int attempts = 100;

    juce::Random random;

    const auto prefix = (folder == "/" ? std::string() : folder) + "/.vesmar-";

    for (int i = 0; i < attempts; ++i)
    {
        path = prefix;

        for (int k = 0; k < 6; ++k)
            path += letters[random.nextInt ((int) sizeof (letters) - 1)];

        // The mode a new file gets from the framework's streams: the user's
        // file-creation mask applies.
        const auto descriptor = calls.createNew (path.c_str(), 0644);

        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }

    errno = EEXIST;
    return -1;
}

int WholeFileWriter::writeAll (int descriptor, const char* data, size_t size) const
{
    while (size > 0)
    {
        const auto written = calls.write (descriptor, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written < 0)
            return errno;

        // Nothing taken and no error: the disk will take no more.
        if (written == 0)
            return ENOSPC;

        data += written;
        size -= (size_t) written;
    }

    return 0;
}
