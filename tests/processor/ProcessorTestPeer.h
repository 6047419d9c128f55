#pragma once

#include "processor/VesmarAudioProcessor.h"

// Reads the processor's private audio-side state for tests.
struct VesmarAudioProcessorTestPeer
{
    explicit VesmarAudioProcessorTestPeer (VesmarAudioProcessor& p) : processor (p) {}

    SmoothedParameter& inGainSmoother()     { return *processor.inGainSmoother; }
    SmoothedParameter& outGainSmoother()    { return *processor.outGainSmoother; }
    SmoothedParameter& dryWetSmoother()     { return *processor.dryWetSmoother; }
    SmoothedParameter& xPosSmoother()       { return *processor.xPosSmoother; }
    SmoothedParameter& yPosSmoother()       { return *processor.yPosSmoother; }

    double sampleRate() const               { return processor.sampleRate; }
    double inverseSampleRate() const        { return processor.inverseSampleRate; }
    int updateInterval() const              { return processor.updateInterval; }
    int updateCounter() const               { return processor.updateCounter; }
    float trajectoryX() const               { return processor.trajectoryX; }
    float trajectoryY() const               { return processor.trajectoryY; }
    bool dirX() const                       { return processor.dirX; }
    bool dirY() const                       { return processor.dirY; }
    void setDirections (bool x, bool y)     { processor.dirX = x; processor.dirY = y; }
    const juce::AudioBuffer<float>& dryBuffer() const  { return processor.dryBuffer; }
    DcBlocker& dcBlocker (int channel)      { return *processor.dcBlockers[channel]; }
    int numDcBlockers() const               { return processor.dcBlockers.size(); }
    Granulizer& granulizer (int chain, int channel)  { return *processor.granulizers[chain]->getUnchecked (channel); }
    Resonator& resonator (int chain, int channel)    { return *processor.resonators[chain]->getUnchecked (channel); }
    Diffuser& diffuser (int channel)                 { return *processor.diffusers[channel]; }
    int numGranulizerChains() const                  { return processor.granulizers.size(); }
    int numResonatorChains() const                   { return processor.resonators.size(); }
    int numDiffusers() const                         { return processor.diffusers.size(); }

    VesmarAudioProcessor& processor;
};
