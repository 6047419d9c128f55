// The processor as the host gets it from the factory, before any preparation.

#include "tests/processor/ProcessorTestPeer.h"

#include "processor/PresetsLocation.h"

#include <gtest/gtest.h>

#include <memory>

// Goes through the plugin factory as a host would, and takes ownership of the pointer it returns.
std::unique_ptr<juce::AudioProcessor> createVesmar()
{
    return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
}

TEST (Construction, FactoryMakesAVesmarProcessor)
{
    auto processor = createVesmar();
    // ASSERT stops the test if the factory returned any other processor type.
    ASSERT_NE (dynamic_cast<VesmarAudioProcessor*> (processor.get()), nullptr);
    EXPECT_EQ (processor->getName(), "Vesmar");
}

TEST (Construction, AnswersTheFixedQueries)
{
    // The processor is never prepared: these queries must answer straight after construction.
    VesmarAudioProcessor processor;

    // No tail a host could count: below one sample even at a gigahertz rate.
    EXPECT_LT (processor.getTailLengthSeconds() * 1.0e9, 1.0);
    // The processor accepts MIDI but never produces it.
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_FALSE (processor.supportsMPE());
    // It reports no latency.
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (Construction, HasOneProgramThatNothingChanges)
{
    VesmarAudioProcessor processor;

    // There is exactly one program, and it is current.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Indices outside that one program, negative or large, still give an empty name.
    for (int index : { -1, 0, 1, 100 })
        EXPECT_EQ (processor.getProgramName (index), "") << index;

    // Neither call has any effect: 3 is not a program, and the rename is ignored.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (Construction, HasStereoMainBuses)
{
    VesmarAudioProcessor processor;

    // ASSERT ensures getBus (…, 0) below has a bus to return.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // Both buses default to stereo.
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (Construction, RefusesBusesWithMoreThanTwoChannels)
{
    VesmarAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto threeChannels = juce::AudioChannelSet::createLCR();
    const auto surround = juce::AudioChannelSet::create5point1();

    // Builds a layout with one input and one output bus, the shape the processor declares.
    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (in);
        buses.outputBuses.add (out);
        return buses;
    };

    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (stereo, stereo)));
    // Mono in with stereo out, and mono on both sides, are accepted. More than two channels on
    // either bus is refused.
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (mono, stereo)));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (mono, mono)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (threeChannels, stereo)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (stereo, threeChannels)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (surround, surround)));
    // Asked about up to 64 channels, the input bus reports two as its limit.
    EXPECT_EQ (processor.getBus (true, 0)->getMaxSupportedChannels (64), 2);
}

TEST (Construction, ParameterTreeIsOfTheProductType)
{
    VesmarAudioProcessor processor;
    // The parameter state tree is typed with the product name, the same root type the saved states
    // in the stress test use.
    EXPECT_EQ (processor.parameters.state.getType().toString(), "Vesmar");
}

TEST (Construction, HasTheTenParametersAtTheirDefaults)
{
    VesmarAudioProcessor processor;
    // Ten raw defaults, listed in parameter index order.
    const float defaults[] = { 0.0f, 0.5f, 0.5f, 0.0f, 0.1f, 1.0f, 0.1f, 1.0f, 0.0f, 0.5f };

    // ASSERT guarantees the loop below stays within the parameter list.
    ASSERT_EQ (processor.getParameters().size(), 10);

    for (int index = 0; index < 10; ++index)
        EXPECT_FLOAT_EQ (processor.parameterSet->rawValues[index]->load(), defaults[index]) << index;
}

TEST (Construction, SmoothersStartAtTheParametersRawValues)
{
    VesmarAudioProcessor processor;
    // The peer gives access to the smoothers' internal state.
    VesmarAudioProcessorTestPeer peer (processor);

    // The gains hold the decibel default 0, used as a gain factor, so the wet
    // path fades in from silence over the first ramp.
    for (auto* smoother : { &peer.inGainSmoother(), &peer.outGainSmoother() })
    {
        EXPECT_EQ (smoother->smoothedValue.getCurrentValue(), 0.0f);
        EXPECT_EQ (smoother->smoothedValue.getTargetValue(), 0.0f);
    }

    for (auto* smoother : { &peer.dryWetSmoother(), &peer.xPosSmoother(), &peer.yPosSmoother() })
    {
        EXPECT_EQ (smoother->smoothedValue.getCurrentValue(), 0.5f);
        EXPECT_EQ (smoother->smoothedValue.getTargetValue(), 0.5f);
    }

    for (auto* smoother : { &peer.inGainSmoother(), &peer.outGainSmoother(), &peer.dryWetSmoother(),
                            &peer.xPosSmoother(), &peer.yPosSmoother() })
    {
        // No ramp is running after construction: step, countdown and ramp length are all zero.
        EXPECT_EQ (smoother->smoothedValue.getStep(), 0.0f);
        EXPECT_EQ (smoother->smoothedValue.getCountdown(), 0);
        EXPECT_EQ (smoother->smoothedValue.getRampLength(), 0);
        // Each smoother already owns a one-channel, 512-sample scratch buffer before any
        // preparation.
        EXPECT_EQ (smoother->rampBuffer.getNumChannels(), 1);
        EXPECT_EQ (smoother->rampBuffer.getNumSamples(), 512);
    }
}

TEST (Construction, StartsAtFortyFourPointOneKilohertz)
{
    VesmarAudioProcessor processor;
    VesmarAudioProcessorTestPeer peer (processor);

    // Before prepareToPlay the processor assumes 44.1 kHz and stores the reciprocal of that rate.
    EXPECT_EQ (peer.sampleRate(), 44100.0);
    EXPECT_EQ (peer.inverseSampleRate(), 1.0 / 44100.0);
    // The update interval is 256, with its counter at zero.
    EXPECT_EQ (peer.updateInterval(), 256);
    EXPECT_EQ (peer.updateCounter(), 0);
    // The dry buffer is already allocated for two channels of 512 samples.
    EXPECT_EQ (peer.dryBuffer().getNumChannels(), 2);
    EXPECT_EQ (peer.dryBuffer().getNumSamples(), 512);
}

TEST (Construction, PublishedValuesStartAtZero)
{
    VesmarAudioProcessor processor;
    VesmarAudioProcessorTestPeer peer (processor);

    // Every value the editor reads starts at zero.
    EXPECT_EQ (processor.outputLevel.load(), 0.0f);
    EXPECT_EQ (processor.padX.load(), 0.0f);
    EXPECT_EQ (processor.padY.load(), 0.0f);
    EXPECT_EQ (processor.xMin.load(), 0.0f);
    EXPECT_EQ (processor.xMax.load(), 0.0f);
    EXPECT_EQ (processor.yMin.load(), 0.0f);
    EXPECT_EQ (processor.yMax.load(), 0.0f);
    EXPECT_EQ (peer.trajectoryX(), 0.0f);
    EXPECT_EQ (peer.trajectoryY(), 0.0f);
    // Both direction flags start true.
    EXPECT_TRUE (peer.dirX());
    EXPECT_TRUE (peer.dirY());
}

TEST (Construction, DcBlockersStartCleared)
{
    VesmarAudioProcessor processor;
    VesmarAudioProcessorTestPeer peer (processor);

    // ASSERT ensures the dcBlocker (channel) calls below stay within the two blockers.
    ASSERT_EQ (peer.numDcBlockers(), 2);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (peer.dcBlocker (channel).previousInput, 0.0f);
        EXPECT_EQ (peer.dcBlocker (channel).previousOutput, 0.0f);
        // The coefficient stays at zero until the processor is prepared.
        EXPECT_EQ (peer.dcBlocker (channel).coefficient, 0.0f);
    }
}

TEST (Construction, NamesTheTreesAndTheCurrentPreset)
{
    VesmarAudioProcessor processor;

    EXPECT_EQ (processor.granulizerType, "Granulizer");
    EXPECT_EQ (processor.resonatorType, "Resonator");
    EXPECT_EQ (processor.diffuserType, "Diffuser");
    EXPECT_EQ (processor.metadataType, "Metadata");
    EXPECT_EQ (processor.channelProperty, "channel");
    EXPECT_EQ (processor.poleProperty, "pole");
    EXPECT_EQ (processor.presetNameProperty, "preset_name");
    // The initial preset is named INIT and has an empty path.
    EXPECT_EQ (processor.currentPreset.getName(), "INIT");
    EXPECT_EQ (processor.currentPreset.getPath(), "");
    // The UI scale starts at 1.
    EXPECT_EQ (processor.uiScale, 1.0f);
}

TEST (Construction, TwoInstancesStartWithTheSameParameters)
{
    VesmarAudioProcessor first, second;

    // A second instance sees the same defaults, so construction does not depend on an earlier
    // instance.
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ (first.parameterSet->rawValues[index]->load(), second.parameterSet->rawValues[index]->load());
}

TEST (Construction, CreatesThePresetsFolderAndLeavesItsFilesAlone)
{
    VesmarAudioProcessor first;
    // Constructing a processor leaves the presets directory in place.
    ASSERT_TRUE (getPresetsDirectory().isDirectory());

    // A fresh file name is used, so no existing preset is overwritten.
    const auto file = getPresetsDirectory().getNonexistentChildFile ("construction-test", ".vpst");
    // ASSERT stops the test if the file cannot be written.
    ASSERT_TRUE (file.replaceWithText ("<Vesmar/>"));

    {
        // This processor is scoped so it is destroyed before the check. Neither its construction
        // nor its destruction may rewrite or remove the file.
        VesmarAudioProcessor second;
    }

    EXPECT_EQ (file.loadFileAsString(), "<Vesmar/>");
    // Cleanup only happens if the ASSERT above passed.
    file.deleteFile();
}
