// What the guard in front of the framework's VST 2.4 wrapper adds to each
// process call: the same calls on an effect record whose process function
// only copies the input, once straight and once through the guard. The
// difference between the two is the guard's cost per call.

#include "plugin/VstBoundaryGuard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
    VstIntPtr answerNothing (AEffect*, int, int, VstIntPtr, void*, float)
    {
        return 0;
    }

    void copyInputs (AEffect* effect, float** inputs, float** outputs, int numFrames)
    {
        for (int channel = 0; channel < effect->numOutputs; ++channel)
            std::copy_n (inputs[channel], numFrames, outputs[channel]);
    }

    AEffect makeCopyingRecord()
    {
        AEffect effect {};
        effect.magic = kEffectMagic;
        effect.dispatcher = answerNothing;
        effect.processReplacing = copyInputs;
        effect.numInputs = 2;
        effect.numOutputs = 2;
        return effect;
    }

    void processCall (benchmark::State& state)
    {
        const auto throughGuard = state.range (0) != 0;
        const auto numFrames = (int) state.range (1);

        auto effect = makeCopyingRecord();

        if (throughGuard)
            VstBoundaryGuard::install (effect);

        effect.dispatcher (&effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        effect.dispatcher (&effect, effSetBlockSize, 0, 512, nullptr, 0.0f);
        effect.dispatcher (&effect, effMainsChanged, 0, 1, nullptr, 0.0f);

        std::vector<float> storage ((size_t) (4 * numFrames), 0.25f);
        float* inputs[] = { storage.data(), storage.data() + numFrames };
        float* outputs[] = { storage.data() + 2 * numFrames, storage.data() + 3 * numFrames };

        for (auto _ : state)
        {
            effect.processReplacing (&effect, inputs, outputs, numFrames);
            benchmark::DoNotOptimize (outputs[0][0]);
        }

        effect.dispatcher (&effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        effect.dispatcher (&effect, effClose, 0, 0, nullptr, 0.0f);
    }
}

BENCHMARK (processCall)->ArgNames ({ "guarded", "frames" })->ArgsProduct ({ { 0, 1 }, { 1, 64, 512 } });

BENCHMARK_MAIN();
