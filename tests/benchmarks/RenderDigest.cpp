// Renders fixed material through processBlock with engine settings and grain
// layouts drawn from fixed seeds, and writes every output sample as raw
// 32-bit floats, one file per case. Speed work compares these files byte for
// byte before and after a change: the output must stay bit-identical.
//
//   vesmar_render_digest OUTPUT_FOLDER
//   vesmar_render_digest -h | --help

#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/ProcessorTestPeer.h"
#include "tests/processor/RandomEngineSettings.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{
    struct Case
    {
        // One render configuration; nameOf turns it into the output file's name.
        double sampleRate;
        int blockSize;
        int density;          // 0: a random count per granulizer
        bool mixedWindows;    // envelopes 0, 1 and 2 drawn per granulizer
        // Whether the trajectory parameter is on during the render.
        bool trajectory;
    };

    void setParameter (VesmarAudioProcessor& processor, ParameterSet::Index index, float value)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        // Converts the plain value to the parameter's 0-to-1 range before setting it, as the host
        // would.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::String nameOf (const Case& c)
    {
        // For example, { 44100, 64, 8, false, false } gives "44100-64-d8-hann" and { 48000, 1, 8,
        // true, true } gives "48000-1-d8-mixed-traj".
        return juce::String ((int) c.sampleRate) + "-" + juce::String (c.blockSize) + "-d" + juce::String (c.density)
             + (c.mixedWindows ? "-mixed" : "-hann") + (c.trajectory ? "-traj" : "");
    }

    bool render (const Case& c, const juce::File& folder)
    {
        VesmarAudioProcessor processor;
        processor.enableAllBuses();
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        // The seed mixes the case's fields, so each case draws differently but repeatably; the
        // first case gets 987 + 64 + 44,100 + 56 = 45,207.
        juce::Random random (987 + c.blockSize + (int) c.sampleRate + c.density * 7 + (c.mixedWindows ? 3 : 0));
        EngineSettings settings;
        // With density 0, the settings are drawn for 8 grains and each granulizer's density is
        // then replaced below.
        drawRandomEngineSettings (settings, random, c.sampleRate, c.density == 0 ? 8 : c.density);

        VesmarAudioProcessorTestPeer peer (processor);

        // Every draw, including the layouts and the input noise, comes from this one Random, so
        // changing the order of these steps changes all later values and the output.
        for (int chain = 0; chain < 4; ++chain)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                auto grain = settings.granulizers[(size_t) chain][(size_t) channel].settings;

                if (c.density == 0)
                    grain.density = random.nextInt ({ 0, 65 });

                if (c.mixedWindows)
                    grain.envelope = random.nextInt (4);

                auto& granulizer = peer.granulizer (chain, channel);
                // The layout is drawn and adopted here so that grain placement is fixed by the
                // seed.
                const auto layout = Granulizer::drawLayout (grain, granulizer.getBufferLength(), random);
                granulizer.adopt (grain, &layout);
                peer.resonator (chain, channel).applySettings (settings.resonators[(size_t) chain][(size_t) channel]);
            }
        }

        for (int channel = 0; channel < 2; ++channel)
            peer.diffuser (channel).applySettings (settings.diffusers[(size_t) channel]);

        setParameter (processor, ParameterSet::dryWet, 0.8f);
        setParameter (processor, ParameterSet::trajectory, c.trajectory ? 1.0f : 0.0f);
        setParameter (processor, ParameterSet::xTrajAmount, 1.0f);

        // Two and a half seconds of samples, 110,250 at 44.1 kHz. Because the loop runs whole
        // blocks, it can go past this: with 64-sample blocks it runs 1,723 blocks, or 110,272
        // samples.
        const auto total = (int) (2.5 * c.sampleRate);
        juce::AudioBuffer<float> block (2, c.blockSize);
        juce::MidiBuffer midi;
        juce::MemoryBlock output;
        int done = 0;

        while (done < total)
        {
            // True only for the first block that starts past the midpoint, so the position moves
            // once. At 110,250 samples with 64-sample blocks, the midpoint is 55,125 and the move
            // happens at 55,168.
            if (done > total / 2 && done - c.blockSize <= total / 2)
            {
                setParameter (processor, ParameterSet::xPos, 0.2f);
                setParameter (processor, ParameterSet::yPos, 0.9f);
            }

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < c.blockSize; ++i)
                    block.setSample (channel, i, 0.5f * std::sin ((float) (done + i) * (0.031f + 0.013f * (float) channel))
                                                    + 0.2f * (random.nextFloat() - 0.5f));

            processor.processBlock (block, midi);

            // Samples are written interleaved, left then right for each frame, as native 32-bit
            // floats.
            for (int i = 0; i < c.blockSize; ++i)
                for (int channel = 0; channel < 2; ++channel)
                {
                    const auto sample = block.getSample (channel, i);
                    output.append (&sample, sizeof (sample));
                }

            done += c.blockSize;
        }

        // Returns false when the file cannot be written, which stops main.
        return folder.getChildFile (nameOf (c) + ".raw").replaceWithData (output.getData(), output.getSize());
    }
}

namespace
{
    const char* const usage =
        "usage: vesmar_render_digest OUTPUT_FOLDER\n"
        "Renders fixed material through the processor, one raw file of 32-bit floats\n"
        "per case (about 12 MB in all), into OUTPUT_FOLDER, made if missing. Render\n"
        "before and after a change and compare the folders with cmp.\n";
}

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);

    for (const auto& argument : arguments)
    {
        if (argument == "-h" || argument == "--help")
        {
            std::cout << usage;
            return 0;
        }
    }

    // An option's name is never taken for a folder to write into.
    for (const auto& argument : arguments)
    {
        // Any argument starting with '-' and longer than one character is refused; a lone "-" goes
        // on to be used as the folder name.
        if (argument.size() > 1 && argument[0] == '-')
        {
            std::cerr << "vesmar_render_digest: unknown option '" << argument << "'\n" << usage;
            return 2;
        }
    }

    // Exactly one non-empty argument, the folder, is required.
    if (arguments.size() != 1 || arguments.front().empty())
    {
        std::cerr << usage;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    // A relative path is taken from the working directory; argv[1] is the one argument checked
    // above.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    // Ten cases: the rates and block sizes include odd sizes (1, 333, 777) and 88.2 kHz, and
    // density 0 draws a random count for each granulizer.
    const Case cases[] = {
        { 44100.0, 64, 8, false, false },   { 48000.0, 512, 8, false, false },  { 96000.0, 4096, 8, false, false },
        { 44100.0, 512, 64, false, false }, { 48000.0, 64, 64, false, false },  { 96000.0, 512, 64, true, false },
        { 48000.0, 1, 8, true, true },      { 44100.0, 333, 0, true, true },    { 48000.0, 4096, 0, true, false },
        { 88200.0, 777, 64, true, true },
    };

    for (const auto& c : cases)
    {
        // Stops at the first case whose file fails to write, with status 1; each case's name is
        // printed only after its file is written.
        if (! render (c, folder))
            return 1;

        std::cout << nameOf (c) << "\n";
    }

    return 0;
}
