#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    Whether the framework can build its list of system fonts without being
    handed bytes that are not valid UTF-8.

    The first typeface made in a process (the editor's look makes one from the
    embedded font) has the framework list every font on the system. It takes
    the folders from the environment (JUCE_FONT_PATH, XDG_DATA_HOME) or from
    fontconfig's configuration, expands "~" from the home folder, looks up
    relative folders from the working folder, and reads every folder below
    them; each of those names and paths becomes a String unchecked, and one
    that is not valid UTF-8 overflows the String's buffer. This check reads the
    same places first, with the system's own calls. When it fails, the plug-in
    has no editor: it still loads, plays and keeps its state.
*/
struct SystemFontsCheck
{
    /** True when every name and path the font list would read is valid UTF-8. */
    static bool passes();

    /** True when the folder's entries, and those of every folder below it
        (links followed, each folder once), all have valid UTF-8 names; a
        folder that cannot be read passes, as the framework reads nothing there. */
    static bool namesBelowAreValid (const std::string& folder);
};
