#pragma once

#include <juce_core/juce_core.h>

/** Where preset files live and how they are named.

    The folder is the user's application-data folder, then the maker's
    identifier, "Presets" and the product name. Its path is worked out once,
    when the library loads; a later change of the application-data folder
    takes effect at the next load. When there is no application-data folder
    that can be named safely (see UserApplicationData), there is no presets
    folder either: the path is empty, and the presets folder is the
    framework's empty File. Nothing here creates the folder: every processor
    does that when it is built.
*/
struct PresetsLocation
{
    /** The presets folder's full path, without a trailing separator; empty
        when there is no application-data folder. */
    static juce::String makePresetsDirectoryPath();
};

/** The presets folder's full path, fixed when the library loads; empty when
    there is none. */
inline const juce::String presetsDirectoryPath { PresetsLocation::makePresetsDirectoryPath() };

/** The presets folder; juce::File() when there is none. */
juce::File getPresetsDirectory();

/** The preset file extension, without a dot: "vpst". */
juce::String getPresetFileExtension();

/** The pattern that matches preset files: "*.vpst". */
juce::String getPresetFilePattern();
