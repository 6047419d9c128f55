#pragma once

/** A one-pole DC-blocking filter, y[n] = (x[n] - x[n-1]) + R y[n-1], with its
    state carried from block to block. R = 1 - 126 / sample rate puts the
    corner near 20 Hz. */
struct DcBlocker
{
    /** Filters numSamples samples; source and destination may be the same. */
    void process (const float* source, float* destination, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = source[i];
            const auto y = (x - previousInput) + coefficient * previousOutput;
            previousInput = x;
            previousOutput = y;
            destination[i] = y;
        }
    }

    /** Forgets the signal, keeping the coefficient. */
    void reset() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    float previousInput = 0.0f;   // x[n-1]
    float previousOutput = 0.0f;  // y[n-1]
    float coefficient = 0.0f;     // R
};
