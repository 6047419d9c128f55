#include "platform/FolderEntries.h"

#include "platform/OpenFolder.h"
#include "platform/Utf8Text.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
    bool isFolder (const std::string& path, unsigned char type)
    {
        // The type the folder itself records spares a look at the entry; links
        // and file systems that record none are looked at, links followed.
        if (type == DT_DIR)  return true;
        if (type != DT_LNK && type != DT_UNKNOWN)  return false;

        struct stat info {};
        return stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
    }
}

juce::Array<juce::File> FolderEntries::filesIn (const juce::File& folder)
{
    juce::Array<juce::File> files;

    if (folder == juce::File())
        return files;

    const auto folderPath = juce::File::addTrailingSeparator (folder.getFullPathName());
    const std::string prefix (folderPath.toRawUTF8());
    const OpenFolder opened (prefix.c_str());

    if (opened.handle == nullptr)
        return files;

    while (const auto* entry = readdir (opened.handle))
    {
        const auto length = std::strlen (entry->d_name);
        const auto name = Utf8Text::toString (entry->d_name, length);

        if (! name.has_value() || isFolder (prefix + entry->d_name, entry->d_type))
            continue;

        // Made as the framework's iterator makes it: the name is a name, never a
        // path to be interpreted ("~user.vpst" is a file here, not a home folder).
        files.add (juce::File::createFileWithoutCheckingPath (folderPath + *name));
    }

    return files;
}
