#pragma once

#include "engine/Diffuser.h"
#include "engine/GrainSettings.h"
#include "engine/Resonator.h"
#include "processor/settings/EngineSettings.h"

#include <juce_core/juce_core.h>

/**
    The draws that give the sound engine new random settings: pure functions of
    a generator, so two generators seeded alike give identical settings. Every
    nextFloat() and nextBool() is one draw, taken in the order below; arithmetic
    is in float unless noted.

    - grain settings, eight draws: short (20..100 ms) or long (100..599 ms)
      grains, a speed near 1 (0.95..1.025) or anywhere in 0.5..2, size spread
      0..0.25, amplitude spread 0..1, and a narrow (0..0.01) or wide (0..0.5)
      speed spread; always 8 grains with the Hann window at unity gain.
    - resonator settings, two draws: 80..960 Hz, feedback 0..0.9.
    - diffuser feedback, one draw: 0.1..0.9.

    A chain takes, for channel 0 and then channel 1, its resonator's two draws
    and then its granulizer's eight: twenty in all. Everything takes the four
    chains in order, then the two diffusers: eighty-two draws.
*/
struct EngineRandomizer
{
    static constexpr int drawsPerGranulizer = 8;
    static constexpr int drawsPerChain = 2 * (2 + drawsPerGranulizer);
    static constexpr int drawsForAll = 4 * drawsPerChain + 2;

    /** Grain settings with the size in samples at the given rate. */
    static GrainSettings drawGrainSettings (juce::Random& random, double sampleRate);

    /** A resonator's frequency, then its feedback. */
    static ResonatorSettings drawResonatorSettings (juce::Random& random, ResonatorSettings current);

    /** A diffuser's feedback; its damping stays as it is. */
    static DiffuserSettings drawDiffuserSettings (juce::Random& random, DiffuserSettings current);

    /** New grain settings for one granulizer (chain 0..3, channel 0..1). */
    static void randomizeGranulizer (EngineSettings& settings, juce::Random& random,
                                     int chain, int channel, double sampleRate);

    /** New resonator and grain settings for one chain (0..3) on both channels. */
    static void randomizeChain (EngineSettings& settings, juce::Random& random, int chain, double sampleRate);

    /** All four chains, then both diffusers. */
    static void randomizeAll (EngineSettings& settings, juce::Random& random, double sampleRate);
};
