// A grain size restored from a state means its milliseconds at the rate the
// instance plays it at: a preparation at another rate before it has played
// converts it again, while a size that has played keeps its samples when the
// rate changes, as a running instance's sizes do. Only a block that runs the
// engine on at least one frame, at a rate it supports, has played it.

#include <gtest/gtest.h>

#include "tests/processor/ProcessorTestPeer.h"
#include "tests/processor/state/ProcessorChunks.h"
#include "tests/support/SineBlocks.h"

#include <ostream>
#include <string>
#include <vector>

namespace
{
    enum class Step { restore, restoreOtherObject, prepare, block, emptyBlock };

    struct Action
    {
        Step step;
        double rate = 0.0;   // prepare only
    };

    struct Case
    {
        const char* name;
        float milliseconds;
        std::vector<Action> actions;
        double rateOfSize;        // the rate at which the milliseconds make the size that plays
        bool savesAsRestored;     // the save writes the milliseconds as they came
    };

    void PrintTo (const Case& c, std::ostream* out)
    {
        *out << c.name;
    }

    Action restore()                 { return { Step::restore }; }
    Action restoreOtherObject()      { return { Step::restoreOtherObject }; }
    Action prepare (double rate)     { return { Step::prepare, rate }; }
    Action block()                   { return { Step::block }; }
    Action emptyBlock()              { return { Step::emptyBlock }; }

    std::vector<char> chunkWithFirstGranulizer (float milliseconds)
    {
        return vesmartest::chunkWithText ("<Vesmar><Granulizer density=\"8\" envelope=\"2\" size=\""
                                          + juce::String ((double) milliseconds, 9).toStdString()
                                          + "\" speed=\"1\" size_rnd=\"0.1\" pole=\"0\" channel=\"0\"/></Vesmar>");
    }

    void run (VesmarAudioProcessor& processor, const Action& action, float milliseconds)
    {
        switch (action.step)
        {
            case Step::restore:
                ProcessorChunks::restore (processor, chunkWithFirstGranulizer (milliseconds));
                break;

            case Step::restoreOtherObject:
                ProcessorChunks::restore (processor, vesmartest::chunkWithText (
                    "<Vesmar><Resonator freq=\"300\" feed=\"0.5\" pole=\"1\" channel=\"0\"/></Vesmar>"));
                break;

            case Step::prepare:
                vesmartest::switchOn (processor, action.rate);
                break;

            case Step::block:
                vesmartest::playSineBlocks (processor);
                break;

            case Step::emptyBlock:
            {
                // VST 2.4 lets a host make a process call of no frames.
                juce::AudioBuffer<float> noFrames (2, 0);
                juce::MidiBuffer midi;
                processor.processBlock (noFrames, midi);
                break;
            }
        }
    }

    /** The first granulizer's "size" as the processor's host state saves it. */
    juce::String savedSize (VesmarAudioProcessor& processor)
    {
        const auto state = juce::ValueTree::fromXml (ProcessorChunks::textOf (ProcessorChunks::save (processor)));

        for (const auto& child : state)
            if (child.hasType ("Granulizer") && (int) child["pole"] == 0 && (int) child["channel"] == 0)
                return child["size"].toString();

        ADD_FAILURE() << "no first granulizer";
        return {};
    }

    /** Milliseconds as the host state writes them. */
    juce::String asSaved (float milliseconds)
    {
        return juce::var ((double) milliseconds).toString();
    }

    double lastPreparedRate (const Case& c)
    {
        double rate = 44100.0;

        for (const auto& action : c.actions)
            if (action.step == Step::prepare)
                rate = action.rate;

        return rate;
    }

    const Case cases[] = {
        { "RestoredThenPrepared", 55.36f, { restore(), prepare (48000.0) }, 48000.0, true },
        { "RestoredWhileRunning", 55.36f, { prepare (48000.0), restore() }, 48000.0, true },
        { "PreparedTwiceBeforeAnyBlock", 55.36f, { restore(), prepare (44100.0), prepare (96000.0) }, 96000.0, true },
        { "RestoredWhileRunningThenNewRateBeforeABlock", 55.36f,
          { prepare (44100.0), block(), restore(), prepare (96000.0) }, 96000.0, true },
        { "AnotherRestoreLeavesItWaiting", 55.36f, { restore(), restoreOtherObject(), prepare (96000.0) }, 96000.0, true },
        { "PlayedThenSavedAtTheSameRate", 55.36f, { restore(), prepare (96000.0), block() }, 96000.0, false },
        { "PlayedThenNewRateKeepsTheSamples", 55.36f,
          { restore(), prepare (48000.0), block(), prepare (96000.0) }, 48000.0, false },
        { "PlayedInALaterRunKeepsTheSamples", 55.36f,
          { prepare (44100.0), block(), prepare (96000.0), restore(), prepare (48000.0), block(), prepare (192000.0) },
          48000.0, false },
        { "TooLongForTheFirstRateButNotTheSecond", 3999.9f, { restore(), prepare (48000.0) }, 48000.0, true },

        // Only a block that runs the engine on a frame plays the sizes: not
        // one of no frames, nor one passed through at a rate it refuses.
        { "AnEmptyBlockPlaysNothing", 462.23f,
          { prepare (44100.0), restore(), emptyBlock(), prepare (48000.0) }, 48000.0, true },
        { "ABlockPassedThroughAtNoRatePlaysNothing", 462.23f,
          { prepare (44100.0), restore(), prepare (0.0), block(), prepare (48000.0) }, 48000.0, true },
        { "ABlockPassedThroughAt4kHzPlaysNothing", 462.23f,
          { prepare (44100.0), restore(), prepare (4000.0), block(), prepare (48000.0) }, 48000.0, true },
        { "ABlockPassedThroughAt768kHzPlaysNothing", 462.23f,
          { prepare (44100.0), restore(), prepare (768000.0), block(), prepare (48000.0) }, 48000.0, true },
    };
}

class RestoredGrainSize : public ::testing::TestWithParam<Case>
{
};

TEST_P (RestoredGrainSize, PlaysAndSavesAtTheRightRate)
{
    const auto& c = GetParam();
    VesmarAudioProcessor processor;
    processor.enableAllBuses();     // as the host's wrapper does: the blocks reach the engine

    for (const auto& action : c.actions)
        run (processor, action, c.milliseconds);

    const auto expectedSize = Granulizer::sizeFromMilliseconds (c.milliseconds, c.rateOfSize);
    EXPECT_EQ (processor.getEngineSettings().read().granulizers[0][0].settings.size, expectedSize);

    const auto expectedSaved = c.savesAsRestored ? c.milliseconds
                                                 : Granulizer::samplesToMilliseconds (expectedSize, lastPreparedRate (c));
    EXPECT_EQ (savedSize (processor), asSaved (expectedSaved));

    // What the next block plays is what was saved.
    vesmartest::playSineBlocks (processor);
    EXPECT_EQ (VesmarAudioProcessorTestPeer (processor).granulizer (0, 0).getSettings().size, expectedSize);
}

INSTANTIATE_TEST_SUITE_P (Sequences, RestoredGrainSize, ::testing::ValuesIn (cases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

TEST (RestoredGrainSizeAfterRandomising, ADrawnSizeKeepsItsSamplesAtTheFirstPreparation)
{
    VesmarAudioProcessor processor;
    ProcessorChunks::restore (processor, chunkWithFirstGranulizer (55.36f));
    processor.randomizeGranulizer (0, 0);
    const auto drawn = processor.getEngineSettings().read().granulizers[0][0].settings.size;

    run (processor, prepare (96000.0), 0.0f);

    EXPECT_EQ (processor.getEngineSettings().read().granulizers[0][0].settings.size, drawn);
    EXPECT_EQ (savedSize (processor), asSaved (Granulizer::samplesToMilliseconds (drawn, 96000.0)));
}
