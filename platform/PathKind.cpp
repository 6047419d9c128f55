#include "platform/PathKind.h"

#include <cerrno>
#include <sys/stat.h>

PathKind::Kind PathKind::of (const char* path) noexcept
{
    struct stat status {};

    // lstat tells a missing path from a dangling link; stat then follows links to find a regular
    // file.
    if (lstat (path, &status) != 0)
        return errno == ENOENT ? Kind::missing : Kind::other;

    return stat (path, &status) == 0 && S_ISREG (status.st_mode) ? Kind::regularFile : Kind::other;
}
