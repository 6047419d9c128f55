// The state the host saves with its project: the tree, the chunk and the
// restore rules, on the processor itself.

#include <gtest/gtest.h>

#include "processor/VesmarAudioProcessor.h"
#include "tests/processor/state/HostileChunks.h"
#include "tests/processor/state/ProcessorChunks.h"
#include "tests/support/SineBlocks.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
    using ProcessorChunks::save;
    using ProcessorChunks::restore;
    using ProcessorChunks::textOf;

    // Parses a saved chunk's text back into a tree, so a test can inspect what save wrote.
    juce::ValueTree treeOf (const std::vector<char>& chunk)
    {
        return juce::ValueTree::fromXml (textOf (chunk));
    }

    // Child type names in document order, duplicates kept, so that whole child sequences can be
    // compared.
    juce::StringArray childTypes (const juce::ValueTree& tree)
    {
        juce::StringArray types;

        for (const auto& child : tree)
            types.add (child.getType().toString());

        return types;
    }

    /** A processor prepared as the host would, at a rate, with a block run. */
    struct PreparedProcessor
    {
        // Switches the processor on at the rate and plays one block, so any state that processing
        // sets is in place before the test saves or restores.
        explicit PreparedProcessor (double rate)
        {
            vesmartest::switchOn (processor, rate);
            vesmartest::playSineBlocks (processor, 1);
        }

        // Releases resources on the way out, to match the switch-on in the constructor.
        ~PreparedProcessor()    { processor.releaseResources(); }

        VesmarAudioProcessor processor;
    };

    // The 19 children expected at the end of every saved tree, compared as an ordered list: two
    // runs of a Diffuser followed by four Granulizer and Resonator pairs, then one Metadata.
    const juce::StringArray engineAndMetadataChildren {
        "Diffuser", "Granulizer", "Resonator", "Granulizer", "Resonator", "Granulizer", "Resonator", "Granulizer", "Resonator",
        "Diffuser", "Granulizer", "Resonator", "Granulizer", "Resonator", "Granulizer", "Resonator", "Granulizer", "Resonator",
        "Metadata"
    };

    // Keeps the last count types by removing all the ones before them; with 19 it picks out the
    // engine and Metadata children after the PARAM children and any carried ones.
    juce::StringArray lastChildren (const juce::ValueTree& tree, int count)
    {
        auto types = childTypes (tree);
        types.removeRange (0, types.size() - count);
        return types;
    }
}

TEST (ProcessorHostState, TheChunkHoldsOneLineOfTheStateTreeInTheFrameworksWrapper)
{
    VesmarAudioProcessor processor;
    const auto chunk = save (processor);

    // More than 9 bytes are needed: 4 of magic, 4 of length, a trailing zero, and at least one
    // byte of text.
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (std::string (chunk.data(), 4), "VC2!");

    // Assembled low byte first, so the stored length is little-endian; the casts through unsigned
    // char keep bytes above 127 from sign-extending.
    const auto length = (std::uint32_t) (unsigned char) chunk[4] | ((std::uint32_t) (unsigned char) chunk[5] << 8)
                      | ((std::uint32_t) (unsigned char) chunk[6] << 16) | ((std::uint32_t) (unsigned char) chunk[7] << 24);
    // The length counts only the text, not the magic, the length field or the trailing zero.
    EXPECT_EQ (length, chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);

    const auto text = textOf (chunk);
    // rfind at position 0 tests for a prefix: the text must begin with the root tag, with no XML
    // declaration, and must be a single line with no embedded zero.
    EXPECT_EQ (text.rfind ("<Vesmar>", 0), 0u);
    EXPECT_EQ (text.find ("<?xml"), std::string::npos);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);

    const auto tree = treeOf (chunk);
    // 10 PARAM children come first, then the 19 engine and Metadata children.
    ASSERT_EQ (tree.getNumChildren(), 10 + 19);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (tree.getChild (i).getType().toString(), "PARAM");

    EXPECT_EQ (lastChildren (tree, 19), engineAndMetadataChildren);
    // Child 28 is the last one, the Metadata, and a new processor names its preset INIT.
    EXPECT_EQ (tree.getChild (28)["preset_name"].toString(), "INIT");
}

TEST (ProcessorHostState, ASaveAndRestoreAppliesEveryChildAndLeavesOnlyParameters)
{
    PreparedProcessor source (44100.0), target (44100.0);
    source.processor.currentPreset.setName ("Glass Harp");
    source.processor.parameters.getParameter ("dry_wet")->setValueNotifyingHost (0.8f);

    const auto chunk = save (source.processor);
    restore (target.processor, chunk);

    // The parameter state holds nothing but the parameters.
    const auto state = target.processor.parameters.copyState();
    EXPECT_EQ (state.getType().toString(), "Vesmar");
    // After a restore the parameter state holds only the 10 PARAM children, whatever else the
    // chunk contained.
    EXPECT_EQ (state.getNumChildren(), 10);

    for (const auto& child : state)
        EXPECT_EQ (child.getType().toString(), "PARAM");

    EXPECT_EQ (target.processor.currentPreset.getName(), "Glass Harp");
    EXPECT_FLOAT_EQ (target.processor.parameters.getParameter ("dry_wet")->getValue(), 0.8f);
    // The parameter state holds only PARAM children, so the other 19 children in this save come
    // from elsewhere in the processor; equal text shows that every one of them was applied.
    EXPECT_EQ (textOf (save (target.processor)), textOf (chunk));
}

TEST (ProcessorHostState, ManyRandomInstancesRoundTripByteForByte)
{
    // Three rates with 60 randomized states each; every state is restored into a fresh processor
    // at the same rate and must save to identical text.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        PreparedProcessor first (rate);

        for (int instance = 0; instance < 60; ++instance)
        {
            first.processor.randomizeAll();
            first.processor.parameterRandomizer.randomize();
            // A block is played after both randomizers and before the save, so the state that
            // processing updates is already in the chunk.
            vesmartest::playSineBlocks (first.processor, 1);
            const auto chunk = save (first.processor);

            // A new processor for each instance, so nothing left from an earlier restore can make
            // the texts match.
            PreparedProcessor second (rate);
            restore (second.processor, chunk);
            ASSERT_EQ (textOf (save (second.processor)), textOf (chunk)) << "at " << rate << " Hz";
        }
    }
}

TEST (ProcessorHostState, RestoreEdgeCases)
{
    struct Case
    {
        const char* name;
        std::string text;
        // Receives the processor after the restore and the chunk saved just before it, so a case
        // can compare what changed.
        std::function<void (VesmarAudioProcessor&, const std::vector<char>& before)> check;
    };

    const Case cases[] = {
        { "another root name is applied and becomes the parameter state's type",
          "<Other><Metadata preset_name=\"Renamed\"/><Resonator freq=\"321\" feed=\"0.25\" pole=\"0\" channel=\"1\"/></Other>",
          [] (VesmarAudioProcessor& p, const std::vector<char>&)
          {
              EXPECT_EQ (p.currentPreset.getName(), "Renamed");
              EXPECT_EQ (p.getEngineSettings().read().resonators[0][1].freq, 321.0f);
              EXPECT_EQ (p.parameters.copyState().getType().toString(), "Other");
              EXPECT_EQ (textOf (save (p)).rfind ("<Other>", 0), 0u);
          } },
        { "tags out of range are carried along ahead of the engine children",
          "<Vesmar><Granulizer size=\"300\" pole=\"4\" channel=\"0\"/><Granulizer size=\"300\" pole=\"0\" channel=\"2\"/>"
          "<Granulizer size=\"300\" channel=\"0\"/><Unknown a=\"1\"/></Vesmar>",
          [] (VesmarAudioProcessor& p, const std::vector<char>& before)
          {
              const auto saved = treeOf (save (p));
              // The three Granulizers, one with pole 4, one with channel 2 and one with no pole,
              // are kept in their order together with Unknown.
              const juce::StringArray carried { "Granulizer", "Granulizer", "Granulizer", "Unknown" };
              auto types = childTypes (saved);
              EXPECT_EQ (lastChildren (saved, 19), engineAndMetadataChildren);
              // Removing the last 19 children and the PARAM children leaves just the carried ones,
              // which shows they sit between the two groups.
              types.removeRange (types.size() - 19, 19);
              types.removeString ("PARAM");
              EXPECT_EQ (types, carried);

              // The engine itself is unchanged.
              auto engineBefore = treeOf (before), engineAfter = saved;
              // The first 18 of the last 19 are the engine children, and each must match the one
              // saved before the restore.
              for (int i = 0; i < 18; ++i)
                  EXPECT_TRUE (engineAfter.getChild (engineAfter.getNumChildren() - 19 + i)
                                   .isEquivalentTo (engineBefore.getChild (engineBefore.getNumChildren() - 19 + i)));
          } },
        { "no Metadata child leaves the preset name",
          "<Vesmar><Diffuser feed=\"0.5\" channel=\"0\"/></Vesmar>",
          [] (VesmarAudioProcessor& p, const std::vector<char>&)
          {
              // With no Metadata child, the name stays at Before, which the loop below sets before
              // each restore.
              EXPECT_EQ (p.currentPreset.getName(), "Before");
              EXPECT_EQ (p.getEngineSettings().read().diffusers[0].feed, 0.5f);
          } },
        { "a Metadata child without a name empties it",
          "<Vesmar><Metadata/></Vesmar>",
          [] (VesmarAudioProcessor& p, const std::vector<char>&) { EXPECT_EQ (p.currentPreset.getName(), ""); } },
        { "of two children for one object the second remains",
          "<Vesmar><Resonator freq=\"200\" feed=\"0.1\" pole=\"1\" channel=\"0\"/>"
          "<Resonator freq=\"400\" feed=\"0.2\" pole=\"1\" channel=\"0\"/></Vesmar>",
          [] (VesmarAudioProcessor& p, const std::vector<char>&)
          {
              // Pole 1, channel 0 holds the second child's values, so the later child wins.
              EXPECT_EQ (p.getEngineSettings().read().resonators[1][0].freq, 400.0f);
              EXPECT_EQ (p.getEngineSettings().read().resonators[1][0].feed, 0.2f);
          } },
        { "a name made of references and other scripts survives",
          "<Vesmar><Metadata preset_name=\"&#71;r&#252;&#223;e &amp; &#x1F3B9; \xe2\x82\xac\"/></Vesmar>",
          [] (VesmarAudioProcessor& p, const std::vector<char>&)
          {
              // Decimal and hex character references, an escaped ampersand and raw UTF-8 must all
              // decode into the name; a save and a restore into another processor must give the
              // same name back.
              EXPECT_EQ (p.currentPreset.getName(), juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e & \xf0\x9f\x8e\xb9 \xe2\x82\xac"));
              VesmarAudioProcessor other;
              restore (other, save (p));
              EXPECT_EQ (other.currentPreset.getName(), p.currentPreset.getName());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts on a fresh processor at 44100 Hz whose name is Before, and its chunk is
        // saved first so that check can compare against it.
        PreparedProcessor prepared (44100.0);
        prepared.processor.currentPreset.setName ("Before");
        const auto before = save (prepared.processor);

        restore (prepared.processor, HostileChunks::wrap (c.text));
        c.check (prepared.processor, before);
    }
}

TEST (ProcessorHostState, RestoredParameterValuesAreTheValuesTheHostReadsBack)
{
    struct Case
    {
        const char* name;
        std::string params;
        const char* parameterID;
        float expected;
    };

    // The expectations are real values, not normalised ones. 7 ends at in_gain's top, 6; -3 rises
    // to x_traj_range's start, 0.1; and 0.12345 snaps to 0.123. abc reads as 0 and likewise ends
    // at 0.1. A child of another type is applied by its id alone.
    const Case cases[] = {
        { "a value above the range is brought to its end", "<PARAM id=\"in_gain\" value=\"7\"/>", "in_gain", 6.0f },
        { "a value below the range is brought to its start", "<PARAM id=\"x_traj_range\" value=\"-3\"/>", "x_traj_range", 0.1f },
        { "a value off the interval is snapped", "<PARAM id=\"x_pos\" value=\"0.12345\"/>", "x_pos", 0.123f },
        { "another spelling of a number", "<PARAM id=\"dry_wet\" value=\"5e-1\"/>", "dry_wet", 0.5f },
        { "no value asks for the default", "<PARAM id=\"out_gain\"/>", "out_gain", 0.0f },
        { "text that is no number reads as 0", "<PARAM id=\"y_traj_range\" value=\"abc\"/>", "y_traj_range", 0.1f },
        { "of two children for one parameter the second remains",
          "<PARAM id=\"y_pos\" value=\"0.2\"/><PARAM id=\"y_pos\" value=\"0.7\"/>", "y_pos", 0.7f },
        { "a child of another type with a parameter's id", "<Other id=\"x_traj_amount\" value=\"0.25\"/>", "x_traj_amount", 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedProcessor prepared (44100.0);
        auto& processor = prepared.processor;

        // Every parameter away from its default first, so that a default shows.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.61f);

        restore (processor, HostileChunks::wrap ("<Vesmar>" + c.params + "</Vesmar>"));

        // getRawParameterValue gives the real value, so the expectation is in the parameter's own
        // units.
        const auto* raw = processor.parameters.getRawParameterValue (c.parameterID);
        EXPECT_NEAR (raw->load(), c.expected, 1.0e-6f);

        // The state says what every parameter holds, in every child that names it.
        const auto state = processor.parameters.copyState();

        for (const auto& child : state)
        {
            // Children whose id names no parameter are skipped, because getRawParameterValue
            // returns null for them.
            if (auto* value = processor.parameters.getRawParameterValue (child["id"].toString()))
            {
                // The value stored in the state must equal what the parameter holds after clamping
                // and snapping, so the state never disagrees with what the host reads.
                EXPECT_EQ ((float) child["value"], value->load()) << child["id"].toString();
            }
        }

        // And a save restores exactly these values, byte for byte.
        const auto saved = save (processor);
        PreparedProcessor other (44100.0);
        restore (other.processor, saved);

        for (auto* parameter : processor.getParameters())
        {
            // A dynamic_cast to a reference throws std::bad_cast if a parameter is not a
            // RangedAudioParameter, which fails the test.
            const auto& id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID;
            EXPECT_EQ (other.processor.parameters.getRawParameterValue (id)->load(),
                       processor.parameters.getRawParameterValue (id)->load()) << id;
        }

        // A byte-for-byte match also shows that saving a restored state does not move any value
        // again.
        EXPECT_EQ (textOf (save (other.processor)), textOf (saved));
    }
}

TEST (ProcessorHostState, EveryRestoredValueIsOneTheParameterKeeps)
{
    // Values anywhere in and around each range: what the restore writes into
    // the state is what the parameter ends up holding.
    PreparedProcessor prepared (48000.0);
    auto& processor = prepared.processor;
    std::mt19937 random (1905);

    for (int round = 0; round < 200; ++round)
    {
        std::string params;

        for (auto* parameter : processor.getParameters())
        {
            const auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
            const auto range = ranged.getNormalisableRange();
            // Draws from the range widened on each side by a fifth of its span, so 0 to 1 becomes
            // -0.2 to 1.2 and about two sevenths of the draws fall outside the range.
            std::uniform_real_distribution<float> around (range.start - 0.2f * (range.end - range.start),
                                                          range.end + 0.2f * (range.end - range.start));
            // Each value is written with 9 decimal places, so the restore has to clamp and snap
            // text that carries extra digits.
            params += "<PARAM id=\"" + ranged.paramID.toStdString() + "\" value=\"" + juce::String (around (random), 9).toStdString() + "\"/>";
        }

        restore (processor, HostileChunks::wrap ("<Vesmar>" + params + "</Vesmar>"));
        const auto state = processor.parameters.copyState();

        for (const auto& child : state)
        {
            const auto id = child["id"].toString();
            // The first mismatch stops the test; the id, the round and the fixed seed let that
            // round be replayed.
            ASSERT_EQ ((float) child["value"], processor.parameters.getRawParameterValue (id)->load()) << id << " in round " << round;
        }
    }
}

TEST (ProcessorHostState, BrokenChunksChangeNothing)
{
    const std::string text = "<Vesmar><Metadata preset_name=\"Changed\"/></Vesmar>";
    // A stored length three bytes short cuts the closing tag to </Vesm, so the text that is read
    // is not well-formed.
    auto shortLength = HostileChunks::wrap (text, (juce::int64) text.size() - 3);

    // Eight bytes give a header that claims 100 bytes but holds no text. As a signed 32-bit value,
    // 0xfffffff0 is -16. The other magic changes only the first byte.
    const std::pair<const char*, std::vector<char>> chunks[] = {
        { "exactly eight bytes",        { 'V', 'C', '2', '!', 100, 0, 0, 0 } },
        { "stored length 0",            HostileChunks::wrap (text, 0) },
        { "stored length negative",     HostileChunks::wrap (text, 0xfffffff0) },
        { "another magic",              [&] { auto c = HostileChunks::wrap (text); c[0] = 'X'; return c; }() },
        { "text that is not XML",       HostileChunks::wrap ("Vesmar preset_name=Changed") },
        { "length cutting the text",    shortLength },
    };

    PreparedProcessor prepared (44100.0);
    prepared.processor.currentPreset.setName ("Kept");
    const auto before = save (prepared.processor);

    for (const auto& [name, chunk] : chunks)
    {
        // Every chunk is restored onto the same processor, and each save must equal the one from
        // before the loop, so no chunk may leave a partial change for the next.
        restore (prepared.processor, chunk);
        EXPECT_EQ (save (prepared.processor), before) << name;
        EXPECT_EQ (prepared.processor.currentPreset.getName(), "Kept") << name;
    }
}

TEST (ProcessorHostState, OnlyTheFirstNBytesOfALongerTextAreRead)
{
    const std::string text = "<Vesmar><Metadata preset_name=\"First\"/></Vesmar>";
    // The stored length ends right after </Vesmar>, so the Metadata appended after it lies outside
    // the read and the name must be First.
    auto chunk = HostileChunks::wrap (text + "<Metadata preset_name=\"Second\"/>", (juce::int64) text.size());

    VesmarAudioProcessor processor;
    restore (processor, chunk);
    EXPECT_EQ (processor.currentPreset.getName(), "First");
}

TEST (ProcessorHostState, SavingChangesNothing)
{
    PreparedProcessor prepared (48000.0);
    const auto settings = prepared.processor.getEngineSettings().read();
    const auto first = save (prepared.processor);
    const auto second = save (prepared.processor);

    EXPECT_EQ (first, second);
    // A save must not leave the engine and Metadata children in the parameter state.
    EXPECT_EQ (prepared.processor.parameters.copyState().getNumChildren(), 10);
    const auto after = prepared.processor.getEngineSettings().read();
    // memcmp compares the settings bit for bit, so even a NaN that became a different NaN would
    // fail where a float comparison could not tell.
    EXPECT_EQ (std::memcmp (&settings.resonators, &after.resonators, sizeof (settings.resonators)), 0);
    EXPECT_EQ (std::memcmp (&settings.diffusers, &after.diffusers, sizeof (settings.diffusers)), 0);
}

// Constructing a processor installs a new SIGSEGV handler, and destroying a second instance while
// the first lives must keep it; the old handler returns only once every instance is gone.
TEST (ProcessorHostState, TheCrashHandlerStaysWhileAnyInstanceLives)
{
    struct sigaction before {}, withOne {}, afterOneOfTwo {};
    // sigaction with a null new action only reads the current handler.
    sigaction (SIGSEGV, nullptr, &before);

    auto first = std::make_unique<VesmarAudioProcessor>();
    sigaction (SIGSEGV, nullptr, &withOne);
    EXPECT_NE (withOne.sa_handler, before.sa_handler);

    {
        // Built and destroyed within this block while first still lives.
        VesmarAudioProcessor second;
    }

    sigaction (SIGSEGV, nullptr, &afterOneOfTwo);
    EXPECT_EQ (afterOneOfTwo.sa_handler, withOne.sa_handler);

    first.reset();
    struct sigaction afterAll {};
    sigaction (SIGSEGV, nullptr, &afterAll);
    EXPECT_EQ (afterAll.sa_handler, before.sa_handler);
}
