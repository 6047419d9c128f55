/*
 * Sets up a processor with all buses enabled and a peer that reaches its internals, plus helpers
 * for tests. The helpers set parameters in their own units, build decaying test tones, install
 * engine settings that make every chain audible, and compare processing against a reference path.
 * prepare must come first: it prepares the processor, then builds the reference from the engine
 * settings and raw parameters at that moment. processAndCompare then runs a block through both and
 * passes the current raw parameters to the reference. It fails on the first sample or level that
 * is not bit-identical, and counts blocks for its failure messages.
 */
#pragma once

#include "tests/processor/ProcessorTestPeer.h"
#include "tests/processor/ReferenceAudioPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// A processor as the VST wrapper sets it up: every bus enabled, stereo.
class ProcessorFixture : public ::testing::Test
{
protected:
    ProcessorFixture()
    {
        // Enables every declared bus, so the processor runs with its stereo input and output.
        processor.enableAllBuses();
    }

    // Sets a parameter to a value in its own units, as the host would.
    void setParameter (ParameterSet::Index index, float value)
    {
        // convertTo0to1 maps a value in the parameter's own units to the normalised 0..1 value a
        // host sends.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float raw (ParameterSet::Index index) const
    {
        // Reads the raw value in the parameter's own units.
        return processor.parameterSet->rawValues[index]->load();
    }

    ReferenceAudioPath::Parameters rawParameters() const
    {
        // Aggregate initialisation follows the field order of ReferenceAudioPath::Parameters.
        // Swapping two entries would feed the reference the wrong values.
        return { raw (ParameterSet::inGain), raw (ParameterSet::xPos), raw (ParameterSet::yPos),
                 raw (ParameterSet::trajectory), raw (ParameterSet::xTrajAmount), raw (ParameterSet::xTrajRange),
                 raw (ParameterSet::yTrajAmount), raw (ParameterSet::yTrajRange), raw (ParameterSet::outGain),
                 raw (ParameterSet::dryWet) };
    }

    // Settings that make every chain sound: longer grains with a window,
    // varied resonators and diffusers that feed back.
    void useAudibleEngineSettings()
    {
        processor.getEngineSettings().edit ([] (EngineSettings& s)
        {
            for (int chain = 0; chain < 4; ++chain)
            {
                for (int channel = 0; channel < 2; ++channel)
                {
                    auto& grain = s.granulizers[(size_t) chain][(size_t) channel].settings;
                    grain.density = 8;
                    grain.envelope = 2;
                    // Grain size rises by 100 per chain: 600, 700, 800 and 900 for chains 0 to 3.
                    // Speed goes 1.0, 1.05, 1.10, 1.15.
                    grain.size = 600.0f + 100.0f * (float) chain;
                    grain.speed = 1.0f + 0.05f * (float) chain;
                    grain.size_rnd = 0.2f;
                    grain.speed_rnd = 0.01f;
                    grain.amp_rnd = 0.3f;

                    // The first resonator value per chain is 110, 220, 330 or 440, and the second
                    // is 0.6 for every chain.
                    s.resonators[(size_t) chain][(size_t) channel] = { 110.0f * (float) (chain + 1), 0.6f };
                }
            }

            s.diffusers[0].feed = 0.4f;
            s.diffusers[1].feed = 0.5f;
        });
    }

    void prepare (double sampleRate, int blockSize)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        // The reference is built after prepareToPlay from the settings and raw parameters as they
        // stand now. Any setup the reference must see has to happen before this call.
        reference = std::make_unique<ReferenceAudioPath> (processor.getEngineSettings().read(), sampleRate, rawParameters());
    }

public:
    // A few decaying tones, different on each channel.
    static juce::AudioBuffer<float> makeInput (int numChannels, int numSamples, int offset = 0)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                // The offset shifts time: makeInput (n, 512, 512) continues exactly where
                // makeInput (n, 512) ends.
                const auto t = (double) (i + offset);
                // Channel 0 runs at 0.031 and channel 1 at 0.044 radians per sample. The envelope
                // restarts every 3000 samples and decays by a factor of e every 900 samples from
                // an amplitude of 0.5.
                buffer.setSample (channel, i, (float) (0.5 * std::sin (t * (0.031 + 0.013 * channel))
                                                       * std::exp (-std::fmod (t, 3000.0) / 900.0)));
            }
        }

        return buffer;
    }

protected:
    // Runs one block through processor and reference and checks that every
    // output sample and the level agree to the bit.
    void processAndCompare (juce::AudioBuffer<float> input, int numIn, int numOut, juce::MidiBuffer midi = {})
    {
        // A copy of the same input goes to the reference.
        auto expected = input;

        processor.processBlock (input, midi);
        // The reference receives the raw parameters as they stand for this block.
        reference->process (expected, numIn, numOut, rawParameters());

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (input.getSample (channel, i), expected.getSample (channel, i))
                    << "channel " << channel << ", sample " << i << " of block " << blocksCompared;

        // The published level must also match the reference exactly.
        EXPECT_EQ (processor.outputLevel.load(), reference->level) << "block " << blocksCompared;
        ++blocksCompared;
    }

    VesmarAudioProcessor processor;
    VesmarAudioProcessorTestPeer peer { processor };
    std::unique_ptr<ReferenceAudioPath> reference;
    int blocksCompared = 0;
};
