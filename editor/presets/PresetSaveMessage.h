#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/**
    What the user reads when a preset they asked to save was not saved: which
    file, and why, in plain words. Every such message says so at once, so the
    user never takes a preset for saved that is not.
*/
struct PresetSaveMessage
{
    /** The message box's title. */
    static juce::String getTitle();

    /** The typed name cannot be a file's name ("." or ".."). */
    static juce::String forRefusedName (const juce::String& typedName);

    /** The file's name is longer than the folder's file system takes. */
    static juce::String forLongName (const juce::String& fileName);

    /** Writing the file failed with the system's error number; isPresetsFolder
        tells whether the file was to go into the presets folder, which the
        message then calls so. */
    static juce::String forFailedWrite (const juce::File& file, int error, bool isPresetsFolder);

    /** Why writing into the folder failed with the system's error number, as
        one sentence. */
    static juce::String describeError (int error, const juce::File& folder, bool isPresetsFolder);
};
