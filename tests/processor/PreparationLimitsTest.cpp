// Sample rates and block sizes a host should never send: the processor passes
// its input through at an unsupported rate, caps the block size it prepares
// for, and afterwards carries on as if the bad preparation had never come.

#include "processor/ProcessingLimits.h"
#include "tests/processor/TwinProcessors.h"

#include <climits>
#include <limits>

using namespace twins;

namespace
{
    // A named sample rate for the parameterised test. The name becomes the test's suffix and its
    // printed form.
    struct Rate
    {
        const char* name;
        double sampleRate;
    };

    // gtest calls PrintTo to show a parameter in failure output. Only the name is printed.
    void PrintTo (const Rate& rate, std::ostream* out)
    {
        *out << rate.name;
    }

    // Non-finite, non-positive, very low and very high rates. The test expects the processor to
    // pass input through at each of them.
    const Rate unsupportedRates[] =
    {
        { "Zero", 0.0 },
        { "Negative", -48000.0 },
        { "NaN", std::numeric_limits<double>::quiet_NaN() },
        { "Infinite", std::numeric_limits<double>::infinity() },
        { "BelowDcBlockerLimit", 62.0 },
        { "JustBelowRange", 7999.0 },
        { "JustAboveRange", 384001.0 },
        { "Billion", 1.0e9 },
        { "Huge", 1.0e300 },
    };
}

class UnsupportedRateTest : public ::testing::TestWithParam<Rate>
{
};

TEST_P (UnsupportedRateTest, PassesTheInputThroughUntilASupportedRateIsPrepared)
{
    Twins twins;
    // Both twins are prepared and run identically first. They share the same history before the
    // first one receives the bad rate.
    Twins::prepare (twins.first, 48000.0, 512, 1);
    Twins::prepare (twins.second, 48000.0, 512, 1);
    Twins::process (twins.first, { 512, 512 });
    Twins::process (twins.second, { 512, 512 });

    // A direct prepareToPlay call with the unsupported rate. Only the first twin gets it.
    twins.first.prepareToPlay (GetParam().sampleRate, 512);

    juce::MidiBuffer midi;

    // The sizes include an empty block and a 4096-sample block, larger than the 512 prepared for.
    // Each must come back unchanged.
    for (int size : { 512, 0, 17, 4096 })
    {
        // Offset 3 makes this input differ from the default makeInput (2, 512) used in the last
        // check.
        const auto input = ProcessorFixture::makeInput (2, size, 3);
        auto block = input;
        twins.first.processBlock (block, midi);

        EXPECT_TRUE (sameSamples (block, input)) << size << " samples";
        // The level stays at zero while input is only passed through.
        EXPECT_EQ (twins.first.outputLevel.load(), 0.0f);
    }

    // Back at a supported rate, it sounds exactly like its twin, which never
    // saw the unsupported one.
    Twins::prepare (twins.first, 48000.0, 512, 2);
    Twins::prepare (twins.second, 48000.0, 512, 2);
    // The block sizes mix short and long blocks; 1000 exceeds the prepared 512.
    const auto first = Twins::process (twins.first, { 512, 100, 512, 1000 });
    const auto second = Twins::process (twins.second, { 512, 100, 512, 1000 });

    for (size_t block = 0; block < first.size(); ++block)
    {
        EXPECT_TRUE (allFinite (first[block]));
        EXPECT_TRUE (sameSamples (first[block], second[block])) << "block " << block;
    }

    // Guards against a match that would be trivial if both twins were merely passing input
    // through.
    EXPECT_FALSE (sameSamples (first[0], ProcessorFixture::makeInput (2, 512))) << "processed, not passed through";
}

INSTANTIATE_TEST_SUITE_P (Table, UnsupportedRateTest, ::testing::ValuesIn (unsupportedRates),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST_F (ProcessorFixture, RatesAtTheEdgesOfTheRangeAreProcessed)
{
    // Values a thousandth of a hertz past either edge are already refused, while the edges
    // themselves are accepted below.
    EXPECT_FALSE (ProcessingLimits::isSupportedSampleRate (7999.999));
    EXPECT_FALSE (ProcessingLimits::isSupportedSampleRate (384000.001));

    for (double rate : { ProcessingLimits::lowestSampleRate, ProcessingLimits::highestSampleRate })
    {
        ASSERT_TRUE (ProcessingLimits::isSupportedSampleRate (rate));
        // Dry/wet is set to its top, so processing is bound to show in the output.
        processor.getParameters()[ParameterSet::dryWet]->setValueNotifyingHost (1.0f);
        processor.prepareToPlay (rate, 256);
        EXPECT_EQ (peer.sampleRate(), rate);

        // 4096 samples is sixteen times the 256 announced, so this block is also longer than
        // prepared.
        const auto input = makeInput (2, 4096);
        auto block = input;
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        // The output must differ from the input: at these rates the signal is processed, not
        // passed through.
        EXPECT_FALSE (sameSamples (block, input)) << rate;
        EXPECT_TRUE (allFinite (block)) << rate;
    }
}

TEST_F (ProcessorFixture, AnUnsupportedRateChangesNothingThatWasPrepared)
{
    processor.prepareToPlay (48000.0, 512);
    // Sizes from the valid preparation, recorded for comparison after the bad call.
    const auto bufferLength = peer.granulizer (0, 0).getBufferLength();
    const auto stageDelay = peer.diffuser (0).getStage (0).getDelay();

    // An unsupported rate together with a huge block size. Nothing prepared earlier may change,
    // including the buffers that depend on the block size.
    processor.prepareToPlay (1.0e9, 1 << 30);

    EXPECT_EQ (peer.sampleRate(), 48000.0);
    EXPECT_EQ (peer.granulizer (0, 0).getBufferLength(), bufferLength);
    EXPECT_EQ (peer.diffuser (0).getStage (0).getDelay(), stageDelay);
    // The piece length is the prepared block size plus 32: 512 + 32 = 544, the same as before the
    // bad call.
    EXPECT_EQ (peer.dryBuffer().getNumSamples(), 512 + 32);
    EXPECT_EQ (processor.getMaximumPieceLength(), 512 + 32);
}

//==============================================================================
namespace
{
    // A block size the host announces, paired with the size the processor is expected to prepare
    // for.
    struct BlockSize
    {
        const char* name;
        int announced;
        int prepared;
    };

    void PrintTo (const BlockSize& size, std::ostream* out)
    {
        *out << size.name;
    }

    // Non-positive sizes map to the unknown-size value. Sizes above 65536 are capped at 65536. 1
    // and 65536 are kept as they are.
    const BlockSize announcedBlockSizes[] =
    {
        { "Zero", 0, ProcessingLimits::unknownBlockSize },
        { "Negative", -512, ProcessingLimits::unknownBlockSize },
        { "Smallest", INT_MIN, ProcessingLimits::unknownBlockSize },
        { "One", 1, 1 },
        { "Largest", 65536, 65536 },
        { "JustAboveLargest", 65537, 65536 },
        { "Billion", 1000000000, 65536 },
        { "IntMax", INT_MAX, 65536 },
    };
}

class AnnouncedBlockSizeTest : public ::testing::TestWithParam<BlockSize>
{
};

TEST_P (AnnouncedBlockSizeTest, PreparesCappedBuffersAndSoundsTheSame)
{
    const auto& size = GetParam();
    // Checks the mapping on its own before any processor is prepared.
    EXPECT_EQ (ProcessingLimits::blockSizeToPrepare (size.announced), size.prepared);

    Twins twins;
    // Only the first twin gets the odd size; the second uses 512 as the reference.
    Twins::prepare (twins.first, 48000.0, size.announced, 1);
    Twins::prepare (twins.second, 48000.0, 512, 1);

    // For example, announcing INT_MAX prepares 65536, so the piece length is 65536 + 32 = 65568.
    EXPECT_EQ (twins.first.getMaximumPieceLength(), size.prepared + 32);

    // Blocks longer than the prepared size go through in pieces: the bits do
    // not depend on how a block is cut.
    const auto first = Twins::process (twins.first, { 0, 1, 700, 3, 70000 });
    // The sizes include an empty block, a single sample, and 70000, which exceeds the largest
    // preparable 65536.
    const auto second = Twins::process (twins.second, { 0, 1, 700, 3, 70000 });

    for (size_t block = 0; block < first.size(); ++block)
    {
        EXPECT_TRUE (allFinite (first[block])) << "block " << block;
        // Output must be bit-identical regardless of the announced size.
        EXPECT_TRUE (sameSamples (first[block], second[block])) << "block " << block;
    }
}

// Test names take the row's name as their suffix.
INSTANTIATE_TEST_SUITE_P (Table, AnnouncedBlockSizeTest, ::testing::ValuesIn (announcedBlockSizes),
                          [] (const auto& test) { return std::string (test.param.name); });
