// Whatever restores saves and restores again as the same bytes: over states
// saved by fresh instances, the hostile chunks, chunks mutated the way the
// fuzzing mutates them, and the inputs the libFuzzer target has found
// (tests/processor/state/chunk-corpus). A chunk is restored into one instance; what it
// saves then is restored into another, which must save the very same bytes,
// and so must the first one restoring its own save.

#include <gtest/gtest.h>

#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/state/ChunkFuzzing.h"
#include "tests/processor/state/HostileChunks.h"
#include "tests/processor/state/ProcessorChunks.h"

#include <string>
#include <vector>

namespace
{
    using ProcessorChunks::save;
    using ProcessorChunks::restore;
    using ProcessorChunks::textOf;

    // Named chunks in the order they were added; the names label failures and let the test count
    // the fuzzer's findings by their ".chunk" suffix.
    struct Corpus
    {
        std::vector<std::pair<std::string, std::vector<char>>> chunks;

        void add (const std::string& name, const std::vector<char>& chunk)     { chunks.emplace_back (name, chunk); }
    };

    // Builds the inputs in a fixed order: three fresh saved states, then hand-made hostile chunks,
    // then 400 mutants, then the files in the corpus folder.
    Corpus corpus()
    {
        Corpus corpus;

        // These three must stay first, because the mutation loop below reseeds from chunks[0] to
        // chunks[2]. Each comes from a fresh instance switched on at that rate by the ChunkFuzzing
        // constructor.
        for (auto rate : { 44100.0, 48000.0, 96000.0 })
        {
            VesmarAudioProcessor fresh;
            ChunkFuzzing feeder (fresh, rate);
            corpus.add ("a fresh instance at " + std::to_string ((int) rate) + " Hz", feeder.currentChunk());
        }

        using namespace HostileChunks;
        corpus.add ("30000 levels of nesting", wrap (deepNesting (30000)));
        corpus.add ("entity expansion", wrap (entityExpansion()));
        corpus.add ("many attribute names", wrap (manyAttributeNames (1000)));
        corpus.add ("cut inside a character", cutInsideACharacter());
        corpus.add ("5000 children", wrap (childrenOfOneKind ("<Granulizer size=\"599\" pole=\"0\" channel=\"0\"/>", 5000)));
        // Unknown elements and attributes, entities and multi-byte UTF-8 are mixed with known
        // ones; whatever restoring does with them, the second save must still match the first.
        corpus.add ("unknown children and attributes", wrap ("<Vesmar x=\"1\"><Notes t=\"&#233;&amp;\xe2\x82\xac\" u=\"\"/><PARAM id=\"x_pos\" value=\"0.3\" extra=\"^\"/>"
                                                              "<Granulizer pole=\"4\" channel=\"0\" density=\"9\"/><Metadata preset_name=\"\xc3\xa9t\xc3\xa9\"/></Vesmar>"));
        corpus.add ("values of every kind", wrap ("<Vesmar><PARAM id=\"in_gain\" value=\"1e39\"/><PARAM id=\"y_pos\" value=\"-0\"/>"
                                                  "<PARAM id=\"trajectory\" value=\"0.5\"/><PARAM id=\"dry_wet\" value=\" 3 \"/>"
                                                  "<Granulizer density=\"-5\" size=\"1e-45\" speed=\"1e9999999999\" pole=\"0\" channel=\"0\"/>"
                                                  "<Resonator freq=\"-inf\" feed=\"2\" pole=\"1\" channel=\"1\"/><Diffuser feed=\"nan\" damp=\"5\" channel=\"0\"/></Vesmar>"));
        corpus.add ("a long preset name", wrap ("<Vesmar><Metadata preset_name=\"" + repeated ("\xc3\xa9", 10000) + "\"/></Vesmar>"));
        corpus.add ("another root", wrap ("<Other><PARAM id=\"x_pos\" value=\"0.7\"/></Other>"));

        // The fuzzer's own mutations of saved states, from a fixed seed.
        juce::Random random (0x17);
        // The mutant starts as the 44100 Hz fresh state and keeps piling up mutations from one
        // iteration to the next.
        auto mutant = corpus.chunks.front().second;

        for (int i = 0; i < 400; ++i)
        {
            // About one iteration in four restarts from one of the three fresh states, so the
            // mutations begin again from a valid state instead of only piling up.
            if (random.nextInt (4) == 0)
                mutant = corpus.chunks[(size_t) random.nextInt (3)].second;

            ChunkFuzzing::mutate (mutant, random);
            // Every step is added as it stands, so intermediate mutants are tested too.
            corpus.add ("mutant " + std::to_string (i), mutant);
        }

        // What the libFuzzer target found.
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (VESMAR_CHUNK_CORPUS_FOLDER), false, "*.chunk"))
        {
            juce::MemoryBlock bytes;
            entry.getFile().loadFileAsData (bytes);
            const auto* data = static_cast<const char*> (bytes.getData());
            const std::vector<char> input (data, data + bytes.getSize());
            // Mirrors LLVMFuzzerTestOneInput: a file that starts with the magic is used as is,
            // anything else is wrapped as chunk text, so the test replays exactly what the fuzzer
            // was fed.
            const bool isChunk = input.size() >= 4 && std::string (data, 4) == "VC2!";
            corpus.add (entry.getFile().getFileName().toStdString(), isChunk ? input : vesmartest::chunkWithText ({ data, bytes.getSize() }));
        }

        return corpus;
    }
}

TEST (ChunkRoundTrip, WhateverRestoresSavesAndRestoresAsTheSameBytes)
{
    // Both instances persist across all chunks, so a chunk that restores nothing leaves the
    // previous chunk's state in place.
    VesmarAudioProcessor first, second;
    int restored = 0, findings = 0;

    for (const auto& [name, chunk] : corpus().chunks)
    {
        const auto before = save (first);
        restore (first, chunk);
        const auto saved = save (first);
        // A chunk counts as restored only when the save differs from the one before it. A chunk
        // that restores the same state as before is not counted.
        restored += saved != before ? 1 : 0;
        findings += name.find (".chunk") != std::string::npos ? 1 : 0;

        // Compared as text so that a failure prints a readable difference together with the input
        // chunk.
        restore (second, saved);
        ASSERT_EQ (textOf (save (second)), textOf (saved)) << name << "\n" << textOf (chunk);

        // The first instance restoring its own save must give back the very same bytes.
        restore (first, saved);
        ASSERT_EQ (save (first), saved) << name;
    }

    std::printf ("  %d of the chunks restored, %d of the fuzzer's findings among them all\n", restored, findings);
    // These floors keep the test from passing when almost nothing restores or the corpus folder
    // yields few findings.
    EXPECT_GT (restored, 50);
    EXPECT_GT (findings, 10);
}
