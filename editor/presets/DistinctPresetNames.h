#pragma once

#include <juce_core/juce_core.h>

/**
    The names under which the preset files of one folder are listed, so that no
    two entries of the list look the same.

    A preset is listed by its file's name without the extension. Files made
    outside the product can give two presets names that look the same: "Lead.vpst"
    next to "Lead.VPST", or "Lead" next to "Lead " or to a name holding a
    character that draws nothing. Then those files are listed by their whole
    file name instead, with every character that would not show spelled out as
    \u{...} (and a backslash as two). The one file among them that is spelled as
    this product saves it, with the extension "vpst" and a name that shows as it
    is, keeps its short name, so a preset saved here keeps its name when a
    look-alike appears beside it.

    The listed names depend only on the files' names, not on their content.
*/
struct DistinctPresetNames
{
    /** The listed names of files that lie in one folder, in the same order. */
    static juce::StringArray of (const juce::Array<juce::File>& files);

    /** How a name looks in a list: characters that draw nothing left out, any
        run of white space shown as one space, none at either end. Names with
        the same look are told apart by their files' names. */
    static juce::String lookOf (const juce::String& name);

    /** The whole file name, spelled so that it looks like no other file name:
        whatever lookOf would drop or merge is spelled out. */
    static juce::String spelledOutName (const juce::File& file);
};
