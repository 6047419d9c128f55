#include "platform/WholeFileWriter.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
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

    /** The file a write to the path means: the path itself, or the file at
        the end of the links that start there, which may not exist yet. 0, or
        the error number of a chain that cannot be followed. */
    int followLinks (std::string path, std::string& file)
    {
        // As many links as the system follows in one path.
        constexpr int mostLinks = 40;

        for (int links = 0; links <= mostLinks; ++links)
        {
            char linked[PATH_MAX];
            const auto length = ::readlink (path.c_str(), linked, sizeof (linked));

            // No link there (EINVAL), or nothing at all yet.
            if (length < 0 && (errno == EINVAL || errno == ENOENT))
            {
                file = path;
                return 0;
            }

            if (length < 0)
                return errno;

            if ((size_t) length == sizeof (linked))
                return ENAMETOOLONG;

            const std::string target (linked, (size_t) length);
            path = ! target.empty() && target.front() == '/' ? target : folderOf (path) + "/" + target;
        }

        return ELOOP;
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
    const std::string named (file.getFullPathName().toRawUTF8());

    if (named.empty())
        return Result::failed (ENOENT);

    std::string target;

    if (const auto error = followLinks (named, target))
        return Result::failed (error);

    // A file it replaces lends the new one its mode, which is set before a
    // byte is written; until then the new file is the user's alone.
    struct stat replaced {};
    const auto replacesAFile = ::stat (target.c_str(), &replaced) == 0 && S_ISREG (replaced.st_mode);

    const auto folder = folderOf (target);
    std::string temporary;
    const auto descriptor = createTemporaryFile (folder, replacesAFile ? 0600 : 0666, temporary);

    if (descriptor < 0)
        return Result::failed (errno);

    auto error = 0;

    if (replacesAFile && calls.changeMode (descriptor, replaced.st_mode & 07777) != 0)
        error = errno;

    if (error == 0)
        error = writeAll (descriptor, static_cast<const char*> (data), size);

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

int WholeFileWriter::createTemporaryFile (const std::string& folder, mode_t mode, std::string& path) const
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

        // The user's file-creation mask applies.
        const auto descriptor = calls.createNew (path.c_str(), mode);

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
