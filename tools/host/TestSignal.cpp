/*
 * Generates repeatable two-channel test signals. generate sizes both channels to round(sampleRate
 * × seconds) zero samples. It then fills them by name and leaves silence as the zeros. Each
 * waveform is scaled by level.
 */
#include "tools/host/TestSignal.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace vesmarhost
{

namespace
{
    constexpr double twoPi = 6.283185307179586;
    constexpr float level = 0.5f;

    // A small fixed-seed generator, so the noise is the same on every run.
    struct NoiseGenerator
    {
        std::uint32_t state = 0x12345678u;

        float next() noexcept
        {
            state = state * 1664525u + 1013904223u;
            return (float) ((double) (state >> 8) / (double) (1u << 23)) * 2.0f - 1.0f;
        }
    };

    void generateNotes (AudioData& audio)
    {
        // A short phrase of decaying tones, one every quarter second, with the
        // right channel an octave above the left.
        static const double frequencies[] = { 220.0, 277.18, 329.63, 440.0, 329.63, 277.18 };
        const auto rate = audio.sampleRate;
        // At 48000 Hz each note lasts 12000 samples, and sample i plays note (i / 12000) mod 6, so
        // the phrase repeats every 1.5 seconds.
        const auto noteLength = (std::size_t) (rate * 0.25);

        for (std::size_t i = 0; i < audio.channels[0].size(); ++i)
        {
            const auto note = (i / noteLength) % std::size (frequencies);
            const auto t = (double) (i % noteLength) / rate;
            // The envelope restarts with each note and has fallen to e^-3, about 5%, after a
            // quarter second.
            const auto envelope = std::exp (-t * 12.0);

            for (std::size_t channel = 0; channel < 2; ++channel)
            {
                const auto frequency = frequencies[note] * (channel == 0 ? 1.0 : 2.0);
                audio.channels[channel][i] = (float) (level * envelope * std::sin (twoPi * frequency * t));
            }
        }
    }
}

std::vector<std::string> TestSignal::getNames()
{
    return { "notes", "sine", "noise", "sweep", "silence" };
}

AudioData TestSignal::generate (const std::string& name, double sampleRate, double seconds)
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    // Negative durations clamp to zero samples; 4 seconds at 48000 Hz gives 192000.
    audio.channels.assign (2, std::vector<float> ((std::size_t) std::max (0.0, std::round (sampleRate * seconds))));

    const auto numSamples = audio.channels[0].size();

    if (name == "notes")
    {
        generateNotes (audio);
    }
    else if (name == "sine")
    {
        for (std::size_t i = 0; i < numSamples; ++i)
            audio.channels[0][i] = audio.channels[1][i] = (float) (level * std::sin (twoPi * 440.0 * (double) i / sampleRate));
    }
    else if (name == "noise")
    {
        NoiseGenerator noise;

        for (std::size_t i = 0; i < numSamples; ++i)
            for (auto& channel : audio.channels)
                channel[i] = level * noise.next();
    }
    else if (name == "sweep")
    {
        // duration is held above zero so t / duration never divides by zero.
        const auto duration = std::max (seconds, 1.0e-3);
        const auto ratio = std::log (20000.0 / 20.0);

        for (std::size_t i = 0; i < numSamples; ++i)
        {
            const auto t = (double) i / sampleRate;
            // The phase integrates a frequency of 20·e^(t·ratio/duration) Hz. That gives 20 Hz at
            // the start, about 632 Hz halfway and 20 kHz at t = duration.
            const auto phase = twoPi * 20.0 * duration / ratio * (std::exp (t / duration * ratio) - 1.0);
            audio.channels[0][i] = audio.channels[1][i] = (float) (level * std::sin (phase));
        }
    }
    else if (name != "silence")
    {
        // An unknown name throws after the channels are allocated; silence falls through with the
        // zeros.
        throw std::invalid_argument ("unknown signal '" + name + "'");
    }

    return audio;
}

} // namespace vesmarhost
