#pragma once

#include "platform/FileSystemCalls.h"
#include "platform/WholeFileWriter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>

/**
    The preset files in one folder: which presets there are, which file a
    listed name stands for, and how a preset file is read and written.

    A preset's name is its file's name without the extension, unless another
    preset's would look the same (see DistinctPresetNames). The list is read
    from the folder on every call, in the order the file system gives, and never
    cached. Preset files are input from outside: they are read only when they are
    ordinary files of a sensible size, and screened before the XML parser sees
    them.

    Everything here works on files and XML; what a preset does to the processor
    lies with the editor.
*/
class PresetLibrary
{
public:
    /** The presets in the folder, written through the given calls (the
        system's own, unless a disk that fails stands in for it). */
    explicit PresetLibrary (const juce::File& directory, FileSystemCalls& calls = FileSystemCalls::ofSystem());

    const juce::File& getDirectory() const noexcept    { return directory; }

    /** The preset files of the folder and the names they are listed by:
        names[i] stands for files[i]. */
    struct List
    {
        juce::StringArray names;
        juce::Array<juce::File> files;
    };

    /** The preset files in the folder, not looking into subfolders, hidden
        files included, in the order the file system gives them; a file whose
        name is not valid UTF-8 is left out (see FolderEntries). Each is listed
        by its name, told apart from look-alikes as DistinctPresetNames does.
        Only names are read, never a file's content. An empty list when the
        folder is missing or empty. */
    List getPresetList() const;

    /** The names of getPresetList. */
    juce::StringArray getPresetNames() const;

    /** The file a listed name stands for. A name with dots of its own keeps
        them. A name not listed stands for the name and the preset extension in
        the folder. */
    juce::File getPresetFile (const juce::String& name) const;

    /** The name the file is listed by; a file that is not listed goes by its
        name without the extension. */
    juce::String getNameOf (const juce::File& file) const;

    //==============================================================================
    /** The index of the exact, case-sensitive match of current, or -1. */
    static int indexOf (const juce::StringArray& names, const juce::String& current);

    /** Where the next arrow goes from current: the one after it, the first
        after the last one, the first when current is not listed; -1 when the
        list is empty. */
    static int indexAfter (const juce::StringArray& names, const juce::String& current);

    /** Where the previous arrow goes from current: the one before it, the last
        before the first one, the first when current is not listed; -1 when the
        list is empty. */
    static int indexBefore (const juce::StringArray& names, const juce::String& current);

    /** The order in which the next arrow tries the listed presets until one
        loads: from the one after current round to current itself; from the
        first to the last when current is not listed. */
    static juce::Array<int> candidatesAfter (const juce::StringArray& names, const juce::String& current);

    /** The order in which the previous arrow tries them: from the one before
        current backwards round to current itself; from the first to the last,
        as the next arrow does, when current is not listed. */
    static juce::Array<int> candidatesBefore (const juce::StringArray& names, const juce::String& current);

    //==============================================================================
    /** The file name that a name typed for a preset makes: a slash cannot stand
        in a file's name and becomes an underscore, and the preset extension is
        added as withPresetExtension adds it. Empty for a name that cannot be a
        file's at all ("." and "..", or nothing). Every other character is kept
        as typed: "~pad" is a file named so, not a path into a home folder. */
    static juce::String fileNameFor (const juce::String& typedName);

    /** The file name when it has the preset extension in any letter case;
        otherwise the name with the text after its last dot (if it has one)
        replaced by the extension, or the extension appended. */
    static juce::String withPresetExtension (const juce::String& fileName);

    /** The chosen file with its name given the preset extension, in the same folder. */
    static juce::File withPresetExtension (const juce::File& chosen);

    /** The file of that name in the folder, the name taken as a name: the
        framework's own way of finding a child reads a leading tilde as a home
        folder and dots as steps up. */
    static juce::File fileIn (const juce::File& folder, const juce::String& fileName);

    /** The file that saving as the chosen file writes: the chosen file with the
        preset extension, or, when no file is spelled so but one in the same
        folder differs from it only in the extension's letter case, that file.
        One preset never gets two files that differ in nothing else. */
    static juce::File getSaveTarget (const juce::File& chosen);

    /** The longest file name, in bytes, that the folder's file system takes;
        the usual 255 when it cannot be asked (the folder is missing). */
    static size_t getMaxFileNameBytes (const juce::File& folder);

    /** The document element of a preset file, or null when the file is not an
        ordinary readable file, is too large, or holds text that the screen
        refuses or that is not well-formed XML. Nothing else is ever opened, so
        a pipe or a device never keeps the caller waiting. */
    static std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file);

    /** Writes the preset in the preset file format (see PresetFileFormat),
        whole or not at all (see WholeFileWriter): when writing fails, the
        target stays as it was and the result says why. */
    static WholeFileWriter::Result writePresetFile (const juce::XmlElement& preset, const juce::File& file,
                                                    FileSystemCalls& calls = FileSystemCalls::ofSystem());

    /** writePresetFile through this library's calls. */
    WholeFileWriter::Result savePreset (const juce::XmlElement& preset, const juce::File& file) const;

private:
    juce::File directory;
    FileSystemCalls* calls;
};
