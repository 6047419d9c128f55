// What a careless or broken host may send through the VST 2.4 interface:
// parameter values that are no finite number, by number or as text, sample
// rates and block sizes no real host uses, requests without the pointers
// they need. The plug-in keeps its parameters, never outputs a sample that
// is not a finite number, never brings the host down and holds on to no more
// memory than a real preparation needs.

#include "tests/host/ChildProcess.h"
#include "tests/host/PluginUnderTest.h"

#include "tools/host/PluginChunk.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined (__SANITIZE_ADDRESS__)
 // The address sanitizer's allocator keeps its own count; its runtime
 // exports it, though the compiler's headers may not declare it.
 extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
 #include <malloc.h>
#endif

namespace
{
    constexpr int numParameters = 10;
    constexpr int trajectoryIndex = 3;
    constexpr int dryWetIndex = 9;

    /** Bytes the process's allocator hands out at the moment, the plug-in's
        among them (it shares the host's allocator). */
    size_t allocatedBytes()
    {
       #if defined (__SANITIZE_ADDRESS__)
        return __sanitizer_get_current_allocated_bytes();
       #else
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
       #endif
    }

    /** A host's audio callback: separate stereo input and output buffers,
        tones in, whatever the plug-in writes out. */
    class AudioCallback
    {
    public:
        explicit AudioCallback (vesmarhost::VstPluginInstance& pluginToUse) : plugin (pluginToUse) {}

        /** Processes one block; false when an output sample is not a finite number. */
        bool process (int numSamples)
        {
            for (auto& channel : inputs)
                channel.resize ((size_t) numSamples);

            for (auto& channel : outputs)
                channel.assign ((size_t) numSamples, 0.0f);

            for (size_t channel = 0; channel < inputs.size(); ++channel)
                for (int i = 0; i < numSamples; ++i)
                    inputs[channel][(size_t) i] = 0.5f * std::sin ((float) (position + i) * (0.03f + 0.01f * (float) channel));

            position += numSamples;

            float* in[] = { inputs[0].data(), inputs[1].data() };
            float* out[] = { outputs[0].data(), outputs[1].data() };
            plugin.processReplacing (in, out, numSamples);

            for (const auto& channel : outputs)
                for (auto sample : channel)
                    if (! std::isfinite (sample))
                        return false;

            return true;
        }

        bool outputIsInput() const    { return outputs == inputs; }

    private:
        vesmarhost::VstPluginInstance& plugin;
        std::array<std::vector<float>, 2> inputs, outputs;
        int position = 0;
    };

    //==============================================================================
    struct BadValue
    {
        const char* name;
        float number;
        const char* text;   // handed in as text instead of the number when set
    };

    void PrintTo (const BadValue& value, std::ostream* out)
    {
        *out << value.name;
    }

    const BadValue badValues[] =
    {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), nullptr },
        { "PlusInfinity", std::numeric_limits<float>::infinity(), nullptr },
        { "MinusInfinity", -std::numeric_limits<float>::infinity(), nullptr },
        { "NaNAsText", 0.0f, "nan" },
    };

    struct ParameterSnapshot
    {
        float value;
        std::string text;
        std::vector<char> chunk;
    };
}

class BadParameterValueTest : public PluginTest,
                              public ::testing::WithParamInterface<std::tuple<int, BadValue>>
{
protected:
    ParameterSnapshot snapshot (int index)
    {
        return { plugin->getParameter (index), plugin->getParameterDisplay (index), vesmarhost::PluginChunk::save (*plugin) };
    }
};

TEST_P (BadParameterValueTest, IsIgnoredWhileAudioPlays)
{
    const auto index = std::get<0> (GetParam());
    const auto& bad = std::get<1> (GetParam());

    plugin->prepare (48000.0, 512);
    plugin->setParameter (trajectoryIndex, 1.0f);
    plugin->setParameter (dryWetIndex, 0.9f);
    plugin->setParameter (index, 0.37f);

    AudioCallback audio (*plugin);

    for (int block = 0; block < 8; ++block)
        ASSERT_TRUE (audio.process (512));

    const auto before = snapshot (index);

    if (bad.text != nullptr)
        plugin->setParameterFromText (index, bad.text);
    else
        plugin->setParameter (index, bad.number);

    // Long enough for every ramp to settle on whatever the parameter now holds.
    for (int block = 0; block < 20; ++block)
        ASSERT_TRUE (audio.process (512)) << "block " << block;

    const auto after = snapshot (index);
    EXPECT_EQ (after.value, before.value);
    EXPECT_EQ (after.text, before.text);
    EXPECT_EQ (after.chunk, before.chunk);
}

INSTANTIATE_TEST_SUITE_P (EveryParameter, BadParameterValueTest,
                          ::testing::Combine (::testing::Range (0, numParameters), ::testing::ValuesIn (badValues)),
                          [] (const auto& test)
                          {
                              return "Parameter" + std::to_string (std::get<0> (test.param)) + std::get<1> (test.param).name;
                          });

//==============================================================================
namespace
{
    struct Preparation
    {
        const char* name;
        float sampleRate;    // the interface hands the rate over as a float
        int blockSize;
        bool processes;      // false: the input passes through unchanged
    };

    void PrintTo (const Preparation& preparation, std::ostream* out)
    {
        *out << preparation.name;
    }

    const Preparation badPreparations[] =
    {
        { "RateZero", 0.0f, 512, false },
        { "RateNegative", -48000.0f, 512, false },
        { "RateNaN", std::numeric_limits<float>::quiet_NaN(), 512, false },
        { "RateBelowDcBlockerLimit", 62.0f, 512, false },
        { "RateBillion", 1.0e9f, 512, false },
        { "BlockSizeZero", 48000.0f, 0, true },
        { "BlockSizeNegative", 48000.0f, -1, true },
        { "BlockSizeBillion", 48000.0f, 1000000000, true },
        { "BlockSizeIntMax", 48000.0f, INT_MAX, true },
        { "BothAtOnce", 1.0e9f, INT_MAX, false },
    };
}

class BadPreparationTest : public PluginTest,
                           public ::testing::WithParamInterface<Preparation>
{
};

TEST_P (BadPreparationTest, NeitherCrashesNorGrowsNorOutputsNonFiniteSamples)
{
    const auto& preparation = GetParam();

    plugin->prepare (48000.0, 512);
    plugin->setParameter (dryWetIndex, 1.0f);

    AudioCallback audio (*plugin);
    ASSERT_TRUE (audio.process (512));

    const auto bytesBefore = allocatedBytes();
    plugin->prepare (preparation.sampleRate, preparation.blockSize);

    for (int size : { 512, 0, 1, 333, 4096 })
    {
        ASSERT_TRUE (audio.process (size)) << size << " samples";

        if (size > 0)
        {
            EXPECT_EQ (audio.outputIsInput(), ! preparation.processes) << size << " samples";
        }
    }

    // A real preparation at 48 kHz holds tens of megabytes at most; buffers
    // sized for a billion samples a second, or a block, would take gigabytes.
    constexpr size_t allowance = 64u << 20;
    EXPECT_LT (allocatedBytes(), bytesBefore + allowance);

    plugin->prepare (48000.0, 512);

    for (int block = 0; block < 10; ++block)
    {
        ASSERT_TRUE (audio.process (512)) << "block " << block;
        EXPECT_FALSE (audio.outputIsInput());
    }
}

INSTANTIATE_TEST_SUITE_P (Table, BadPreparationTest, ::testing::ValuesIn (badPreparations),
                          [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
// Requests that need a pointer, sent without one: the plug-in answers 0 and
// changes nothing. Each row runs in a child process, so that a crash fails
// only its row.
namespace
{
    struct NullPointerRequest
    {
        const char* name;
        int opcode;
        int index;
        bool valueIsPointer;   // the speaker arrangements' input side
        bool valueGiven;       // for those: the input side is there
    };

    void PrintTo (const NullPointerRequest& request, std::ostream* out)
    {
        *out << request.name;
    }

    const NullPointerRequest nullPointerRequests[] =
    {
        { "SetProgramName",                    effSetProgramName,          0,            false, false },
        { "GetProgramName",                    effGetProgramName,          0,            false, false },
        { "GetParamLabel",                     effGetParamLabel,           0,            false, false },
        { "GetParamDisplay",                   effGetParamDisplay,         0,            false, false },
        { "GetParamName",                      effGetParamName,            0,            false, false },
        { "EditGetRect",                       effEditGetRect,             0,            false, false },
        { "EditOpen",                          effEditOpen,                0,            false, false },
        { "GetChunk",                          effGetChunk,                0,            false, false },
        { "GetChunkOfTheProgram",              effGetChunk,                1,            false, false },
        { "SetChunk",                          effSetChunk,                0,            false, false },
        { "ProcessEvents",                     effProcessEvents,           0,            false, false },
        { "String2Parameter",                  effString2Parameter,        dryWetIndex,  false, false },
        { "GetProgramNameIndexed",             effGetProgramNameIndexed,   0,            false, false },
        { "GetInputProperties",                effGetInputProperties,      0,            false, false },
        { "GetOutputProperties",               effGetOutputProperties,     0,            false, false },
        { "SetSpeakerArrangementNeitherSide",  effSetSpeakerArrangement,   0,            true,  false },
        { "SetSpeakerArrangementNoOutputSide", effSetSpeakerArrangement,   0,            true,  true },
        { "GetEffectName",                     effGetEffectName,           0,            false, false },
        { "GetVendorString",                   effGetVendorString,         0,            false, false },
        { "GetProductString",                  effGetProductString,        0,            false, false },
        { "CanDo",                             effCanDo,                   0,            false, false },
        { "GetSpeakerArrangementNeitherSide",  effGetSpeakerArrangement,   0,            true,  false },
        { "GetSpeakerArrangementNoOutputSide", effGetSpeakerArrangement,   0,            true,  true },
        { "ShellGetNextPlugin",                effShellGetNextPlugin,      0,            false, false },
    };
}

class NullPointerRequestTest : public ::testing::TestWithParam<NullPointerRequest>
{
};

TEST_P (NullPointerRequestTest, GetsZeroAndChangesNothing)
{
    const auto& request = GetParam();

    EXPECT_EQ (vesmarhosttest::runInChildProcess ([&]
    {
        auto plugin = loadPluginUnderTest();
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (48000.0, 512);
        plugin->setParameter (dryWetIndex, 0.25f);
        const auto before = vesmarhost::PluginChunk::save (*plugin);

        // The side of a speaker arrangement that is there: room for a stereo one.
        alignas (VstSpeakerArrangement) unsigned char inputSide[1024] = {};
        VstIntPtr value = 0;

        if (request.valueIsPointer && request.valueGiven)
            value = reinterpret_cast<VstIntPtr> (inputSide);
        else if (! request.valueIsPointer && request.opcode == effSetChunk)
            value = 64;

        EXPECT_EQ (plugin->dispatch (request.opcode, request.index, value, nullptr, 0.0f), 0);

        EXPECT_EQ (vesmarhost::PluginChunk::save (*plugin), before);
        EXPECT_EQ (plugin->getEffectName(), "Vesmar");
        AudioCallback audio (*plugin);
        EXPECT_TRUE (audio.process (512));
    }), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, NullPointerRequestTest, ::testing::ValuesIn (nullPointerRequests),
                          [] (const auto& test) { return std::string (test.param.name); });
