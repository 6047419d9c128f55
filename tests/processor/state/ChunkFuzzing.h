#pragma once

#include "tests/support/ChunkBytes.h"
#include "tests/support/SineBlocks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <string>
#include <vector>

/**
    Feeds a processor state chunks that a host might hand over, each followed by
    a block of audio, and checks that the output stays finite. Shared by the
    bounded mutation test and the libFuzzer target.

    The mutations know the chunk's layout: besides flipping, inserting and
    deleting bytes, they rewrite attribute values with hostile numbers, copy,
    drop and re-tag elements, cut the text and change the stored length, so
    that most mutants still parse and reach the engine's limits.
*/
class ChunkFuzzing
{
public:
    explicit ChunkFuzzing (juce::AudioProcessor& processorToFeed, double sampleRate = 44100.0, int blockSize = 256)
        : processor (processorToFeed), block (2, blockSize)
    {
        vesmartest::switchOn (processor, sampleRate, blockSize);
    }

    ~ChunkFuzzing()
    {
        processor.releaseResources();
    }

    /** Restores the chunk, processes a block of a test tone and says whether every
        output sample is finite. */
    bool restoreAndProcess (const void* data, size_t size)
    {
        if (size > 0 && size < (size_t) std::numeric_limits<int>::max())
            processor.setStateInformation (data, (int) size);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, 0.5f * std::sin (0.01f * (float) (phase + i)));

        phase += block.getNumSamples();

        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (channel, i)))
                    return false;

        return true;
    }

    /** Whatever the processor holds saves, restores and saves again as the same
        bytes: false when the chunk saved after restoring its own chunk differs. */
    bool savedStateRestoresAsItWas()
    {
        const auto saved = currentChunk();
        processor.setStateInformation (saved.data(), (int) saved.size());
        return currentChunk() == saved;
    }

    /** The chunk the processor gives for its current state. */
    std::vector<char> currentChunk()
    {
        juce::MemoryBlock data;
        processor.getStateInformation (data);
        auto* bytes = static_cast<const char*> (data.getData());
        return { bytes, bytes + data.getSize() };
    }

    /** One mutation of a chunk, chosen and shaped by the generator. */
    static void mutate (std::vector<char>& chunk, juce::Random& random)
    {
        auto text = chunk.size() > 9 ? std::string (chunk.data() + 8, chunk.size() - 9) : std::string();

        // Mostly mutations that keep the text well formed, so that most mutants
        // reach the engine; now and then one that breaks it.
        switch (random.nextInt (16))
        {
            case 0: case 1: case 2: case 3: case 4: case 5:
                    replaceAValue (text, random); break;
            case 6: case 7:
                    for (int i = 0; i < 4; ++i) replaceAValue (text, random);
                    break;
            case 8:  copyAnElement (text, random); break;
            case 9:  dropAnElement (text, random); break;
            case 10: renameSomething (text, random); break;
            case 11: insertAToken (text, random); break;
            case 12: flipBytes (text, random); break;
            case 13: text.resize ((size_t) random.nextInt ((int) text.size() + 1)); break;
            default: break;
        }

        chunk = vesmartest::chunkWithText (text);

        if (random.nextInt (16) == 0)
            changeHeader (chunk, random);
    }

private:
    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> block;
    int phase = 0;

    template <size_t N>
    static const char* pick (const char* const (&choices)[N], juce::Random& random)
    {
        return choices[random.nextInt ((int) N)];
    }

    static void replaceAValue (std::string& text, juce::Random& random)
    {
        static const char* const values[] = {
            "nan", "NaN", "inf", "-inf", "1e39", "-1e39", "1e308", "-1e308", "1e-45", "0", "-0", "-1", "-5", "2", "4",
            "64", "65", "1000000", "2147483647", "-2147483648", "99999999999", "", "abc", "0x10", "1.5", "0.9999",
            "1e7", "4410", "176400", "&amp;", "&#1;", " 3 ", "-nan", "+inf", "1e", "--1",
            "1e9999999999", "-1e-99999999999", "5E+123456789012", "-6442450944"
        };

        std::vector<size_t> quotes;

        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '"')
                quotes.push_back (i);

        if (quotes.size() < 2)
            return;

        const auto pair = (size_t) random.nextInt ((int) quotes.size() / 2) * 2;
        const auto open = quotes[pair], close = quotes[pair + 1];
        text.replace (open + 1, close - open - 1, pick (values, random));
    }

    /** The start and end of a random element "<name ... />" in the text. */
    static bool findElement (const std::string& text, juce::Random& random, size_t& start, size_t& end)
    {
        std::vector<size_t> starts;

        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '<' && text[i + 1] != '/')
                starts.push_back (i);

        if (starts.size() < 2)
            return false;

        start = starts[(size_t) 1 + (size_t) random.nextInt ((int) starts.size() - 1)];
        const auto closing = text.find ("/>", start);

        if (closing == std::string::npos)
            return false;

        end = closing + 2;
        return true;
    }

    static void copyAnElement (std::string& text, juce::Random& random)
    {
        size_t start, end;

        if (findElement (text, random, start, end))
        {
            const auto element = text.substr (start, end - start);
            const auto copies = 1 + random.nextInt (random.nextBool() ? 3 : 200);

            for (int i = 0; i < copies; ++i)
                text.insert (end, element);
        }
    }

    static void dropAnElement (std::string& text, juce::Random& random)
    {
        size_t start, end;

        if (findElement (text, random, start, end))
            text.erase (start, end - start);
    }

    static void renameSomething (std::string& text, juce::Random& random)
    {
        static const char* const names[][2] = {
            { "Granulizer", "Resonator" }, { "Resonator", "Diffuser" }, { "Diffuser", "Granulizer" },
            { "Metadata", "PARAM" }, { "PARAM", "Granulizer" }, { "pole", "channel" }, { "channel", "pole" },
            { "density", "pole" }, { "value", "size" }, { "id", "channel" }, { "Vesmar", "Other" }
        };

        const auto& pair = names[random.nextInt ((int) std::size (names))];
        const auto at = text.find (pair[0], (size_t) random.nextInt ((int) text.size() + 1));

        if (at != std::string::npos)
            text.replace (at, std::strlen (pair[0]), pair[1]);
    }

    static void insertAToken (std::string& text, juce::Random& random)
    {
        static const char* const tokens[] = {
            "<", ">", "/>", "</a>", "<a>", "\"", "'", "&", "&amp;", "&#0;", "&#x110000;", "&e;", "<!DOCTYPE a>",
            "<![CDATA[", "]]>", "<!--", "-->", "<?", "?>", "\xc3", "\xe2\x82", "\xff", " x=\"1\"", " pole=\"1\"",
            " channel=\"0\"", "<Granulizer pole=\"0\" channel=\"0\" size=\"1e39\"/>", "\0",
            " base64:x=\"-1.\"", " base64:value=\"2000000000.AAAA\"", " base64:=\"8.\"", "base64:",
            " x=\"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"", " x=\"^^^^^^^^\"", "&#233;", "&#x1F600;"
        };

        const auto at = (size_t) random.nextInt ((int) text.size() + 1);
        const std::string token = pick (tokens, random);
        text.insert (at, token.empty() ? std::string (1, '\0') : token);
    }

    static void flipBytes (std::string& text, juce::Random& random)
    {
        if (text.empty())
            return;

        for (int i = 1 + random.nextInt (4); --i >= 0;)
            text[(size_t) random.nextInt ((int) text.size())] = (char) random.nextInt (256);
    }

    static void changeHeader (std::vector<char>& chunk, juce::Random& random)
    {
        if (random.nextBool() && chunk.size() >= 4)
        {
            chunk[(size_t) random.nextInt (4)] ^= (char) (1 << random.nextInt (8));
        }
        else if (chunk.size() >= 8)
        {
            const juce::uint32 lengths[] = { 0, 1, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                             (juce::uint32) random.nextInt ((int) chunk.size() + 16) };
            const auto length = lengths[random.nextInt ((int) std::size (lengths))];

            for (int i = 0; i < 4; ++i)
                chunk[4 + (size_t) i] = (char) ((length >> (8 * i)) & 0xffu);
        }
    }
};
