#include "platform/UserApplicationData.h"

#include "platform/Utf8Text.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::optional<std::string> UserApplicationData::getHomeBytes()
{
    // The same source, in the same order, as the framework's home folder.
    if (const auto* fromEnvironment = std::getenv ("HOME"))
        return std::string (fromEnvironment);

    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];

    if (getpwuid_r (getuid(), &entry, buffer, sizeof (buffer), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
        return std::string (found->pw_dir);

    return std::nullopt;
}

bool UserApplicationData::isUsableHome (const std::string& home) noexcept
{
    // A path that does not start at the root would be looked up from the
    // host's working folder, whose name the framework converts unchecked as
    // well; an empty one would put the folder at the root of the disk.
    return ! home.empty() && home.front() == '/' && Utf8Text::isValid (home.data(), home.size());
}

std::optional<juce::File> UserApplicationData::getFolder()
{
    const auto home = getHomeBytes();

    if (! home.has_value() || ! isUsableHome (*home))
        return std::nullopt;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
