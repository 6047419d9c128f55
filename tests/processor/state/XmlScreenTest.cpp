/*
 * Checks the screen that XML text must pass before it is parsed. It must accept what the
 * framework's writer produces for the plug-in state, and ordinary markup. It must refuse document
 * types, entities, malformed references, bad UTF-8, unterminated constructs, and repeated or
 * base64-prefixed attribute names. It must also enforce limits on depth, counts, size and
 * reference work. Most checks go through accepts with default or given Limits; several also call
 * parse, which must return null wherever the screen refuses and otherwise give back the tree as
 * written.
 */
#include <gtest/gtest.h>

#include "platform/Utf8Text.h"
#include "processor/state/XmlScreen.h"

#include <string>

namespace
{
    // Passes the string's size with its data, so a zero byte inside the string reaches the screen,
    // which then stops at it, as TextEndsAtItsFirstZeroByte shows.
    bool accepts (const std::string& text, const XmlScreen::Limits& limits = XmlScreen::Limits())
    {
        return XmlScreen::accepts (text.data(), text.size(), limits);
    }

    // The depth equals levels: nested(3) is <a><a><a></a></a></a>, three open elements at the
    // innermost point.
    std::string nested (int levels)
    {
        std::string text;

        for (int i = 0; i < levels; ++i)
            text += "<a>";

        for (int i = 0; i < levels; ++i)
            text += "</a>";

        return text;
    }

    // Names run n0, n1 and so on, so the count grows without repeating a name and tripping the
    // duplicate rule; elementWithAttributes(2) is <a n0="1" n1="1"/>.
    std::string elementWithAttributes (int count)
    {
        std::string text = "<a";

        for (int i = 0; i < count; ++i)
            text += " n" + std::to_string (i) + "=\"1\"";

        return text + "/>";
    }

    // Gives count + 1 elements in all, root included, which is why the bound test uses maxElements
    // - 1 children.
    std::string rootWithChildren (int count)
    {
        std::string text = "<a>";

        for (int i = 0; i < count; ++i)
            text += "<b/>";

        return text + "</a>";
    }
}

TEST (XmlScreen, AcceptsWhatTheFrameworkWritesForOurState)
{
    juce::XmlElement root ("Vesmar");
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "in_gain");
    param->setAttribute ("value", 0.0);
    auto* metadata = root.createNewChildElement ("Metadata");
    // The name mixes markup characters, quotes, a control byte and multi-byte characters, so the
    // screen sees the escaped forms the writer really produces.
    metadata->setAttribute ("preset_name", juce::String::fromUTF8 ("Bass & \"Tr\xc3\xa9s\" <1>\x01 \xf0\x9f\x8e\xb9"));

    auto presetFormat = juce::XmlElement::TextFormat();
    // A one-space dtd alongside the default header gives the second layout the screen must accept.
    presetFormat.dtd = " ";

    for (auto format : { juce::XmlElement::TextFormat().singleLine().withoutHeader(), presetFormat })
    {
        const auto text = root.toString (format).toStdString();
        ASSERT_TRUE (accepts (text)) << text;

        auto parsed = XmlScreen::parse (text.data(), text.size());
        ASSERT_NE (parsed, nullptr);
        // With false, isEquivalentTo does not ignore attribute order, so the parsed tree must
        // match the written one attribute by attribute in sequence.
        EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
    }
}

TEST (XmlScreen, AcceptsOrdinaryMarkup)
{
    // Covers a declaration followed by CRLF and blank lines, both quote kinds with spaces round
    // the equals sign, and comments before and inside the root. Also covers the five predefined
    // entities, decimal and hex references up to U+10FFFF, CDATA holding markup, multi-byte text,
    // and instructions before the root.
    for (const std::string text : { "<a/>",
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<a b='1' c = \"2\">\r\n</a>\r\n",
                                    "<!-- before --><a><!-- inside --><b>text &amp; &lt;&gt;&quot;&apos; &#65;&#x42;&#x10FFFF;</b></a>",
                                    "<a><![CDATA[ <not markup> & ]]></a>",
                                    "<a x=\"&#9;&#10;&#13;\">\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9</a>",
                                    "<a/>\0trailing bytes after the terminator are not part of the text",
                                    "<?xml version=\"1.0\"?><?style sheet?><!-- c --><a/>" })
        EXPECT_TRUE (accepts (text)) << text;
}

TEST (XmlScreen, RefusesWhatTheFrameworkCannotBeTrustedWith)
{
    // Instructions pass before the root but are refused inside an element, and a repeated
    // attribute name is refused on a child as well as on the root.
    const std::pair<const char*, std::string> refused[] = {
        { "empty text",                     "" },
        { "no element",                     "just text" },
        { "document type",                  "<!DOCTYPE a><a/>" },
        { "entity declaration",             "<!DOCTYPE a [<!ENTITY e \"xxxxxxxx\">]><a v=\"&e;\"/>" },
        { "bare entity declaration",        "<!ENTITY e \"x\"><a/>" },
        { "undeclared entity",              "<a v=\"&e;\"/>" },
        { "upper-case entity",              "<a v=\"&AMP;\"/>" },
        { "ampersand without semicolon",    "<a>fish & chips</a>" },
        { "reference to character 0",       "<a v=\"&#0;\"/>" },
        { "reference to a surrogate",       "<a v=\"&#xD800;\"/>" },
        { "reference beyond U+10FFFF",      "<a v=\"&#x110000;\"/>" },
        { "overlong decimal reference",     "<a v=\"&#00000065;\"/>" },
        { "reference without digits",       "<a v=\"&#;\"/>" },
        { "reference with letters",         "<a v=\"&#1a;\"/>" },
        { "CDATA outside the root",         "<![CDATA[x]]><a/>" },
        { "unterminated comment",           "<a><!-- </a>" },
        { "unterminated CDATA",             "<a><![CDATA[ </a>" },
        { "unterminated declaration",       "<?xml version=\"1.0\"<a/>" },
        { "unterminated value",             "<a v=\"1/>" },
        { "unclosed root",                  "<a><b/>" },
        { "end tag without start",          "</a><a/>" },
        { "attribute without value",        "<a v/>" },
        { "unquoted value",                 "<a v=1/>" },
        { "missing tag name",               "< a/>" },
        { "comment inside a tag",           "<a <!-- x --> v=\"1\"/>" },
        { "text cut inside a character",    "<a v=\"x\"/>\xc3" },
        { "lone continuation byte",         "<a v=\"\x80\"/>" },
        { "overlong encoding",              "<a v=\"\xc0\xbc\"/>" },
        { "encoded surrogate",              "<a v=\"\xed\xa0\x80\"/>" },
        { "beyond U+10FFFF",                "<a v=\"\xf4\x90\x80\x80\"/>" },
        { "invalid lead byte",              "<a v=\"\xff\"/>" },
        { "instruction before text",        "<Vesmar><?a?>x</Vesmar>" },
        { "instruction inside an element",  "<a><b/><?pi data?></a>" },
        { "attribute named twice",          "<a><b x=\"1\" y=\"2\" x=\"1\"/></a>" },
        { "attribute named twice at root",  "<a pole=\"9\" pole=\"0\"/>" },
    };

    // Both checks run for each case, so parse must refuse by the same rules as accepts.
    for (const auto& [name, text] : refused)
    {
        EXPECT_FALSE (accepts (text)) << name;
        EXPECT_EQ (XmlScreen::parse (text.data(), text.size()), nullptr) << name;
    }
}

TEST (XmlScreen, BoundsDepthCountsAndSize)
{
    const XmlScreen::Limits limits;

    // nested(maxDepth) reaches exactly the limit and passes; one level more fails, and so does a
    // depth of 30,000.
    EXPECT_TRUE  (accepts (nested (limits.maxDepth)));
    EXPECT_FALSE (accepts (nested (limits.maxDepth + 1)));
    EXPECT_FALSE (accepts (nested (30000)));

    EXPECT_TRUE  (accepts (elementWithAttributes (limits.maxAttributesPerElement)));
    EXPECT_FALSE (accepts (elementWithAttributes (limits.maxAttributesPerElement + 1)));

    // maxElements - 1 children plus the root make maxElements elements, which is allowed;
    // maxElements children make one too many.
    EXPECT_TRUE  (accepts (rootWithChildren (limits.maxElements - 1)));
    EXPECT_FALSE (accepts (rootWithChildren (limits.maxElements)));

    XmlScreen::Limits small;
    small.maxBytes = 64;
    small.maxAttributes = 3;
    small.maxEntityReferences = 2;

    // 50 spaces and the four bytes of <a/> make 54 bytes, within 64; 61 spaces make 65, one over.
    EXPECT_TRUE  (accepts (std::string (50, ' ') + "<a/>", small));
    EXPECT_FALSE (accepts (std::string (61, ' ') + "<a/>", small));
    // maxAttributes counts across the whole document: x, y and z make 3 and pass, while adding w
    // on a second child makes 4 and fails, though no element holds more than two.
    EXPECT_TRUE  (accepts ("<a x=\"1\"><b y=\"2\" z=\"3\"/></a>", small));
    EXPECT_FALSE (accepts ("<a x=\"1\"><b y=\"2\" z=\"3\"/><c w=\"4\"/></a>", small));
    // maxEntityReferences also counts across the document: two references in the value pass, and a
    // third in the element's text fails.
    EXPECT_TRUE  (accepts ("<a x=\"&amp;&lt;\"/>", small));
    EXPECT_FALSE (accepts ("<a x=\"&amp;&lt;\">&gt;</a>", small));
}

TEST (XmlScreen, BoundsTheCopyingThatReferencesInLongValuesCost)
{
    XmlScreen::Limits limits;
    limits.maxReferenceWork = 1000;

    // Each reference costs the bytes before it in its own value.
    EXPECT_TRUE  (accepts ("<a v=\"" + std::string (490, 'x') + "&amp;&amp;\"/>", limits));     // 490 + 495
    EXPECT_FALSE (accepts ("<a v=\"" + std::string (490, 'x') + "&amp;&amp;&amp;\"/>", limits)); // + 500
    // Costs add up across values: 500 for the reference in v and 490 for the one in w make 990,
    // within 1000.
    EXPECT_TRUE  (accepts ("<a v=\"" + std::string (500, 'x') + "&amp;\" w=\"" + std::string (490, 'x') + "&amp;\"/>", limits));

    // References in text between elements cost nothing of the kind.
    EXPECT_TRUE  (accepts ("<a>" + std::string (5000, 'x') + "&amp;&amp;&amp;&amp;</a>", limits));

    // The default lets a preset name of 16,000 characters that are all written as references through.
    std::string name;

    // Each &#233; is six bytes, so the i-th reference costs 6 × i, and the 16,000 together cost 6
    // × (0 + 1 + … + 15,999) = 767,952,000.
    for (int i = 0; i < 16000; ++i)
        name += "&#233;";

    EXPECT_TRUE (accepts ("<Vesmar><Metadata preset_name=\"" + name + "\"/></Vesmar>"));
    // The doubled name of 32,000 references, 192,000 bytes of value, is refused under the default
    // limits.
    EXPECT_FALSE (accepts ("<Vesmar><Metadata preset_name=\"" + name + name + "\"/></Vesmar>"));
}

TEST (XmlScreen, TextEndsAtItsFirstZeroByte)
{
    const std::string text ("<a v=\"1\"/>\0<!DOCTYPE", 20);
    // The first zero byte sits at index 10, right after the ten bytes of <a v="1"/>, so the
    // declaration behind it is never screened.
    EXPECT_EQ (XmlScreen::textLength (text.data(), text.size()), 10u);
    EXPECT_TRUE (accepts (text));

    const std::string cut ("<a v=\"1\0\"/>", 11);
    // Here the zero byte falls inside the value, leaving <a v="1 with its value unterminated, so
    // the text is refused.
    EXPECT_FALSE (accepts (cut));
}

// The screen's first rule, and the check every name from the disk or the
// environment passes before it becomes text.
TEST (XmlScreen, Utf8Validation)
{
    const std::pair<std::string, bool> cases[] = {
        { "plain ascii", true },
        { "\xc2\x80", true },               // U+0080, the smallest two-byte character
        { "\xdf\xbf", true },
        { "\xe0\xa0\x80", true },           // U+0800
        { "\xef\xbf\xbf", true },           // U+FFFF
        { "\xf0\x90\x80\x80", true },       // U+10000
        { "\xf4\x8f\xbf\xbf", true },       // U+10FFFF
        { "\xc1\xbf", false },              // overlong
        { "\xe0\x9f\xbf", false },          // overlong
        { "\xf0\x8f\xbf\xbf", false },      // overlong
        { "\xed\xbf\xbf", false },          // surrogate
        { "\xf8\x88\x80\x80\x80", false },  // five-byte form
        { "\xe2\x82", false },              // cut off
        { "\xe2\x28\xa1", false },          // continuation missing
    };

    // A failing case is reported in hex, since most of these byte strings do not print.
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ (Utf8Text::isValid (bytes.data(), bytes.size()), valid) << juce::String::toHexString (bytes.data(), (int) bytes.size());
}

// The framework's tree reader takes an attribute named "base64:NAME" as
// "SIZE.DATA" and allocates SIZE bytes first: such names are refused wherever
// they stand, whatever follows the prefix, with any value.
TEST (XmlScreen, RefusesAttributeNamesTheTreeReaderDecodes)
{
    // Sizes that are negative, near or past the 32-bit range, missing or non-numeric, and an empty
    // value: the attribute name alone must cause refusal.
    const char* const values[] = { "-1.", "2000000000.", "2000000000.AAAA", "-2147483648.", "99999999999999999999.",
                                   "abc", "", ".", "8.AAAAAAAAAAA" };

    for (const auto* value : values)
    {
        const auto attribute = std::string (" base64:x=\"") + value + "\"";

        // The same attribute stands on the root, on a PARAM beside its id and value, on a
        // Granulizer, on Metadata and two levels down; it also appears with an empty or repeated
        // suffix after the prefix.
        for (const auto& text : { "<Vesmar" + attribute + "/>",
                                  "<Vesmar><PARAM id=\"x_pos\"" + attribute + " value=\"0.5\"/></Vesmar>",
                                  "<Vesmar><Granulizer pole=\"0\" channel=\"0\"" + attribute + "/></Vesmar>",
                                  "<Vesmar><Metadata" + attribute + " preset_name=\"x\"/></Vesmar>",
                                  "<Vesmar><Other><Deeper" + attribute + "/></Other></Vesmar>",
                                  std::string ("<Vesmar base64:=\"") + value + "\"/>",
                                  std::string ("<Vesmar base64:base64:x=\"") + value + "\"/>" })
            EXPECT_FALSE (accepts (text)) << text;
    }

    // Only that prefix is decoded; names that merely resemble it are names.
    for (const std::string text : { "<Vesmar Base64:x=\"-1.\"/>", "<Vesmar base64=\"-1.\"/>", "<Vesmar base64x=\"-1.\"/>",
                                    "<Vesmar x=\"base64:-1.\"/>", "<base64:x a=\"1\"/>" })
        EXPECT_TRUE (accepts (text)) << text;
}

// What passes the screen is read back by the framework exactly as written:
// the same attributes in the same order, each once.
TEST (XmlScreen, WhatPassesReadsAsWritten)
{
    // Base64:x differs from the decoded prefix only by case, so it passes and must come back as a
    // plain attribute.
    const std::string text = "<a z=\"1\" y=\"&#233;\" Base64:x=\"-1.\"><b x=\"1\"/><b x=\"2\"/></a>";
    const auto parsed = XmlScreen::parse (text.data(), text.size());
    ASSERT_NE (parsed, nullptr);

    // Three attributes in written order, the capitalised one last at index 2, its value the
    // literal text -1.
    EXPECT_EQ (parsed->getNumAttributes(), 3);
    EXPECT_EQ (parsed->getAttributeName (0), "z");
    EXPECT_EQ (parsed->getAttributeName (2), "Base64:x");
    EXPECT_EQ (parsed->getStringAttribute ("Base64:x"), "-1.");
    // Writing the parsed tree on one line without a header gives back the input byte for byte, so
    // the &#233; reference and the attribute order both survive the round trip.
    EXPECT_EQ (parsed->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString(), text);
}
