/*
 * Lists the preset files of one folder, pairs each with a distinct display name, and reads and
 * writes single preset files. getPresetList reads the folder on every call, keeps files whose
 * extension matches in any letter case, and passes them to DistinctPresetNames, so names[i] always
 * belongs to files[i]. getPresetFile and getNameOf translate between names and files through a
 * fresh list. The static index helpers turn a current name into arrow targets and try-orders. Save
 * targets are built by joining strings rather than by the framework's child lookup, and reading
 * passes a regular-file reader and a size cap before the XML screen parses anything.
 */
#include "editor/presets/PresetLibrary.h"

#include "editor/presets/DistinctPresetNames.h"
#include "platform/FolderEntries.h"
#include "platform/RegularFileReader.h"

#include "processor/state/PresetFileFormat.h"
#include "processor/PresetsLocation.h"
#include "processor/state/XmlScreen.h"

#include <climits>
#include <cstring>

// Only the address is kept, so the FileSystemCalls object must outlive the library.
PresetLibrary::PresetLibrary (const juce::File& presetsDirectory, FileSystemCalls& fileSystemCalls)
    : directory (presetsDirectory),
      calls (&fileSystemCalls)
{
}

PresetLibrary::List PresetLibrary::getPresetList() const
{
    List list;

    // The extension in any letter case: a preset saved as "Bass.VPST" belongs
    // in the list as much as "Bass.vpst" does.
    for (const auto& file : FolderEntries::filesIn (directory))
        if (file.hasFileExtension (getPresetFileExtension()))
            list.files.add (file);

    list.names = DistinctPresetNames::of (list.files);
    return list;
}

juce::StringArray PresetLibrary::getPresetNames() const
{
    return getPresetList().names;
}

juce::File PresetLibrary::getPresetFile (const juce::String& name) const
{
    const auto list = getPresetList();
    // The match is case-sensitive, so "bass" does not find a listed "Bass" and falls through to
    // the built file below.
    const auto index = indexOf (list.names, name);

    if (index >= 0)
        return list.files[index];

    // Built by hand: replacing the extension would cut "Bass.old" at its own dot.
    return fileIn (directory, name + "." + getPresetFileExtension());
}

juce::String PresetLibrary::getNameOf (const juce::File& file) const
{
    // Only a file directly in this folder can be listed, so any other file skips reading the
    // folder.
    if (file.getParentDirectory() == directory)
    {
        const auto list = getPresetList();
        const auto index = list.files.indexOf (file);

        if (index >= 0)
            return list.names[index];
    }

    return file.getFileNameWithoutExtension();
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

    // For example, with three names and current at index 2, the next arrow wraps to 0; an unlisted
    // current also gives 0.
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

    // For example, with three names and current at index 0, the previous arrow wraps to 2.
    return index == 0 ? names.size() - 1 : index - 1;
}

juce::Array<int> PresetLibrary::candidatesAfter (const juce::StringArray& names, const juce::String& current)
{
    juce::Array<int> order;
    const auto first = indexAfter (names, current);

    // With names A, B, C and current B, first is 2 and the order is 2, 0, 1, ending on current.
    // With an empty list the loop never runs, so the -1 is never taken modulo zero.
    for (int i = 0; i < names.size(); ++i)
        order.add ((first + i) % names.size());

    return order;
}

juce::Array<int> PresetLibrary::candidatesBefore (const juce::StringArray& names, const juce::String& current)
{
    // Not listed: the first that loads, whichever arrow was pressed.
    if (indexOf (names, current) < 0)
        return candidatesAfter (names, current);

    juce::Array<int> order;
    const auto first = indexBefore (names, current);

    // With current B at index 1 of three, the order is 0, 2, 1. Adding the size keeps the left
    // operand non-negative before the modulo.
    for (int i = 0; i < names.size(); ++i)
        order.add ((first - i + names.size()) % names.size());

    return order;
}

//==============================================================================
juce::String PresetLibrary::fileNameFor (const juce::String& typedName)
{
    const auto name = typedName.replaceCharacter ('/', '_');

    // A name made only of slashes becomes underscores and passes. Only a literal ".", ".." or an
    // empty name is refused.
    if (name.isEmpty() || name == "." || name == "..")
        return {};

    return withPresetExtension (name);
}

juce::String PresetLibrary::withPresetExtension (const juce::String& fileName)
{
    const auto extension = "." + getPresetFileExtension();

    if (fileName.endsWithIgnoreCase (extension))
        return fileName;

    // "Bass.old" becomes "Bass" plus the preset extension, and "Lead" has the extension appended.
    const auto lastDot = fileName.lastIndexOfChar ('.');
    return (lastDot >= 0 ? fileName.substring (0, lastDot) : fileName) + extension;
}

juce::File PresetLibrary::withPresetExtension (const juce::File& chosen)
{
    return fileIn (chosen.getParentDirectory(), withPresetExtension (chosen.getFileName()));
}

juce::File PresetLibrary::fileIn (const juce::File& folder, const juce::String& fileName)
{
    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName()) + fileName);
}

juce::File PresetLibrary::getSaveTarget (const juce::File& chosen)
{
    const auto file = withPresetExtension (chosen);

    // An existing file of exactly this spelling is written in place.
    if (file.exists())
        return file;

    // Written as typed, "Lead.vpst" beside "Lead.VPST" would make two presets
    // that the list cannot tell apart by name.
    const auto folder = file.getParentDirectory();
    const auto name = file.getFileNameWithoutExtension();

    // The names are compared case-sensitively. The first match in the file system's order wins.
    for (const auto& other : FolderEntries::filesIn (folder))
        if (other.hasFileExtension (getPresetFileExtension()) && other.getFileNameWithoutExtension() == name)
            return other;

    return file;
}

size_t PresetLibrary::getMaxFileNameBytes (const juce::File& folder)
{
    const auto limit = pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    // pathconf gives -1 when it fails or reports no limit, so NAME_MAX is used instead.
    return limit > 0 ? (size_t) limit : (size_t) NAME_MAX;
}

std::unique_ptr<juce::XmlElement> PresetLibrary::readPresetFile (const juce::File& file)
{
    // Preset files are input from outside: only an ordinary file of a
    // sensible size is read, and a file that grows while it is read is not.
    const RegularFileReader reader (file.getFullPathName().toRawUTF8());

    // The size is checked before anything is read, so an oversized file is never loaded.
    if (! reader.isOpen() || (juce::uint64) reader.getSize() > PresetFileFormat::maxFileBytes)
        return {};

    const auto bytes = reader.readFrom (0, (size_t) reader.getSize());

    // A read that fails gives no bytes, and the result is null.
    if (! bytes.has_value())
        return {};

    auto* text = static_cast<const char*> (bytes->getData());
    auto size = bytes->getSize();

    // A byte-order mark, as text editors on some systems write it, is no part of the document.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    // The screen and the parser get an explicit length, so the bytes need no terminating zero.
    return XmlScreen::parse (text, size, PresetFileFormat::getReaderLimits());
}

WholeFileWriter::Result PresetLibrary::writePresetFile (const juce::XmlElement& preset, const juce::File& file,
                                                        FileSystemCalls& calls)
{
    return WholeFileWriter (calls).write (file, PresetFileFormat::toFileBytes (preset));
}

WholeFileWriter::Result PresetLibrary::savePreset (const juce::XmlElement& preset, const juce::File& file) const
{
    return writePresetFile (preset, file, *calls);
}
