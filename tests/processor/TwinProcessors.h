#pragma once

// Two processors with the same engine settings and grain layouts, prepared
// alike, give the same output to the bit: a processor that went through
// something its twin did not shows whether that left a trace.

#include "tests/processor/ProcessorFixture.h"
#include "tests/processor/RandomEngineSettings.h"

#include <cstring>
#include <vector>

namespace twins
{
    // Every granulizer gets grains laid out from one seed, so that two
    // processors with the same settings, prepared alike, sound alike to the bit.
    inline void layGrainsFromSeed (VesmarAudioProcessor& processor, int seed)
    {
        VesmarAudioProcessorTestPeer peer (processor);
        juce::Random random (seed);

        for (int chain = 0; chain < EngineSettings::numChains; ++chain)
        {
            for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
            {
                auto& granulizer = peer.granulizer (chain, channel);
                const auto settings = granulizer.getSettings();
                const auto layout = Granulizer::drawLayout (settings, granulizer.getBufferLength(), random);
                granulizer.adopt (settings, &layout);
            }
        }
    }

    inline void copyEngineSettings (VesmarAudioProcessor& from, VesmarAudioProcessor& to)
    {
        const auto source = from.getEngineSettings().read();

        to.getEngineSettings().edit ([&] (EngineSettings& settings)
        {
            for (size_t chain = 0; chain < (size_t) EngineSettings::numChains; ++chain)
            {
                for (size_t channel = 0; channel < (size_t) EngineSettings::numChannels; ++channel)
                {
                    settings.granulizers[chain][channel].settings = source.granulizers[chain][channel].settings;
                    settings.resonators[chain][channel] = source.resonators[chain][channel];
                }
            }

            settings.diffusers = source.diffusers;
        });
    }

    inline bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return false;

        return true;
    }

    inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }

    // A processor and its twin, fully wet so that every difference shows.
    struct Twins
    {
        Twins()
        {
            for (auto* processor : { &first, &second })
            {
                processor->enableAllBuses();
                processor->getParameters()[ParameterSet::dryWet]->setValueNotifyingHost (1.0f);
            }

            juce::Random random (17);
            first.getEngineSettings().edit ([&] (EngineSettings& s) { drawRandomEngineSettings (s, random, 48000.0, 8); });
            copyEngineSettings (first, second);
        }

        static void prepare (VesmarAudioProcessor& processor, double sampleRate, int blockSize, int layoutSeed)
        {
            processor.prepareToPlay (sampleRate, blockSize);
            layGrainsFromSeed (processor, layoutSeed);
        }

        // Processes blocks of the given sizes; returns them, one after another.
        static std::vector<juce::AudioBuffer<float>> process (VesmarAudioProcessor& processor, std::initializer_list<int> blockSizes,
                                                              int offset = 0)
        {
            std::vector<juce::AudioBuffer<float>> blocks;
            juce::MidiBuffer midi;

            for (auto size : blockSizes)
            {
                auto block = ProcessorFixture::makeInput (2, size, offset);
                processor.processBlock (block, midi);
                blocks.push_back (block);
                offset += size;
            }

            return blocks;
        }

        VesmarAudioProcessor first, second;
    };
}
