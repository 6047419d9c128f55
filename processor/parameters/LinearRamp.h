#pragma once

#include <cmath>

/** A value that moves to a new target in equal steps over a fixed number of
    samples.

    Every step adds the step size to the current value, the last one too, so
    a ramp ends within rounding of its target and lands on it exactly only on
    the sample after (a ramp from 0 to 1 over 2645 samples reads 1.00000107 at
    its last step). A target set while a ramp runs starts a new ramp from the
    present value; setting the present target again changes nothing.
*/
class LinearRamp
{
public:
    explicit LinearRamp (float initialValue) noexcept
        : currentValue (initialValue), target (initialValue)
    {
    }

    /** Sets the ramp length to floor (sampleRate x rampSeconds) samples and
        ends any running ramp at its target. */
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        stepsToTarget = (int) std::floor (rampSeconds * sampleRate);
        currentValue = target;
        countdown = 0;
    }

    /** Starts a ramp towards newTarget unless it is the present target. */
    void setValue (float newTarget) noexcept
    {
        if (newTarget == target)
            return;

        target = newTarget;
        countdown = stepsToTarget;

        if (countdown <= 0)
            currentValue = target;
        else
            step = (target - currentValue) / (float) countdown;
    }

    /** The value of the next sample. */
    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        currentValue += step;
        return currentValue;
    }

    float getCurrentValue() const noexcept   { return currentValue; }
    float getTargetValue() const noexcept    { return target; }
    float getStep() const noexcept           { return step; }
    int getCountdown() const noexcept        { return countdown; }
    int getRampLength() const noexcept       { return stepsToTarget; }

private:
    float currentValue, target, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
