// A restore is refused when the state it would leave could not be saved in
// forms our own readers take back: the host state's chunk and a preset file.
// Text the framework's writer spells out as references ("é" as "&#233;") and
// long tags whose attributes a preset file wraps can make a saved state far
// larger than what was restored.

#include <gtest/gtest.h>

#include "processor/state/PresetFileFormat.h"
#include "processor/state/SaveForecast.h"
#include "processor/state/StateChunk.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/state/HostileChunks.h"
#include "tests/processor/state/ProcessorChunks.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    using HostileChunks::repeated;
    using HostileChunks::wrap;

    using ProcessorChunks::save;

    /** A fresh instance's state with the text in front of its closing tag. */
    std::string freshStateWith (const std::string& extra)
    {
        VesmarAudioProcessor source;
        const auto chunk = save (source);
        auto text = std::string (chunk.data() + 8, chunk.size() - 9);
        return text.insert (text.rfind ("</Vesmar>"), extra);
    }

    /** Elements whose tags are 3000 characters long, each with 250 attributes of
        78 characters: some 20 kilobytes in one line, megabytes once a preset file
        wraps every attribute onto a line of its own under the long tag. */
    std::string longTagsWithManyAttributes (int elements)
    {
        std::string text;

        for (int e = 0; e < elements; ++e)
        {
            text += "<T" + std::to_string (e) + std::string (3000, 'g');

            for (int a = 0; a < 250; ++a)
                text += " a" + std::to_string (a) + "=\"" + std::string (70, 'v') + "\"";

            text += "/>";
        }

        return text;
    }
}

TEST (SaveForecast, TextThatWouldSaveTooLargeIsRefusedWhole)
{
    const std::pair<const char*, std::string> refused[] = {
        { "70,000 \"e acute\" in the preset name",   "<Metadata preset_name=\"" + repeated ("\xc3\xa9", 70000) + "\"/>" },
        { "70,000 \"e acute\" in an attribute",      "<Notes text=\"" + repeated ("\xc3\xa9", 70000) + "\"/>" },
        { "300,000 euro signs",                      "<Notes text=\"" + repeated ("\xe2\x82\xac", 300000) + "\"/>" },
        { "long tags with many attributes",          longTagsWithManyAttributes (6) },
    };

    VesmarAudioProcessor processor;
    const auto before = save (processor);

    for (const auto& [name, extra] : refused)
    {
        const auto chunk = wrap (freshStateWith (extra));
        ASSERT_LE (chunk.size(), (size_t) 1024 * 1024) << name;

        // The screen takes the chunk; what it would leave behind is too much.
        ASSERT_TRUE (XmlScreen::accepts (chunk.data() + 8, chunk.size() - 9)) << name;

        processor.setStateInformation (chunk.data(), (int) chunk.size());
        EXPECT_EQ (save (processor), before) << name;
    }

    // What stays within the forms' limits is restored, and saves as it came.
    for (const auto& extra : { "<Metadata preset_name=\"" + repeated ("\xc3\xa9", 5000) + "\"/>", longTagsWithManyAttributes (1) })
    {
        const auto chunk = wrap (freshStateWith (extra));
        processor.setStateInformation (chunk.data(), (int) chunk.size());
        const auto saved = save (processor);
        EXPECT_NE (saved, before);

        processor.setStateInformation (saved.data(), (int) saved.size());
        EXPECT_EQ (save (processor), saved);
    }
}

TEST (SaveForecast, APresetThatWouldSaveTooLargeIsRefusedWhole)
{
    VesmarAudioProcessor processor;
    const auto before = save (processor);

    for (const auto& extra : { "<Notes text=\"" + repeated ("\xc3\xa9", 70000) + "\"/>", longTagsWithManyAttributes (6) })
    {
        const auto text = freshStateWith (extra);
        const auto preset = XmlScreen::parse (text.data(), text.size(), PresetFileFormat::getReaderLimits());
        ASSERT_NE (preset, nullptr);

        EXPECT_FALSE (processor.applyPresetTree (juce::ValueTree::fromXml (*preset), "Big", "/presets/Big.vpst"));
        EXPECT_EQ (save (processor), before);
        EXPECT_EQ (processor.currentPreset.getName(), "INIT");
    }
}

TEST (SaveForecast, TheForecastCountsTheParameterChildrenTheParameterStateWillAdd)
{
    VesmarAudioProcessor processor;
    SaveForecast::State state;
    state.parameterState = juce::ValueTree ("Vesmar");
    state.parameterIds = { "in_gain", "x_pos" };
    state.metadata = juce::ValueTree ("Metadata");

    auto child = juce::ValueTree ("PARAM");
    child.setProperty ("id", "x_pos", nullptr);
    state.parameterState.appendChild (child, nullptr);

    const auto saved = SaveForecast::savedTree (state, true);

    // x_pos's child gets its value, in_gain gets a child of its own, then the
    // eighteen engine children and the metadata.
    ASSERT_EQ (saved.getNumChildren(), 2 + 18 + 1);
    EXPECT_EQ (saved.getChild (0)["value"].toString().length(), SaveForecast::longestValueText);
    EXPECT_EQ (saved.getChild (1)["id"].toString(), "in_gain");
    EXPECT_EQ (saved.getChild (1)["value"].toString().length(), SaveForecast::longestValueText);
    EXPECT_TRUE (saved.getChild (20).hasType ("Metadata"));
}

// The stand-in for a parameter value is as long as the longest text a float
// value is ever written in.
TEST (SaveForecast, NoParameterValueIsWrittenLongerThanTheStandIn)
{
    juce::Random random (0xf10a7);
    int longest = 0;

    const auto lengthOf = [] (float value) { return juce::var (value).toString().length(); };

    for (const auto value : { -1.2345678e-38f, -1.17549435e-38f, -std::numeric_limits<float>::denorm_min(),
                              -1.2345678e-5f, -0.000012345678f, -1.2345678e-4f, -987654.3f, -3.4028235e38f, -123456.79f })
        longest = std::max (longest, lengthOf (value));

    for (int i = 0; i < 200000; ++i)
    {
        auto bits = (juce::uint32) random.nextInt();
        float value;
        std::memcpy (&value, &bits, sizeof (value));

        if (std::isfinite (value))
            longest = std::max (longest, lengthOf (value));
    }

    std::printf ("  the longest value text: %d characters\n", longest);
    EXPECT_LE (longest, SaveForecast::longestValueText);
}
