#include "platform/SystemFontsCheck.h"

#include "platform/OpenFolder.h"
#include "platform/UserApplicationData.h"
#include "platform/Utf8Text.h"
#include "platform/WorkingFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
    /** How many folders the framework's walk below one font folder may read,
        a folder reached by several ways counted once for each. Generous: a
        system's font folders hold hundreds of folders, a large collection a
        few thousand; a folder reached twice costs one more read, while
        repeats stacked inside repeats multiply, and soon pass it. */
    constexpr std::uint64_t mostFolderReads = 100000;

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

    /** The framework's walk passes over a name made of dots alone. */
    bool isSkippedByTheWalk (const std::string& name)
    {
        return name.find_first_not_of ('.') == std::string::npos;
    }

    /** Whether the framework's font list opens a file of this name as a
        font: it asks for these extensions, in any case. */
    bool isNamedLikeAFont (const std::string& name)
    {
        if (name.size() < 4)
            return false;

        const auto* extension = name.c_str() + name.size() - 4;

        for (const auto* fontExtension : { ".ttf", ".pfb", ".pcf", ".otf" })
            if (strcasecmp (extension, fontExtension) == 0)
                return true;

        return false;
    }

    /** Whether the framework's walk from folder 0, which reads a folder
        again for every way that leads there, ends after at most `limit`
        folder reads; subfolders lists, for each folder, the folders its
        entries lead to. A loop never ends. */
    bool walkEndsWithin (const std::vector<std::vector<size_t>>& subfolders, std::uint64_t limit)
    {
        std::vector<size_t> waysIn (subfolders.size(), 0);

        for (const auto& inside : subfolders)
            for (const auto subfolder : inside)
                ++waysIn[subfolder];

        // Each folder is counted once every way into it has been: its reads
        // are then the sum of theirs. A folder on a loop is never counted.
        std::vector<std::uint64_t> reads (subfolders.size(), 0);
        std::vector<size_t> ready;
        std::uint64_t totalReads = 0;
        size_t numCounted = 0;

        reads[0] = 1;

        if (waysIn[0] == 0)
            ready.push_back (0);

        while (! ready.empty())
        {
            const auto folder = ready.back();
            ready.pop_back();
            ++numCounted;

            totalReads += reads[folder];

            if (totalReads > limit)
                return false;

            for (const auto subfolder : subfolders[folder])
            {
                reads[subfolder] = std::min (limit + 1, reads[subfolder] + reads[folder]);

                if (--waysIn[subfolder] == 0)
                    ready.push_back (subfolder);
            }
        }

        return numCounted == subfolders.size();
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

    // Every real folder the walk reaches, told by device and inode, read
    // once: for each, the folders its entries lead to, once per entry.
    std::map<std::pair<dev_t, ino_t>, size_t> indexOf { { { info.st_dev, info.st_ino }, 0 } };
    std::vector<std::string> paths { folder };
    std::vector<std::vector<size_t>> subfolders (1);

    for (size_t index = 0; index < paths.size(); ++index)
    {
        const OpenFolder opened (paths[index].c_str());

        if (opened.handle == nullptr)
            continue;

        while (const auto* entry = readdir (opened.handle))
        {
            const std::string name (entry->d_name);

            if (isSkippedByTheWalk (name))
                continue;

            if (! isValid (name))
                return false;

            // The type the folder records spares a look at most entries; the
            // rest are looked at, links followed.
            if (entry->d_type == DT_REG)
                continue;

            const auto entryPath = paths[index] + "/" + name;

            // A link to nothing, or to what cannot be looked at, the
            // framework cannot open either.
            if (stat (entryPath.c_str(), &info) != 0 || S_ISREG (info.st_mode))
                continue;

            if (! S_ISDIR (info.st_mode))
            {
                // No file: only opening it as a font could block.
                if (isNamedLikeAFont (name))
                    return false;

                continue;
            }

            const auto [reached, isNew] = indexOf.try_emplace ({ info.st_dev, info.st_ino }, paths.size());

            if (isNew)
            {
                paths.push_back (entryPath);
                subfolders.emplace_back();
            }

            subfolders[index].push_back (reached->second);
        }
    }

    return walkEndsWithin (subfolders, mostFolderReads);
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
