#pragma once

#include <juce_core/juce_core.h>

/**
    The names in one folder, read without the framework's directory iterator.

    The framework's iterator makes a String of every raw name before anyone can
    look at it, and a name that is not valid UTF-8 (a preset pack unzipped from
    an archive made on another system keeps Latin-1 names) makes that String
    overflow its buffer. Here the folder is read with the system's own calls
    and every name is checked first: one that is not valid UTF-8 is left out,
    as if it were not there, and the rest of the folder reads as ever.
*/
struct FolderEntries
{
    /** The folder's entries that are no folders (as the framework's iterator
        tells files: anything that is not a directory, symbolic links followed),
        hidden ones included, in the order the file system gives them, as files
        in that folder. Empty when the folder is missing or cannot be read. */
    static juce::Array<juce::File> filesIn (const juce::File& folder);
};
