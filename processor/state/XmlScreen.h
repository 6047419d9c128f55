#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/**
    Checks XML text from outside (a host's chunk, a preset file) before the
    framework's parser sees it, and parses it only when it passes.

    The framework's parser trusts its input: deep nesting overflows the stack,
    document-type entities expand without bound, long runs of entities or
    attribute names take minutes, and a text that ends inside a multi-byte
    character makes it read past its buffer. Our own documents are small and
    flat, so the screen can be strict:

    - the text is at most `maxBytes` long and is valid UTF-8 (no overlong forms,
      no surrogates, nothing above U+10FFFF, no character cut off at the end);
    - there is no document-type declaration and no other "<!" markup than
      comments and CDATA sections;
    - processing instructions stand only before the document element (the
      framework's parser never finishes one followed by text inside it);
    - entity references are the five predefined ones (&amp; &lt; &gt; &quot;
      &apos;) or numeric references to characters that XML allows;
    - no attribute name starts with "base64:": the framework's tree reader
      takes such an attribute's value as a length and data to decode, and
      allocates whatever length it says (a negative one throws, a huge one
      takes gigabytes); our documents have none. No other name is read
      specially on the way from XML to a tree;
    - no element names an attribute twice (XML forbids it; the framework's
      reader keeps both and its writer folds them into one, so such a tree
      would not save as it was read);
    - nesting depth, element count and attribute counts stay within limits,
      and so does the copying that references in long attribute values cost
      the framework's parser;
    - every tag, comment, CDATA section, processing instruction and quoted value
      is closed.

    The text ends at its first zero byte, as it does for the framework's parser.
    Whatever fails the screen is refused as a whole.
*/
class XmlScreen
{
public:
    struct Limits
    {
        size_t maxBytes                = 1024 * 1024;
        int    maxDepth                = 32;
        int    maxElements             = 4096;
        int    maxAttributesPerElement = 256;
        int    maxAttributes           = 16384;
        int    maxEntityReferences     = 65536;

        /** The sum, over the references in attribute values, of the bytes
            before each in its value: the framework's parser copies those again
            for every reference, so 65,536 references after 700 KB of text take
            it most of a second. This bound keeps any text below 20 ms here. */
        size_t maxReferenceWork        = (size_t) 1 << 30;
    };

    /** True when the text may be handed to the framework's parser. */
    static bool accepts (const char* text, size_t numBytes);
    static bool accepts (const char* text, size_t numBytes, const Limits& limits);

    /** Screens the text and parses it with the framework's parser; null when the
        screen refuses it or the parser finds no well-formed document element. */
    static std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes);
    static std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes, const Limits& limits);

    /** The length of the text up to (not including) its first zero byte. */
    static size_t textLength (const char* text, size_t numBytes) noexcept;

};
