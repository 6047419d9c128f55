/*
 * Tests ParameterRandomizer on a small processor that holds only the four trajectory parameters,
 * with a HostGestureRecorder listening to it. The fixture registers the four identifiers in a
 * fixed order and attaches the recorder. randomize() is expected to draw one value per registered
 * parameter from the randomizer's own generator, in registration order. Each change is reported to
 * the host either between begin and end gestures or, when constructed with true, as a bare value.
 * Seeding that generator lets a second juce::Random replay the draws.
 */
#include <gtest/gtest.h>

#include "processor/randomization/ParameterRandomizer.h"
#include "tests/support/HostGestureRecorder.h"
#include "tests/support/NullAudioProcessor.h"

#include <string>
#include <vector>

namespace
{
    /** A processor with the trajectory's four parameters and nothing else. */
    class FourParameterProcessor : public testsupport::NullAudioProcessor
    {
    public:
        FourParameterProcessor() : parameters (*this, nullptr, "Vesmar", createLayout()) {}

        juce::AudioProcessorValueTreeState parameters;

    private:
        static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            // Rate: 0.001 to 1 with no step and skew 0.5. Range: 0.1 to 1, linear. Every default
            // is 0.5.
            const juce::NormalisableRange<float> rate (0.001f, 1.0f, 0.0f, 0.5f), range (0.1f, 1.0f);

            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "x_traj_amount", 1 }, "X rate", rate, 0.5f),
                        std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "x_traj_range", 1 }, "X range", range, 0.5f),
                        std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "y_traj_amount", 1 }, "Y rate", rate, 0.5f),
                        std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "y_traj_range", 1 }, "Y range", range, 0.5f));
            return layout;
        }
    };

    // The add order above gives these parameters host indices 0 to 3. The recorder's event numbers
    // refer to those indices.
    const char* const trajectoryIDs[] = { "x_traj_amount", "x_traj_range", "y_traj_amount", "y_traj_range" };

    struct Fixture
    {
        // processor is declared before randomizer, so it exists when its parameters are passed in
        // here.
        explicit Fixture (bool live) : randomizer (processor.parameters, live)
        {
            for (auto* id : trajectoryIDs)
                randomizer.addParameter (id);

            processor.addListener (&host);
        }

        // The destructor body runs before any member is destroyed, so the recorder is detached
        // while both it and the processor still exist.
        ~Fixture()  { processor.removeListener (&host); }

        // Normalised values, in the order of trajectoryIDs.
        std::vector<float> normalisedValues()
        {
            std::vector<float> values;

            for (auto* id : trajectoryIDs)
                values.push_back (processor.parameters.getParameter (id)->getValue());

            return values;
        }

        FourParameterProcessor processor;
        ParameterRandomizer randomizer;
        testsupport::HostGestureRecorder host;
    };
}

TEST (ParameterRandomizer, BracketsEachParameterWithBeginAndEndGesturesAndNotifiesTheHost)
{
    Fixture fixture (false);
    // Constructed with false, the randomizer sends gestures.
    EXPECT_TRUE (fixture.randomizer.sendsGestures());

    fixture.randomizer.getGenerator().setSeed (20240601);
    fixture.randomizer.randomize();

    const std::vector<std::string> expected { "begin 0", "value 0", "end 0", "begin 1", "value 1", "end 1",
                                              "begin 2", "value 2", "end 2", "begin 3", "value 3", "end 3" };
    // Each parameter's begin, value and end come as a complete group before the next parameter
    // starts.
    EXPECT_EQ (fixture.host.events, expected);

    // Four independent draws from the randomiser's own generator, in list order.
    juce::Random same (20240601);
    const auto values = fixture.normalisedValues();

    // Each normalised value equals one nextFloat draw, taken in list order.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], same.nextFloat(), 1.0e-6f) << trajectoryIDs[i];
}

TEST (ParameterRandomizer, RatesAreSkewedAndRangesLinear)
{
    Fixture fixture (false);
    fixture.randomizer.getGenerator().setSeed (7);
    fixture.randomizer.randomize();

    juce::Random same (7);

    for (auto* id : trajectoryIDs)
    {
        const auto v = same.nextFloat();
        const auto value = fixture.processor.parameters.getRawParameterValue (id)->load();
        // Rates map the draw v through skew 0.5 as start + span × v², for example v = 0.5 gives
        // 0.001 + 0.999 × 0.25 ≈ 0.2508. Ranges map linearly, so v = 0.5 gives 0.55.
        const auto expected = juce::String (id).endsWith ("amount") ? 0.001f + 0.999f * v * v : 0.1f + 0.9f * v;
        EXPECT_NEAR (value, expected, 1.0e-5f) << id;
    }
}

TEST (ParameterRandomizer, InAbletonLiveSendsValuesWithoutGestures)
{
    Fixture fixture (true);
    EXPECT_FALSE (fixture.randomizer.sendsGestures());

    // No seed is set, because only the order of events is checked.
    fixture.randomizer.randomize();

    const std::vector<std::string> expected { "value 0", "value 1", "value 2", "value 3" };
    EXPECT_EQ (fixture.host.events, expected);
}

TEST (ParameterRandomizer, AnEmptyGroupDoesNothingAndUnknownIdentifiersAreSkipped)
{
    FourParameterProcessor processor;
    testsupport::HostGestureRecorder host;
    processor.addListener (&host);

    ParameterRandomizer randomizer (processor.parameters, false);
    // With nothing registered, randomize sends no events.
    randomizer.randomize();
    EXPECT_TRUE (host.events.empty());

    randomizer.addParameter ("no_such_parameter");
    randomizer.addParameter ("y_traj_range");
    randomizer.randomize();

    // The unknown identifier is skipped without any event. y_traj_range, at host index 3, gets its
    // full group.
    const std::vector<std::string> expected { "begin 3", "value 3", "end 3" };
    EXPECT_EQ (host.events, expected);
    processor.removeListener (&host);
}

TEST (ParameterRandomizer, ReseedChangesNoValue)
{
    Fixture fixture (false);
    const auto before = fixture.normalisedValues();

    // Reseeding changes only the generator: no parameter moves and the host hears nothing.
    fixture.randomizer.reseed();

    EXPECT_EQ (fixture.normalisedValues(), before);
    EXPECT_TRUE (fixture.host.events.empty());
}

TEST (ParameterRandomizer, GeneratorsOfTwoInstancesDiffer)
{
    // Neither generator is seeded, so this checks that two randomizers do not start from the same
    // sequence.
    Fixture a (false), b (false);
    a.randomizer.randomize();
    b.randomizer.randomize();
    EXPECT_NE (a.normalisedValues(), b.normalisedValues());
}
