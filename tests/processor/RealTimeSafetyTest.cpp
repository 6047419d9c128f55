// The audio thread allocates nothing: every allocation made while a counting
// scope is open on this thread is counted, whichever allocator it goes
// through (operator new ends in malloc as well).

#include "tests/processor/ProcessorFixture.h"
#include "tests/processor/RandomEngineSettings.h"
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <limits>

using testsupport::AllocationCounter;

// Installs settings drawn from seed 99 with density 8, prepares at 44100 Hz with 4096-sample
// blocks, and turns the trajectory on so its code path runs as well.
class RealTimeSafetyTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        juce::Random random (99);
        processor.getEngineSettings().edit ([&] (EngineSettings& s) { drawRandomEngineSettings (s, random, 44100.0, 8); });
        prepare (44100.0, 4096);

        setParameter (ParameterSet::trajectory, 1.0f);
        // Twice the prepared block size, so blocks longer than the prepared one can be cut from
        // the same input.
        input = makeInput (2, 8192);
    }

    long allocationsWhileProcessing (int numSamples)
    {
        // The view refers to the input's channel data and is built before the counter opens, so
        // its setup is not counted.
        juce::AudioBuffer<float> view (input.getArrayOfWritePointers(), 2, numSamples);
        juce::MidiBuffer midi;

        // Only processBlock runs inside the counting scope.
        AllocationCounter counter;
        processor.processBlock (view, midi);
        return counter.count();
    }

    juce::AudioBuffer<float> input;
};

TEST_F (RealTimeSafetyTest, CounterSeesAllocations)
{
    // Checks that the counter sees both a malloc and an operator new.
    AllocationCounter counter;

    // Kept where the compiler must assume they are read, so that it cannot
    // leave out the allocations.
    void* volatile block = std::malloc (16);
    int* volatile object = new int (3);
    EXPECT_EQ (counter.count(), 2);
    delete object;
    std::free (block);
}

TEST_F (RealTimeSafetyTest, BlocksOfEverySizeUpToThePreparedOneAllocateNothing)
{
    EXPECT_EQ (allocationsWhileProcessing (0), 0);

    // ASSERT stops at the first failing size rather than reporting up to 4096 failures.
    for (int numSamples = 1; numSamples <= 4096; ++numSamples)
        ASSERT_EQ (allocationsWhileProcessing (numSamples), 0) << numSamples << " samples";

    EXPECT_EQ (allocationsWhileProcessing (0), 0);
}

TEST_F (RealTimeSafetyTest, LongerBlocksAllocateNothing)
{
    // Sizes just past the prepared 4096 up to twice it.
    for (int numSamples : { 4097, 4128, 4129, 6000, 8192 })
        EXPECT_EQ (allocationsWhileProcessing (numSamples), 0) << numSamples << " samples";
}

TEST_F (RealTimeSafetyTest, TakingNewEngineSettingsAllocatesNothing)
{
    juce::Random random (5);

    // Each round installs new settings with a different density, moves two parameters through the
    // host path, and uses a different block size.
    for (int round = 0; round < 20; ++round)
    {
        processor.getEngineSettings().edit ([&] (EngineSettings& s) { drawRandomEngineSettings (s, random, 44100.0, 8 + round); });
        processor.getParameters()[ParameterSet::xPos]->setValueNotifyingHost (random.nextFloat());
        processor.getParameters()[ParameterSet::dryWet]->setValueNotifyingHost (random.nextFloat());

        ASSERT_EQ (allocationsWhileProcessing (256 + round), 0) << "round " << round;
    }
}

TEST_F (RealTimeSafetyTest, PassingInputThroughAllocatesNothing)
{
    // After preparing at an extreme rate, every listed block size, including those past 4096, must
    // still allocate nothing.
    processor.prepareToPlay (1.0e9, 4096);

    for (int numSamples : { 0, 1, 512, 4096, 8192 })
        EXPECT_EQ (allocationsWhileProcessing (numSamples), 0) << numSamples << " samples";
}

TEST_F (RealTimeSafetyTest, ClearingPoisonedFeedbackAllocatesNothing)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        // Plants NaN in the DC blocker's state and infinity in the diffuser. Processing must leave
        // the blocker's state finite without allocating.
        peer.dcBlocker (channel).previousOutput = std::numeric_limits<float>::quiet_NaN();
        peer.diffuser (channel).processSample (std::numeric_limits<float>::infinity());

        EXPECT_EQ (allocationsWhileProcessing (512), 0) << "channel " << channel;
        EXPECT_TRUE (std::isfinite (peer.dcBlocker (channel).previousOutput));
    }
}
