#pragma once

#include "processor/parameters/LinearRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A parameter smoothed to one value per sample of a block.

    The ramp lasts floor (sampleRate x rampSeconds) samples; `fill` writes the
    block's values into `rampBuffer`, which holds up to the prepared block size
    plus 32 samples (512 before the first preparation).
*/
struct SmoothedParameter
{
    /** Starts with current value and target both at initialValue, no ramp
        length yet (every target is taken at once) and 512 samples of room. */
    explicit SmoothedParameter (float initialValue);

    /** Sets the ramp length for a rate and ends any running ramp; makes room
        for maxBlockSize + 32 samples. Allocates: never call it while audio runs. */
    void reset (double sampleRate, double rampSeconds, int maxBlockSize);

    /** Moves towards target (a changed target restarts the ramp) and writes the
        next numSamples values into rampBuffer from index 0. numSamples must not
        exceed the buffer's size. */
    void fill (float target, int numSamples) noexcept;

    /** The values of the current block, numSamples of them after fill. */
    const float* getValues() const noexcept   { return rampBuffer.getReadPointer (0); }

    /** How many samples fill may write. */
    int getCapacity() const noexcept          { return rampBuffer.getNumSamples(); }

    LinearRamp smoothedValue;
    juce::AudioBuffer<float> rampBuffer;
};
