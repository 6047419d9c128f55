#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesmarhosttest
{
    /** The XML text of a chunk in the framework's format (magic, length, text,
        zero byte); empty for a chunk too short to hold any. */
    inline std::string textOf (const std::vector<char>& chunk)
    {
        return chunk.size() > 9 ? std::string (chunk.data() + 8, chunk.size() - 9) : std::string();
    }

    /** A text wrapped as the framework wraps a chunk. */
    inline std::vector<char> chunkWithText (const std::string& text)
    {
        std::vector<char> bytes { 'V', 'C', '2', '!' };
        const auto length = (std::uint32_t) text.size();

        for (int i = 0; i < 4; ++i)
            bytes.push_back ((char) ((length >> (8 * i)) & 0xffu));

        bytes.insert (bytes.end(), text.begin(), text.end());
        bytes.push_back (0);
        return bytes;
    }
} // namespace vesmarhosttest
