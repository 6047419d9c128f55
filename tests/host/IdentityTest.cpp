// What a VST 2.4 host reads about the plug-in: names, versions, identifier,
// flags, channels, counts and capability answers.

#include "tests/host/PluginUnderTest.h"

#include <algorithm>

using vesmarhost::VstPluginInstance;

namespace
{
    // Packs a four-character code into one int, first character in the top byte and last in the
    // bottom. Being constexpr, it gives the identifier a host reads, worked out at compile time.
    constexpr int packedId (const char (&text)[5])
    {
        return (text[0] << 24) | (text[1] << 16) | (text[2] << 8) | text[3];
    }
}

TEST_F (PluginTest, NamesItselfAndItsMaker)
{
    EXPECT_EQ (plugin->getEffectName(), "Vesmar");
    EXPECT_EQ (plugin->getProductString(), "Vesmar");
    EXPECT_EQ (plugin->getVendorString(), "Halvane_Vorlen");
}

TEST_F (PluginTest, HasUniqueIdentifierPackedFromItsCode)
{
    // Checked twice: against the packing of the code and against the literal number. A change in
    // either the code or the packing rule then fails one of the two.
    EXPECT_EQ (plugin->getUniqueId(), packedId ("hvVs"));
    EXPECT_EQ (plugin->getUniqueId(), 1752585843);
}

TEST_F (PluginTest, ReportsVersionHundredInRecordAndAnswer)
{
    // Both version answers must read 100. The value a host reads directly and the vendor version
    // request are kept in step.
    EXPECT_EQ (plugin->getVersion(), 100);
    EXPECT_EQ (plugin->getVendorVersion(), 100);
}

TEST_F (PluginTest, SpeaksVst24)
{
    // VST 2.4 reports its version as the integer 2400.
    EXPECT_EQ (plugin->getVstVersion(), 2400);
}

TEST_F (PluginTest, IsAnEffectNotAnInstrument)
{
    EXPECT_EQ (plugin->getPlugCategory(), kPlugCategEffect);
    EXPECT_FALSE (plugin->hasFlag (effFlagsIsSynth));
}

TEST_F (PluginTest, FlagsEditorReplacingAndChunksWithoutDoublePrecision)
{
    // The editor flag is expected only when this build has the editor, and the other two flags in
    // every build. getFlags must equal exactly this set, so any extra flag also fails.
    const auto expected = (pluginHasEditor ? effFlagsHasEditor : 0)
                        | effFlagsCanReplacing
                        | effFlagsProgramChunks;

    EXPECT_EQ (plugin->getFlags(), expected);
    EXPECT_FALSE (plugin->hasFlag (effFlagsCanDoubleReplacing));
    EXPECT_FALSE (plugin->hasFlag (effFlagsNoSoundInStop)); // it rings on after its input stops
}

TEST_F (PluginTest, HasStereoInputAndOutput)
{
    EXPECT_EQ (plugin->getNumInputs(), 2);
    EXPECT_EQ (plugin->getNumOutputs(), 2);
}

TEST_F (PluginTest, HasOneProgramWithoutAName)
{
    EXPECT_EQ (plugin->getNumPrograms(), 1);
    // Only program 0 exists. The current program reads 0, and asking for the indexed name of
    // program 1 answers 0, with no name given.
    EXPECT_EQ (plugin->dispatch (effGetProgram), 0);
    EXPECT_EQ (plugin->getProgramName(), "");
    EXPECT_EQ (plugin->getProgramNameIndexed (0), "");
    EXPECT_EQ (plugin->dispatch (effGetProgramNameIndexed, 1, 0, nullptr, 0.0f), 0);

    // Selecting program 0 and renaming it must change nothing. Afterwards the current program is
    // still 0 and its name is still empty, so the rename is ignored.
    plugin->dispatch (effSetProgram, 0, 0, nullptr, 0.0f);
    char name[] = "Renamed";
    plugin->dispatch (effSetProgramName, 0, 0, name, 0.0f);

    EXPECT_EQ (plugin->dispatch (effGetProgram), 0);
    EXPECT_EQ (plugin->getProgramName(), "");
}

TEST_F (PluginTest, HasTenParameters)
{
    EXPECT_EQ (plugin->getNumParameters(), 10);
}

TEST_F (PluginTest, HasNoLatencyAndNoTail)
{
    // Read before any preparation and again after preparing at two rates, so a latency or tail
    // that depends on the sample rate would fail.
    EXPECT_EQ (plugin->getInitialDelay(), 0);
    EXPECT_EQ (plugin->getTailSize(), 0);

    for (auto rate : { 48000.0, 192000.0 })
    {
        plugin->prepare (rate, 512);

        EXPECT_EQ (plugin->getInitialDelay(), 0);
        EXPECT_EQ (plugin->getTailSize(), 0);
    }
}

TEST_F (PluginTest, AsksForMidiOnEveryResume)
{
    // Counts, among the requests the plug-in sent to the host, those asking for MIDI with value 1.
    // Expecting exactly 1 after each prepare relies on takeHostRequests handing over only requests
    // not taken before.
    const auto wantMidiRequests = [this]
    {
        const auto requests = plugin->takeHostRequests();
        return std::count_if (requests.begin(), requests.end(), [] (const VstPluginInstance::HostRequest& request)
        {
            return request.opcode == audioMasterWantMidi && request.value == 1;
        });
    };

    // Takes the requests made while loading first, so the first count sees only those from the
    // first prepare.
    plugin->takeHostRequests();
    plugin->prepare (44100.0, 256);
    EXPECT_EQ (wantMidiRequests(), 1);

    // A second prepare must ask again, once, instead of relying on the request made at the first.
    plugin->prepare (96000.0, 64);
    EXPECT_EQ (wantMidiRequests(), 1);
}

//==============================================================================
struct CapabilityAnswer
{
    const char* text;
    // Expected reply, following VST 2.4: 1 for yes, -1 for no, 0 for no answer.
    VstIntPtr answer;
};

// Prints an empty query as (empty) so that its failure message still names it.
void PrintTo (const CapabilityAnswer& query, std::ostream* out)
{
    *out << "text " << (*query.text != 0 ? query.text : "(empty)");
}

class CapabilityTest : public PluginTest,
                       public ::testing::WithParamInterface<CapabilityAnswer>
{
};

TEST_P (CapabilityTest, AnswersAsTheProductDoes)
{
    EXPECT_EQ (plugin->canDo (GetParam().text), GetParam().answer) << GetParam().text;
}

// The first eleven queries are claimed, refused or left open. The rest are near misses in case,
// length or a trailing space, and each must fall to 0.
INSTANTIATE_TEST_SUITE_P (EveryQuery, CapabilityTest, ::testing::Values (
    CapabilityAnswer { "receiveVstEvents", 1 },
    CapabilityAnswer { "receiveVstMidiEvent", 1 },
    CapabilityAnswer { "receiveVstMidiEvents", 1 },
    CapabilityAnswer { "sendVstEvents", -1 },
    CapabilityAnswer { "sendVstMidiEvent", -1 },
    CapabilityAnswer { "sendVstMidiEvents", -1 },
    CapabilityAnswer { "receiveVstTimeInfo", 1 },
    CapabilityAnswer { "conformsToWindowRules", 1 },
    CapabilityAnswer { "bypass", 1 },
    CapabilityAnswer { "openCloseAnyThread", -1 },
    CapabilityAnswer { "MPE", 0 },
    // Compared as whole, case-sensitive texts.
    CapabilityAnswer { "Bypass", 0 },
    CapabilityAnswer { "BYPASS", 0 },
    CapabilityAnswer { "mpe", 0 },
    CapabilityAnswer { "receiveVstEvent", 0 },
    CapabilityAnswer { "bypass ", 0 },
    CapabilityAnswer { "", 0 },
    CapabilityAnswer { "offline", 0 },
    CapabilityAnswer { "midiProgramNames", 0 }));

TEST_F (PluginTest, FrameworkAnswersTwoQueriesOfItsOwn)
{
    // The framework's wrapper answers these two before the plug-in is asked,
    // so they differ from "any other text gets 0". Pinned here so that a
    // change in the framework shows up.
    EXPECT_EQ (plugin->canDo ("supportsViewDpiScaling"), 1);
    // Both sides are cast to int, so only the low 32 bits are compared, whatever sign the wider
    // VstIntPtr answer carries.
    EXPECT_EQ ((int) plugin->canDo ("hasCockosExtensions"), (int) 0xbeef0000);
}
