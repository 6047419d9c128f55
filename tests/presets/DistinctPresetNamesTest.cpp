// The names the preset list shows: a file's name without its extension, and
// the whole file name, made visible, where two names would look the same.

#include <gtest/gtest.h>

#include "editor/presets/DistinctPresetNames.h"

#include <set>

namespace
{
    juce::Array<juce::File> filesNamed (const juce::StringArray& fileNames)
    {
        const juce::File folder ("/presets");
        juce::Array<juce::File> files;

        for (const auto& name : fileNames)
            files.add (folder.getChildFile (name));

        return files;
    }

    juce::String utf8 (const char* text)     { return juce::String::fromUTF8 (text); }
}

TEST (DistinctPresetNames, NamesThatLookAlikeAreShownByTheirFileNames)
{
    struct Case
    {
        juce::StringArray files, shown;
    };

    const Case cases[] =
    {
        // Names that differ are shown short, whatever their files' extensions.
        { { "Bass.vpst", "Lead.VPST", "Warm.Pad.vpst", "pad.vpst", "Pad.vpst" },
          { "Bass", "Lead", "Warm.Pad", "pad", "Pad" } },

        // The file saved as this product saves keeps its name; the other shows its extension.
        { { "Lead.VPST", "Lead.vpst" }, { "Lead.VPST", "Lead" } },
        { { "Lead.vpst", "Lead.VPST", "Lead.Vpst" }, { "Lead", "Lead.VPST", "Lead.Vpst" } },
        { { "Lead.VPST", "Lead.Vpst" }, { "Lead.VPST", "Lead.Vpst" } },

        // A file name shown in full can look like another file's short name.
        { { "Lead.vpst", "Lead.VPST", "Lead.VPST.vpst" }, { "Lead", "Lead.VPST", "Lead.VPST.vpst" } },
        { { "Lead.VPST.vpst", "Lead.VPST", "Lead.vpst", "Lead.VPST.VPST" },
          { "Lead.VPST.vpst", "Lead.VPST", "Lead", "Lead.VPST.VPST" } },

        // White space and characters that draw nothing do not tell names apart.
        { { "Lead.vpst", "Lead .vpst" }, { "Lead", "Lead .vpst" } },
        { { " Lead.vpst", "Lead.vpst" }, { "\\u{20}Lead.vpst", "Lead" } },
        { { "Lead  Pad.vpst", "Lead Pad.vpst" }, { "Lead \\u{20}Pad.vpst", "Lead Pad" } },
        { { "Lead\tPad.vpst", "Lead Pad.vpst" }, { "Lead\\u{9}Pad.vpst", "Lead Pad" } },
        { { utf8 ("Lead\xe2\x80\x8b.vpst"), "Lead.vpst" }, { "Lead\\u{200B}.vpst", "Lead" } },
        { { utf8 ("Lead\xc2\xa0Pad.vpst"), "Lead Pad.VPST" }, { "Lead\\u{A0}Pad.vpst", "Lead Pad.VPST" } },
        { { "Lead .vpst", "Lead  .vpst" }, { "Lead .vpst", "Lead \\u{20}.vpst" } },
        { { "A\\B.vpst", "A\\B .vpst" }, { "A\\B", "A\\\\B .vpst" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DistinctPresetNames::of (filesNamed (c.files)), c.shown) << c.files.joinIntoString (" | ");

    EXPECT_TRUE (DistinctPresetNames::of ({}).isEmpty());
}

TEST (DistinctPresetNames, NoTwoNamesOfAFolderLookTheSame)
{
    // Every name that looks like "Lead", and names shown in full that look
    // like them, in one folder.
    const juce::StringArray fileNames
    {
        "Lead.vpst", "Lead.VPST", "Lead.Vpst", "Lead .vpst", " Lead.vpst", "Lead  .vpst", "Lead\t.vpst",
        "Lead.VPST.vpst", "Lead.Vpst.VPST", "Lead .vpst.vpst", "Lead \\u{20}.vpst.vpst", "\\u{20}Lead.vpst.vpst",
        utf8 ("Lead\xe2\x80\x8b.vpst"), utf8 ("\xef\xbb\xbfLead.vpst"), utf8 ("Le\xc2\xad" "ad.vpst"),
        "Lead\\.vpst", "Lead\\\\.vpst", "Lead\\u{9}.vpst", utf8 ("Lead\xe3\x80\x80.vpst"), "Lead\x01.vpst",
    };

    const auto names = DistinctPresetNames::of (filesNamed (fileNames));
    ASSERT_EQ (names.size(), fileNames.size());

    std::set<juce::String> looks;

    for (const auto& name : names)
    {
        EXPECT_TRUE (looks.insert (DistinctPresetNames::lookOf (name)).second) << name;
        EXPECT_FALSE (name.isEmpty());
    }

    EXPECT_EQ (names[0], "Lead");
}

TEST (DistinctPresetNames, TheLookOfAName)
{
    const struct { juce::String name, look; } cases[] =
    {
        { "Lead", "Lead" },
        { "  Lead  Pad ", "Lead Pad" },
        { "Lead\t\r\nPad", "Lead Pad" },
        { utf8 ("Le\xe2\x80\x8b" "ad\xef\xbb\xbf"), "Lead" },
        { utf8 ("Lead\xe2\x80\x83Pad"), "Lead Pad" },
        { "Lead\x7f", "Lead" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DistinctPresetNames::lookOf (c.name), c.look) << c.name;
}

TEST (DistinctPresetNames, AChainOfLookAlikesIsToldApartLinkByLink)
{
    // "p.vpst", "p.VPST", "p.VPST.vpst", "p.VPST.vpst.vpst", ...: each name in
    // full looks like the next one's short name, so the chain is told apart
    // one link a round, fifty links in all, in any order.
    juce::StringArray chain { "p.vpst", "p.VPST" };

    while (chain.size() < 50)
        chain.add (chain[chain.size() - 1] + ".vpst");

    juce::StringArray expected { "p" };

    for (int i = 1; i < chain.size(); ++i)
        expected.add (chain[i]);

    EXPECT_EQ (DistinctPresetNames::of (filesNamed (chain)), expected);

    // Reversed, and with a name that stands alone in the middle.
    juce::StringArray reversed, reversedExpected;

    for (int i = chain.size(); --i >= 0;)
    {
        reversed.add (chain[i]);
        reversedExpected.add (expected[i]);
    }

    reversed.insert (25, "Warm.vpst");
    reversedExpected.insert (25, "Warm");
    EXPECT_EQ (DistinctPresetNames::of (filesNamed (reversed)), reversedExpected);
}
