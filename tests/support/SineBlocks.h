#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace vesmartest
{
    /** Prepares the processor at the rate for blocks of up to `blockSize`
        samples, as a host switches it on. */
    inline void switchOn (juce::AudioProcessor& processor, double sampleRate, int blockSize = 256)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Processes blocks of 256 samples of a quiet sine on both channels, as
        a host plays a prepared processor. */
    inline void playSineBlocks (juce::AudioProcessor& processor, int blocks = 1)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int block = 0; block < blocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, 0.25f * std::sin (0.02f * (float) (block * 256 + i)));

            processor.processBlock (buffer, midi);
        }
    }
} // namespace vesmartest
