#include "processor/state/XmlScreen.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
    /** One pass over the text that follows the markup just far enough to count
        what the framework's parser would build and to refuse what it cannot be
        trusted with. Any doubt refuses the text. */
    class MarkupScanner
    {
    public:
        MarkupScanner (const char* textToScan, size_t length, const XmlScreen::Limits& limitsToApply)
            : text (textToScan), size (length), limits (limitsToApply)
        {
            namesHere.reserve ((size_t) juce::jmax (0, limits.maxAttributesPerElement));
        }

        bool run() noexcept
        {
            while (pos < size)
            {
                const auto c = text[pos];

                if (c == '<')
                {
                    if (! readMarkup())
                        return false;
                }
                else if (c == '&')
                {
                    if (! readReference())
                        return false;
                }
                else
                {
                    ++pos;
                }
            }

            return depth == 0 && elements > 0;
        }

    private:
        const char* text;
        size_t size;
        const XmlScreen::Limits& limits;
        size_t pos = 0;
        int depth = 0, elements = 0, attributes = 0, references = 0;
        size_t referenceWork = 0;

        // The attribute names of the element being read.
        std::vector<std::string_view> namesHere;

        bool startsWith (const char* literal) const noexcept
        {
            const auto length = std::strlen (literal);
            return size - pos >= length && std::memcmp (text + pos, literal, length) == 0;
        }

        /** Moves past the next occurrence of the terminator; false when there is none. */
        bool skipPast (const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);

            for (; pos + length <= size; ++pos)
            {
                if (std::memcmp (text + pos, terminator, length) == 0)
                {
                    pos += length;
                    return true;
                }
            }

            return false;
        }

        static bool isSpace (char c) noexcept   { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        static bool isNameChar (char c) noexcept
        {
            const auto u = (unsigned char) c;
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || u == '_' || u == '-' || u == ':' || u == '.' || u >= 0x80;
        }

        void skipSpaces() noexcept
        {
            while (pos < size && isSpace (text[pos]))
                ++pos;
        }

        bool readName() noexcept
        {
            const auto start = pos;

            while (pos < size && isNameChar (text[pos]))
                ++pos;

            return pos > start;
        }

        /** An attribute name that the framework's tree reader does not take as
            a name: "base64:NAME" makes it decode the value as "SIZE.DATA" and
            allocate SIZE bytes, whatever SIZE says. Only that exact prefix is
            decoded; "Base64:x" is a name like any other. */
        static bool isDecodedSpecially (const char* name, size_t length) noexcept
        {
            static constexpr char base64Prefix[] = "base64:";
            constexpr auto prefixLength = sizeof (base64Prefix) - 1;
            return length >= prefixLength && std::memcmp (name, base64Prefix, prefixLength) == 0;
        }

        bool readMarkup() noexcept
        {
            if (startsWith ("<!--"))
            {
                pos += 4;
                return skipPast ("-->");
            }

            if (startsWith ("<![CDATA["))
            {
                if (depth == 0)
                    return false;

                pos += 9;
                return skipPast ("]]>");
            }

            if (startsWith ("<!"))      // a document type, an entity or any other declaration
                return false;

            if (startsWith ("<?"))      // the XML declaration or a processing instruction
            {
                // Inside an element, the framework's parser skips one as white
                // space, then steps back before it to read the text after it,
                // round and round for ever. Our documents have none there.
                if (depth > 0)
                    return false;

                pos += 2;
                return skipPast ("?>");
            }

            if (startsWith ("</"))
                return readEndTag();

            return readStartTag();
        }

        bool readEndTag() noexcept
        {
            pos += 2;

            if (depth == 0 || ! readName())
                return false;

            skipSpaces();

            if (pos >= size || text[pos] != '>')
                return false;

            ++pos;
            --depth;
            return true;
        }

        bool readStartTag() noexcept
        {
            ++pos;

            if (! readName() || ++elements > limits.maxElements)
                return false;

            namesHere.clear();

            for (;;)
            {
                skipSpaces();

                if (pos >= size)
                    return false;

                if (startsWith ("/>"))
                {
                    pos += 2;
                    return namesAreUnique();
                }

                if (text[pos] == '>')
                {
                    ++pos;
                    return namesAreUnique() && ++depth <= limits.maxDepth;
                }

                const auto nameStart = pos;

                if (! readName() || isDecodedSpecially (text + nameStart, pos - nameStart))
                    return false;

                if ((int) namesHere.size() >= limits.maxAttributesPerElement || ++attributes > limits.maxAttributes)
                    return false;

                namesHere.emplace_back (text + nameStart, pos - nameStart);

                skipSpaces();

                if (pos >= size || text[pos] != '=')
                    return false;

                ++pos;
                skipSpaces();

                if (! readQuotedValue())
                    return false;
            }
        }

        /** XML allows an attribute name once per element; the framework's reader
            keeps every copy, and its writer folds them into one (the first one's
            place, the last one's value), so a tree read from such an element
            would not save as it was read. */
        bool namesAreUnique() noexcept
        {
            std::sort (namesHere.begin(), namesHere.end());
            return std::adjacent_find (namesHere.begin(), namesHere.end()) == namesHere.end();
        }

        bool readQuotedValue() noexcept
        {
            if (pos >= size || (text[pos] != '"' && text[pos] != '\''))
                return false;

            const auto quote = text[pos++];
            const auto valueStart = pos;

            while (pos < size)
            {
                const auto c = text[pos];

                if (c == quote)
                {
                    ++pos;
                    return true;
                }

                if (c == '&')
                {
                    // The framework's parser appends each reference to the text
                    // before it in the same value, copying that text again: the
                    // bytes before every reference add up to its work.
                    referenceWork += pos - valueStart;

                    if (referenceWork > limits.maxReferenceWork || ! readReference())
                        return false;
                }
                else
                {
                    ++pos;
                }
            }

            return false;
        }

        /** An entity reference: one of the five predefined ones, or a numeric
            reference to a character other than zero and the surrogates. */
        bool readReference() noexcept
        {
            if (++references > limits.maxEntityReferences)
                return false;

            for (auto* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            {
                if (startsWith (name))
                {
                    pos += std::strlen (name);
                    return true;
                }
            }

            if (! startsWith ("&#"))
                return false;

            pos += 2;
            const bool hex = pos < size && text[pos] == 'x';

            if (hex)
                ++pos;

            const int maxDigits = hex ? 6 : 7;
            uint32_t code = 0;
            int digits = 0;

            for (; pos < size && text[pos] != ';'; ++pos, ++digits)
            {
                const auto c = text[pos];
                int value = -1;

                if (c >= '0' && c <= '9')                value = c - '0';
                else if (hex && c >= 'a' && c <= 'f')    value = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')    value = c - 'A' + 10;

                if (value < 0 || digits >= maxDigits)
                    return false;

                code = code * (hex ? 16u : 10u) + (uint32_t) value;
            }

            if (pos >= size || digits == 0)
                return false;

            ++pos;     // the semicolon
            return code != 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
        }
    };
}

size_t XmlScreen::textLength (const char* text, size_t numBytes) noexcept
{
    if (text == nullptr)
        return 0;

    if (auto* zero = static_cast<const char*> (std::memchr (text, 0, numBytes)))
        return (size_t) (zero - text);

    return numBytes;
}

bool XmlScreen::accepts (const char* text, size_t numBytes)
{
    return accepts (text, numBytes, Limits());
}

bool XmlScreen::accepts (const char* text, size_t numBytes, const Limits& limits)
{
    if (text == nullptr || numBytes > limits.maxBytes)
        return false;

    const auto length = textLength (text, numBytes);

    return Utf8Text::isValid (text, length)
        && MarkupScanner (text, length, limits).run();
}

std::unique_ptr<juce::XmlElement> XmlScreen::parse (const char* text, size_t numBytes)
{
    return parse (text, numBytes, Limits());
}

std::unique_ptr<juce::XmlElement> XmlScreen::parse (const char* text, size_t numBytes, const Limits& limits)
{
    if (! accepts (text, numBytes, limits))
        return {};

    const auto length = textLength (text, numBytes);
    const juce::String document (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length));
    return juce::XmlDocument (document).getDocumentElement();
}
