#pragma once

#include "tests/support/ChunkBytes.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Chunks that a careless or malicious host might hand over, each built in the
    framework's chunk format around a text that attacks its XML parser or the
    engine's limits. */
namespace HostileChunks
{
    /** The text as a chunk; a stored length of 0 or more stands in the header
        in place of the text's own. */
    inline std::vector<char> wrap (const std::string& text, juce::int64 storedLength = -1)
    {
        if (storedLength < 0)
            return vesmartest::chunkWithText (text);

        return vesmartest::chunkWithText (text, (std::uint32_t) storedLength);
    }

    inline std::string repeated (const std::string& part, size_t times)
    {
        std::string text;
        text.reserve (part.size() * times);

        for (size_t i = 0; i < times; ++i)
            text += part;

        return text;
    }

    inline std::string deepNesting (int levels)
    {
        return "<Vesmar>" + repeated ("<a>", (size_t) levels) + repeated ("</a>", (size_t) levels) + "</Vesmar>";
    }

    /** A 35 KB chunk whose entity, declared once, is referenced 5000 times. */
    inline std::string entityExpansion()
    {
        return "<!DOCTYPE Vesmar [<!ENTITY e \"" + std::string (30000, 'x') + "\">]>"
               "<Vesmar><Metadata preset_name=\"" + repeated ("&e;", 5000) + "\"/></Vesmar>";
    }

    inline std::string manyAmpersands (size_t megabytes)
    {
        return "<Vesmar><Metadata preset_name=\"" + repeated ("&amp;", megabytes * 1024 * 1024 / 5) + "\"/></Vesmar>";
    }

    inline std::string manyAttributeNames (int count)
    {
        std::string text = "<Vesmar><Metadata";

        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"\"";

        return text + "/></Vesmar>";
    }

    /** A valid text whose stored length ends between the two bytes of U+00E9. */
    inline std::vector<char> cutInsideACharacter()
    {
        const std::string text = "<Vesmar><Metadata preset_name=\"caf\xc3\xa9\"/></Vesmar>";
        return wrap (text, (juce::int64) text.find ("\xa9"));
    }

    inline std::string childrenOfOneKind (const std::string& child, int count)
    {
        return "<Vesmar>" + repeated (child, (size_t) count) + "</Vesmar>";
    }
}
