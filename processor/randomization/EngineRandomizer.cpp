/*
 * Draws new random settings for the engine's granulizers, resonators and diffusers from a
 * caller-supplied juce::Random and writes them into an EngineSettings record. randomizeAll calls
 * randomizeChain for each chain. randomizeChain, for each channel, draws the resonator and then
 * calls randomizeGranulizer. The draw helpers only compute values, so the fixed sequence of calls
 * fixes which settings a given seed yields.
 */
#include "processor/randomization/EngineRandomizer.h"

namespace
{
    bool isChain (int chain) noexcept   { return chain >= 0 && chain < EngineSettings::numChains; }
}

GrainSettings EngineRandomizer::drawGrainSettings (juce::Random& random, double sampleRate)
{
    GrainSettings s;
    // Density, envelope, gain and freeze are fixed; only the size, speed and the three spreads are
    // drawn.
    s.density = 8;
    s.envelope = 2;
    s.out_gain = 1.0f;
    s.freeze = false;

    // Each statement takes its draws in the written order.
    const bool shortGrains = random.nextBool();
    // Each choice is one nextBool followed by exactly one nextFloat, so grain settings cost eight
    // draws whichever branches run.
    const float milliseconds = shortGrains ? 20.0f + 80.0f * random.nextFloat()
                                           : 100.0f + 499.0f * random.nextFloat();
    // The size is converted from milliseconds to samples: 50 ms at 48000 Hz gives 0.05 x 48000 =
    // 2400 samples.
    s.size = (float) ((double) (milliseconds * 0.001f) * sampleRate);

    const bool speedNearOne = random.nextBool();
    // nextFloat lies in 0 to under 1, so a draw of 0.4 near 1 gives 0.95 + 0.075 x 0.4 = 0.98.
    s.speed = speedNearOne ? 0.95f + 0.075f * random.nextFloat()
                           : 0.5f + 1.5f * random.nextFloat();

    s.size_rnd = 0.25f * random.nextFloat();
    s.amp_rnd = random.nextFloat();

    const bool narrowSpeedSpread = random.nextBool();
    s.speed_rnd = narrowSpeedSpread ? 0.01f * random.nextFloat()
                                    : 0.5f * random.nextFloat();
    return s;
}

ResonatorSettings EngineRandomizer::drawResonatorSettings (juce::Random& random, ResonatorSettings current)
{
    // A draw of 0.5 gives 80 + 440 = 520 Hz; the feedback takes the next draw.
    current.freq = 80.0f + 880.0f * random.nextFloat();
    current.feed = 0.9f * random.nextFloat();
    return current;
}

DiffuserSettings EngineRandomizer::drawDiffuserSettings (juce::Random& random, DiffuserSettings current)
{
    // A draw of 0.5 gives a feedback of 0.5; the other fields keep the values passed in.
    current.feed = 0.1f + 0.8f * random.nextFloat();
    return current;
}

void EngineRandomizer::randomizeGranulizer (EngineSettings& settings, juce::Random& random,
                                            int chain, int channel, double sampleRate)
{
    // The callers pass fixed corners; a wrong index draws nothing rather than
    // writing outside the record.
    if (! isChain (chain) || channel < 0 || channel >= EngineSettings::numChannels)
    {
        jassertfalse;
        return;
    }

    // Only the settings are replaced; this entry's layout and layoutGeneration are left as they
    // were.
    settings.granulizers[(size_t) chain][(size_t) channel].settings = drawGrainSettings (random, sampleRate);
}

void EngineRandomizer::randomizeChain (EngineSettings& settings, juce::Random& random, int chain, double sampleRate)
{
    if (! isChain (chain))
    {
        jassertfalse;
        return;
    }

    for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
    {
        auto& resonator = settings.resonators[(size_t) chain][(size_t) channel];
        // Starting from the current resonator keeps the fields that are not drawn.
        resonator = drawResonatorSettings (random, resonator);
        randomizeGranulizer (settings, random, chain, channel, sampleRate);
    }
}

void EngineRandomizer::randomizeAll (EngineSettings& settings, juce::Random& random, double sampleRate)
{
    // Chains come before diffusers: changing this order changes what any given seed produces.
    for (int chain = 0; chain < EngineSettings::numChains; ++chain)
        randomizeChain (settings, random, chain, sampleRate);

    for (auto& diffuser : settings.diffusers)
        diffuser = drawDiffuserSettings (random, diffuser);
}
