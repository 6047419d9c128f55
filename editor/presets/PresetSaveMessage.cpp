/*
 * Builds the text the user sees when a preset was not saved: a fixed title, and a body that names
 * the file in quotes, says it was not saved, then gives the reason after a blank line. forLongName
 * and forFailedWrite both build that body through notSaved, taking the reason sentence from
 * describeError, which turns a system error number into one plain sentence. Every fixed phrase
 * passes through TRANS, so each one can be translated.
 */
#include "editor/presets/PresetSaveMessage.h"

#include <cerrno>
#include <cstring>

namespace
{
    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    juce::String notSaved (const juce::String& fileName, const juce::String& reason)
    {
        return quoted (fileName) + " " + TRANS ("was not saved.") + "\n\n" + reason;
    }
}

juce::String PresetSaveMessage::getTitle()
{
    return TRANS ("Preset Not Saved");
}

juce::String PresetSaveMessage::forRefusedName (const juce::String& typedName)
{
    return quoted (typedName) + " " + TRANS ("cannot be the name of a preset.") + "\n\n"
         + TRANS ("Please choose another name.");
}

juce::String PresetSaveMessage::forLongName (const juce::String& fileName)
{
    // The ENAMETOOLONG case never names the folder, so the empty folder and false cannot change
    // the sentence.
    return notSaved (fileName, describeError (ENAMETOOLONG, {}, false));
}

juce::String PresetSaveMessage::forFailedWrite (const juce::File& file, int error, bool isPresetsFolder)
{
    // The folder named in the reason is the file's parent directory.
    return notSaved (file.getFileName(), describeError (error, file.getParentDirectory(), isPresetsFolder));
}

juce::String PresetSaveMessage::describeError (int error, const juce::File& folder, bool isPresetsFolder)
{
    // The path is named only outside the presets folder: a folder "/a/b" gives The folder "/a/b"
    // cannot be written.
    const auto theFolder = isPresetsFolder ? TRANS ("The presets folder")
                                           : TRANS ("The folder") + " " + quoted (folder.getFullPathName());

    switch (error)
    {
        case ENOSPC:
        case EDQUOT:        return TRANS ("The disk is full.");
        case EACCES:
        case EPERM:
        case EROFS:         return theFolder + " " + TRANS ("cannot be written.");
        case ENOENT:
        case ENOTDIR:       return theFolder + " " + TRANS ("is missing, or is not a folder.");
        case EISDIR:        return TRANS ("A folder of that name is in the way.");
        case ENAMETOOLONG:  return TRANS ("The name is too long for the disk. Please choose a shorter name.");
        case EFBIG:         return TRANS ("The file is larger than the disk allows.");
        case EIO:           return TRANS ("The disk reported an error.");
        // Any other number falls back to the C library's own wording for it, with a full stop
        // added.
        default:            return TRANS ("The system reported:") + " " + juce::String (std::strerror (error)) + ".";
    }
}
