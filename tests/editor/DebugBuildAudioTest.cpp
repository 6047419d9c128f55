// The debug build of the plug-in checks the framework's assertions, which the
// release build compiles away. Audio through it in blocks of every kind of
// length (empty ones, odd ones, ones longer than announced), with the rates,
// block sizes and parameter values a broken host may send, must trip none.
// The framework reports a failed assertion, and leaked objects when the
// library is unloaded, on the standard error stream, which is read here.

#include "tests/editor/StandardErrorCapture.h"
#include "tools/host/VstPluginInstance.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace
{
    void process (vesmarhost::VstPluginInstance& plugin, int numSamples)
    {
        std::vector<float> left ((size_t) numSamples + 1, 0.25f), right ((size_t) numSamples + 1, -0.25f);
        std::vector<float> outLeft ((size_t) numSamples + 1), outRight ((size_t) numSamples + 1);
        float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        plugin.processReplacing (inputs, outputs, numSamples);
    }
}

TEST (DebugBuild, BlocksOfAnyLengthTripNoAssertion)
{
    editortest::StandardErrorCapture errors;

    {
        std::string loadError;
        auto plugin = vesmarhost::VstPluginInstance::load (VESMAR_LEAK_CHECK_PLUGIN_LIBRARY, loadError);
        ASSERT_NE (plugin, nullptr) << loadError;

        std::mt19937 random (20261214);
        std::uniform_int_distribution<int> blockLength (0, 1500);

        for (auto [rate, blockSize] : { std::pair { 48000.0, 512 }, { 44100.0, 1 }, { 96000.0, 0 },
                                        { 1.0e9, 512 }, { 0.0, 64 }, { 48000.0, 1 << 30 } })
        {
            plugin->prepare (rate, blockSize);
            process (*plugin, 0);

            for (int block = 0; block < 40; ++block)
            {
                process (*plugin, block % 7 == 0 ? 0 : blockLength (random));

                if (block == 20)
                    for (int index = 0; index < plugin->getNumParameters(); ++index)
                        plugin->setParameter (index, std::numeric_limits<float>::quiet_NaN());
            }
        }

        plugin->suspend();
    }

    const auto text = errors.text();
    EXPECT_EQ (text.find ("JUCE Assertion failure"), std::string::npos) << text;
    EXPECT_EQ (text.find ("Leaked objects detected"), std::string::npos) << text;
}
