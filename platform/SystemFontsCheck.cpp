#include "platform/SystemFontsCheck.h"

#include "platform/OpenFolder.h"
#include "platform/UserApplicationData.h"
#include "platform/Utf8Text.h"
#include "platform/WorkingFolder.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
    bool isValid (const std::string& bytes)
    {
        return Utf8Text::isValid (bytes.data(), bytes.size());
    }

    /** An environment variable is fine when it is not set or is valid UTF-8. */
    bool variableIsValid (const char* name)
    {
        const auto* value = std::getenv (name);
        return value == nullptr || Utf8Text::isValid (value, std::strlen (value));
    }

    /** The font folders, found as the framework finds them; the environment,
        the home folder and the working folder have been checked already. */
    juce::StringArray fontFolders()
    {
        juce::StringArray folders;

        if (const auto* fromEnvironment = std::getenv ("JUCE_FONT_PATH"))
            if (const auto text = Utf8Text::toString (fromEnvironment, std::strlen (fromEnvironment)))
                folders.addTokens (*text, ";,", "");

        folders.removeEmptyStrings (true);

        if (folders.isEmpty())
        {
            std::unique_ptr<juce::XmlElement> configuration;

            for (auto* path : { "/etc/fonts/fonts.conf", "/usr/share/fonts/fonts.conf",
                                "/usr/local/etc/fonts/fonts.conf", "/usr/share/defaults/fonts/fonts.conf" })
                if (configuration == nullptr)
                    configuration = juce::parseXML (juce::File (path));

            if (configuration != nullptr)
            {
                for (auto* folder : configuration->getChildWithTagNameIterator ("dir"))
                {
                    auto path = folder->getAllSubText().trim();

                    if (path.isNotEmpty() && folder->getStringAttribute ("prefix") == "xdg")
                    {
                        auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

                        if (dataHome.trimStart().isEmpty())
                            dataHome = "~/.local/share";

                        path = juce::File (dataHome).getChildFile (path).getFullPathName();
                    }

                    if (path.isNotEmpty())
                        folders.add (path);
                }
            }
        }

        if (folders.isEmpty())
            folders.add ("/usr/X11R6/lib/X11/fonts");

        return folders;
    }
}

bool SystemFontsCheck::folderCanBeListed (const std::string& folder)
{
    struct stat info {};

    if (stat (folder.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return true;

    std::vector<std::string> toRead { folder };
    std::set<std::pair<dev_t, ino_t>> reached { { info.st_dev, info.st_ino } };

    while (! toRead.empty())
    {
        const auto path = toRead.back();
        toRead.pop_back();

        const OpenFolder opened (path.c_str());

        if (opened.handle == nullptr)
            continue;

        while (const auto* entry = readdir (opened.handle))
        {
            const std::string name (entry->d_name);

            if (name == "." || name == "..")
                continue;

            if (! isValid (name))
                return false;

            // The type the folder records spares a look at most entries;
            // folders are looked at for who they are, links followed.
            if (entry->d_type == DT_REG)
                continue;

            if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                return false;

            const auto entryPath = path + "/" + name;

            // A link to nothing, or to what cannot be looked at, the
            // framework cannot open either.
            if (stat (entryPath.c_str(), &info) != 0 || S_ISREG (info.st_mode))
                continue;

            if (! S_ISDIR (info.st_mode) || ! reached.insert ({ info.st_dev, info.st_ino }).second)
                return false;

            toRead.push_back (entryPath);
        }
    }

    return true;
}

bool SystemFontsCheck::passes()
{
    static const bool answer = passesNow();
    return answer;
}

bool SystemFontsCheck::passesNow()
{
    const auto home = UserApplicationData::getHomeBytes();

    if (! home.has_value() || ! UserApplicationData::isUsableHome (*home)
        || ! WorkingFolder::isValidUtf8() || ! variableIsValid ("JUCE_FONT_PATH") || ! variableIsValid ("XDG_DATA_HOME"))
        return false;

    for (const auto& folder : fontFolders())
    {
        const auto resolved = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getFullPathName();

        if (! folderCanBeListed (resolved.toStdString()))
            return false;
    }

    return true;
}
