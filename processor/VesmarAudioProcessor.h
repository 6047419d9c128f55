#pragma once

#include "engine/Diffuser.h"
#include "engine/Granulizer.h"
#include "engine/Resonator.h"
#include "processor/crash/CrashHandlerInstallation.h"
#include "processor/DcBlocker.h"
#include "processor/settings/EngineSettingsStore.h"
#include "processor/state/EngineStateTree.h"
#include "processor/randomization/ParameterRandomizer.h"
#include "processor/parameters/ParameterSet.h"
#include "processor/SharedPresetIdentity.h"
#include "processor/parameters/SmoothedParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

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

    /** Prepares for a rate and the host's largest block. A rate outside
        ProcessingLimits leaves everything as it was and makes the processor
        pass its input through until a supported rate is prepared; the block
        size is brought into ProcessingLimits' bounds. */
    void prepareToPlay (double sampleRate, int hostMaximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    /** A new editor, or none when this instance offers none (hasEditor).
        Defined with the plug-in's assembly in plugin/, the one layer that
        knows both the processor and the editor. */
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
    // New random engine settings, drawn from `random` (message thread; the
    // constructor draws the first). They reach the audio thread at its next block.

    /** New grain settings for one granulizer: chain 0..3, channel 0..1. */
    void randomizeGranulizer (int chain, int channel);

    /** New resonator and grain settings for one chain (0..3) on both channels. */
    void randomizeChain (int chain);

    /** All four chains, then both diffusers. */
    void randomizeAll();

    //==============================================================================
    /** Restores a state tree, as a restored host state brings it: the
        engine-settings children are applied to the engine and removed, with
        `readsPresetName` the "Metadata" children set the preset name and are
        removed too, and what is left becomes the parameter state, where every
        parameter value that is not a finite number is replaced by the
        parameter's current value and every child that names a parameter
        says the value that parameter then holds.

        Everything is worked out before anything changes. The tree is refused,
        and nothing changes, when the state it would leave could not be saved
        in forms that restore again (see SaveForecast), or when anything fails
        on the way, an allocation included; then the result is false. Any
        thread but the audio thread; throws nothing. */
    bool applyStateTree (juce::ValueTree state, bool readsPresetName) noexcept;

    /** Loads a preset's tree as applyStateTree does, its "Metadata" children
        carried along like any other, and makes it the current preset under
        the name and file path given. False, with nothing changed, when it is
        refused. Throws nothing. */
    bool applyPresetTree (juce::ValueTree preset, const juce::String& name, const juce::String& path) noexcept;

    /** The state tree as the host state saves it: the parameter state, the
        eighteen engine-settings children and, with `withPresetName`, the
        "Metadata" child. Any thread but the audio thread. */
    juce::ValueTree createStateTree (bool withPresetName);

    //==============================================================================
    // Members in construction order. The order is part of the design: the
    // parameter state exists before the parameter set that fills it, and the
    // smoothers are built from the parameters' values.

    // Node types and property names of the engine-settings trees.
    const juce::String granulizerType { EngineStateTree::granulizerType };
    const juce::String resonatorType { EngineStateTree::resonatorType };
    const juce::String diffuserType { EngineStateTree::diffuserType };
    const juce::String metadataType { "Metadata" };
    const juce::String channelProperty { EngineStateTree::channelProperty };
    const juce::String poleProperty { EngineStateTree::poleProperty };
    const juce::String presetNameProperty { "preset_name" };

    /** Mean over the channels of the wet signal's RMS in the last block, taken
        after output gain and DC blocking. Written by the audio thread. */
    std::atomic<float> outputLevel { 0.0f };

private:
    /** The crash log's handler, installed for the whole process while any
        instance exists (every instance installs it again). */
    CrashHandlerInstallation crashHandlerInstallation;

public:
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

    /** The trajectory randomiser: the editor's button and RESEED command use it. */
    ParameterRandomizer parameterRandomizer { parameters };

private:
    bool passesInputThrough = false;   // the last preparation was at an unsupported rate

    /** Whether this instance offers an editor, as decided once for the whole
        process, so that the host is told the same every time it asks. */
    bool offersEditor = false;
    juce::AudioBuffer<float> dryBuffer;
    juce::AudioBuffer<float> chainBuffer;   // each chain's output for the current piece, channel by channel
    int preparedBlockSize = 512;

public:
    /** The interface's scale factor, handed to the look-and-feel by pointer. */
    float uiScale = 1.0f;

    /** The current preset: its name ("INIT" until one is loaded or saved) and
        file path, kept together and shared between the message thread and the
        host's state requests under a lock of their own. */
    SharedPresetIdentity currentPreset;

private:
    /** Serialises the threads that replace or copy the parameter state (a
        host's state request, a preset loaded on the message thread): the
        framework's parameter state is not safe for that by itself. The audio
        thread never takes it; it reads the parameters' own atomic values. */
    juce::CriticalSection parameterStateLock;

public:

    //==============================================================================
    /** One step of the moving point: moves it, bounces it inside the box
        around the position parameters and publishes point and box. */
    void updateTrajectory() noexcept;

    /** Puts the pad point on the position parameters, both directions forward. */
    void resetTrajectory() noexcept;

private:
    //==============================================================================
    /** Hands the trajectory parameters to the trajectory randomiser. */
    void addTrajectoryParametersToRandomizer();

    //==============================================================================
    // Restoring a tree: prepared first, then committed.
    struct PreparedState;

    /** The preset file whose tree is restored: it becomes the current preset. */
    struct PresetFile
    {
        juce::String name, path;
    };

    bool restore (juce::ValueTree state, bool readsPresetName, const std::optional<PresetFile>& presetFile) noexcept;

    /** Works out everything the tree changes, changing nothing; null when the
        tree is refused. May throw. */
    std::unique_ptr<PreparedState> prepareRestore (juce::ValueTree state, bool readsPresetName,
                                                   const std::optional<PresetFile>& presetFile);

    /** Makes the prepared state the processor's; false, with the state as it
        was, when the parameter state cannot take it. */
    bool commitRestore (const PreparedState& prepared);

    /** The parameter state takes the tree and every value of it; when that
        fails, it takes the previous state back. */
    bool replaceParameterState (const juce::ValueTree& state, const juce::ValueTree& previousState);

    /** The host state's "Metadata" child holding the name. */
    juce::ValueTree createMetadata (const juce::String& presetName) const;

    /** Before the parameter state takes up a state tree: cuts the exponents
        the framework cannot read safely from every parameter value, and
        replaces every value that is not a finite number with the parameter's
        current value. */
    void keepParameterValuesFinite (juce::ValueTree& state);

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

    /** Replaces every sample that is not a finite number by silence; true when
        there was one. The input gets this before the engine sees it, and the
        wet signal as the last line of defence, whatever let one in. */
    static bool silenceNonFiniteSamples (float* samples, int numSamples) noexcept;

    /** Starts the channel's feedback loops (resonators, diffuser, DC blocker)
        again from silence: they would carry a non-finite value on for ever. */
    void clearFeedbackState (int channel) noexcept;

    /** Each chain's sine shaping and resonator, in place on the granulizers'
        outputs ([channel][chain]), for the first numChannelsToProcess channels. */
    void shapeAndResonate (float* const (&chainOutputs)[EngineSettings::numChannels][EngineSettings::numChains],
                           int numChannelsToProcess, int numSamples) noexcept;

    /** Runs before each sample of channel 0: an update instant every
        updateInterval samples. */
    void advanceTrajectory (bool trajectoryOn) noexcept;

    float getRawValue (ParameterSet::Index index) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarAudioProcessor)
};
