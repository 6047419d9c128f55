/*
 * Checks UTF-8 by fully decoding each multi-byte character and rejecting any that is not in its
 * shortest form, is a surrogate or lies above U+10FFFF. toString builds a String only from bytes
 * that pass this check and hold no zero byte.
 */
#include "platform/Utf8Text.h"

#include <cstring>

bool Utf8Text::isValid (const char* text, size_t numBytes) noexcept
{
    auto* bytes = reinterpret_cast<const unsigned char*> (text);

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int extra;
        uint32_t code;

        if      (lead >= 0xc2 && lead <= 0xdf)  { extra = 1; code = lead & 0x1fu; }
        else if (lead >= 0xe0 && lead <= 0xef)  { extra = 2; code = lead & 0x0fu; }
        else if (lead >= 0xf0 && lead <= 0xf4)  { extra = 3; code = lead & 0x07u; }
        else    return false;       // a continuation byte, an overlong two-byte lead or beyond U+10FFFF

        // A lead byte needs extra bytes after it: with 3 bytes left from i and extra 3, the test 3
        // <= 3 rejects the character.
        if (numBytes - i <= (size_t) extra)
            return false;           // the character is cut off by the end of the text

        for (int k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + (size_t) k];

            if ((next & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (next & 0x3fu);
        }

        // E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong; F4 90 80 80 decodes
        // to 0x110000, above 0x10FFFF.
        const uint32_t smallestForLength[] = { 0, 0x80, 0x800, 0x10000 };

        if (code < smallestForLength[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }

    return true;
}

std::optional<juce::String> Utf8Text::toString (const char* bytes, size_t numBytes)
{
    if (bytes == nullptr || std::memchr (bytes, 0, numBytes) != nullptr || ! isValid (bytes, numBytes))
        return std::nullopt;

    return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + numBytes));
}
