#pragma once

#include <vector>

namespace vesmarhost
{

/** Audio in memory: channels of float samples at a sample rate. */
struct AudioData
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels;

    int getNumChannels() const noexcept   { return (int) channels.size(); }
    int getNumSamples() const noexcept    { return channels.empty() ? 0 : (int) channels.front().size(); }
};

} // namespace vesmarhost
