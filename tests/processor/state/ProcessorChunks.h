#pragma once

#include "tests/support/ChunkBytes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

/** A processor's state chunk as bytes, the way a host saves and restores it. */
namespace ProcessorChunks
{
    inline std::vector<char> save (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock data;
        processor.getStateInformation (data);
        auto* bytes = static_cast<const char*> (data.getData());
        return { bytes, bytes + data.getSize() };
    }

    inline void restore (juce::AudioProcessor& processor, const std::vector<char>& chunk)
    {
        processor.setStateInformation (chunk.data(), (int) chunk.size());
    }

    using vesmartest::textOf;
}
