// The moving point: its schedule, its steps and bounces, and what it publishes.

#include "tests/processor/ProcessorFixture.h"

#include <random>

namespace
{
    // The published point and box.
    struct Published
    {
        // One snapshot of the six atomics, each loaded on its own.
        float padX, padY, xMin, xMax, yMin, yMax;
    };

    Published published (const VesmarAudioProcessor& processor)
    {
        return { processor.padX.load(), processor.padY.load(), processor.xMin.load(),
                 processor.xMax.load(), processor.yMin.load(), processor.yMax.load() };
    }
}

class TrajectoryTest : public ProcessorFixture
{
protected:
    // Each call feeds a fresh two-channel input block of the given length through the processor.
    void processSamples (int numSamples)
    {
        auto buffer = makeInput (2, numSamples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Turns the trajectory on with the same rate on both axes; the default is the full rate of 1.
    void switchOn (float rate = 1.0f)
    {
        setParameter (ParameterSet::trajectory, 1.0f);
        setParameter (ParameterSet::xTrajAmount, rate);
        setParameter (ParameterSet::yTrajAmount, rate);
    }
};

TEST_F (TrajectoryTest, UpdatesEveryFivePointEightMillisecondsAtAnyRate)
{
    struct Case { double rate; int interval; };

    // The intervals are 256 samples scaled by rate / 44100 and truncated: 48000 gives 278.6, so
    // 278, and 96000 gives 557.3, so 557.
    for (auto [rate, interval] : { Case { 44100.0, 256 }, Case { 48000.0, 278 },
                                   Case { 88200.0, 512 }, Case { 96000.0, 557 } })
    {
        // One-sample blocks make every sample a block, so the exact update instants can be seen.
        prepare (rate, 1);
        EXPECT_EQ (peer.updateInterval(), interval);
        switchOn();

        std::vector<int> updates;
        auto last = processor.padX.load();

        // 3 × interval + 1 samples are enough to see four updates, the last on the final sample.
        for (int sample = 0; sample < 3 * interval + 1; ++sample)
        {
            processSamples (1);

            if (processor.padX.load() != last)
                updates.push_back (sample);

            last = processor.padX.load();
        }

        // The first update comes on the very first sample after preparation.
        EXPECT_EQ (updates, (std::vector<int> { 0, interval, 2 * interval, 3 * interval })) << rate;
    }
}

TEST_F (TrajectoryTest, ScheduleRunsAcrossBlocksFromThePreparation)
{
    prepare (44100.0, 512);
    switchOn();

    processSamples (200);
    // The counter holds the samples since the last update across block boundaries: 200, then 300 −
    // 256 = 44 after the update inside the second block.
    EXPECT_EQ (peer.updateCounter(), 200);
    processSamples (100);
    EXPECT_EQ (peer.updateCounter(), 300 - 256);

    // Preparing again restarts the schedule from zero.
    prepare (44100.0, 512);
    EXPECT_EQ (peer.updateCounter(), 0);
}

TEST_F (TrajectoryTest, StepsByAHundredthOfTheRate)
{
    prepare (44100.0, 256);
    switchOn (0.5f);
    // Read back rather than assumed, so the expectation uses whatever value the parameter holds.
    const auto rate = raw (ParameterSet::xTrajAmount);

    processSamples (256);

    // One update in 256 samples moves the point from the centre forward by the rate times 0.01.
    EXPECT_EQ (processor.padX.load(), 0.5f + rate * 0.01f);
    EXPECT_EQ (processor.padY.load(), 0.5f + raw (ParameterSet::yTrajAmount) * 0.01f);
    EXPECT_EQ (peer.trajectoryX(), processor.padX.load());
    EXPECT_EQ (peer.trajectoryY(), processor.padY.load());
}

TEST_F (TrajectoryTest, BouncesBetweenThePadsEdgesWithRangesAtOne)
{
    prepare (44100.0, 256);
    switchOn();

    // One update per block; the model works the same steps out here.
    float x = 0.5f;
    bool forward = true;
    int flips = 0;

    for (int update = 0; update < 400; ++update)
    {
        processSamples (256);

        const auto moved = x + (forward ? 0.01f : -0.01f);

        // A step that would leave [0, 1] flips the direction, and the point is clamped to the edge
        // it passed.
        if (moved < 0.0f || moved > 1.0f)
        {
            forward = ! forward;
            ++flips;
        }

        x = moved < 0.0f ? 0.0f : std::min (1.0f, moved);

        // Exact equality holds because the model adds the same float steps in the same order.
        ASSERT_EQ (processor.padX.load(), x) << update;
        ASSERT_EQ (peer.dirX(), forward) << update;
        EXPECT_EQ (processor.xMin.load(), 0.0f);
        EXPECT_EQ (processor.xMax.load(), 1.0f);
    }

    // From 0.5 the point reaches 1 after about 50 steps and then needs about 100 per crossing, so
    // 400 steps give at least three flips.
    EXPECT_GE (flips, 3);
}

TEST_F (TrajectoryTest, BoxIsTheRangeAroundThePositionWithinThePad)
{
    prepare (44100.0, 256);
    // xPos 0 with range 0.1 puts the box at [0, 0.1] once clamped to the pad's lower edge, while
    // yPos 0.7 with range 0.2 fits inside the pad as [0.5, 0.9].
    setParameter (ParameterSet::xPos, 0.0f);
    setParameter (ParameterSet::xTrajRange, 0.1f);
    setParameter (ParameterSet::yPos, 0.7f);
    setParameter (ParameterSet::yTrajRange, 0.2f);
    switchOn();

    // One sample is enough, since an update happens on the first sample.
    processSamples (1);

    EXPECT_EQ (processor.xMin.load(), 0.0f);
    EXPECT_EQ (processor.xMax.load(), raw (ParameterSet::xTrajRange));
    EXPECT_EQ (processor.yMin.load(), raw (ParameterSet::yPos) - raw (ParameterSet::yTrajRange));
    EXPECT_EQ (processor.yMax.load(), raw (ParameterSet::yPos) + raw (ParameterSet::yTrajRange));
}

TEST_F (TrajectoryTest, PointOutsideTheBoxIsClampedAndTurnsRound)
{
    prepare (44100.0, 256);
    setParameter (ParameterSet::xPos, 0.2f);
    setParameter (ParameterSet::xTrajRange, 0.1f);
    switchOn();
    // The upper edge of the box, which a point at 0.9 lies above.
    const auto edge = raw (ParameterSet::xPos) + raw (ParameterSet::xTrajRange);

    // Heading away from the box: clamped to the nearer edge, turned round,
    // then into the box.
    processor.padX = 0.9f;
    peer.setDirections (true, true);
    // Called directly, outside the sample schedule, so each call is exactly one update.
    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), edge);
    EXPECT_FALSE (peer.dirX());

    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), edge - 0.01f);
    EXPECT_FALSE (peer.dirX());

    // Heading towards it: turned round while clamped, turned back at the next
    // update while still held at the edge, then into the box.
    processor.padX = 0.9f;
    peer.setDirections (false, true);
    // Here the clamp and the turn come together, which leaves the point heading forward, away from
    // the box.
    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), edge);
    EXPECT_TRUE (peer.dirX());

    // Still held at the edge, the point is turned back by the next update before any step is
    // taken.
    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), edge);
    EXPECT_FALSE (peer.dirX());

    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), edge - 0.01f);
}

TEST_F (TrajectoryTest, PointLandingExactlyOnAnEdgeKeepsItsDirectionForOneStep)
{
    prepare (44100.0, 256);
    setParameter (ParameterSet::xPos, 0.0f);
    switchOn();
    // Guards the step size that the arithmetic below relies on.
    ASSERT_EQ (raw (ParameterSet::xTrajAmount), 1.0f);

    // 0.01f - 0.01f is exactly 0, the lower edge.
    processor.padX = 0.01f;
    peer.setDirections (false, true);

    // Landing exactly on 0 is not below the edge, so there is no flip yet.
    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), 0.0f);
    EXPECT_FALSE (peer.dirX());

    // The next step would go below 0, so the point is clamped and turned.
    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), 0.0f);
    EXPECT_TRUE (peer.dirX());

    processor.updateTrajectory();
    EXPECT_EQ (processor.padX.load(), 0.01f);
}

TEST_F (TrajectoryTest, SwitchedOffThePadPointFollowsTheParametersAtUpdateInstants)
{
    // Block size 1, so the update at sample 0 and the one at sample 256 can be told apart.
    prepare (44100.0, 1);
    EXPECT_EQ (processor.padX.load(), 0.5f);

    processSamples (1);
    // Set after the update at sample 0, so the pad point ignores them until the update at sample
    // 256.
    setParameter (ParameterSet::xPos, 0.8f);
    setParameter (ParameterSet::yPos, 0.1f);

    for (int sample = 1; sample < 256; ++sample)
    {
        processSamples (1);
        ASSERT_EQ (processor.padX.load(), 0.5f) << sample;
    }

    // Sample 256, the next update instant.
    processSamples (1);
    EXPECT_EQ (processor.padX.load(), raw (ParameterSet::xPos));
    EXPECT_EQ (processor.padY.load(), raw (ParameterSet::yPos));

    // The box keeps its last values: none yet.
    EXPECT_EQ (processor.xMax.load(), 0.0f);
}

TEST_F (TrajectoryTest, SwitchedOnTheMovingPointStartsFromThePadPointGoingForward)
{
    prepare (44100.0, 256);
    setParameter (ParameterSet::xPos, 0.3f);
    processSamples (256);
    processSamples (256);
    ASSERT_EQ (processor.padX.load(), raw (ParameterSet::xPos));

    // Switching on starts the moving point at the pad point, heading forward on both axes.
    switchOn();
    processSamples (256);

    EXPECT_EQ (processor.padX.load(), raw (ParameterSet::xPos) + 0.01f);
    EXPECT_TRUE (peer.dirX());
}

TEST_F (TrajectoryTest, PreparationResetsThePadPointButKeepsTheMovingPointAndBox)
{
    prepare (44100.0, 256);
    switchOn();

    for (int block = 0; block < 10; ++block)
        processSamples (256);

    const auto moving = std::make_pair (peer.trajectoryX(), peer.trajectoryY());
    const auto box = std::make_pair (processor.xMin.load(), processor.xMax.load());
    // Turned backward so that the preparation can be seen to set them forward again.
    peer.setDirections (false, false);

    // Preparing puts the pad point back on the parameters and the directions forward, while the
    // moving point and the box keep their values.
    prepare (48000.0, 256);

    EXPECT_EQ (processor.padX.load(), raw (ParameterSet::xPos));
    EXPECT_EQ (processor.padY.load(), raw (ParameterSet::yPos));
    EXPECT_TRUE (peer.dirX());
    EXPECT_TRUE (peer.dirY());
    EXPECT_EQ (std::make_pair (peer.trajectoryX(), peer.trajectoryY()), moving);
    EXPECT_EQ (std::make_pair (processor.xMin.load(), processor.xMax.load()), box);
}

TEST_F (TrajectoryTest, PublishedValuesStayWithinThePadWhateverTheParameters)
{
    prepare (44100.0, 300);
    // Fixed seed, so a failing run repeats.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Lengths go up to the prepared block size of 300.
    std::uniform_int_distribution<int> blockLength (1, 300);

    for (int block = 0; block < 1500; ++block)
    {
        // New random parameters every fifth block; the trajectory is on for 40 of every 50 blocks,
        // so switching both ways is covered.
        if (block % 5 == 0)
        {
            for (auto index : { ParameterSet::xPos, ParameterSet::yPos, ParameterSet::xTrajAmount,
                                ParameterSet::xTrajRange, ParameterSet::yTrajAmount, ParameterSet::yTrajRange })
                processor.getParameters()[index]->setValueNotifyingHost (unit (generator));

            processor.getParameters()[ParameterSet::trajectory]->setValueNotifyingHost (block % 50 < 40 ? 1.0f : 0.0f);
        }

        processSamples (blockLength (generator));

        const auto values = published (processor);

        // Every published value, the box included, must lie within the pad's [0, 1].
        for (auto value : { values.padX, values.padY, values.xMin, values.xMax, values.yMin, values.yMax })
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << "block " << block;
    }
}
