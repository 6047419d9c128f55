#pragma once

#include "processor/DcBlocker.h"
#include "processor/ParameterSet.h"
#include "processor/SmoothedParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** The audio processor that the host talks to through the VST 2.4 wrapper.

    It owns the ten host parameters and their smoothers and the sound engine
    (per channel a diffuser and four chains of a granulizer and a resonator),
    and runs them on the host's audio thread. The editor reaches the shared
    members below directly; the published values are atomics written by the
    audio thread and read by the editor's timers.
*/
class VesmarAudioProcessor : public juce::AudioProcessor
{
public:
    VesmarAudioProcessor();
    ~VesmarAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Stereo at most: a bus with more than two channels is refused. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Members in construction order. The order is part of the design: the
    // parameter state exists before the parameter set that fills it, and the
    // smoothers are built from the parameters' values.

    // Node types and property names of the engine-settings trees.
    const juce::String granulizerType { "Granulizer" };
    const juce::String resonatorType { "Resonator" };
    const juce::String diffuserType { "Diffuser" };
    const juce::String metadataType { "Metadata" };
    const juce::String channelProperty { "channel" };
    const juce::String poleProperty { "pole" };
    const juce::String presetNameProperty { "preset_name" };

    /** Mean over the channels of the wet signal's RMS in the last block, taken
        after output gain and DC blocking. Written by the audio thread. */
    std::atomic<float> outputLevel { 0.0f };

    /** The ten host parameters; the editor binds its controls to them. */
    juce::AudioProcessorValueTreeState parameters;

    /** Identifiers and raw values of the parameters, in host order. */
    std::unique_ptr<ParameterSet> parameterSet;

private:
    std::unique_ptr<SmoothedParameter> inGainSmoother, outGainSmoother, dryWetSmoother,
                                       xPosSmoother, yPosSmoother;

    double sampleRate = 44100.0;
    double inverseSampleRate = 1.0 / 44100.0;

    // The trajectory's schedule and the moving point as the audio loop uses it.
    int updateInterval = 256;
    int updateCounter = 0;
    float trajectoryX = 0.0f, trajectoryY = 0.0f;

    juce::OwnedArray<DcBlocker> dcBlockers;

public:
    /** The pad point: the moving point with the trajectory on, the position
        parameters with it off. Written by the audio thread and preparation. */
    std::atomic<float> padX { 0.0f }, padY { 0.0f };

private:
    bool dirX = true, dirY = true;

public:
    /** The trajectory box of the last update with the trajectory on. */
    std::atomic<float> xMin { 0.0f }, xMax { 0.0f }, yMin { 0.0f }, yMax { 0.0f };

    /** The generator of the engine randomisers; reseeded by the editor. */
    juce::Random random;

    // The trajectory randomiser, built on `parameters`, is declared here.

private:
    juce::AudioBuffer<float> dryBuffer;

public:
    /** The interface's scale factor, handed to the look-and-feel by pointer. */
    float uiScale = 1.0f;

    /** The current preset: its name ("INIT" until one is loaded or saved) and
        file path, kept together. */
    struct PresetIdentity
    {
        juce::String presetName { "INIT" };
        juce::String presetPath;
    };

    PresetIdentity currentPreset;

private:
    //==============================================================================
    /** Installs the crash handler for the whole process (every instance again). */
    static void installCrashHandler();

    /** Hands the trajectory parameters to the trajectory randomiser. */
    void addTrajectoryParametersToRandomizer();

    friend struct VesmarAudioProcessorTestPeer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarAudioProcessor)
};
