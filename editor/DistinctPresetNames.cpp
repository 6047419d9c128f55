#include "editor/DistinctPresetNames.h"

#include "processor/PresetsLocation.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
    bool isSpace (juce::juce_wchar c) noexcept
    {
        return c == ' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680
            || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f
            || c == 0x205f || c == 0x3000;
    }

    /** Control characters, and the format and filler characters that leave no
        mark of their own between the letters around them. */
    bool drawsNothing (juce::juce_wchar c) noexcept
    {
        if (isSpace (c))
            return false;

        return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || c == 0x34f || c == 0x61c
            || c == 0x115f || c == 0x1160 || c == 0x17b4 || c == 0x17b5 || (c >= 0x180b && c <= 0x180f)
            || (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f)
            || c == 0x3164 || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff || c == 0xffa0
            || (c >= 0xfff9 && c <= 0xfffb) || (c >= 0x1d173 && c <= 0x1d17a) || (c >= 0xe0000 && c <= 0xe0fff);
    }

    /** The file is spelled the way this product saves a preset, and its name
        shows exactly as it is. */
    bool isSpelledAsSaved (const juce::File& file)
    {
        const auto name = file.getFileNameWithoutExtension();
        return file.getFileExtension() == "." + getPresetFileExtension()
            && DistinctPresetNames::lookOf (name) == name;
    }
}

juce::String DistinctPresetNames::lookOf (const juce::String& name)
{
    juce::String look;
    auto spaceBefore = false;

    for (auto c : name)
    {
        if (isSpace (c))
        {
            spaceBefore = true;
        }
        else if (! drawsNothing (c))
        {
            if (spaceBefore && look.isNotEmpty())
                look << ' ';

            look << juce::String::charToString (c);
            spaceBefore = false;
        }
    }

    return look;
}

juce::String DistinctPresetNames::spelledOutName (const juce::File& file)
{
    const auto name = file.getFileName();
    juce::String spelled;

    for (auto it = name.getCharPointer(); ! it.isEmpty();)
    {
        const auto c = it.getAndAdvance();
        const auto isLast = it.isEmpty();

        // Every backslash opens an escape, so two different names can never be
        // spelled alike.
        if (c == '\\')
            spelled << "\\\\";
        else if (c == ' ' && spelled.isNotEmpty() && ! spelled.endsWithChar (' ') && ! isLast)
            spelled << ' ';
        else if (isSpace (c) || drawsNothing (c))
            spelled << "\\u{" << juce::String::toHexString ((int) c).toUpperCase() << "}";
        else
            spelled << juce::String::charToString (c);
    }

    return spelled;
}

juce::StringArray DistinctPresetNames::of (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    std::vector<bool> spelledOut ((size_t) files.size(), false);

    for (const auto& file : files)
        names.add (file.getFileNameWithoutExtension());

    // A spelled-out name can look like another file's short name ("Lead.VPST"
    // beside "Lead.VPST.vpst"), so the look-alikes are sought again until none
    // is left. Spelled-out names never look alike, so every round spells out at
    // least one more name, and there are at most as many rounds as files.
    for (auto changed = true; changed;)
    {
        changed = false;
        std::map<juce::String, juce::Array<int>> byLook;

        for (int i = 0; i < names.size(); ++i)
            byLook[lookOf (names[i])].add (i);

        for (const auto& [look, indices] : byLook)
        {
            if (indices.size() < 2)
                continue;

            auto keeper = -1;

            if (std::none_of (indices.begin(), indices.end(), [&] (int i) { return spelledOut[(size_t) i]; }))
                for (auto i : indices)
                    if (isSpelledAsSaved (files[i]))
                        keeper = i;

            for (auto i : indices)
            {
                if (i != keeper && ! spelledOut[(size_t) i])
                {
                    names.set (i, spelledOutName (files[i]));
                    spelledOut[(size_t) i] = true;
                    changed = true;
                }
            }
        }
    }

    return names;
}
