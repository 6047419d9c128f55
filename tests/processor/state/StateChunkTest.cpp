/*
 * Tests the state chunk, which is four magic bytes, a little-endian 32-bit text length, the XML
 * text and a closing zero byte. chunkWith builds such bytes by hand, so reading can be tried
 * against headers whose length or magic disagree with the text. The write tests check
 * StateChunk::write's output byte by byte, then read it back with StateChunk::read.
 */
#include <gtest/gtest.h>

#include "processor/state/StateChunk.h"

#include <string>
#include <vector>

namespace
{
    // storedLength is written apart from the text, so a header can claim any length; withZero
    // false drops the closing zero byte.
    std::vector<char> chunkWith (const std::string& text, juce::uint32 storedLength, bool withZero = true)
    {
        std::vector<char> bytes { 'V', 'C', '2', '!' };

        // Low byte first: a length of 15 gives the bytes 0F 00 00 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back ((char) ((storedLength >> (8 * i)) & 0xffu));

        bytes.insert (bytes.end(), text.begin(), text.end());

        if (withZero)
            bytes.push_back (0);

        return bytes;
    }

    // A well-formed chunk, whose stored length is exactly the text's size, followed by the zero
    // byte.
    std::vector<char> chunkWith (const std::string& text)
    {
        return chunkWith (text, (juce::uint32) text.size());
    }

    std::unique_ptr<juce::XmlElement> read (const std::vector<char>& bytes)
    {
        return StateChunk::read (bytes.data(), (int) bytes.size());
    }
}

TEST (StateChunk, WritesMagicLengthOneLineOfTextAndAZeroByte)
{
    juce::XmlElement root ("Vesmar");
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "x_pos");
    param->setAttribute ("value", 0.5);
    root.createNewChildElement ("Metadata")->setAttribute ("preset_name", "INIT");

    juce::MemoryBlock chunk;
    chunk.setSize (5000, true);     // whatever was there before is replaced
    StateChunk::write (root, chunk);

    const std::string expectedText =
        "<Vesmar><PARAM id=\"x_pos\" value=\"0.5\"/><Metadata preset_name=\"INIT\"/></Vesmar>";

    // Header of 8 bytes, the text, and one zero byte; a write that kept or appended to the earlier
    // 5000 bytes would fail this size check.
    ASSERT_EQ (chunk.getSize(), 8 + expectedText.size() + 1);

    auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);

    // Reassembles the little-endian length, which counts only the text: the size minus the 8-byte
    // header and the zero byte.
    const auto storedLength = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8)
                            | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (storedLength, chunk.getSize() - 9);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes + 8), storedLength), expectedText);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    auto back = StateChunk::read (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->isEquivalentTo (&root, false));
}

TEST (StateChunk, WritesNonAsciiTextAsReferencesThatReadBack)
{
    juce::XmlElement root ("Vesmar");
    const auto name = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x8e\xb9 & <\"tab\t\">");
    root.createNewChildElement ("Metadata")->setAttribute ("preset_name", name);

    juce::MemoryBlock chunk;
    StateChunk::write (root, chunk);

    const std::string text (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9);
    // The whole document is written as one line with no XML declaration, while the special
    // characters still come back equal after the read.
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ("<?xml"), std::string::npos);

    auto back = StateChunk::read (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getChildByName ("Metadata")->getStringAttribute ("preset_name"), name);
}

TEST (StateChunk, ReadingFollowsTheFrameworksHeaderRules)
{
    const std::string text = "<Vesmar a=\"1\"/>";

    EXPECT_NE (read (chunkWith (text)), nullptr);

    // Exactly 8 bytes: nothing.
    auto header = chunkWith ("", 1, false);
    // An empty text with no zero byte leaves only the header.
    ASSERT_EQ (header.size(), 8u);
    EXPECT_EQ (read (header), nullptr);

    // Another magic.
    auto wrongMagic = chunkWith (text);
    wrongMagic[3] = '?';
    EXPECT_EQ (read (wrongMagic), nullptr);

    // A stored length of 0, or one that is negative as a signed number.
    EXPECT_EQ (read (chunkWith (text, 0)), nullptr);
    // Both 0xffffffff and 0x80000000 have the top bit set, so they are negative when read as a
    // signed 32-bit number.
    EXPECT_EQ (read (chunkWith (text, 0xffffffffu)), nullptr);
    EXPECT_EQ (read (chunkWith (text, 0x80000000u)), nullptr);

    // A stored length longer than the data: the rest of the data is the text.
    EXPECT_NE (read (chunkWith (text, 1000000)), nullptr);
    EXPECT_NE (read (chunkWith (text, 1000000, false)), nullptr);

    // A stored length shorter than the text: only the first N bytes count.
    EXPECT_NE (read (chunkWith (text + "<!DOCTYPE trailing garbage", (juce::uint32) text.size())), nullptr);
    // Two bytes short leaves "<Vesmar a=\"1\"", whose tag is never closed, so nothing is read.
    EXPECT_EQ (read (chunkWith (text, (juce::uint32) text.size() - 2)), nullptr);

    // No data at all.
    EXPECT_EQ (StateChunk::read (nullptr, 100), nullptr);
}

TEST (StateChunk, ALengthThatCutsACharacterIsRefused)
{
    // The value ends in the two bytes of U+00E9; N stops between them, so the
    // text ends inside the character.
    const std::string text = "<a v=\"x\"/>\xc3\xa9";
    EXPECT_NE (read (chunkWith (text)), nullptr);
    // One byte short keeps only the first of the two bytes of U+00E9.
    EXPECT_EQ (read (chunkWith (text, (juce::uint32) text.size() - 1)), nullptr);
}
