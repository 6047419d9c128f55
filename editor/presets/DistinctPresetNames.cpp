#include "editor/presets/DistinctPresetNames.h"

#include "processor/PresetsLocation.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // Built as characters and made a String once: a folder of thousands of
    // long names is looked at on every press of an arrow.
    std::wstring look;
    look.reserve ((size_t) name.length());
    auto spaceBefore = false;

    for (auto c : name)
    {
        if (isSpace (c))
        {
            spaceBefore = true;
        }
        else if (! drawsNothing (c))
        {
            if (spaceBefore && ! look.empty())
                look += L' ';

            look += (wchar_t) c;
            spaceBefore = false;
        }
    }

    return juce::String (look.c_str());
}

juce::String DistinctPresetNames::spelledOutName (const juce::File& file)
{
    const auto name = file.getFileName();
    std::wstring spelled;
    spelled.reserve ((size_t) name.length());

    for (auto it = name.getCharPointer(); ! it.isEmpty();)
    {
        const auto c = it.getAndAdvance();
        const auto isLast = it.isEmpty();

        // Every backslash opens an escape, so two different names can never be
        // spelled alike.
        if (c == '\\')
            spelled += L"\\\\";
        else if (c == ' ' && ! spelled.empty() && spelled.back() != L' ' && ! isLast)
            spelled += L' ';
        else if (isSpace (c) || drawsNothing (c))
            spelled += (L"\\u{" + juce::String::toHexString ((int) c).toUpperCase() + "}").toWideCharPointer();
        else
            spelled += (wchar_t) c;
    }

    return juce::String (spelled.c_str());
}

juce::StringArray DistinctPresetNames::of (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    juce::StringArray looks;
    std::vector<bool> spelledOut ((size_t) files.size(), false);

    // The indices of the names of each look, in list order.
    std::unordered_map<juce::String, std::vector<int>> byLook;

    for (int i = 0; i < files.size(); ++i)
    {
        names.add (files[i].getFileNameWithoutExtension());
        looks.add (lookOf (names[i]));
        byLook[looks[i]].push_back (i);
    }

    std::unordered_set<juce::String> crowded;

    for (const auto& [look, indices] : byLook)
        if (indices.size() > 1)
            crowded.insert (look);

    // A spelled-out name can look like another file's short name ("Lead.VPST"
    // beside "Lead.VPST.vpst"), so the look-alikes are sought again, round by
    // round, until none is left. Spelled-out names never look alike, and a
    // look that has been sorted out keeps one name at most, so only the looks
    // that newly spelled-out names took can be crowded in the next round.
    // Every name is spelled out once at most: the rounds together cost about
    // what one look at every name costs.
    while (! crowded.empty())
    {
        std::vector<int> toSpellOut;

        for (const auto& look : crowded)
        {
            const auto& indices = byLook[look];

            if (indices.size() < 2)
                continue;

            auto keeper = -1;

            if (std::none_of (indices.begin(), indices.end(), [&] (int i) { return spelledOut[(size_t) i]; }))
                for (auto i : indices)
                    if (isSpelledAsSaved (files[i]))
                        keeper = i;

            for (auto i : indices)
                if (i != keeper && ! spelledOut[(size_t) i])
                    toSpellOut.push_back (i);
        }

        crowded.clear();

        for (auto i : toSpellOut)
        {
            auto& before = byLook[looks[i]];
            before.erase (std::find (before.begin(), before.end(), i));

            names.set (i, spelledOutName (files[i]));
            looks.set (i, lookOf (names[i]));
            spelledOut[(size_t) i] = true;

            auto& after = byLook[looks[i]];
            after.insert (std::upper_bound (after.begin(), after.end(), i), i);

            if (after.size() > 1)
                crowded.insert (looks[i]);
        }
    }

    return names;
}
