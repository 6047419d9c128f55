/*
 * Runs a host-style audio thread. The constructor starts a std::thread on play(), which feeds the
 * signal to the plug-in block by block, wrapping round at its end. Each processReplacing call is
 * paced against a steady_clock deadline, so blocks arrive at the rate the audio would play. The
 * destructor sets the atomic stop flag and joins. blocksPlayed is the counter read from outside
 * while the thread runs.
 */
#include "tools/host/PlaybackThread.h"

#include "tools/host/VstPluginInstance.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace vesmarhost
{

// The thread member is declared last, so plugin, signal, blockSize and both atomics are set before
// play() starts on the new thread. A block size below 1 becomes 1.
PlaybackThread::PlaybackThread (VstPluginInstance& pluginToPlay, AudioData signalToPlay, int samplesPerBlock)
    : plugin (pluginToPlay),
      signal (std::move (signalToPlay)),
      blockSize (std::max (1, samplesPerBlock)),
      thread ([this] { play(); })
{
}

PlaybackThread::~PlaybackThread()
{
    // The loop checks the flag only between blocks, so the join below can wait for one block's
    // processing plus its sleep.
    shouldStop = true;
    thread.join();
}

void PlaybackThread::play()
{
    const auto numInputs = plugin.getNumInputs();
    const auto numOutputs = plugin.getNumOutputs();
    const auto numSamples = signal.getNumSamples();

    // Everything the loop needs is allocated before it starts.
    std::vector<std::vector<float>> inputs ((size_t) numInputs, std::vector<float> ((size_t) blockSize));
    std::vector<std::vector<float>> outputs ((size_t) numOutputs, std::vector<float> ((size_t) blockSize));
    std::vector<float*> inputPointers, outputPointers;

    for (auto& block : inputs)
        inputPointers.push_back (block.data());

    for (auto& block : outputs)
        outputPointers.push_back (block.data());

    // Block length in seconds: 512 samples at 48000 Hz gives about 10.7 ms.
    const auto blockDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
        std::chrono::duration<double> (blockSize / signal.sampleRate));
    auto nextBlock = std::chrono::steady_clock::now();
    int position = 0;

    while (! shouldStop)
    {
        for (int channel = 0; channel < numInputs; ++channel)
        {
            auto& block = inputs[(size_t) channel];

            for (int i = 0; i < blockSize; ++i)
            {
                // Wraps the read position so the signal loops; max(1, …) avoids a modulo by zero
                // for an empty signal, which the next line turns into silence.
                const auto sample = (position + i) % std::max (1, numSamples);
                // Plug-in inputs beyond the signal's channels reuse its last channel.
                block[(size_t) i] = (numSamples == 0 || signal.getNumChannels() == 0)
                                      ? 0.0f
                                      : signal.channels[(size_t) std::min (channel, signal.getNumChannels() - 1)][(size_t) sample];
            }
        }

        plugin.processReplacing (inputPointers.data(), outputPointers.data(), blockSize);
        ++blocksPlayed;
        // Keeps position inside the signal, so position + i stays within one signal length plus
        // one block.
        position = numSamples > 0 ? (position + blockSize) % numSamples : 0;

        // Deadlines advance from the first start time rather than from each wake-up, so a late
        // block does not push every later one back.
        nextBlock += blockDuration;
        std::this_thread::sleep_until (nextBlock);
    }
}

} // namespace vesmarhost
