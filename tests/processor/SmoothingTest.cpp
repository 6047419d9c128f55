// The smoothers' ramps and the DC blocker.

#include "processor/DcBlocker.h"
#include "processor/parameters/SmoothedParameter.h"

#include <gtest/gtest.h>

namespace
{
    // Widening 0.06f gives a double just below 0.06, so each rate times this falls just short of a
    // whole number; the cases below expect that shortfall to drop one sample.
    constexpr double rampSeconds = (double) 0.06f;
}

TEST (LinearRamp, LastsOneSampleFewerThanSixHundredthsOfTheRate)
{
    struct Case { double rate; int samples; };

    // Each count is rate × 0.06 less one: 44100 gives 2646 − 1 = 2645, and 96000 gives 5760 − 1 =
    // 5759.
    for (auto [rate, samples] : { Case { 44100.0, 2645 }, Case { 48000.0, 2879 },
                                  Case { 88200.0, 5291 }, Case { 96000.0, 5759 } })
    {
        LinearRamp ramp (0.0f);
        ramp.reset (rate, rampSeconds);
        EXPECT_EQ (ramp.getRampLength(), samples) << rate;
    }
}

TEST (LinearRamp, AddsTheStepEveryTimeAndLandsOnTheTargetAfterwards)
{
    LinearRamp ramp (0.0f);
    ramp.reset (44100.0, rampSeconds);
    ramp.setValue (1.0f);

    // The ramp's step is the distance to the target over the ramp length, here 1 / 2645.
    const float step = 1.0f / 2645.0f;
    float expected = 0.0f;

    // The expected value is summed in the same order as the ramp's, so exact float equality holds
    // at every sample.
    for (int i = 0; i < 2645; ++i)
    {
        expected += step;
        ASSERT_EQ (ramp.getNextValue(), expected) << i;
    }

    // The 2645th value overshoots by rounding; the next one is the target.
    EXPECT_EQ (expected, 1.00000107f);
    EXPECT_NE (expected, 1.0f);
    // Once the countdown runs out, the ramp yields the target itself and drops the rounding
    // overshoot of the last step.
    EXPECT_EQ (ramp.getNextValue(), 1.0f);
    EXPECT_EQ (ramp.getNextValue(), 1.0f);
}

TEST (LinearRamp, NewTargetMidwayStartsAFreshRampFromThePresentValue)
{
    LinearRamp ramp (0.0f);
    ramp.reset (44100.0, rampSeconds);
    ramp.setValue (1.0f);

    for (int i = 0; i < 1000; ++i)
        ramp.getNextValue();

    const auto present = ramp.getCurrentValue();
    ramp.setValue (0.25f);

    // Retargeting restarts the full length and works the step out from the value reached, not from
    // the old start.
    EXPECT_EQ (ramp.getCountdown(), 2645);
    EXPECT_EQ (ramp.getStep(), (0.25f - present) / 2645.0f);
    EXPECT_EQ (ramp.getNextValue(), present + (0.25f - present) / 2645.0f);
}

TEST (LinearRamp, UnchangedTargetLeavesARunningRampAlone)
{
    LinearRamp ramp (0.0f);
    ramp.reset (48000.0, rampSeconds);
    ramp.setValue (1.0f);

    for (int i = 0; i < 100; ++i)
        ramp.getNextValue();

    // The countdown shows the ramp was not restarted: 2879 − 100 = 2779 samples are still to go.
    ramp.setValue (1.0f);
    EXPECT_EQ (ramp.getCountdown(), 2879 - 100);
}

TEST (LinearRamp, WithoutRampLengthJumpsToTheTarget)
{
    // Without a reset the ramp length is zero, so setting a value lands on it at once.
    LinearRamp ramp (0.5f);
    ramp.setValue (0.2f);

    EXPECT_EQ (ramp.getCurrentValue(), 0.2f);
    EXPECT_EQ (ramp.getNextValue(), 0.2f);
}

TEST (LinearRamp, ResetEndsARampAtItsTarget)
{
    LinearRamp ramp (0.0f);
    ramp.reset (44100.0, rampSeconds);
    ramp.setValue (1.0f);
    ramp.getNextValue();

    // A reset mid-ramp jumps to the target rather than keeping the partly travelled ramp.
    ramp.reset (48000.0, rampSeconds);

    EXPECT_EQ (ramp.getCurrentValue(), 1.0f);
    EXPECT_EQ (ramp.getCountdown(), 0);
    EXPECT_EQ (ramp.getNextValue(), 1.0f);
}

TEST (SmoothedParameter, FillsTheBlockWithTheRamp)
{
    SmoothedParameter smoother (0.0f);
    smoother.reset (44100.0, rampSeconds, 256);

    // Here and below, the capacity is the block size plus 32: 256 gives 288, and 480 gives 512.
    EXPECT_EQ (smoother.getCapacity(), 256 + 32);

    smoother.fill (1.0f, 4);

    const float step = 1.0f / 2645.0f;
    EXPECT_EQ (smoother.getValues()[0], step);
    EXPECT_EQ (smoother.getValues()[1], step + step);
    // Parenthesised to follow the ramp's order of summing; step × 4 could differ in the last bit.
    EXPECT_EQ (smoother.getValues()[3], ((step + step) + step) + step);

    // The next block goes on where this one stopped.
    smoother.fill (1.0f, 1);
    EXPECT_EQ (smoother.getValues()[0], (((step + step) + step) + step) + step);
}

TEST (SmoothedParameter, BlockOfNothingStillTakesTheNewTarget)
{
    SmoothedParameter smoother (0.5f);
    smoother.reset (44100.0, rampSeconds, 64);
    // A fill of zero samples consumes nothing, so the countdown is still the full 2645.
    smoother.fill (0.0f, 0);

    EXPECT_EQ (smoother.smoothedValue.getTargetValue(), 0.0f);
    EXPECT_EQ (smoother.smoothedValue.getCountdown(), 2645);
}

TEST (SmoothedParameter, KeepsItsBufferWhenTheShapeIsUnchanged)
{
    SmoothedParameter smoother (0.0f);
    smoother.reset (44100.0, rampSeconds, 480);
    const auto* storage = smoother.getValues();

    // The rate changes but the block size does not, so the storage stays at the same address.
    smoother.reset (48000.0, rampSeconds, 480);
    EXPECT_EQ (smoother.getValues(), storage);
    EXPECT_EQ (smoother.getCapacity(), 512);
}

TEST (DcBlocker, FollowsItsDifferenceEquation)
{
    DcBlocker blocker;
    blocker.coefficient = 0.9971428f;

    const float input[] = { 1.0f, 1.0f, 1.0f, -0.5f, 0.0f };
    float output[5];
    blocker.process (input, output, 5);

    float x1 = 0.0f, y1 = 0.0f;

    for (int i = 0; i < 5; ++i)
    {
        // y[n] = x[n] − x[n−1] + c·y[n−1], with both delays starting at zero.
        const auto y = (input[i] - x1) + 0.9971428f * y1;
        EXPECT_EQ (output[i], y) << i;
        x1 = input[i];
        y1 = y;
    }

    // The state carries over into the next block, in place.
    float block[] = { 0.25f };
    // Input and output are the same array, and the delays left by the first block carry on.
    blocker.process (block, block, 1);
    EXPECT_EQ (block[0], (0.25f - x1) + 0.9971428f * y1);
}

TEST (DcBlocker, RemovesAConstantOffset)
{
    DcBlocker blocker;
    // About 0.99714; with a constant 0.5 the output is 0.5·cⁿ after the first sample, and c to the
    // 44099th is near e^−126, far below the bound.
    blocker.coefficient = 1.0f - 126.0f / 44100.0f;

    std::vector<float> signal (44100, 0.5f);
    blocker.process (signal.data(), signal.data(), (int) signal.size());

    EXPECT_LT (std::abs (signal.back()), 1.0e-3f);
}
