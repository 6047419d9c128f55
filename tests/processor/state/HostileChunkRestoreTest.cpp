/*
 * Restores mutated, built and absurd chunks into a VesmarAudioProcessor through ChunkFuzzing,
 * which follows each restore with audio processing, and then checks the processor. The helpers
 * read the normalised parameter values and turn the feeder's current chunk back into a ValueTree,
 * so that engine children can be looked up by type, pole and channel. The mutation test is bounded
 * by both time and rounds, and it counts the restores that left the chunk unchanged. The other
 * tests check three things: built chunks change nothing, absurd values end within the engine's
 * limits, and of many children for one object the last one wins.
 */
#include <gtest/gtest.h>

#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/state/ChunkFuzzing.h"
#include "tests/processor/state/HostileChunks.h"

#include <chrono>
#include <cmath>

namespace
{
    using vesmartest::textOf;

    // Collects each parameter's normalised value in getParameters order, so lists taken before and
    // after a restore can be compared index by index.
    std::vector<float> parameterValues (juce::AudioProcessor& processor)
    {
        std::vector<float> values;

        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    // An empty list counts as all finite.
    bool allFinite (const std::vector<float>& values)
    {
        for (auto v : values)
            if (! std::isfinite (v))
                return false;

        return true;
    }

    // Turns the feeder's current chunk into its text and parses that text into a tree; a text that
    // does not parse gives an invalid tree, on which the tests' isValid checks fail.
    juce::ValueTree stateTree (ChunkFuzzing& feeder)
    {
        const auto chunk = feeder.currentChunk();
        return juce::ValueTree::fromXml (textOf (chunk));
    }

    // Returns the first child of the type whose channel matches and whose pole matches, or whose
    // pole is anything when pole is negative. It returns an invalid tree when nothing matches. A
    // missing property reads as 0, so a child with no channel attribute matches channel 0.
    juce::ValueTree engineChild (const juce::ValueTree& state, const char* type, int pole, int channel)
    {
        for (const auto& child : state)
            if (child.hasType (type) && (pole < 0 || (int) child["pole"] == pole) && (int) child["channel"] == channel)
                return child;

        return {};
    }
}

// Mutants of valid chunks, each restored and followed by a block of audio, for
// a few seconds: nothing may crash, hang, read outside a buffer or make the
// output or a parameter non-finite. Run under the sanitizers in CI.
TEST (HostileChunkRestore, MutatedChunksNeverBreakTheProcessor)
{
    VesmarAudioProcessor processor;
    ChunkFuzzing feeder (processor);

    // Mutants start from one of these seeds: this processor's current chunk, plus one from each of
    // three further processors whose feeders are built with 48000.0.
    std::vector<std::vector<char>> seeds { feeder.currentChunk() };

    for (int i = 0; i < 3; ++i)
    {
        VesmarAudioProcessor other;
        ChunkFuzzing otherFeeder (other, 48000.0);
        seeds.push_back (otherFeeder.currentChunk());
    }

    // A fixed seed, so a failing run produces the same mutants again.
    juce::Random random (0x5eed);
    auto mutant = seeds.front();
    int rounds = 0, refused = 0;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);

    // Stops at three seconds or at 200000 rounds, whichever comes first.
    while (std::chrono::steady_clock::now() < deadline && rounds < 200000)
    {
        // About one round in three restarts from a random seed; in the other rounds the mutations
        // pile up on the previous mutant.
        if (random.nextInt (3) == 0)
            mutant = seeds[(size_t) random.nextInt ((int) seeds.size())];

        // i starts at 1 or 2 and the body runs i times, so each round applies one or two
        // mutations.
        for (int i = 1 + random.nextInt (2); --i >= 0;)
            ChunkFuzzing::mutate (mutant, random);

        // Taken before the restore so that a mutant which changed nothing can be counted
        // afterwards.
        const auto before = feeder.currentChunk();

        // Every assertion prints the mutant's text, so a failure can be reproduced without the
        // seed.
        ASSERT_TRUE (feeder.restoreAndProcess (mutant.data(), mutant.size())) << textOf (mutant);
        ASSERT_TRUE (allFinite (parameterValues (processor))) << textOf (mutant);
        ASSERT_TRUE (feeder.savedStateRestoresAsItWas()) << textOf (mutant);

        // Counts a mutant whose restore gave back the same state as before along with those that
        // were refused outright.
        if (feeder.currentChunk() == before)
            ++refused;

        ++rounds;
    }

    std::printf ("  %d mutated chunks restored, %d of them changed nothing\n", rounds, refused);
    // At least 100 rounds must fit in three seconds, so a slow restore fails here even when
    // nothing crashes.
    EXPECT_GT (rounds, 100);
}

// Each chunk must be accepted by restoreAndProcess and must leave the current chunk exactly as it
// was before the first chunk was restored. The times are printed, not checked.
TEST (HostileChunkRestore, EachHostileChunkFinishesAtOnceAndChangesNothing)
{
    using namespace HostileChunks;

    const std::pair<const char*, std::vector<char>> chunks[] = {
        { "30000 levels of nesting",        wrap (deepNesting (30000)) },
        { "entity referenced 5000 times",   wrap (entityExpansion()) },
        { "20 MB of &amp;",                 wrap (manyAmpersands (20)) },
        { "a million attribute names",      wrap (manyAttributeNames (1000000)) },
        { "text cut inside a character",    cutInsideACharacter() },
        { "5000 children",                  wrap (childrenOfOneKind ("<Granulizer size=\"599\" pole=\"0\" channel=\"0\"/>", 5000)) },
        { "instruction before text",        wrap ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Vesmar><?a?>x</Vesmar>") },
    };

    VesmarAudioProcessor processor;
    ChunkFuzzing feeder (processor);
    ASSERT_TRUE (feeder.restoreAndProcess (nullptr, 0));    // a block sets the diffusers' damping
    // Taken after that first block, so the damping set by processing is not mistaken for a change
    // made by a chunk.
    const auto before = feeder.currentChunk();

    for (const auto& [name, chunk] : chunks)
    {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE (feeder.restoreAndProcess (chunk.data(), chunk.size())) << name;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;

        // Each chunk is compared with the state from before the loop, so partial changes from an
        // earlier chunk cannot hide behind a later one.
        EXPECT_EQ (feeder.currentChunk(), before) << name;
        std::printf ("  %-32s restored in %.2f ms\n", name, took.count());
    }
}

TEST (HostileChunkRestore, AbsurdValuesStayWithinTheEnginesLimits)
{
    VesmarAudioProcessor processor;
    processor.enableAllBuses();     // as the host's wrapper does: the blocks play the restored sizes
    ChunkFuzzing feeder (processor);
    const auto parametersBefore = parameterValues (processor);

    const auto chunk = HostileChunks::wrap (
        "<Vesmar>"
        "<PARAM id=\"x_pos\" value=\"nan\"/><PARAM id=\"y_pos\" value=\"inf\"/><PARAM id=\"in_gain\" value=\"1e39\"/>"
        "<Granulizer density=\"-5\" envelope=\"2\" size=\"-100\" speed=\"nan\" size_rnd=\"1e39\" speed_rnd=\"-inf\""
        " amp_rnd=\"nan\" out_gain=\"1e39\" pole=\"0\" channel=\"0\"/>"
        "<Granulizer density=\"100000\" size=\"1e30\" speed=\"-1e39\" pole=\"1\" channel=\"1\"/>"
        "<Resonator freq=\"-inf\" feed=\"1e39\" pole=\"2\" channel=\"0\"/>"
        "<Diffuser feed=\"nan\" damp=\"-1e39\" channel=\"1\"/>"
        "<Metadata preset_name=\"absurd\"/>"
        "</Vesmar>");

    // Only block 0 carries the chunk; the other 49 blocks pass null and 0, so the engine plays on
    // the restored values.
    for (int block = 0; block < 50; ++block)
        ASSERT_TRUE (feeder.restoreAndProcess (block == 0 ? chunk.data() : nullptr, block == 0 ? chunk.size() : 0));

    // The parameters that got no finite value keep theirs.
    const auto parametersAfter = parameterValues (processor);
    EXPECT_EQ (parametersAfter[0], parametersBefore[0]);
    EXPECT_EQ (parametersAfter[1], parametersBefore[1]);
    EXPECT_EQ (parametersAfter[2], parametersBefore[2]);

    const auto state = stateTree (feeder);
    const auto silent = engineChild (state, "Granulizer", 0, 0);
    ASSERT_TRUE (silent.isValid());
    // A density of -5 must come back as 0, and below 100000 must come back as 64 with a size of
    // 1e30 ending under 4000.
    EXPECT_EQ ((int) silent["density"], 0);

    const auto crowded = engineChild (state, "Granulizer", 1, 1);
    ASSERT_TRUE (crowded.isValid());
    EXPECT_EQ ((int) crowded["density"], 64);
    EXPECT_LT ((double) crowded["size"], 4000.0);

    // Every property of every child must read as a finite double; text that is not a number, such
    // as an id or a preset name, reads as 0 and passes.
    for (const auto& child : state)
        for (int i = 0; i < child.getNumProperties(); ++i)
            EXPECT_TRUE (std::isfinite ((double) child[child.getPropertyName (i)]))
                << child.getType().toString() << " " << child.getPropertyName (i).toString();

    // Exactly one Metadata child must remain, and the name it carried must appear in the saved
    // text.
    int metadataChildren = 0;

    for (const auto& child : state)
        metadataChildren += child.hasType ("Metadata") ? 1 : 0;

    EXPECT_EQ (metadataChildren, 1);
    EXPECT_NE (textOf (feeder.currentChunk()).find ("preset_name=\"absurd\""), std::string::npos);
}

TEST (HostileChunkRestore, ThousandsOfChildrenForOneObjectLeaveTheLastOnesSettings)
{
    std::string children;

    // All 3000 children target pole 3, channel 1, with freq 100 + i % 500; the last one, i = 3000,
    // gives 100 + 0 = 100, which is the expected value.
    for (int i = 1; i <= 3000; ++i)
        children += "<Resonator freq=\"" + std::to_string (100 + i % 500) + "\" feed=\"0.5\" pole=\"3\" channel=\"1\"/>";

    VesmarAudioProcessor processor;
    ChunkFuzzing feeder (processor);

    const auto chunk = HostileChunks::wrap ("<Vesmar>" + children + "</Vesmar>");
    ASSERT_TRUE (feeder.restoreAndProcess (chunk.data(), chunk.size()));

    const auto resonator = engineChild (stateTree (feeder), "Resonator", 3, 1);
    EXPECT_EQ ((double) resonator["freq"], 100.0 + 3000 % 500);
    EXPECT_EQ ((double) resonator["feed"], 0.5);
}
