/*
 * Wraps the state's single-line XML in a header (magic and length) with a trailing zero byte, and
 * unwraps it again, screening the text before parsing. write and wouldReadBack share writeText, so
 * the screen sees exactly the chunk's bytes.
 */
#include "processor/state/StateChunk.h"

#include "processor/state/XmlScreen.h"

namespace
{
    void writeText (const juce::XmlElement& state, juce::MemoryOutputStream& text)
    {
        state.writeTo (text, juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
}

void StateChunk::write (const juce::XmlElement& state, juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream text;
    writeText (state, text);

    destData.reset();
    juce::MemoryOutputStream out (destData, false);
    out.writeInt ((int) magic);                     // the stream writes little-endian
    out.writeInt ((int) (juce::uint32) text.getDataSize());
    out.write (text.getData(), text.getDataSize());
    out.writeByte (0);
}

bool StateChunk::wouldReadBack (const juce::XmlElement& state)
{
    juce::MemoryOutputStream text;
    writeText (state, text);
    return XmlScreen::accepts (static_cast<const char*> (text.getData()), text.getDataSize());
}

std::unique_ptr<juce::XmlElement> StateChunk::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto storedLength = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    // The length is read as signed, so a stored length with its top bit set counts as negative and
    // is refused.
    if (storedLength <= 0)
        return {};

    // The shorter of the bytes present and the stored length is used, so a length beyond the chunk
    // never reads past it.
    return XmlScreen::parse (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, storedLength));
}
