/*
 * Exercises EngineStateTree in both directions: appendTo writes the engine's settings as child
 * elements after whatever the tree already holds, and applyAndRemove reads them back into an
 * EngineSettings, removes the children it used and returns how many it applied. The tests pin the
 * exact child order and attribute order, check that random settings survive a trip through XML
 * text exactly, and check which children are applied or kept by their pole and channel tags. They
 * also check that hostile values from outside come back inside the engine's limits. The helpers
 * draw settings from EngineRandomizer, compare them field by field and build tagged children.
 */
#include <gtest/gtest.h>

#include "processor/randomization/EngineRandomizer.h"
#include "processor/state/EngineStateTree.h"

#include <cmath>

namespace
{
    // Fills every granulizer, resonator and diffuser slot. Only the grain draw depends on the
    // sample rate, and each resonator draw takes the slot's current default.
    EngineSettings randomSettings (juce::Random& random, double sampleRate)
    {
        EngineSettings s;

        for (auto& chain : s.granulizers)
            for (auto& entry : chain)
                entry.settings = EngineRandomizer::drawGrainSettings (random, sampleRate);

        for (auto& chain : s.resonators)
            for (auto& resonator : chain)
                resonator = EngineRandomizer::drawResonatorSettings (random, resonator);

        for (auto& diffuser : s.diffusers)
            diffuser = EngineRandomizer::drawDiffuserSettings (random, { 0.0f, random.nextFloat() });

        return s;
    }

    // Exact == comparisons, so the round trip must be bit-exact; any NaN field would never compare
    // equal.
    bool sameGrainSettings (const GrainSettings& a, const GrainSettings& b)
    {
        return a.density == b.density && a.envelope == b.envelope && a.size == b.size && a.speed == b.speed
            && a.size_rnd == b.size_rnd && a.speed_rnd == b.speed_rnd && a.amp_rnd == b.amp_rnd
            && a.out_gain == b.out_gain && a.freeze == b.freeze;
    }

    void expectSameSettings (const EngineSettings& a, const EngineSettings& b)
    {
        for (size_t k = 0; k < 4; ++k)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                EXPECT_TRUE (sameGrainSettings (a.granulizers[k][ch].settings, b.granulizers[k][ch].settings))
                    << "granulizer " << k << "/" << ch << " size " << a.granulizers[k][ch].settings.size
                    << " vs " << b.granulizers[k][ch].settings.size;
                EXPECT_EQ (a.resonators[k][ch].freq, b.resonators[k][ch].freq);
                EXPECT_EQ (a.resonators[k][ch].feed, b.resonators[k][ch].feed);
            }
        }

        for (size_t ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (a.diffusers[ch].feed, b.diffusers[ch].feed);
            EXPECT_EQ (a.diffusers[ch].damp, b.diffusers[ch].damp);
        }
    }

    // Properties are set in the order given, which matters where tests check properties by their
    // index.
    juce::ValueTree child (const char* type, std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        juce::ValueTree tree { juce::Identifier (type) };

        for (const auto& [name, value] : properties)
            tree.setProperty (juce::Identifier (name), value, nullptr);

        return tree;
    }

    juce::StringArray childTypes (const juce::ValueTree& tree)
    {
        juce::StringArray types;

        for (const auto& c : tree)
            types.add (c.getType().toString());

        return types;
    }
}

// 19 children are the one PARAM already present plus 18 appended: per channel one Diffuser, then
// four Granulizer and Resonator pairs, 2 × (1 + 4 × 2) = 18.
TEST (EngineStateTree, AppendsEighteenChildrenInOrderWithTheirTagsLast)
{
    juce::ValueTree tree ("Vesmar");
    tree.appendChild (child ("PARAM", { { "id", "x_pos" }, { "value", 0.5 } }), nullptr);

    EngineSettings settings;
    EngineStateTree::appendTo (tree, settings, 44100.0);

    ASSERT_EQ (tree.getNumChildren(), 19);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "PARAM");

    int index = 1;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto diffuser = tree.getChild (index++);
        EXPECT_EQ (diffuser.getType().toString(), "Diffuser");
        ASSERT_EQ (diffuser.getNumProperties(), 3);
        EXPECT_EQ (diffuser.getPropertyName (0).toString(), "feed");
        EXPECT_EQ (diffuser.getPropertyName (1).toString(), "damp");
        EXPECT_EQ (diffuser.getPropertyName (2).toString(), "channel");
        EXPECT_EQ (diffuser["channel"], juce::var (channel));
        // The channel tag is stored as an int var, not as a string.
        EXPECT_TRUE (diffuser["channel"].isInt());

        for (int chain = 0; chain < 4; ++chain)
        {
            const auto granulizer = tree.getChild (index++);
            EXPECT_EQ (granulizer.getType().toString(), "Granulizer");
            // The eight setting values come first, followed by the pole and channel tags.
            ASSERT_EQ (granulizer.getNumProperties(), 10);

            const char* names[] = { "density", "envelope", "size", "speed", "size_rnd", "speed_rnd",
                                    "amp_rnd", "out_gain", "pole", "channel" };

            for (int p = 0; p < 10; ++p)
                EXPECT_EQ (granulizer.getPropertyName (p).toString(), names[p]);

            EXPECT_EQ (granulizer["pole"], juce::var (chain));
            EXPECT_EQ (granulizer["channel"], juce::var (channel));

            const auto resonator = tree.getChild (index++);
            EXPECT_EQ (resonator.getType().toString(), "Resonator");
            ASSERT_EQ (resonator.getNumProperties(), 4);
            EXPECT_EQ (resonator.getPropertyName (0).toString(), "freq");
            EXPECT_EQ (resonator.getPropertyName (1).toString(), "feed");
            EXPECT_EQ (resonator.getPropertyName (2).toString(), "pole");
            EXPECT_EQ (resonator.getPropertyName (3).toString(), "channel");
            EXPECT_EQ (resonator["pole"], juce::var (chain));
            EXPECT_EQ (resonator["channel"], juce::var (channel));
        }
    }
}

// 4 rates × 200 instances. Each instance is restored into default settings, so every value must
// come from the text.
TEST (EngineStateTree, RandomSettingsSurviveATripThroughTextExactly)
{
    juce::Random random (31337);

    for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        for (int instance = 0; instance < 200; ++instance)
        {
            const auto original = randomSettings (random, rate);

            juce::ValueTree tree ("Vesmar");
            EngineStateTree::appendTo (tree, original, rate);

            // Through XML text, as the host and preset files carry it.
            const auto text = tree.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
            auto restoredTree = juce::ValueTree::fromXml (text);

            EngineSettings restored;
            // All 18 children are applied and none are left behind.
            EXPECT_EQ (EngineStateTree::applyAndRemove (restoredTree, restored, rate), 18);
            EXPECT_EQ (restoredTree.getNumChildren(), 0);
            expectSameSettings (original, restored);

            // Stops at the first failing instance rather than repeating failures for hundreds
            // more.
            if (HasFailure())
                return;
        }
    }
}

// Four children are applied, at indexes 4, 6, 8 and 9. The rest are kept: pole 4 or channel 2 out
// of range, a missing pole or channel, pole -1, and other types. The root's type is not checked.
TEST (EngineStateTree, AppliesOnlyChildrenWithTagsInRangeAndKeepsTheRestInOrder)
{
    juce::ValueTree tree ("SomethingElse");
    tree.appendChild (child ("PARAM", { { "id", "x_pos" }, { "value", "0.25" } }), nullptr);                 // 0 kept
    tree.appendChild (child ("Granulizer", { { "size", "50" }, { "pole", "4" }, { "channel", "0" } }), nullptr);   // 1 kept
    tree.appendChild (child ("Granulizer", { { "size", "50" }, { "pole", "0" }, { "channel", "2" } }), nullptr);   // 2 kept
    tree.appendChild (child ("Granulizer", { { "size", "50" }, { "channel", "0" } }), nullptr);                    // 3 kept
    tree.appendChild (child ("Resonator", { { "freq", "300" }, { "pole", "1" }, { "channel", "0" } }), nullptr);   // applied
    tree.appendChild (child ("Metadata", { { "preset_name", "kept" } }), nullptr);                                 // 5 kept
    // The same pole and channel appear again, and the later child overwrites the earlier one's
    // freq.
    tree.appendChild (child ("Resonator", { { "freq", "500" }, { "pole", "1" }, { "channel", "0" } }), nullptr);   // applied, wins
    tree.appendChild (child ("Diffuser", { { "feed", "0.5" } }), nullptr);                                         // 7 kept
    tree.appendChild (child ("Diffuser", { { "feed", "0.25" }, { "channel", "1" } }), nullptr);                    // applied
    // A channel that does not read as a number counts as 0, so this child sets resonators[2][0].
    tree.appendChild (child ("Resonator", { { "freq", "700" }, { "pole", "2" }, { "channel", "x" } }), nullptr);   // letter: channel 0
    tree.appendChild (child ("Granulizer", { { "pole", "-1" }, { "channel", "0" } }), nullptr);                    // 10 kept
    tree.appendChild (child ("Other", {}), nullptr);                                                                 // 11 kept

    EngineSettings settings;
    const auto before = settings;

    EXPECT_EQ (EngineStateTree::applyAndRemove (tree, settings, 44100.0), 4);

    const juce::StringArray kept { "PARAM", "Granulizer", "Granulizer", "Granulizer", "Metadata", "Diffuser", "Granulizer", "Other" };
    EXPECT_EQ (childTypes (tree), kept);
    EXPECT_EQ (tree.getChild (1)["pole"].toString(), "4");
    EXPECT_EQ (tree.getChild (2)["channel"].toString(), "2");

    EXPECT_EQ (settings.resonators[1][0].freq, 500.0f);
    // Attributes missing from a child leave that field as it was.
    EXPECT_EQ (settings.resonators[1][0].feed, before.resonators[1][0].feed);     // missing: kept
    EXPECT_EQ (settings.resonators[2][0].freq, 700.0f);
    EXPECT_EQ (settings.diffusers[1].feed, 0.25f);
    EXPECT_EQ (settings.diffusers[0].feed, before.diffusers[0].feed);

    // No granulizer child qualified, so every grain setting is still the default.
    for (const auto& chain : settings.granulizers)
        for (const auto& entry : chain)
            EXPECT_TRUE (sameGrainSettings (entry.settings, GrainSettings()));
}

// Nonsense numbers must come back finite and inside fixed bounds, not rejected.
TEST (EngineStateTree, ValuesFromOutsideAreBroughtIntoTheEnginesLimits)
{
    juce::ValueTree tree ("Vesmar");
    tree.appendChild (child ("Granulizer", { { "density", "-5" }, { "size", "nan" }, { "speed", "inf" }, { "size_rnd", "1e39" },
                                             { "speed_rnd", "-1e39" }, { "amp_rnd", "nan" }, { "out_gain", "1e30" },
                                             { "pole", "3" }, { "channel", "1" } }), nullptr);
    tree.appendChild (child ("Granulizer", { { "density", "100000" }, { "size", "1e12" }, { "pole", "2" }, { "channel", "1" } }), nullptr);
    tree.appendChild (child ("Resonator", { { "freq", "nan" }, { "feed", "1e39" }, { "pole", "0" }, { "channel", "0" } }), nullptr);
    tree.appendChild (child ("Diffuser", { { "feed", "-inf" }, { "damp", "1e39" }, { "channel", "0" } }), nullptr);

    EngineSettings settings;
    EXPECT_EQ (EngineStateTree::applyAndRemove (tree, settings, 44100.0), 4);

    // Density -5 and the NaN and infinite values must end up within 0 to 64 and finite.
    const auto& g = settings.granulizers[3][1].settings;
    EXPECT_GE (g.density, 0);
    EXPECT_LE (g.density, 64);

    for (auto value : { g.size, g.speed, g.size_rnd, g.speed_rnd, g.amp_rnd, g.out_gain })
        EXPECT_TRUE (std::isfinite (value));

    const auto& big = settings.granulizers[2][1].settings;
    // Density 100000 is clamped to exactly 64. A size of 1e12 must fall below four seconds of
    // samples, 176400 at 44100 Hz.
    EXPECT_EQ (big.density, 64);
    EXPECT_LT (big.size, 4.0f * 44100.0f);

    EXPECT_TRUE (std::isfinite (settings.resonators[0][0].freq));
    // Feedback magnitudes must be strictly below 1, so 1e39 and -inf cannot produce a feedback
    // gain of one or more.
    EXPECT_LT (std::abs (settings.resonators[0][0].feed), 1.0f);
    EXPECT_TRUE (std::isfinite (settings.diffusers[0].feed));
    EXPECT_LT (std::abs (settings.diffusers[0].feed), 1.0f);
    EXPECT_LE (settings.diffusers[0].damp, 1.0f);
}
