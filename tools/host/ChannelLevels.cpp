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

    levels.rms = samples.empty() ? 0.0 : std::sqrt (sumOfSquares / (double) samples.size());
    return levels;
}

void ChannelLevels::describe (const AudioData& audio, std::ostream& out)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto levels = measure (audio.channels[(size_t) channel]);

        out << "  channel " << channel << ": peak " << levels.peak << ", RMS " << levels.rms
            << ", non-finite samples " << levels.numNonFinite << "\n";
    }
}

} // namespace vesmarhost
