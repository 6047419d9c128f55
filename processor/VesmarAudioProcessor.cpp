#include "processor/VesmarAudioProcessor.h"

#include "engine/ResonatorLanes.h"
#include "platform/SystemFontsCheck.h"
#include "processor/randomization/EngineRandomizer.h"
#include "processor/state/NumberText.h"
#include "processor/PresetsLocation.h"
#include "processor/ProcessingLimits.h"
#include "processor/ProductConstants.h"
#include "processor/state/RestoredParameterValues.h"
#include "processor/state/SaveForecast.h"
#include "processor/state/StateChunk.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
    constexpr int numChains = EngineSettings::numChains;
    constexpr int numEngineChannels = EngineSettings::numChannels;

    // The smoothers' ramp time, the float constant 0.06 widened to double.
    constexpr double rampSeconds = (double) 0.06f;

    // Equal-power crossfade gain: a polynomial for cos t on [0, pi/2].
    inline float crossfadeGain (float t) noexcept
    {
        const float t2 = t * t;
        return ((t2 * 0.03705f) - 0.4967f) * t2 + 1.0f;
    }

    inline float clampToUnit (float value) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, value);
    }
}

//==============================================================================
VesmarAudioProcessor::VesmarAudioProcessor()
    : parameters (*this, nullptr)
{
    for (int channel = 0; channel < numEngineChannels; ++channel)
    {
        diffusers.add (new Diffuser (channel == 0 ? 26.0f : 26.1f));
        dcBlockers.add (new DcBlocker());
    }

    for (int chain = 0; chain < numChains; ++chain)
    {
        auto* chainResonators = resonators.add (new juce::OwnedArray<Resonator>());

        for (int channel = 0; channel < numEngineChannels; ++channel)
            chainResonators->add (new Resonator());
    }

    for (int chain = 0; chain < numChains; ++chain)
    {
        auto* chainGranulizers = granulizers.add (new juce::OwnedArray<Granulizer>());

        for (int channel = 0; channel < numEngineChannels; ++channel)
            chainGranulizers->add (new Granulizer());
    }

    engineSettings = std::make_unique<EngineSettingsStore> (getBuiltEngineSettings(), sampleRate,
                                                            granulizers[0]->getUnchecked (0)->getBufferLength());

    dryBuffer.setSize (2, 512);
    chainBuffer.setSize (numChains * numEngineChannels, 512);

    parameterSet = std::make_unique<ParameterSet> (parameters);
    parameters.state = juce::ValueTree (juce::Identifier (pluginProductName));

    inGainSmoother  = std::make_unique<SmoothedParameter> (getRawValue (ParameterSet::inGain));
    outGainSmoother = std::make_unique<SmoothedParameter> (getRawValue (ParameterSet::outGain));
    dryWetSmoother  = std::make_unique<SmoothedParameter> (getRawValue (ParameterSet::dryWet));
    xPosSmoother    = std::make_unique<SmoothedParameter> (getRawValue (ParameterSet::xPos));
    yPosSmoother    = std::make_unique<SmoothedParameter> (getRawValue (ParameterSet::yPos));

    addTrajectoryParametersToRandomizer();

    // The editor's typeface has the framework list the system's fonts, once
    // per process, from names it does not check and folders it walks blindly:
    // where it could not, there is no editor, for every instance alike.
    offersEditor = SystemFontsCheck::passes();

    if (const auto presetsFolder = getPresetsDirectory(); presetsFolder != juce::File())
        presetsFolder.createDirectory();

    drawInitialEngineSettings();

    // Nothing else can reach the engine yet: it takes its first settings now,
    // as if they had been written straight into it.
    applyPendingEngineSettings();
}

VesmarAudioProcessor::~VesmarAudioProcessor() = default;

void VesmarAudioProcessor::addTrajectoryParametersToRandomizer()
{
    for (auto index : { ParameterSet::xTrajAmount, ParameterSet::xTrajRange,
                        ParameterSet::yTrajAmount, ParameterSet::yTrajRange })
        parameterRandomizer.addParameter (parameterSet->getParameterID (index));
}

void VesmarAudioProcessor::drawInitialEngineSettings()
{
    randomizeAll();
}

//==============================================================================
void VesmarAudioProcessor::randomizeGranulizer (int chain, int channel)
{
    const auto rate = engineSettings->getSampleRate();
    engineSettings->edit ([&] (EngineSettings& settings)
    {
        EngineRandomizer::randomizeGranulizer (settings, random, chain, channel, rate);
    });
}

void VesmarAudioProcessor::randomizeChain (int chain)
{
    const auto rate = engineSettings->getSampleRate();
    engineSettings->edit ([&] (EngineSettings& settings)
    {
        EngineRandomizer::randomizeChain (settings, random, chain, rate);
    });
}

void VesmarAudioProcessor::randomizeAll()
{
    // One edit: the audio thread takes all eighteen objects' new settings at once.
    const auto rate = engineSettings->getSampleRate();
    engineSettings->edit ([&] (EngineSettings& settings)
    {
        EngineRandomizer::randomizeAll (settings, random, rate);
    });
}

//==============================================================================
juce::ValueTree VesmarAudioProcessor::createStateTree (bool withPresetName)
{
    auto state = [this]
    {
        const juce::ScopedLock lock (parameterStateLock);
        return parameters.copyState();
    }();

    EngineStateTree::appendTo (state, engineSettings->read(), engineSettings->getSampleRate());

    if (withPresetName)
        state.appendChild (createMetadata (currentPreset.getName()), nullptr);

    return state;
}

juce::ValueTree VesmarAudioProcessor::createMetadata (const juce::String& name) const
{
    juce::ValueTree metadata { juce::Identifier (metadataType) };
    metadata.setProperty (juce::Identifier (presetNameProperty), name, nullptr);
    return metadata;
}

//==============================================================================
/** Everything a restore changes, worked out before anything changes. */
struct VesmarAudioProcessor::PreparedState
{
    juce::ValueTree parameterState;
    juce::ValueTree previousParameterState;

    EngineSettings engine;
    EngineStateTree::Addressed addressed;

    /** The current preset's new name, and its new file when a preset is loaded. */
    std::optional<juce::String> presetName, presetPath;
};

bool VesmarAudioProcessor::applyStateTree (juce::ValueTree state, bool readsPresetName) noexcept
{
    return restore (std::move (state), readsPresetName, std::nullopt);
}

bool VesmarAudioProcessor::applyPresetTree (juce::ValueTree preset, const juce::String& name,
                                            const juce::String& path) noexcept
{
    return restore (std::move (preset), false, PresetFile { name, path });
}

bool VesmarAudioProcessor::restore (juce::ValueTree state, bool readsPresetName,
                                    const std::optional<PresetFile>& presetFile) noexcept
{
    // Whatever goes wrong while the restore is worked out (an allocation that
    // fails included) leaves everything as it was, like a refused chunk.
    try
    {
        // Restores from different threads (a host's state request, a preset
        // loaded on the message thread) follow one another whole: the values
        // of the parameters a tree leaves out are read while it is prepared.
        const juce::ScopedLock lock (parameterStateLock);
        const auto prepared = prepareRestore (std::move (state), readsPresetName, presetFile);
        return prepared != nullptr && commitRestore (*prepared);
    }
    catch (...)
    {
        return false;
    }
}

std::unique_ptr<VesmarAudioProcessor::PreparedState> VesmarAudioProcessor::prepareRestore (juce::ValueTree state,
                                                                                           bool readsPresetName,
                                                                                           const std::optional<PresetFile>& presetFile)
{
    if (! state.isValid())
        return {};

    auto prepared = std::make_unique<PreparedState>();

    const auto rate = engineSettings->getSampleRate();
    prepared->engine = engineSettings->read();
    EngineStateTree::applyAndRemove (state, prepared->engine, rate, &prepared->addressed);

    if (readsPresetName)
    {
        // Every "Metadata" child is applied in order, so the last one's name remains.
        for (int i = 0; i < state.getNumChildren();)
        {
            const auto child = state.getChild (i);

            if (child.hasType (juce::Identifier (metadataType)))
            {
                prepared->presetName = child.getProperty (juce::Identifier (presetNameProperty)).toString();
                state.removeChild (i, nullptr);
            }
            else
            {
                ++i;
            }
        }
    }

    if (presetFile.has_value())
    {
        prepared->presetName = presetFile->name;
        prepared->presetPath = presetFile->path;
    }

    keepParameterValuesFinite (state);

    // Written while the tree is still the restore's alone: once shared, the
    // tree is written by the framework alone, under its own lock.
    RestoredParameterValues::writeInto (state, parameters);
    prepared->parameterState = state;

    SaveForecast::State forecast;
    forecast.parameterState = state;
    forecast.engine = prepared->engine;
    forecast.sampleRate = rate;
    forecast.metadata = createMetadata (prepared->presetName.has_value() ? *prepared->presetName : currentPreset.getName());

    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            forecast.parameterIds.add (withId->paramID);

    if (! SaveForecast::holds (forecast))
        return {};

    prepared->previousParameterState = parameters.copyState();
    return prepared;
}

bool VesmarAudioProcessor::commitRestore (const PreparedState& prepared)
{
    // The parameter state goes first: it is the one step that allocates, and
    // when it fails it is put back as it was before anything else changes.
    if (! replaceParameterState (prepared.parameterState, prepared.previousParameterState))
        return false;

    engineSettings->edit ([&] (EngineSettings& settings)
    {
        EngineStateTree::copyAddressed (prepared.engine, prepared.addressed, settings);
    });

    if (prepared.presetName.has_value() && prepared.presetPath.has_value())
        currentPreset.set (*prepared.presetName, *prepared.presetPath);
    else if (prepared.presetName.has_value())
        currentPreset.setName (*prepared.presetName);

    return true;
}

bool VesmarAudioProcessor::replaceParameterState (const juce::ValueTree& state, const juce::ValueTree& previousState)
{
    try
    {
        parameters.replaceState (state);
        return true;
    }
    catch (...)
    {
        parameters.replaceState (previousState);
        return false;
    }
}

void VesmarAudioProcessor::keepParameterValuesFinite (juce::ValueTree& state)
{
    // The parameter state links every child whose "id" names a parameter, of
    // whatever type, and hands its "value" to the parameter and the host.
    const juce::Identifier idProperty ("id"), valueProperty ("value");

    for (auto child : state)
    {
        const auto* value = child.getPropertyPointer (valueProperty);

        if (value == nullptr)
            continue;

        if (value->isString())
        {
            const auto text = value->toString();
            const auto safeText = NumberText::withBoundedExponents (text);

            if (safeText != text)
                child.setProperty (valueProperty, safeText, nullptr);

            value = child.getPropertyPointer (valueProperty);
        }

        if (std::isfinite ((float) *value))
            continue;

        if (auto* current = parameters.getRawParameterValue (child[idProperty].toString()))
            child.setProperty (valueProperty, current->load(), nullptr);
    }
}

//==============================================================================
const juce::String VesmarAudioProcessor::getName() const    { return pluginProductName; }

// The host's tail-size request must read 0 samples, yet a tail of exactly 0.0
// would make the framework's VST wrapper flag the plug-in as silent in stop,
// which it is not: the resonators and the diffuser ring on after the input
// ends. The smallest positive duration is below one sample at any rate.
double VesmarAudioProcessor::getTailLengthSeconds() const    { return std::numeric_limits<double>::denorm_min(); }

bool VesmarAudioProcessor::acceptsMidi() const               { return true; }
bool VesmarAudioProcessor::producesMidi() const              { return false; }

bool VesmarAudioProcessor::hasEditor() const    { return offersEditor; }

int VesmarAudioProcessor::getNumPrograms()                                   { return 1; }
int VesmarAudioProcessor::getCurrentProgram()                                { return 0; }
void VesmarAudioProcessor::setCurrentProgram (int)                           {}
const juce::String VesmarAudioProcessor::getProgramName (int)                { return {}; }
void VesmarAudioProcessor::changeProgramName (int, const juce::String&)     {}

//==============================================================================
void VesmarAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The chunk is made apart and handed over whole; should making it fail (an
    // allocation), the host gets what destData held, and no exception.
    try
    {
        juce::MemoryBlock chunk;

        if (auto xml = createStateTree (true).createXml())
        {
            StateChunk::write (*xml, chunk);
            destData.swapWith (chunk);
        }
    }
    catch (...)
    {
    }
}

void VesmarAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk is outside input: StateChunk screens it before anything parses it,
    // and whatever it refuses, or fails to restore, changes nothing.
    try
    {
        if (auto xml = StateChunk::read (data, sizeInBytes))
            applyStateTree (juce::ValueTree::fromXml (*xml), true);
    }
    catch (...)
    {
    }
}

bool VesmarAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    for (const auto* buses : { &layouts.inputBuses, &layouts.outputBuses })
        for (const auto& bus : *buses)
            if (bus.size() > 2)
                return false;

    return true;
}

float VesmarAudioProcessor::getRawValue (ParameterSet::Index index) const noexcept
{
    return parameterSet->rawValues.getUnchecked (index)->load (std::memory_order_relaxed);
}

//==============================================================================
EngineSettings VesmarAudioProcessor::getBuiltEngineSettings() const
{
    EngineSettings settings;

    for (int chain = 0; chain < numChains; ++chain)
    {
        for (int channel = 0; channel < numEngineChannels; ++channel)
        {
            settings.granulizers[(size_t) chain][(size_t) channel].settings = granulizers[chain]->getUnchecked (channel)->getSettings();
            settings.resonators[(size_t) chain][(size_t) channel] = resonators[chain]->getUnchecked (channel)->getSettings();
        }
    }

    for (int channel = 0; channel < numEngineChannels; ++channel)
        settings.diffusers[(size_t) channel] = diffusers[channel]->getSettings();

    return settings;
}

void VesmarAudioProcessor::applyPendingEngineSettings() noexcept
{
    if (const auto* latest = engineSettings->takeLatest())
        applyEngineSettings (*latest);
}

void VesmarAudioProcessor::applyEngineSettings (const EngineSettings& settings) noexcept
{
    for (int chain = 0; chain < numChains; ++chain)
    {
        for (int channel = 0; channel < numEngineChannels; ++channel)
        {
            const auto& entry = settings.granulizers[(size_t) chain][(size_t) channel];
            auto& appliedGeneration = appliedLayoutGenerations[(size_t) chain][(size_t) channel];
            const bool newLayout = entry.layoutGeneration != appliedGeneration;

            granulizers[chain]->getUnchecked (channel)->adopt (entry.settings, newLayout ? &entry.layout : nullptr);
            appliedGeneration = entry.layoutGeneration;

            resonators[chain]->getUnchecked (channel)->applySettings (settings.resonators[(size_t) chain][(size_t) channel]);
        }
    }

    for (int channel = 0; channel < numEngineChannels; ++channel)
        diffusers[channel]->applySettings (settings.diffusers[(size_t) channel]);

    appliedRevision = settings.revision;
}

//==============================================================================
void VesmarAudioProcessor::prepareToPlay (double newSampleRate, int hostMaximumBlockSize)
{
    // At a rate the engine cannot run at (none at all, a negative one, one
    // whose buffers would not fit in memory) nothing is prepared or allocated,
    // and the input passes through until the host prepares a supported rate.
    passesInputThrough = ! ProcessingLimits::isSupportedSampleRate (newSampleRate);

    if (passesInputThrough)
        return;

    const auto samplesPerBlock = ProcessingLimits::blockSizeToPrepare (hostMaximumBlockSize);

    // Settings written before this preparation reach the engine before it is
    // prepared, as they would have had they been written into it directly.
    applyPendingEngineSettings();

    for (auto* chainResonators : resonators)
        for (auto* resonator : *chainResonators)
            resonator->reset();

    for (auto* chainGranulizers : granulizers)
    {
        for (auto* granulizer : *chainGranulizers)
        {
            granulizer->setSampleRate (newSampleRate);
            granulizer->reset();
        }
    }

    for (auto* diffuser : diffusers)
        diffuser->prepare (newSampleRate);

    for (auto* dcBlocker : dcBlockers)
    {
        dcBlocker->coefficient = (float) (1.0 - 126.0 / (double) (float) newSampleRate);
        dcBlocker->previousInput = 0.0f;
        dcBlocker->previousOutput = 0.0f;
    }

    dryBuffer.setSize (2, samplesPerBlock + 32);
    chainBuffer.setSize (numChains * numEngineChannels, samplesPerBlock + 32);

    sampleRate = newSampleRate;
    inverseSampleRate = 1.0 / sampleRate;

    updateInterval = (int) (sampleRate * 256.0 / 44100.0);
    updateCounter = 0;

    for (auto* smoother : { inGainSmoother.get(), outGainSmoother.get(), dryWetSmoother.get(),
                            xPosSmoother.get(), yPosSmoother.get() })
        smoother->reset (sampleRate, rampSeconds, samplesPerBlock);

    resetTrajectory();

    preparedBlockSize = samplesPerBlock;
    engineSettings->setSampleRate (sampleRate, granulizers[0]->getUnchecked (0)->getBufferLength());

    // Restored grain sizes that have not played yet were just converted again
    // for this rate: the engine starts with them.
    applyPendingEngineSettings();
}

void VesmarAudioProcessor::releaseResources()
{
}

int VesmarAudioProcessor::getMaximumPieceLength() const noexcept
{
    return juce::jmin (dryBuffer.getNumSamples(), chainBuffer.getNumSamples(), inGainSmoother->getCapacity());
}

void VesmarAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numIn = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    const auto numOut = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (int channel = numIn; channel < numOut; ++channel)
        buffer.clear (channel, 0, numSamples);

    applyPendingEngineSettings();

    for (auto* diffuser : diffusers)
        diffuser->setDamp (EngineSettingsStore::blockDamping);

    if (passesInputThrough)
    {
        outputLevel.exchange (0.0f);
        engineSettings->markProcessed (appliedRevision);
        return;
    }

    // The engine holds two channels; any further input channel passes through.
    const auto numProcessed = juce::jmin (numIn, numEngineChannels);
    double wetSumsOfSquares[numEngineChannels] = {};

    // A block longer than the buffers were prepared for is processed in
    // pieces of the prepared size, one after the other.
    const auto maximumPiece = getMaximumPieceLength();
    const auto pieceLength = numSamples <= maximumPiece ? numSamples : juce::jmax (1, juce::jmin (preparedBlockSize, maximumPiece));
    int start = 0;

    do
    {
        const auto length = juce::jmin (pieceLength, numSamples - start);
        processPiece (buffer, start, length, numProcessed, wetSumsOfSquares);
        start += length;
    }
    while (start < numSamples);

    float levelSum = 0.0f;

    for (int channel = 0; channel < numProcessed; ++channel)
        if (numSamples > 0)
            levelSum += (float) std::sqrt (wetSumsOfSquares[channel] / numSamples);

    outputLevel.exchange (numProcessed > 0 ? levelSum / (float) numProcessed : 0.0f);

    engineSettings->markProcessed (appliedRevision);

    // Restored grain sizes mean their milliseconds at the rate that first
    // plays them: a block of no frames, or one passed through, plays nothing.
    if (numSamples > 0 && numProcessed > 0)
        engineSettings->markPlayed (appliedRevision);
}

void VesmarAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                         int numChannelsToProcess, double* wetSumsOfSquares) noexcept
{
    inGainSmoother->fill (juce::Decibels::decibelsToGain (getRawValue (ParameterSet::inGain)), numSamples);
    outGainSmoother->fill (juce::Decibels::decibelsToGain (getRawValue (ParameterSet::outGain)), numSamples);
    dryWetSmoother->fill (getRawValue (ParameterSet::dryWet), numSamples);
    xPosSmoother->fill (getRawValue (ParameterSet::xPos), numSamples);
    yPosSmoother->fill (getRawValue (ParameterSet::yPos), numSamples);

    const bool trajectoryOn = getRawValue (ParameterSet::trajectory) > 0.5f;

    const auto* xRamp = xPosSmoother->getValues();
    const auto* yRamp = yPosSmoother->getValues();
    const auto* dryWetRamp = dryWetSmoother->getValues();
    const auto inverseRate = (float) inverseSampleRate;

    // Each engine object sees its samples one by one in order, so running one
    // stage over the whole piece before the next, and the two channels side by
    // side, gives the same results as running everything sample by sample.
    float* wet[numEngineChannels] = {};
    const float* dry[numEngineChannels] = {};
    float* chainOutputs[numEngineChannels][numChains] = {};

    for (int channel = 0; channel < numChannelsToProcess; ++channel)
    {
        for (auto* chainResonators : resonators)
            chainResonators->getUnchecked (channel)->updateCoefficient (inverseRate);

        if (numSamples > 0)
            dryBuffer.copyFrom (channel, 0, buffer, channel, startSample, numSamples);

        // An empty piece may start at the buffer's end: no sample is touched there.
        wet[channel] = buffer.getWritePointer (channel) + startSample;
        dry[channel] = dryBuffer.getReadPointer (channel);

        juce::FloatVectorOperations::multiply (wet[channel], inGainSmoother->getValues(), numSamples);

        // A sample that is not finite (a faulty source upstream) enters the
        // engine as silence, so it cannot poison the grain buffers and the
        // feedback loops.
        silenceNonFiniteSamples (wet[channel], numSamples);

        for (int chain = 0; chain < numChains; ++chain)
        {
            chainOutputs[channel][chain] = chainBuffer.getWritePointer (channel * numChains + chain);
            granulizers.getUnchecked (chain)->getUnchecked (channel)->processBlock (wet[channel], chainOutputs[channel][chain],
                                                                                    numSamples);
        }
    }

    shapeAndResonate (chainOutputs, numChannelsToProcess, numSamples);

    for (int channel = 0; channel < numChannelsToProcess; ++channel)
    {
        const auto* const* outputs = chainOutputs[channel];

        for (int i = 0; i < numSamples; ++i)
        {
            if (channel == 0)
                advanceTrajectory (trajectoryOn);

            const auto X = trajectoryOn ? trajectoryX : clampToUnit (xRamp[i]);
            const auto Y = trajectoryOn ? trajectoryY : clampToUnit (yRamp[i]);

            // The corners: chain 0 at (0, 0), 1 at (1, 0), 2 at (0, 1), 3 at (1, 1),
            // summed in the order chain 1, 0, 2, 3.
            wet[channel][i] = ((X * (1.0f - Y)) * outputs[1][i] + ((1.0f - X) * (1.0f - Y)) * outputs[0][i])
                            + ((1.0f - X) * Y) * outputs[2][i]
                            + (X * Y) * outputs[3][i];
        }
    }

    // The diffusers' feedback loops are long chains of dependent steps: the
    // two channels' loops run side by side.
    if (numChannelsToProcess == numEngineChannels)
    {
        auto& left = *diffusers.getUnchecked (0);
        auto& right = *diffusers.getUnchecked (1);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto leftBlend = wet[0][i];
            const auto rightBlend = wet[1][i];
            wet[0][i] = 0.5f * left.processSample (leftBlend) + 0.5f * leftBlend;
            wet[1][i] = 0.5f * right.processSample (rightBlend) + 0.5f * rightBlend;
        }
    }
    else if (numChannelsToProcess == 1)
    {
        auto& diffuser = *diffusers.getUnchecked (0);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto blend = wet[0][i];
            wet[0][i] = 0.5f * diffuser.processSample (blend) + 0.5f * blend;
        }
    }

    for (int channel = 0; channel < numChannelsToProcess; ++channel)
    {
        juce::FloatVectorOperations::multiply (wet[channel], outGainSmoother->getValues(), numSamples);
        dcBlockers.getUnchecked (channel)->process (wet[channel], wet[channel], numSamples);

        const auto addSquares = [&wetSumsOfSquares, &wet, channel, numSamples]
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sample = wet[channel][i];
                wetSumsOfSquares[channel] += sample * sample;
            }
        };

        const auto sumBeforePiece = wetSumsOfSquares[channel];
        addSquares();

        // Any sample that is not a finite number makes the sum so: only then
        // are the samples looked at one by one.
        if (! std::isfinite (wetSumsOfSquares[channel]) && silenceNonFiniteSamples (wet[channel], numSamples))
        {
            clearFeedbackState (channel);
            wetSumsOfSquares[channel] = sumBeforePiece;
            addSquares();
        }
    }

    // The crossfade's two gains follow the dry/wet ramp alone, so they are
    // worked out once for every channel, a stretch at a time.
    constexpr int crossfadeStretch = 64;

    for (int from = 0; from < numSamples; from += crossfadeStretch)
    {
        const auto count = juce::jmin (crossfadeStretch, numSamples - from);
        float dryGains[crossfadeStretch], wetGains[crossfadeStretch];

        for (int i = 0; i < count; ++i)
        {
            const auto w = clampToUnit (dryWetRamp[from + i]);
            dryGains[i] = crossfadeGain ((float) ((double) w * juce::MathConstants<double>::halfPi));
            wetGains[i] = crossfadeGain ((float) ((1.0 - (double) w) * juce::MathConstants<double>::halfPi));
        }

        for (int channel = 0; channel < numChannelsToProcess; ++channel)
        {
            auto* const out = wet[channel] + from;
            const auto* const in = dry[channel] + from;

            for (int i = 0; i < count; ++i)
                out[i] = dryGains[i] * in[i] + wetGains[i] * out[i];
        }
    }
}

bool VesmarAudioProcessor::silenceNonFiniteSamples (float* samples, int numSamples) noexcept
{
    bool foundAny = false;

    for (int i = 0; i < numSamples; ++i)
    {
        if (! std::isfinite (samples[i]))
        {
            samples[i] = 0.0f;
            foundAny = true;
        }
    }

    return foundAny;
}

void VesmarAudioProcessor::clearFeedbackState (int channel) noexcept
{
    for (auto* chainResonators : resonators)
        chainResonators->getUnchecked (channel)->reset();

    diffusers.getUnchecked (channel)->clear();
    dcBlockers.getUnchecked (channel)->reset();
}

void VesmarAudioProcessor::shapeAndResonate (float* const (&chainOutputs)[numEngineChannels][numChains],
                                             int numChannelsToProcess, int numSamples) noexcept
{
    // Each chain: the granulizer's output shaped by a sine, scaled by 0.9, run
    // through the chain's resonator and shaped by a sine again. The four
    // resonators of a channel run in SIMD lanes, and the two channels' lanes
    // side by side, since every loop is independent of the others.
    static_assert (numChains == ResonatorLanes::numLanes, "one lane per chain");

    const auto lanesOf = [this] (int channel) noexcept
    {
        Resonator* const channelResonators[numChains] = { resonators.getUnchecked (0)->getUnchecked (channel),
                                                          resonators.getUnchecked (1)->getUnchecked (channel),
                                                          resonators.getUnchecked (2)->getUnchecked (channel),
                                                          resonators.getUnchecked (3)->getUnchecked (channel) };
        return ResonatorLanes (channelResonators);
    };

    const auto step = [&chainOutputs] (ResonatorLanes& channelLanes, int channel, int i) noexcept
    {
        const auto* const* outputs = chainOutputs[channel];
        const auto input = _mm_setr_ps (0.9f * std::sin (outputs[0][i]), 0.9f * std::sin (outputs[1][i]),
                                        0.9f * std::sin (outputs[2][i]), 0.9f * std::sin (outputs[3][i]));
        alignas (16) float resonated[numChains];
        _mm_store_ps (resonated, channelLanes.processSample (input));

        for (int chain = 0; chain < numChains; ++chain)
            chainOutputs[channel][chain][i] = std::sin (resonated[chain]);
    };

    if (numChannelsToProcess == numEngineChannels)
    {
        auto left = lanesOf (0);
        auto right = lanesOf (1);

        for (int i = 0; i < numSamples; ++i)
        {
            step (left, 0, i);
            step (right, 1, i);
        }

        left.storeState();
        right.storeState();
    }
    else if (numChannelsToProcess == 1)
    {
        auto only = lanesOf (0);

        for (int i = 0; i < numSamples; ++i)
            step (only, 0, i);

        only.storeState();
    }
}

//==============================================================================
void VesmarAudioProcessor::advanceTrajectory (bool trajectoryOn) noexcept
{
    if (updateCounter == 0)
    {
        if (trajectoryOn)
        {
            updateTrajectory();
            trajectoryX = padX.load();
            trajectoryY = padY.load();
        }
        else
        {
            resetTrajectory();
        }
    }

    if (++updateCounter >= updateInterval)
        updateCounter = 0;
}

void VesmarAudioProcessor::updateTrajectory() noexcept
{
    const auto dx = getRawValue (ParameterSet::xTrajAmount) * 0.01f;
    const auto dy = getRawValue (ParameterSet::yTrajAmount) * 0.01f;

    const auto x = padX.load() + (dirX ? dx : -dx);
    const auto y = padY.load() + (dirY ? dy : -dy);

    const auto xPos = getRawValue (ParameterSet::xPos);
    const auto yPos = getRawValue (ParameterSet::yPos);
    const auto xRange = getRawValue (ParameterSet::xTrajRange);
    const auto yRange = getRawValue (ParameterSet::yTrajRange);

    const auto boxXMin = clampToUnit (xPos - xRange);
    const auto boxXMax = clampToUnit (xPos + xRange);
    const auto boxYMin = clampToUnit (yPos - yRange);
    const auto boxYMax = clampToUnit (yPos + yRange);

    // A point that leaves the box turns round; one exactly on an edge does not.
    if (x < boxXMin || x > boxXMax)
        dirX = ! dirX;

    if (y < boxYMin || y > boxYMax)
        dirY = ! dirY;

    padX.exchange (x < boxXMin ? boxXMin : juce::jmin (boxXMax, x));
    padY.exchange (y < boxYMin ? boxYMin : juce::jmin (boxYMax, y));
    xMin.exchange (boxXMin);
    xMax.exchange (boxXMax);
    yMin.exchange (boxYMin);
    yMax.exchange (boxYMax);
}

void VesmarAudioProcessor::resetTrajectory() noexcept
{
    padX.exchange (getRawValue (ParameterSet::xPos));
    padY.exchange (getRawValue (ParameterSet::yPos));
    dirX = true;
    dirY = true;
}
