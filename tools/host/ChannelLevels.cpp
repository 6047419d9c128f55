/*
 * Measures one channel's peak and RMS, skipping and counting samples that are not finite, and
 * prints the result as one line per channel.
 */
#include "tools/host/ChannelLevels.h"

#include <algorithm>
#include <cmath>

namespace vesmarhost
{

ChannelLevels ChannelLevels::measure (const std::vector<float>& samples)
{
    ChannelLevels levels;
    double sumOfSquares = 0.0;

    for (auto sample : samples)
    {
        if (! std::isfinite (sample))
        {
            ++levels.numNonFinite;
            continue;
        }

        levels.peak = std::max (levels.peak, std::abs (sample));
        sumOfSquares += (double) sample * sample;
    }

    // The divisor counts every sample, non-finite ones included, though they add nothing to the
    // sum: for {0.5, NaN} the peak is 0.5 and the RMS is sqrt(0.25 / 2), about 0.354. An empty
    // channel gives 0 for both.
    levels.rms = samples.empty() ? 0.0 : std::sqrt (sumOfSquares / (double) samples.size());
    return levels;
}

void ChannelLevels::describe (int channel, std::ostream& out) const
{
    out << "  channel " << channel << ": peak " << peak << ", RMS " << rms
        << ", non-finite samples " << numNonFinite << "\n";
}

void ChannelLevels::describe (const AudioData& audio, std::ostream& out)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        measure (audio.channels[(size_t) channel]).describe (channel, out);
}

} // namespace vesmarhost
