// Block processing, sample by sample against the reference worked out in the
// test, and the particular values the product's description gives.

#include "tests/processor/ProcessorFixture.h"

#if defined (__SSE__)
 #include <xmmintrin.h>
#endif

namespace
{
    // One row of the sample-exact test: a name for reports, the rate and block size to prepare
    // with, and starting values for four parameters.
    struct Scenario
    {
        const char* name;
        double sampleRate;
        int blockSize;
        float dryWet, inGain, outGain;
        bool trajectory;
    };

    // GoogleTest finds this by argument-dependent lookup and prints just the name when a
    // parameterised case fails.
    void PrintTo (const Scenario& scenario, std::ostream* out)
    {
        *out << scenario.name;
    }
}

class SampleExactTest : public ProcessorFixture,
                        public ::testing::WithParamInterface<Scenario>
{
};

TEST_P (SampleExactTest, MatchesTheReferenceBlockAfterBlock)
{
    const auto& scenario = GetParam();
    useAudibleEngineSettings();
    prepare (scenario.sampleRate, scenario.blockSize);

    setParameter (ParameterSet::dryWet, scenario.dryWet);
    setParameter (ParameterSet::inGain, scenario.inGain);
    setParameter (ParameterSet::outGain, scenario.outGain);
    setParameter (ParameterSet::trajectory, scenario.trajectory ? 1.0f : 0.0f);
    setParameter (ParameterSet::xTrajAmount, 1.0f);

    // At 44100 Hz with blocks of 512 this is 4410 / 512 + 2 = 10 blocks, about 0.1 s and then
    // some; at 100 samples per block it is 46.
    const auto numBlocks = (int) (0.1 * scenario.sampleRate) / scenario.blockSize + 2;

    for (int block = 0; block < numBlocks; ++block)
    {
        // Halfway, block 5 of 10 in the first scenario, new position and mix targets are set; for
        // Balanced44k 1 − 0.5 leaves dry/wet unchanged, so only the position moves.
        if (block == numBlocks / 2)
        {
            // Changes mid-way restart the ramps from where they are.
            setParameter (ParameterSet::xPos, 0.2f);
            setParameter (ParameterSet::yPos, 0.9f);
            setParameter (ParameterSet::dryWet, 1.0f - scenario.dryWet);
        }

        // The third argument is the running sample count, so each block's input carries on from
        // the last one.
        processAndCompare (makeInput (2, scenario.blockSize, block * scenario.blockSize), 2, 2);

        // Stops after the first block that fails fatally, since every later block would differ
        // too.
        if (HasFatalFailure())
            return;
    }
}

// The lambda names each instance after its scenario, so results read like
// "Scenarios/SampleExactTest.Wet48k".
INSTANTIATE_TEST_SUITE_P (Scenarios, SampleExactTest, ::testing::Values (
    Scenario { "Balanced44k", 44100.0, 512, 0.5f, 0.0f, 0.0f, false },
    Scenario { "Wet48k", 48000.0, 480, 1.0f, 3.0f, -6.0f, false },
    Scenario { "Dry96k", 96000.0, 1024, 0.0f, 0.0f, 12.0f, false },
    Scenario { "Trajectory44k", 44100.0, 100, 0.8f, 0.0f, 0.0f, true },
    Scenario { "Trajectory88k", 88200.0, 777, 0.6f, -10.0f, 3.0f, true },
    Scenario { "QuietInput", 44100.0, 256, 0.7f, -70.0f, 0.0f, false }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST_F (ProcessorFixture, MonoInputProcessesChannelZeroOnly)
{
    // A mono input bus with a stereo output, so the reference is fed one input channel and two
    // output channels.
    ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::mono()));
    ASSERT_EQ (processor.getTotalNumInputChannels(), 1);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 2);

    useAudibleEngineSettings();
    prepare (44100.0, 256);

    for (int block = 0; block < 20; ++block)
    {
        auto input = makeInput (2, 256, block * 256);
        processAndCompare (input, 1, 2);

        if (HasFatalFailure())
            return;
    }
}

TEST_F (ProcessorFixture, OutputChannelsBeyondTheInputsAreSilent)
{
    ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::mono()));
    prepare (44100.0, 64);

    auto buffer = makeInput (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // With one input channel, output channel 1 must be exactly zero.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (1, i), 0.0f);
}

TEST_F (ProcessorFixture, NoInputChannelPublishesLevelZero)
{
    ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::disabled()));
    ASSERT_EQ (processor.getTotalNumInputChannels(), 0);
    prepare (44100.0, 64);

    // Set to 1 first, so the check below shows that the block wrote 0.
    processor.outputLevel = 1.0f;
    auto buffer = makeInput (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.outputLevel.load(), 0.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (channel, i), 0.0f);
}

TEST_F (ProcessorFixture, BlockOfNothingTakesTheNewTargetsAndPublishesLevelZero)
{
    useAudibleEngineSettings();
    prepare (44100.0, 64);
    auto input = makeInput (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (input, midi);
    ASSERT_GT (processor.outputLevel.load(), 0.0f);

    setParameter (ParameterSet::dryWet, 1.0f);
    juce::AudioBuffer<float> empty (2, 0);
    // A block of zero samples still reads the new dry/wet target and publishes level 0.
    processor.processBlock (empty, midi);

    EXPECT_EQ (processor.outputLevel.load(), 0.0f);
    EXPECT_EQ (peer.dryWetSmoother().smoothedValue.getTargetValue(), 1.0f);
    // 2645 is the full ramp length at 44100 Hz, so the ramp restarted and none of it was consumed.
    EXPECT_EQ (peer.dryWetSmoother().smoothedValue.getCountdown(), 2645);
}

TEST_F (ProcessorFixture, LongBlocksAreProcessedInPiecesOfThePreparedSize)
{
    useAudibleEngineSettings();
    prepare (48000.0, 128);

    // 1000 samples in one call give what blocks of 128 give.
    ReferenceAudioPath inPieces (processor.getEngineSettings().read(), 48000.0, rawParameters());

    auto whole = makeInput (2, 1000);
    auto pieces = whole;
    juce::MidiBuffer midi;
    processor.processBlock (whole, midi);

    for (int start = 0; start < 1000; start += 128)
    {
        // 1000 samples give seven pieces of 128 and a last one of 104.
        const auto length = std::min (128, 1000 - start);
        // The piece points into the pieces buffer at offset start, so the reference processes that
        // buffer in place.
        juce::AudioBuffer<float> piece (pieces.getArrayOfWritePointers(), 2, start, length);
        inPieces.process (piece, 2, 2, rawParameters());
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (whole.getSample (channel, i), pieces.getSample (channel, i)) << channel << ", " << i;
}

TEST_F (ProcessorFixture, ChannelsBeyondTwoPassThroughUntouched)
{
    prepare (44100.0, 64);

    auto buffer = makeInput (4, 64);
    const auto original = buffer;

    // A host that hands more channels than the buses carry.
    juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 4, 64);
    juce::MidiBuffer midi;
    processor.processBlock (view, midi);

    for (int channel = 2; channel < 4; ++channel)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (channel, i), original.getSample (channel, i));
}

//==============================================================================
TEST_F (ProcessorFixture, SettledDryWetMixesWithTheCrossfadePolynomial)
{
    // The crossfade's gains at the middle and the ends.
    const auto quarterPi = (float) (0.5 * 3.141592653589793 / 2.0);
    const auto halfPi = (float) (3.141592653589793 / 2.0);
    // The approximation gives 0.7077081 at π/4 rather than about 0.7071, and about 4.77e-6 rather
    // than 0 at π/2.
    EXPECT_FLOAT_EQ (ReferenceAudioPath::cosine (quarterPi), 0.7077081f);
    EXPECT_NEAR (ReferenceAudioPath::cosine (halfPi), 4.77e-6f, 0.01e-6f);
    EXPECT_EQ (ReferenceAudioPath::cosine (0.0f), 1.0f);

    // With silent chains (no grain sounds) the output is the dry signal times
    // the crossfade's dry gain once the ramp has settled.
    processor.getEngineSettings().edit ([] (EngineSettings& s)
    {
        // Density 0 on every granulizer keeps all chains silent, so only the dry path reaches the
        // output.
        for (auto& chain : s.granulizers)
            for (auto& entry : chain)
                entry.settings.density = 0;
    });

    prepare (44100.0, 512);

    // Each pair is a dry/wet value and its expected dry gain, cosine(dryWet × π/2): 0.5 gives π/4,
    // 1 gives π/2, 0 gives 1.
    for (auto [dryWet, dryGain] : { std::pair<float, float> { 0.5f, 0.7077081f },
                                    std::pair<float, float> { 1.0f, ReferenceAudioPath::cosine (halfPi) },
                                    std::pair<float, float> { 0.0f, 1.0f } })
    {
        setParameter (ParameterSet::dryWet, dryWet);
        juce::MidiBuffer midi;

        // 8 × 512 = 4096 samples, more than the 2645-sample ramp, so the mix has settled.
        for (int block = 0; block < 8; ++block)
        {
            auto settle = makeInput (2, 512);
            processor.processBlock (settle, midi);
        }

        auto buffer = makeInput (2, 512);
        const auto input = buffer;
        processor.processBlock (buffer, midi);

        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (0, i), dryGain * input.getSample (0, i)) << dryWet << ", " << i;
    }
}

TEST_F (ProcessorFixture, FullyDryGivesTheInputBackWithinMinus100Decibels)
{
    useAudibleEngineSettings();
    prepare (44100.0, 512);
    setParameter (ParameterSet::dryWet, 0.0f);

    double error = 0.0;
    int count = 0;

    for (int block = 0; block < 30; ++block)
    {
        auto buffer = makeInput (2, 512, block * 512);
        const auto input = buffer;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // 6 × 512 = 3072 samples, past the 2645-sample ramp.
        if (block >= 6)   // after the ramp from 0.5
        {
            for (int i = 0; i < 512; ++i)
            {
                error += std::pow ((double) buffer.getSample (0, i) - input.getSample (0, i), 2.0);
                ++count;
            }
        }
    }

    // About 4.77e-6 of the wet signal remains, some -106 dB: not silence.
    EXPECT_GT (error, 0.0);
    // Mean squared error in decibels; a residue of about 4.77e-6 of the signal comes to about −106
    // dB.
    EXPECT_LT (10.0 * std::log10 (error / count), -100.0);
}

TEST_F (ProcessorFixture, BottomOfTheInputGainIsMinusSeventyDecibelsNotSilence)
{
    prepare (44100.0, 512);
    setParameter (ParameterSet::inGain, -70.0f);
    ASSERT_EQ (raw (ParameterSet::inGain), -70.0f);

    juce::MidiBuffer midi;

    for (int block = 0; block < 7; ++block)
    {
        auto buffer = makeInput (2, 512);
        processor.processBlock (buffer, midi);
    }

    // 7 × 512 = 3584 samples, past the ramp; −70 dB as a factor is 10^(−70/20) = 10^−3.5.
    EXPECT_EQ (peer.inGainSmoother().getValues()[511], std::pow (10.0f, -3.5f));
    EXPECT_NEAR (peer.inGainSmoother().getValues()[511], 3.1622776e-4f, 1.0e-10f);
}

TEST_F (ProcessorFixture, FirstBlocksFadeTheWetPathInFromSilence)
{
    prepare (44100.0, 512);

    auto buffer = makeInput (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // Both gains were built at 0 (the decibel default, taken as a factor) and
    // ramp to 1 over 2645 samples; the dry path is at full level at once.
    const auto step = 1.0f / 2645.0f;
    // The first sample has taken one step of 1/2645 from 0.
    EXPECT_EQ (peer.inGainSmoother().getValues()[0], step);
    EXPECT_EQ (peer.outGainSmoother().getValues()[0], step);
    // After 512 samples the gain is 512/2645, about 0.19.
    EXPECT_LT (peer.inGainSmoother().getValues()[511], 0.2f);
    // 2645 − 512 = 2133 steps remain.
    EXPECT_EQ (peer.inGainSmoother().smoothedValue.getCountdown(), 2645 - 512);
}

TEST_F (ProcessorFixture, RampsLastAsLongAsTheRateSays)
{
    for (auto [rate, length] : { std::pair<double, int> { 44100.0, 2645 }, std::pair<double, int> { 48000.0, 2879 } })
    {
        prepare (rate, 256);
        EXPECT_EQ (peer.dryWetSmoother().smoothedValue.getRampLength(), length);
        // 256 + 32 = 288 samples of room for a prepared block of 256.
        EXPECT_EQ (peer.inGainSmoother().getCapacity(), 256 + 32);
        EXPECT_EQ (peer.dryBuffer().getNumSamples(), 256 + 32);
    }
}

TEST_F (ProcessorFixture, PreparationSetsTheDcBlockersCorner)
{
    // 1 - 126 / rate, worked out in double and kept as a float.
    prepare (44100.0, 256);
    // 1 − 126/44100 is about 0.9971429, and 1 − 126/48000 is 0.997375.
    EXPECT_EQ (peer.dcBlocker (0).coefficient, (float) (1.0 - 126.0 / 44100.0));
    EXPECT_NEAR (peer.dcBlocker (0).coefficient, 0.9971428f, 1.0e-7f);

    prepare (48000.0, 256);
    EXPECT_EQ (peer.dcBlocker (1).coefficient, (float) (1.0 - 126.0 / 48000.0));
    EXPECT_NEAR (peer.dcBlocker (1).coefficient, 0.9973750f, 1.0e-7f);
    // Preparing again also clears the filter's stored input and output.
    EXPECT_EQ (peer.dcBlocker (1).previousInput, 0.0f);
    EXPECT_EQ (peer.dcBlocker (1).previousOutput, 0.0f);
}

TEST_F (ProcessorFixture, DiffusersRunWithForcedDampingWhateverWasRestored)
{
    prepare (44100.0, 64);

    processor.getEngineSettings().edit ([] (EngineSettings& s)
    {
        s.diffusers[0].damp = 0.2f;
        s.diffusers[1].damp = 1.0f;
    });

    // Until a block runs, the stored settings keep the damping values that were written.
    EXPECT_EQ (processor.getEngineSettings().read().diffusers[0].damp, 0.2f);

    auto buffer = makeInput (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // After one block both diffusers run at 0.7 whatever was written, and the stored settings read
    // 0.7 too.
    EXPECT_EQ (peer.diffuser (0).getSettings().damp, 0.7f);
    EXPECT_EQ (peer.diffuser (1).getSettings().damp, 0.7f);
    EXPECT_EQ (processor.getEngineSettings().read().diffusers[0].damp, 0.7f);
    EXPECT_EQ (processor.getEngineSettings().read().diffusers[1].damp, 0.7f);
}

TEST_F (ProcessorFixture, SettingsWrittenTakeEffectAtTheNextBlock)
{
    prepare (44100.0, 64);
    const auto freqBefore = peer.resonator (2, 1).getSettings().freq;

    processor.getEngineSettings().edit ([] (EngineSettings& s)
    {
        s.resonators[2][1] = { 500.0f, 0.3f };
        s.diffusers[1].feed = 0.8f;
        s.granulizers[3][0].settings.density = 20;
    });

    // An edit does not reach the running resonator until the next block.
    EXPECT_EQ (peer.resonator (2, 1).getSettings().freq, freqBefore);

    auto buffer = makeInput (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (peer.resonator (2, 1).getSettings().freq, 500.0f);
    EXPECT_EQ (peer.resonator (2, 1).getSettings().feed, 0.3f);
    EXPECT_EQ (peer.diffuser (1).getSettings().feed, 0.8f);
    EXPECT_EQ (peer.granulizer (3, 0).getSettings().density, 20);

    const auto layout = processor.getEngineSettings().read().granulizers[3][0].layout;
    // Slot 5 of the running granulizer takes its values from the stored layout.
    EXPECT_EQ (peer.granulizer (3, 0).getSlot (5).speedOffset, layout.speedOffset[5]);
    EXPECT_EQ (peer.granulizer (3, 0).getSlot (5).amplitude, layout.amplitude[5]);
}

TEST_F (ProcessorFixture, NonFiniteInputIsSilenceForTheEngine)
{
    useAudibleEngineSettings();
    prepare (44100.0, 256);

    juce::MidiBuffer midi;

    for (int block = 0; block < 4; ++block)
    {
        auto buffer = makeInput (2, 256, block * 256);
        processor.processBlock (buffer, midi);
    }

    // Each poisoned block is followed by 40 normal blocks, 10240 samples, that must all stay
    // finite, as must the published level.
    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity() })
    {
        juce::AudioBuffer<float> poisoned (2, 256);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
                poisoned.setSample (channel, i, bad);

        processor.processBlock (poisoned, midi);

        for (int block = 0; block < 40; ++block)
        {
            auto buffer = makeInput (2, 256, block * 256);
            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << bad << ", block " << block;

            ASSERT_TRUE (std::isfinite (processor.outputLevel.load()));
        }
    }
}

TEST_F (ProcessorFixture, FiniteInputIsUntouchedByTheSilencing)
{
    // Very large but finite samples go into the engine as they are.
    useAudibleEngineSettings();
    prepare (44100.0, 128);

    for (int block = 0; block < 5; ++block)
    {
        auto input = makeInput (2, 128, block * 128);
        // 1e30 is large but finite, so these samples must reach the engine unchanged and still
        // match the reference.
        input.applyGain (1.0e30f);
        processAndCompare (input, 2, 2);
    }
}

#if defined (__SSE__)
TEST_F (ProcessorFixture, RestoresTheFloatingPointModeItFound)
{
    prepare (44100.0, 64);

    // The same bits are tried both cleared and set, and processing must hand back the mode it
    // found.
    for (auto mode : { _mm_getcsr() & ~0x8040u, _mm_getcsr() | 0x8040u })
    {
        _mm_setcsr (mode);
        auto buffer = makeInput (2, 64);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        EXPECT_EQ (_mm_getcsr() & ~0x3fu, mode & ~0x3fu);   // the exception flags aside
    }

    // Leaves those bits cleared so later tests do not start in the set mode.
    _mm_setcsr (_mm_getcsr() & ~0x8040u);
}
#endif

TEST_F (ProcessorFixture, MidiIsIgnored)
{
    useAudibleEngineSettings();
    prepare (44100.0, 64);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 20);

    // The events must have no effect on the audio, and both stay in the buffer.
    processAndCompare (makeInput (2, 64), 2, 2, midi);
    EXPECT_EQ (midi.getNumEvents(), 2);
}
