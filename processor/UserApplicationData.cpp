/*
 * Finds the user's application-data folder only when the home folder's path bytes, read from HOME
 * or else the password database, are valid UTF-8; otherwise there is no folder. getFolder screens
 * getHomeBytes' result, then asks the framework for the folder.
 */
#include "processor/UserApplicationData.h"

#include "processor/XmlScreen.h"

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

    // A nonzero result, no matching entry or a null directory all give no home.
    if (getpwuid_r (getuid(), &entry, buffer, sizeof (buffer), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
        return std::string (found->pw_dir);

    return std::nullopt;
}

std::optional<juce::File> UserApplicationData::getFolder()
{
    const auto home = getHomeBytes();

    if (! home.has_value() || ! XmlScreen::isValidUtf8 (home->data(), home->size()))
        return std::nullopt;

    // The framework reads the home from the same sources just screened.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
