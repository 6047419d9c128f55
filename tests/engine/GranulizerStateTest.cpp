/*
 * Tests how Granulizer saves its settings to a juce::ValueTree and reads them back, with grain
 * size held in samples but stored in milliseconds. The tree tests cover defaults, property order
 * and types, XML text, ignored properties, the rate used for conversion, and when setState makes
 * slots pending. The conversion tests, run at six sample rates, require every size to come back
 * unchanged through its stored millisecond value. They also check that this value stays within two
 * float steps of the plain quotient and equals it whenever the plain quotient already round-trips.
 */
#include <gtest/gtest.h>

#include "engine/Granulizer.h"

#include <cmath>
#include <limits>

namespace
{
    const juce::Identifier type ("Granulizer");

    // The plain quotient rounds samples × 1000 to float, divides by the rate in double, and rounds
    // to float again. It serves as the baseline that samplesToMilliseconds is checked against.
    float partMilliseconds (float samples, double rate)
    {
        return (float) ((double) (samples * 1000.0f) / rate);
    }

    // Counts float steps from the smaller value up to the larger, stopping at 100.
    float ulpsApart (float a, float b)
    {
        int steps = 0;

        for (float x = std::min (a, b); x < std::max (a, b) && steps < 100; ++steps)
            x = std::nextafter (x, std::numeric_limits<float>::infinity());

        return (float) steps;
    }

    GrainSettings randomiserLikeSettings()
    {
        GrainSettings s;
        s.density = 8;
        s.envelope = 2;
        // Uses the conversion formula checked below: 342.25 ms at 44.1 kHz gives about 15093.2
        // samples.
        s.size = (float) ((double) (342.25f * 0.001f) * 44100.0);
        s.speed = 1.4375f;
        s.size_rnd = 0.1875f;
        s.speed_rnd = 0.3f;
        s.amp_rnd = 0.7f;
        s.out_gain = 1.0f;
        return s;
    }
}

TEST (GranulizerState, TreeWithoutPropertiesGivesTheDefaultsAndHundredMilliseconds)
{
    const auto s = Granulizer::settingsFromTree (juce::ValueTree (type), 44100.0);
    EXPECT_EQ (s.density, 8);
    EXPECT_EQ (s.envelope, 0);
    // 100 ms at 44100 Hz is exactly 4410 samples.
    EXPECT_EQ (s.size, 4410.0f);
    EXPECT_EQ (s.speed, 1.0f);
    EXPECT_EQ (s.size_rnd, 0.0f);
    EXPECT_EQ (s.speed_rnd, 0.0f);
    EXPECT_EQ (s.amp_rnd, 0.0f);
    EXPECT_EQ (s.out_gain, 1.0f);
    EXPECT_FALSE (s.freeze);

    const auto tree = Granulizer::settingsToTree (s, 44100.0, "Granulizer");
    EXPECT_TRUE (tree["size"].isDouble());
    EXPECT_EQ ((double) tree["size"], 100.0);
}

TEST (GranulizerState, SetStateAndGetStateRoundTripTheEmptyTree)
{
    Granulizer granulizer;
    granulizer.setState (juce::ValueTree (type));
    EXPECT_EQ (granulizer.getSettings().size, 4410.0f);
    EXPECT_EQ (granulizer.getSettings().density, 8);

    const auto tree = granulizer.getState ("Granulizer");
    EXPECT_EQ (tree.getType(), type);
    EXPECT_EQ ((double) tree["size"], 100.0);
}

TEST (GranulizerState, TreeHoldsTheEightSettingsInOrderWithTheirTypes)
{
    auto s = randomiserLikeSettings();
    // freeze is set, yet the tree must hold only eight properties, so freeze is not saved.
    s.freeze = true;
    const auto tree = Granulizer::settingsToTree (s, 44100.0, "Granulizer");

    const char* names[] = { "density", "envelope", "size", "speed", "size_rnd", "speed_rnd", "amp_rnd", "out_gain" };
    ASSERT_EQ (tree.getNumProperties(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (tree.getPropertyName (i).toString(), juce::String (names[i]));

    EXPECT_TRUE (tree["density"].isInt());
    EXPECT_TRUE (tree["envelope"].isInt());
    EXPECT_EQ ((int) tree["density"], 8);
    EXPECT_EQ ((int) tree["envelope"], 2);

    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE (tree[names[i]].isDouble()) << names[i];

    // A float widens to double exactly, so the tree holds the float's own value rather than the
    // decimal 0.3.
    EXPECT_EQ ((double) tree["speed"], (double) 1.4375f);
    EXPECT_EQ ((double) tree["speed_rnd"], (double) 0.3f);
    EXPECT_EQ ((double) tree["amp_rnd"], (double) 0.7f);
}

TEST (GranulizerState, SettingsSurviveTheTreeAndItsXmlText)
{
    const auto s = randomiserLikeSettings();
    const auto tree = Granulizer::settingsToTree (s, 44100.0, "Granulizer");
    // In XML text the values become strings, yet reading them back must give the same floats.
    const auto parsed = juce::ValueTree::fromXml (tree.toXmlString());
    ASSERT_TRUE (parsed.isValid());

    for (const auto& source : { tree, parsed })
    {
        const auto back = Granulizer::settingsFromTree (source, 44100.0);
        EXPECT_EQ (back.density, s.density);
        EXPECT_EQ (back.envelope, s.envelope);
        EXPECT_EQ (back.size, s.size);
        EXPECT_EQ (back.speed, s.speed);
        EXPECT_EQ (back.size_rnd, s.size_rnd);
        EXPECT_EQ (back.speed_rnd, s.speed_rnd);
        EXPECT_EQ (back.amp_rnd, s.amp_rnd);
        EXPECT_EQ (back.out_gain, s.out_gain);
    }
}

TEST (GranulizerState, OtherPropertiesAreIgnoredAndFreezeIsAlwaysOff)
{
    juce::ValueTree tree (type);
    tree.setProperty ("pole", 3, nullptr);
    tree.setProperty ("channel", 1, nullptr);
    // A freeze property in the tree is ignored, just like pole and channel.
    tree.setProperty ("freeze", true, nullptr);
    tree.setProperty ("density", 12, nullptr);

    const auto s = Granulizer::settingsFromTree (tree, 44100.0);
    EXPECT_EQ (s.density, 12);
    EXPECT_FALSE (s.freeze);
}

TEST (GranulizerState, SizeIsConvertedAtTheGranulizersOwnRate)
{
    juce::ValueTree tree (type);
    tree.setProperty ("size", 100.0, nullptr);

    Granulizer granulizer;
    granulizer.setSampleRate (48000.0);
    // At 48000 Hz, 100 ms becomes 4800 samples.
    granulizer.setState (tree);
    EXPECT_EQ (granulizer.getSettings().size, 4800.0f);

    // Read before preparation: the samples of 44.1 kHz stay, and report at the new rate.
    Granulizer early;
    early.setState (tree);
    early.setSampleRate (48000.0);
    // 4410 samples at 48 kHz are 4410 × 1000 / 48000 = 91.875 ms, which a float holds exactly.
    EXPECT_EQ (early.getSettings().size, 4410.0f);
    EXPECT_EQ ((double) early.getState ("Granulizer")["size"], (double) 91.875f);
}

TEST (GranulizerState, InvalidTreeChangesAndDrawsNothing)
{
    Granulizer granulizer;
    granulizer.setState (juce::ValueTree());

    // 441 samples, 10 ms at 44.1 kHz, is the size left unchanged. No slot became pending.
    EXPECT_EQ (granulizer.getSettings().size, 441.0f);
    EXPECT_FALSE (granulizer.getSlot (0).pending);
}

TEST (GranulizerState, RestoringTheCurrentLayoutDrawsNothing)
{
    Granulizer granulizer;
    granulizer.setParameters (randomiserLikeSettings());
    // One processed sample takes over the pending segments and clears pending.
    granulizer.processSample (0.0f);
    ASSERT_FALSE (granulizer.getSlot (0).pending);

    // Restoring identical settings leaves the slots without a pending segment.
    granulizer.setState (granulizer.getState ("Granulizer"));
    EXPECT_FALSE (granulizer.getSlot (0).pending);

    auto changed = granulizer.getState ("Granulizer");
    // Changing just one randomisation amount is enough to make the slots pending again.
    changed.setProperty ("amp_rnd", 0.25, nullptr);
    granulizer.setState (changed);
    EXPECT_TRUE (granulizer.getSlot (0).pending);
}

TEST (GranulizerState, TextPropertiesOfAPresetFileReadAsNumbers)
{
    const auto tree = juce::ValueTree::fromXml (
        "<Granulizer density=\"12\" envelope=\"1\" size=\"250.0\" speed=\"0.5\" size_rnd=\"0.25\""
        " speed_rnd=\"0.125\" amp_rnd=\"0.5\" out_gain=\"0.75\" pole=\"2\" channel=\"1\"/>");
    const auto s = Granulizer::settingsFromTree (tree, 44100.0);

    EXPECT_EQ (s.density, 12);
    EXPECT_EQ (s.envelope, 1);
    // The expected size comes from the converter itself, so the test isolates reading the text
    // values.
    EXPECT_EQ (s.size, Granulizer::millisecondsToSamples (250.0f, 44100.0));
    EXPECT_EQ (s.speed, 0.5f);
    EXPECT_EQ (s.size_rnd, 0.25f);
    EXPECT_EQ (s.speed_rnd, 0.125f);
    EXPECT_EQ (s.amp_rnd, 0.5f);
    EXPECT_EQ (s.out_gain, 0.75f);
}

//==============================================================================
TEST (GranulizerMilliseconds, ConversionsFollowTheirFormulas)
{
    EXPECT_EQ (Granulizer::millisecondsToSamples (100.0f, 44100.0), 4410.0f);
    // The formula scales milliseconds by 0.001 in float, multiplies by the rate in double, and
    // rounds to float.
    EXPECT_EQ (Granulizer::millisecondsToSamples (10.0f, 44100.0), (float) ((double) (10.0f * 0.001f) * 44100.0));
    EXPECT_EQ (Granulizer::samplesToMilliseconds (4410.0f, 44100.0), 100.0f);

    // 10 ms read back as 441.00003 samples, so 441 samples are stored as the
    // float just below 10, which reads back as exactly 441.
    const float stored = Granulizer::samplesToMilliseconds (441.0f, 44100.0);
    EXPECT_EQ (stored, std::nextafter (10.0f, 0.0f));
    EXPECT_EQ (Granulizer::millisecondsToSamples (stored, 44100.0), 441.0f);
}

TEST (GranulizerMilliseconds, TenMillisecondsComeBackAsTheSameSize)
{
    // 10 ms make 441.00003 samples; the plain quotient stores 10.000000953674316,
    // which would read back one step larger.
    const float size = Granulizer::millisecondsToSamples (10.0f, 44100.0);
    const float plain = partMilliseconds (size, 44100.0);
    EXPECT_EQ ((double) plain, 10.000000953674316);
    EXPECT_NE (Granulizer::millisecondsToSamples (plain, 44100.0), size);

    const float stored = Granulizer::samplesToMilliseconds (size, 44100.0);
    EXPECT_EQ (Granulizer::millisecondsToSamples (stored, 44100.0), size);
    // The stored value stays within two float steps of the plain quotient.
    EXPECT_LE (ulpsApart (stored, plain), 2.0f);
}

class GranulizerMillisecondsAtRate : public ::testing::TestWithParam<double> {};

TEST_P (GranulizerMillisecondsAtRate, EverySizeMadeFromMillisecondsRoundTrips)
{
    const double rate = GetParam();
    int plainFailures = 0;
    int checked = 0;

    // Six starting points from 0.02 to 3999 ms, each followed by its next 19999 floats, give
    // 120000 checks per rate.
    for (float first : { 0.02f, 1.0f, 10.0f, 99.9f, 599.0f, 3999.0f })
    {
        float milliseconds = first;

        for (int k = 0; k < 20000; ++k, milliseconds = std::nextafter (milliseconds, 1.0e9f))
        {
            const float size = Granulizer::millisecondsToSamples (milliseconds, rate);
            const float plain = partMilliseconds (size, rate);
            const float stored = Granulizer::samplesToMilliseconds (size, rate);
            ++checked;

            ASSERT_EQ (Granulizer::millisecondsToSamples (stored, rate), size) << "ms " << milliseconds;
            ASSERT_LE (ulpsApart (stored, plain), 2.0f);

            // Where the plain quotient already round-trips, samplesToMilliseconds must return
            // exactly that quotient.
            if (Granulizer::millisecondsToSamples (plain, rate) == size)
                ASSERT_EQ (stored, plain);
            else
                ++plainFailures;
        }
    }

    // The plain quotient alone loses a good share of them.
    EXPECT_GT (plainFailures, checked / 5);
}

TEST_P (GranulizerMillisecondsAtRate, WholeSampleSizesRoundTripWheneverThePlainQuotientDoes)
{
    const double rate = GetParam();
    // Tries every seventh whole sample count, 1, 8, 15 and so on, up to the largest size a tree
    // may give at this rate.
    const int largest = (int) Granulizer::maxSizeFromTree (rate);

    for (int samples = 1; samples <= largest; samples += 7)
    {
        const auto size = (float) samples;

        if (Granulizer::millisecondsToSamples (partMilliseconds (size, rate), rate) == size)
            ASSERT_EQ (Granulizer::samplesToMilliseconds (size, rate), partMilliseconds (size, rate));
        else
            ASSERT_LE (ulpsApart (Granulizer::samplesToMilliseconds (size, rate), partMilliseconds (size, rate)), 2.0f);
    }
}

TEST_P (GranulizerMillisecondsAtRate, RandomisedSizesSurviveTheTree)
{
    const double rate = GetParam();
    juce::Random random (3);

    for (int n = 0; n < 20000; ++n)
    {
        GrainSettings s;
        // Half the sizes come from 20 to 100 ms and half from 100 to 599 ms, computed with the
        // converter's formula written inline.
        const float ms = random.nextBool() ? 20.0f + 80.0f * random.nextFloat() : 100.0f + 499.0f * random.nextFloat();
        s.size = (float) ((double) (ms * 0.001f) * rate);

        const auto tree = Granulizer::settingsToTree (s, rate, "Granulizer");
        ASSERT_EQ (Granulizer::settingsFromTree (tree, rate).size, s.size) << "ms " << ms;
    }
}

TEST_P (GranulizerMillisecondsAtRate, SizesDrawnAtAnotherRateSaveTheSameWayAfterARestore)
{
    // The processor draws grain sizes at 44.1 kHz before the host prepares it
    // at its own rate: a state saved, restored and saved again must not change.
    const double rate = GetParam();
    juce::Random random (5);

    for (int n = 0; n < 20000; ++n)
    {
        GrainSettings s;
        const float ms = 20.0f + 579.0f * random.nextFloat();
        // Sizes are made at 44.1 kHz but saved at the test's rate, so they are generally not sizes
        // made from milliseconds at that rate.
        s.size = Granulizer::millisecondsToSamples (ms, 44100.0);

        const auto saved = Granulizer::settingsToTree (s, rate, "Granulizer");
        const auto restored = Granulizer::settingsFromTree (saved, rate);
        const auto savedAgain = Granulizer::settingsToTree (restored, rate, "Granulizer");

        // A second save after restoring must reproduce the first saved property exactly.
        ASSERT_EQ (savedAgain["size"], saved["size"]) << "ms " << ms;
        // The restored size may move away from the drawn one, but by less than 0.01 samples.
        ASSERT_LT (std::abs (restored.size - s.size), 0.01f);
    }
}

// The rates run from 22050 to 192000 Hz, below and above 44.1 kHz.
INSTANTIATE_TEST_SUITE_P (Rates, GranulizerMillisecondsAtRate,
                          ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 22050.0, 192000.0));
