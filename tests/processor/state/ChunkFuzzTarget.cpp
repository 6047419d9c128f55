// libFuzzer target: every input is handed to a processor as a state chunk and
// followed by a block of audio; a non-finite output sample aborts, and so does
// a state that does not save, restore and save again as the same bytes. Built with
// -DVESMAR_FUZZ=ON and clang; run for example as
//   build-fuzz/tests/processor/state/vesmar_chunk_fuzzer -max_total_time=60 -dict=tests/processor/state/chunk.dict CORPUS_DIR
// Inputs that do not start with the chunk's magic are wrapped as one, so the
// fuzzer reaches the XML early.

#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/state/ChunkFuzzing.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    struct FuzzingContext
    {
        juce::ScopedJuceInitialiser_GUI framework;
        VesmarAudioProcessor processor;
        ChunkFuzzing feeder { processor };
    };

    FuzzingContext& context()
    {
        static auto* instance = new FuzzingContext();
        return *instance;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& fuzzing = context();
    const bool isChunk = size >= 4 && std::memcmp (data, "VC2!", 4) == 0;

    const auto bytes = isChunk ? std::vector<char> (data, data + size)
                               : vesmartest::chunkWithText (std::string (reinterpret_cast<const char*> (data), size));

    if (! fuzzing.feeder.restoreAndProcess (bytes.data(), bytes.size()))
        std::abort();

    if (! fuzzing.feeder.savedStateRestoresAsItWas())
        std::abort();

    return 0;
}
