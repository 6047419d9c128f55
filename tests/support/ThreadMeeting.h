#pragma once

// The meeting place of the thread-safety tests: the audio thread processes a
// sine block after block and checks that every sample stays finite, a host
// thread repeats its own round, and the message thread repeats its own, for
// a second and a half and at least until each of the other two has had a
// fair number of turns.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace testsupport
{

struct ThreadMeetingResult
{
    int blocks = 0;
    int hostRounds = 0;
    bool audioStayedFinite = true;
};

/** Runs the three threads until they have met enough; `messageRound` gets
    the number of its round, starting at 0. The processor must be prepared
    for blocks of 256 samples. */
inline ThreadMeetingResult meetTheAudioThread (juce::AudioProcessor& processor,
                                               const std::function<void()>& hostRound,
                                               const std::function<void (int)>& messageRound)
{
    std::atomic<bool> stop { false };
    std::atomic<bool> audioStayedFinite { true };
    std::atomic<int> blocks { 0 }, hostRounds { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int n = 0; ! stop.load(); ++n)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, 0.3f * std::sin (0.03f * (float) (n * 256 + i)));

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        audioStayedFinite = false;

            ++blocks;
        }
    });

    std::thread host ([&]
    {
        while (! stop.load())
        {
            hostRound();
            ++hostRounds;
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (1500);

    for (int n = 0; std::chrono::steady_clock::now() < until || blocks.load() < 20 || hostRounds.load() < 5; ++n)
        messageRound (n);

    stop = true;
    audio.join();
    host.join();

    return { blocks.load(), hostRounds.load(), audioStayedFinite.load() };
}

} // namespace testsupport
