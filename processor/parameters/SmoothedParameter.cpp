/*
 * Turns a target value into one value per sample for a block by stepping a LinearRamp and writing
 * each step into a one-channel buffer that reset() sizes.
 */
#include "processor/parameters/SmoothedParameter.h"

SmoothedParameter::SmoothedParameter (float initialValue)
    : smoothedValue (initialValue),
      rampBuffer (1, 512)
{
}

void SmoothedParameter::reset (double sampleRate, double rampSeconds, int maxBlockSize)
{
    smoothedValue.reset (sampleRate, rampSeconds);

    // Room for the block plus 32 samples: a maxBlockSize of 512 gives 544.
    const auto samples = maxBlockSize + 32;

    // Resizes only when the shape differs, so repeating a preparation keeps the buffer as it is.
    if (rampBuffer.getNumChannels() != 1 || rampBuffer.getNumSamples() != samples)
        rampBuffer.setSize (1, samples);
}

void SmoothedParameter::fill (float target, int numSamples) noexcept
{
    jassert (numSamples <= rampBuffer.getNumSamples());

    smoothedValue.setValue (target);

    auto* values = rampBuffer.getWritePointer (0);

    for (int i = 0; i < numSamples; ++i)
        values[i] = smoothedValue.getNextValue();
}
