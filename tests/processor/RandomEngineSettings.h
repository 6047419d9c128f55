/*
 * Fills the resonator and granulizer of every chain and channel, then each diffuser, from one
 * generator in a fixed order. Equal seeds therefore give equal settings, and reordering any draw
 * changes every value after it. Density is passed in so tests can vary it, while envelope, gain
 * and freeze are fixed.
 */
#pragma once

#include "processor/settings/EngineSettings.h"

#include <juce_core/juce_core.h>

// Engine settings drawn the way the product's randomisers draw them (one
// draw after another from one generator), with the grain count as given.
inline void drawRandomEngineSettings (EngineSettings& settings, juce::Random& random, double sampleRate, int density)
{
    for (int chain = 0; chain < EngineSettings::numChains; ++chain)
    {
        for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
        {
            auto& resonator = settings.resonators[(size_t) chain][(size_t) channel];
            resonator.freq = 80.0f + 880.0f * random.nextFloat();
            resonator.feed = 0.9f * random.nextFloat();

            auto& grain = settings.granulizers[(size_t) chain][(size_t) channel].settings;
            grain.density = density;
            grain.envelope = 2;
            grain.out_gain = 1.0f;
            grain.freeze = false;

            // Picks short grains of 20 to 100 ms or long ones of 100 to 599 ms; for example, 50 ms
            // at 44100 Hz becomes 0.05 × 44100 = 2205 samples.
            const auto shortGrains = random.nextBool();
            const auto milliseconds = shortGrains ? 20.0f + 80.0f * random.nextFloat()
                                                  : 100.0f + 499.0f * random.nextFloat();
            grain.size = (float) ((double) (milliseconds * 0.001f) * sampleRate);

            const auto nearUnity = random.nextBool();
            // Near unity draws from 0.95 to 1.025; otherwise from 0.5 to 2.0.
            grain.speed = nearUnity ? 0.95f + 0.075f * random.nextFloat() : 0.5f + 1.5f * random.nextFloat();
            grain.size_rnd = 0.25f * random.nextFloat();
            grain.amp_rnd = random.nextFloat();
            const auto narrow = random.nextBool();
            grain.speed_rnd = narrow ? 0.01f * random.nextFloat() : 0.5f * random.nextFloat();
        }
    }

    for (auto& diffuser : settings.diffusers)
        diffuser.feed = 0.1f + 0.8f * random.nextFloat();
}
