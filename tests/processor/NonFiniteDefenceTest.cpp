// The wet path's last line of defence: however a value that is not a finite
// number gets into a feedback loop (a resonator, a diffuser, a DC blocker),
// no output sample carries it, the loops of its channel start again from
// silence within the block, and the other channel does not notice.

#include "tests/processor/TwinProcessors.h"

#include <functional>
#include <limits>

using namespace twins;

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    struct Poison
    {
        const char* name;
        int channel;
        std::function<void (VesmarAudioProcessorTestPeer&)> apply;
    };

    void PrintTo (const Poison& poison, std::ostream* out)
    {
        *out << poison.name;
    }

    const Poison poisons[] =
    {
        { "DcBlockerOutput", 0, [] (auto& peer) { peer.dcBlocker (0).previousOutput = notANumber; } },
        { "DcBlockerInput", 1, [] (auto& peer) { peer.dcBlocker (1).previousInput = std::numeric_limits<float>::infinity(); } },
        { "Resonator", 1, [] (auto& peer) { peer.resonator (2, 1).processSample (notANumber); } },
        { "Diffuser", 0, [] (auto& peer) { peer.diffuser (0).processSample (notANumber); } },
    };

    bool channelsMatch (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        return std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                            sizeof (float) * (size_t) a.getNumSamples()) == 0;
    }
}

class PoisonedFeedbackTest : public ::testing::TestWithParam<Poison>
{
};

TEST_P (PoisonedFeedbackTest, IsClearedWithinTheBlock)
{
    const auto& poison = GetParam();

    Twins twins;
    Twins::prepare (twins.first, 48000.0, 512, 1);
    Twins::prepare (twins.second, 48000.0, 512, 1);
    Twins::process (twins.first, { 512, 512 });
    Twins::process (twins.second, { 512, 512 });

    VesmarAudioProcessorTestPeer peer (twins.first);
    poison.apply (peer);

    const auto poisoned = Twins::process (twins.first, { 512, 512, 512 }, 1024);
    const auto clean = Twins::process (twins.second, { 512, 512, 512 }, 1024);
    const auto otherChannel = 1 - poison.channel;

    for (size_t block = 0; block < poisoned.size(); ++block)
    {
        EXPECT_TRUE (allFinite (poisoned[block])) << "block " << block;
        EXPECT_TRUE (channelsMatch (poisoned[block], clean[block], otherChannel)) << "block " << block;
    }

    EXPECT_TRUE (std::isfinite (peer.dcBlocker (poison.channel).previousOutput));
    EXPECT_TRUE (std::isfinite (twins.first.outputLevel.load()));
}

INSTANTIATE_TEST_SUITE_P (Table, PoisonedFeedbackTest, ::testing::ValuesIn (poisons),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (NonFiniteDefence, FiniteButHugeInputNeverComesOutAsNaN)
{
    // Samples near the largest float overflow the grain sums, and the sine
    // of an infinity is NaN: a route into the resonators from finite input.
    Twins twins;
    Twins::prepare (twins.first, 44100.0, 256, 1);

    juce::AudioBuffer<float> huge (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 40; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
                huge.setSample (channel, i, ((i + block) % 3 == 0 ? -3.0e38f : 3.0e38f));

        twins.first.processBlock (huge, midi);
        ASSERT_TRUE (allFinite (huge)) << "block " << block;
        ASSERT_TRUE (std::isfinite (twins.first.outputLevel.load())) << "block " << block;
    }

    for (const auto& block : Twins::process (twins.first, { 256, 256, 256 }))
        EXPECT_TRUE (allFinite (block));
}
