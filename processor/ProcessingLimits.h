#pragma once

#include <cmath>

/** The sample rates and block sizes the processor prepares for.

    The engine's buffers grow with the rate (the granulizers keep four seconds
    of input, the diffusers one second per stage), and the DC blocker's
    coefficient 1 - 126 / rate leaves the unit circle below about 63 Hz, so
    the rate is held to a range that real hosts use. At any other rate the
    processor passes its input through unchanged (see VesmarAudioProcessor).

    The largest block a host announces only sizes the processor's scratch
    buffers: longer blocks are processed in pieces of the prepared size, so
    the figure is capped rather than followed without limit.
*/
struct ProcessingLimits
{
    static constexpr double lowestSampleRate = 8000.0;
    static constexpr double highestSampleRate = 384000.0;

    /** What a host that announces no usable largest block gets: the
        framework's own default. */
    static constexpr int unknownBlockSize = 1024;
    static constexpr int largestPreparedBlockSize = 65536;

    /** False for NaN, the infinities, 0, negative rates and any rate outside
        the range above. */
    static bool isSupportedSampleRate (double sampleRate) noexcept
    {
        return std::isfinite (sampleRate) && sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate;
    }

    /** The block size to prepare the buffers for, from the host's largest block. */
    static int blockSizeToPrepare (int hostMaximumBlockSize) noexcept
    {
        if (hostMaximumBlockSize <= 0)
            return unknownBlockSize;

        return hostMaximumBlockSize < largestPreparedBlockSize ? hostMaximumBlockSize : largestPreparedBlockSize;
    }
};
