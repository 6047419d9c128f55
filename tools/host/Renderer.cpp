/*
 * Feeds audio through a plug-in the way a host callback does. Input and output buffers of
 * blockSize samples per channel are allocated once. For each block the input channels are copied
 * in and processReplacing runs. The outputs are then copied into a result with the input's length
 * and rate.
 */
#include "tools/host/Renderer.h"

#include "tools/host/VstPluginInstance.h"

#include <algorithm>

namespace vesmarhost
{

AudioData Renderer::render (VstPluginInstance& plugin, const AudioData& input, int blockSize)
{
    const auto numInputs = plugin.getNumInputs();
    const auto numOutputs = plugin.getNumOutputs();
    const auto numSamples = input.getNumSamples();
    // A block size below 1 is raised to 1, so the loop below always advances.
    blockSize = std::max (1, blockSize);

    std::vector<std::vector<float>> inputBlocks ((size_t) numInputs, std::vector<float> ((size_t) blockSize));
    std::vector<std::vector<float>> outputBlocks ((size_t) numOutputs, std::vector<float> ((size_t) blockSize));
    std::vector<float*> inputPointers, outputPointers;

    for (auto& block : inputBlocks)
        inputPointers.push_back (block.data());

    for (auto& block : outputBlocks)
        outputPointers.push_back (block.data());

    AudioData output;
    output.sampleRate = input.sampleRate;
    // Output channels start zeroed at full length, so each block writes only its own range.
    output.channels.assign ((size_t) numOutputs, std::vector<float> ((size_t) numSamples));

    // The last block may be shorter: 1000 samples in blocks of 512 gives calls of 512 and 488.
    // Only length samples go to the plug-in and come back from it.
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);

        for (int channel = 0; channel < numInputs; ++channel)
        {
            auto& block = inputBlocks[(size_t) channel];

            // A mono file feeds every input; inputs beyond the file's channels get silence.
            const auto sourceChannel = input.getNumChannels() == 1 ? 0 : channel;

            // With a stereo input and four plug-in inputs, inputs 2 and 3 get silence; with a mono
            // input all four read channel 0.
            if (sourceChannel < input.getNumChannels())
            {
                const auto& source = input.channels[(size_t) sourceChannel];
                std::copy (source.begin() + start, source.begin() + start + length, block.begin());
            }
            else
            {
                // The whole buffer is zeroed, which also covers a short final block.
                std::fill (block.begin(), block.end(), 0.0f);
            }
        }

        plugin.processReplacing (inputPointers.data(), outputPointers.data(), length);

        for (int channel = 0; channel < numOutputs; ++channel)
            std::copy (outputBlocks[(size_t) channel].begin(), outputBlocks[(size_t) channel].begin() + length,
                       output.channels[(size_t) channel].begin() + start);
    }

    return output;
}

} // namespace vesmarhost
