#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The host state's chunk as bytes, in the framework's format: the magic
// "VC2!", the text's length as a little-endian 32-bit number, the text and a
// zero byte. Plain C++, for the tests that load the plug-in as a host does as
// much as for those that hold a processor.
namespace vesmartest
{
    /** A text wrapped as the framework wraps a chunk; `storedLength` stands in
        the header in place of the text's own length when given. */
    inline std::vector<char> chunkWithText (const std::string& text, std::optional<std::uint32_t> storedLength = {})
    {
        const auto length = storedLength.value_or ((std::uint32_t) text.size());
        std::vector<char> bytes { 'V', 'C', '2', '!' };

        for (int i = 0; i < 4; ++i)
            bytes.push_back ((char) ((length >> (8 * i)) & 0xffu));

        bytes.insert (bytes.end(), text.begin(), text.end());
        bytes.push_back (0);
        return bytes;
    }

    /** The chunk's XML text; empty for a chunk too short to hold any. */
    inline std::string textOf (const std::vector<char>& chunk)
    {
        return chunk.size() > 9 ? std::string (chunk.data() + 8, chunk.size() - 9) : std::string();
    }
} // namespace vesmartest
