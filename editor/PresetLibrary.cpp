#include "editor/PresetLibrary.h"

#include "processor/PresetsLocation.h"
#include "processor/XmlScreen.h"

#include <cstring>
#include <filesystem>

PresetLibrary::PresetLibrary (const juce::File& presetsDirectory)
    : directory (presetsDirectory)
{
}

juce::StringArray PresetLibrary::getPresetNames() const
{
    juce::StringArray names;

    // The framework matches wildcards case-sensitively here, so the extension
    // is compared by hand: a preset saved as "Bass.VPST" belongs in the list
    // as much as "Bass.vpst" does.
    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();

        if (file.hasFileExtension (getPresetFileExtension()))
            names.add (file.getFileNameWithoutExtension());
    }

    return names;
}

juce::File PresetLibrary::getPresetFile (const juce::String& name) const
{
    // Built by hand: replacing the extension would cut "Bass.old" at its own dot.
    const juce::File spelledExactly (directory.getFullPathName() + juce::File::getSeparatorString()
                                     + name + "." + getPresetFileExtension());

    if (spelledExactly.existsAsFile())
        return spelledExactly;

    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();

        if (file.hasFileExtension (getPresetFileExtension()) && file.getFileNameWithoutExtension() == name)
            return file;
    }

    return spelledExactly;
}

//==============================================================================
int PresetLibrary::indexOf (const juce::StringArray& names, const juce::String& current)
{
    return names.indexOf (current, false);
}

int PresetLibrary::indexAfter (const juce::StringArray& names, const juce::String& current)
{
    if (names.isEmpty())
        return -1;

    const auto index = indexOf (names, current);

    if (index < 0 || index == names.size() - 1)
        return 0;

    return index + 1;
}

int PresetLibrary::indexBefore (const juce::StringArray& names, const juce::String& current)
{
    if (names.isEmpty())
        return -1;

    const auto index = indexOf (names, current);

    if (index < 0)
        return 0;

    return index == 0 ? names.size() - 1 : index - 1;
}

//==============================================================================
juce::File PresetLibrary::withPresetExtension (const juce::File& chosen)
{
    if (chosen.hasFileExtension (getPresetFileExtension()))
        return chosen;

    return chosen.withFileExtension (getPresetFileExtension());
}

std::unique_ptr<juce::XmlElement> PresetLibrary::readPresetFile (const juce::File& file)
{
    // A named pipe would block the message thread until someone writes to it,
    // and a device may never end: only ordinary files are read.
    std::error_code error;

    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return {};

    juce::FileInputStream input (file);

    if (input.failedToOpen())
        return {};

    // One byte more than allowed tells an oversized file without reading it all.
    juce::MemoryBlock bytes;
    input.readIntoMemoryBlock (bytes, (ssize_t) maxFileBytes + 1);

    if (bytes.getSize() > maxFileBytes)
        return {};

    auto* text = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();

    // A byte-order mark, as text editors on some systems write it, is no part of the document.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    XmlScreen::Limits limits;
    limits.maxBytes = maxFileBytes;

    return XmlScreen::parse (text, size, limits);
}

juce::XmlElement::TextFormat PresetLibrary::getFileFormat()
{
    juce::XmlElement::TextFormat format;
    format.dtd = " ";
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}

bool PresetLibrary::writePresetFile (const juce::XmlElement& preset, const juce::File& file)
{
    // The framework writes a temporary file first and moves it into place only
    // when everything was written.
    return preset.writeTo (file, getFileFormat());
}
