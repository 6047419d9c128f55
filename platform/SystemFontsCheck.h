#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    Whether the framework can build its list of system fonts safely: without
    being handed bytes that are not valid UTF-8, and without a folder layout
    that keeps it busy for ever.

    The first typeface made in a process (the editor's look makes one from the
    embedded font) has the framework list every font on the system, once for
    the whole process. It takes the folders from the environment
    (JUCE_FONT_PATH, XDG_DATA_HOME) or from fontconfig's configuration, expands
    "~" from the home folder, looks up relative folders from the working
    folder, and reads every folder below them, following every link:
    - each of those names and paths becomes a String unchecked, and one that
      is not valid UTF-8 overflows the String's buffer;
    - it opens every file named like a font (.ttf, .pfb, .pcf, .otf, in any
      case), and opening a FIFO waits for a writer that may never come (a
      socket or a device is no font either);
    - it reads a folder again each time a link leads there, so a link back up
      (self -> ., up -> ..) sends it round for ever, and links to links, one
      level below the other, multiply its reading.
    This check reads the same places first, with the system's own calls, each
    folder once, and refuses only what the walk cannot finish. When it fails,
    the plug-in has no editor: it still loads, plays and keeps its state.
*/
struct SystemFontsCheck
{
    /** The answer for the whole process: worked out the first time it is
        asked (see passesNow) and kept, since the framework lists the fonts
        once per process and every instance must tell the host the same.
        Any thread. */
    static bool passes();

    /** Works the answer out afresh from the environment and the folders as
        they are now: true when every name and path the font list would read
        is valid UTF-8 and every font folder can be listed (folderCanBeListed). */
    static bool passesNow();

    /** True when the framework's walk below the folder ends and meets only
        what it can take: every name valid UTF-8, no loop, at most 100000
        folder reads in all (a folder reached by several ways counts once for
        each), and every entry named like a font a regular file, a link to
        one or a link to nothing. A folder reached twice, or a FIFO, socket or
        device named otherwise, passes. Each folder is read once, so the check
        itself always ends. A folder that cannot be read passes, as the
        framework reads nothing there. */
    static bool folderCanBeListed (const std::string& folder);
};
