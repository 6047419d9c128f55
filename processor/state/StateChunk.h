#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    The binary form in which the host keeps our state: the framework's chunk.

    | offset | size | content                                                      |
    |--------|------|--------------------------------------------------------------|
    | 0      | 4    | the magic "VC2!" (0x21324356 as a little-endian integer)       |
    | 4      | 4    | N, the byte length of the text, unsigned little-endian         |
    | 8      | N    | the state as one line of UTF-8 XML, without an XML declaration |
    | 8 + N  | 1    | a zero byte                                                    |

    Reading follows the framework's rules (more than 8 bytes, the magic, N read
    as a signed number above 0, then the first min (size - 8, N) bytes of text),
    and every text goes through the XmlScreen before it is parsed: a chunk is
    input from outside.
*/
class StateChunk
{
public:
    static constexpr juce::uint32 magic = 0x21324356;

    /** Replaces the content of destData with the chunk holding this element. */
    static void write (const juce::XmlElement& state, juce::MemoryBlock& destData);

    /** True when the chunk that write makes of this element would be read back. */
    static bool wouldReadBack (const juce::XmlElement& state);

    /** The element held by a chunk, or null when the chunk is too short, lacks the
        magic, stores a length of 0 or less, or holds text that is refused or does
        not parse. */
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};
