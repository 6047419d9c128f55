// processBlock's speed: seconds of stereo audio processed per second of CPU
// time on one core (the real-time factor), at three rates and three block
// sizes, for randomised settings (8 grains per granulizer) and for 64 grains.

#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/RandomEngineSettings.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    void processBlockRealTimeFactor (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto blockSize = (int) state.range (1);
        // The three arguments are the rate, block size and grain count registered by allCases.
        const auto density = (int) state.range (2);

        VesmarAudioProcessor processor;
        processor.enableAllBuses();
        juce::Random random (12345);

        // The settings are drawn from a fixed seed, so every run measures the same engine.
        processor.getEngineSettings().edit ([&] (EngineSettings& settings)
        {
            drawRandomEngineSettings (settings, random, sampleRate, density);
        });

        processor.prepareToPlay (sampleRate, blockSize);

        const auto samplesPerSecond = (int) sampleRate;
        // One second of input: the rate truncated to a whole number of samples per channel.
        juce::AudioBuffer<float> input (2, samplesPerSecond);

        // Each channel gets a sine at its own frequency, scaled by a random gain between 0.5 and
        // 1.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < samplesPerSecond; ++i)
                input.setSample (channel, i, 0.5f * std::sin ((float) i * (0.03f + 0.01f * (float) channel))
                                                   * (random.nextFloat() * 0.5f + 0.5f));

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        const auto processOneSecond = [&]
        {
            // Only whole blocks are processed and the remainder is dropped. At 44,100 Hz with
            // 4,096-sample blocks that is 10 blocks, or 40,960 samples, leaving 3,140 unused.
            for (int start = 0; start + blockSize <= samplesPerSecond; start += blockSize)
            {
                block.copyFrom (0, 0, input, 0, start, blockSize);
                block.copyFrom (1, 0, input, 1, start, blockSize);
                processor.processBlock (block, midi);
            }
        };

        // One second first, so that the grain buffers hold audio.
        processOneSecond();

        for (auto _ : state)
        {
            processOneSecond();
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        // The audio time per iteration counts only the whole blocks, matching processOneSecond:
        // 40,960 / 44,100 ≈ 0.929 s. Dividing it by the measured time gives the real-time factor.
        const auto secondsPerIteration = (double) ((samplesPerSecond / blockSize) * blockSize) / sampleRate;
        state.counters["realtime_factor"] = benchmark::Counter (secondsPerIteration,
                                                                benchmark::Counter::kIsIterationInvariantRate);
    }

    void allCases (benchmark::internal::Benchmark* benchmark)
    {
        benchmark->ArgNames ({ "rate", "block", "grains" });

        // Two densities, three rates and three block sizes give 18 cases.
        for (auto density : { 8, 64 })
            for (auto rate : { 44100, 48000, 96000 })
                for (auto block : { 64, 512, 4096 })
                    benchmark->Args ({ rate, block, density });

        benchmark->Unit (benchmark::kMillisecond);
    }
}

BENCHMARK (processBlockRealTimeFactor)->Apply (allCases);
