#pragma once

#include <algorithm>
#include <memory>

/** Buffers that stand in for the channels a host leaves out of a process call
    (a null pointer where a channel belongs, or no array of channels at all):
    silence for a missing input, and somewhere for a missing output's samples
    to go, so that the framework's wrapper, which reads and writes every
    channel, gets all of them and needs no buffers of its own.

    Sized for a block size before the audio thread uses them, so that a
    missing channel never makes the audio thread allocate; a longer host
    block goes through in pieces of that size. Wide enough for samples of
    either precision.
*/
class MissingChannelStandIns
{
public:
    MissingChannelStandIns() = default;

    /** Makes room for `numOutputs` outputs and blocks of up to `blockSize`
        samples. Allocates, so never on the audio thread; on failure it throws
        and keeps what it had. */
    void prepare (int numOutputs, int blockSize);

    /** Whether the host handed every one of the channels. */
    template <typename Sample>
    static bool areAllThere (Sample* const* channels, int numChannels) noexcept
    {
        if (channels == nullptr)
            return numChannels == 0;

        for (int channel = 0; channel < numChannels; ++channel)
            if (channels[channel] == nullptr)
                return false;

        return true;
    }

    /** The host's input channels from `offset` on, for `length` samples (at
        most the prepared block size), with silence for each missing one. */
    template <typename Sample>
    void pointInputs (Sample* const* host, int numChannels, int offset, int length, Sample** piece) noexcept
    {
        Sample* silence = nullptr;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            if (host != nullptr && host[channel] != nullptr)
            {
                piece[channel] = host[channel] + offset;
            }
            else
            {
                // Cleared for every piece: the framework may process an
                // input channel in place when it has more inputs than outputs.
                if (silence == nullptr)
                {
                    silence = channelAt<Sample> (0);
                    std::fill_n (silence, length, Sample());
                }

                piece[channel] = silence;
            }
        }
    }

    /** The host's output channels from `offset` on, each missing one pointing
        at a buffer of its own that nobody reads. */
    template <typename Sample>
    void pointOutputs (Sample* const* host, int numChannels, int offset, Sample** piece) noexcept
    {
        for (int channel = 0; channel < numChannels; ++channel)
            piece[channel] = host != nullptr && host[channel] != nullptr ? host[channel] + offset
                                                                         : channelAt<Sample> (1 + channel);
    }

private:
    template <typename Sample>
    Sample* channelAt (int index) noexcept
    {
        return reinterpret_cast<Sample*> (storage.get() + (size_t) index * (size_t) samplesPerChannel);
    }

    // One silent channel, then one per output; doubles, to hold either precision.
    std::unique_ptr<double[]> storage;
    int preparedOutputs = -1;
    int samplesPerChannel = 0;

    MissingChannelStandIns (const MissingChannelStandIns&) = delete;
    MissingChannelStandIns& operator= (const MissingChannelStandIns&) = delete;
};
