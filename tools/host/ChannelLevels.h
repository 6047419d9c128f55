#pragma once

#include "tools/host/AudioData.h"

#include <ostream>
#include <vector>

namespace vesmarhost
{

/** What one channel of audio holds: its peak and RMS over the finite samples,
    and how many samples are not finite. */
struct ChannelLevels
{
    float peak = 0.0f;
    double rms = 0.0;
    int numNonFinite = 0;

    static ChannelLevels measure (const std::vector<float>& samples);

    /** "  channel 0: peak P, RMS R, non-finite samples N" and a new line. */
    void describe (int channel, std::ostream& out) const;

    /** One such line per channel of the audio. */
    static void describe (const AudioData& audio, std::ostream& out);
};

} // namespace vesmarhost
