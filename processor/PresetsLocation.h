#pragma once

#include <juce_core/juce_core.h>

/** Where preset files live and how they are named.

    The folder is the user's application-data folder, then the maker's
    identifier, "Presets" and the product name. Its path is worked out once,
    when the library loads; a later change of the application-data folder
    takes effect at the next load. Nothing here creates the folder: every
    processor does that when it is built.
*/
struct PresetsLocation
{
    /** The presets folder's full path, without a trailing separator. */
    static juce::String makePresetsDirectoryPath();
};

/** The presets folder's full path, fixed when the library loads. */
inline const juce::String presetsDirectoryPath { PresetsLocation::makePresetsDirectoryPath() };

/** The presets folder. */
juce::File getPresetsDirectory();

/** The preset file extension, without a dot: "vpst". */
juce::String getPresetFileExtension();

/** The pattern that matches preset files: "*.vpst". */
juce::String getPresetFilePattern();
