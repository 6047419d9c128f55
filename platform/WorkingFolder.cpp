/*
 * Fetches the working folder's path into a buffer that doubles from 4096 bytes, then checks it as
 * UTF-8.
 */
#include "platform/WorkingFolder.h"

#include "platform/Utf8Text.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

bool WorkingFolder::isValidUtf8()
{
    std::vector<char> buffer (4096);

    while (getcwd (buffer.data(), buffer.size()) == nullptr)
    {
        // Other errors, or 2 MiB still too short, count as unreadable.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return true;

        buffer.resize (buffer.size() * 2);
    }

    return Utf8Text::isValid (buffer.data(), std::strlen (buffer.data()));
}
