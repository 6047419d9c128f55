#pragma once

#include "engine/Diffuser.h"
#include "engine/Granulizer.h"
#include "engine/Resonator.h"
#include "processor/DcBlocker.h"
#include "processor/EngineSettingsStore.h"
#include "processor/ParameterSet.h"
#include "processor/SmoothedParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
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
    /** The engine settings as last written, and the one place to change them
        from any thread but the audio thread (see EngineSettingsStore). */
    EngineSettingsStore& getEngineSettings() noexcept     { return *engineSettings; }

    /** The longest block processed in one piece; longer ones are cut up. */
    int getMaximumPieceLength() const noexcept;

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

    // The sound engine, used by the audio thread (and the preparation) only.
    juce::OwnedArray<juce::OwnedArray<Granulizer>> granulizers;   // [chain][channel]
    juce::OwnedArray<juce::OwnedArray<Resonator>> resonators;     // [chain][channel]
    juce::OwnedArray<Diffuser> diffusers;                         // [channel]
    juce::OwnedArray<DcBlocker> dcBlockers;                       // [channel]

    // How engine settings written on other threads reach the engine above.
    std::unique_ptr<EngineSettingsStore> engineSettings;
    std::array<std::array<std::uint32_t, EngineSettings::numChannels>, EngineSettings::numChains> appliedLayoutGenerations {};
    std::uint64_t appliedRevision = 0;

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
    juce::AudioBuffer<float> chainBuffer;   // each chain's output for the current piece, channel by channel
    int preparedBlockSize = 512;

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

    //==============================================================================
    /** One step of the moving point: moves it, bounces it inside the box
        around the position parameters and publishes point and box. */
    void updateTrajectory() noexcept;

    /** Puts the pad point on the position parameters, both directions forward. */
    void resetTrajectory() noexcept;

private:
    //==============================================================================
    /** Installs the crash handler for the whole process (every instance again). */
    static void installCrashHandler();

    /** Hands the trajectory parameters to the trajectory randomiser. */
    void addTrajectoryParametersToRandomizer();

    /** Draws the engine settings every instance starts with. */
    void drawInitialEngineSettings();

    /** The engine objects' settings as they were built. */
    EngineSettings getBuiltEngineSettings() const;

    /** Gives the engine objects the newest published settings, if any. */
    void applyPendingEngineSettings() noexcept;
    void applyEngineSettings (const EngineSettings& settings) noexcept;

    /** Processes numSamples samples of buffer from startSample on, in place;
        adds each processed channel's sum of squares of the wet signal. */
    void processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                       int numChannelsToProcess, double* wetSumsOfSquares) noexcept;

    /** Each chain's sine shaping and resonator, in place on the granulizers'
        outputs ([channel][chain]), for the first numChannelsToProcess channels. */
    void shapeAndResonate (float* const (&chainOutputs)[EngineSettings::numChannels][EngineSettings::numChains],
                           int numChannelsToProcess, int numSamples) noexcept;

    /** Runs before each sample of channel 0: an update instant every
        updateInterval samples. */
    void advanceTrajectory (bool trajectoryOn) noexcept;

    float getRawValue (ParameterSet::Index index) const noexcept;

    friend struct VesmarAudioProcessorTestPeer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarAudioProcessor)
};
