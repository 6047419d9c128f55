/*
 * Measures the engine's granulizer, resonator and diffuser one unit at a time on a fixed
 * 512-sample block of seeded noise. Each benchmark builds and sets up its unit, then runBlocks
 * feeds it the block sample by sample; the processBlock variant of the granulizer passes the whole
 * block at once instead. Every benchmark reports the samples it processed and an ns_per_sample
 * counter, so per-sample and block processing can be compared directly. The granulizer runs at
 * densities 8 and 64.
 */
#include <benchmark/benchmark.h>

#include "engine/Diffuser.h"
#include "engine/Granulizer.h"
#include "engine/Resonator.h"

#include <vector>

namespace
{
    constexpr int blockSize = 512;

    std::vector<float> noiseBlock (float peak)
    {
        // The fixed seed gives every run and every benchmark the same block; nextFloat lies in [0,
        // 1), so each value lies in [-peak, peak).
        juce::Random random (42);
        std::vector<float> block;

        for (int n = 0; n < blockSize; ++n)
            block.push_back ((random.nextFloat() * 2.0f - 1.0f) * peak);

        return block;
    }

    /** Reports the time per processed sample as "ns_per_sample" (in seconds,
        printed with its SI prefix: "12.3n" is 12.3 ns).
    */
    template <typename Process>
    void runBlocks (benchmark::State& state, Process&& process, float peak)
    {
        const auto input = noiseBlock (peak);

        for (auto _ : state)
        {
            // Adding up the outputs and passing the sum to DoNotOptimize keeps the compiler from
            // dropping the calls to process.
            float sum = 0.0f;

            for (auto x : input)
                sum += process (x);

            benchmark::DoNotOptimize (sum);
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
        // The value is the samples per iteration; the invariant-rate flag multiplies it by the
        // iterations and divides by the elapsed time, and kInvert turns that rate into seconds per
        // sample. For example, 1,000 iterations in 6.3 ms give 6.3e-3 / 512,000 = 12.3 ns.
        state.counters["ns_per_sample"] = benchmark::Counter ((double) blockSize,
                                                              benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
    }

    /** A granulizer at 44.1 kHz with settings as the randomiser draws them
        (Hann window, a 200 ms grain) and the benchmark's density.
    */
    void prepareGranulizer (Granulizer& granulizer, int density)
    {
        granulizer.setSampleRate (44100.0);
        granulizer.reset();

        GrainSettings settings;
        settings.density = density;
        settings.envelope = 2;
        // 8,820 samples at 44,100 Hz is 0.2 s, the 200 ms grain.
        settings.size = 8820.0f;
        settings.speed = 1.2f;
        settings.size_rnd = 0.2f;
        settings.speed_rnd = 0.3f;
        settings.amp_rnd = 0.5f;
        granulizer.setParameters (settings);
    }

    void granulizerAtDensity (benchmark::State& state)
    {
        Granulizer granulizer;
        // The argument registered with Arg (8 or 64) becomes the grain density.
        prepareGranulizer (granulizer, (int) state.range (0));

        runBlocks (state, [&] (float x) { return granulizer.processSample (x); }, 1.0f);
    }

    void granulizerBlockAtDensity (benchmark::State& state)
    {
        Granulizer granulizer;
        prepareGranulizer (granulizer, (int) state.range (0));

        const auto input = noiseBlock (1.0f);
        std::vector<float> output ((size_t) blockSize);

        for (auto _ : state)
        {
            granulizer.processBlock (input.data(), output.data(), blockSize);
            // The output's pointer goes to DoNotOptimize so that the writes to the output count as
            // used.
            benchmark::DoNotOptimize (output.data());
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
        state.counters["ns_per_sample"] = benchmark::Counter ((double) blockSize,
                                                              benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
    }

    void resonator (benchmark::State& state)
    {
        Resonator resonator;
        resonator.applySettings ({ 440.0f, 0.6f });
        // The coefficient is given one sample period at 44.1 kHz.
        resonator.updateCoefficient ((float) (1.0 / 44100.0));

        runBlocks (state, [&] (float x) { return resonator.processSample (x); }, 0.9f);
    }

    void diffuser (benchmark::State& state)
    {
        Diffuser diffuser (26.0f);
        diffuser.prepare (44100.0);
        diffuser.applySettings ({ 0.5f, 0.7f });

        runBlocks (state, [&] (float x) { return diffuser.processSample (x); }, 1.0f);
    }
}

// Each Arg registers one run, so the granulizer is measured at densities 8 and 64, both per sample
// and per block.
BENCHMARK (granulizerAtDensity)->Name ("Granulizer::processSample/density")->Arg (8)->Arg (64);
BENCHMARK (granulizerBlockAtDensity)->Name ("Granulizer::processBlock/density")->Arg (8)->Arg (64);
BENCHMARK (resonator)->Name ("Resonator::processSample");
BENCHMARK (diffuser)->Name ("Diffuser::processSample");

BENCHMARK_MAIN();
