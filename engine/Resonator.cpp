/*
 * Runs a feedback loop through six first-order all-pass sections that share one coefficient, and
 * converts the frequency and feedback to and from value trees. A new frequency given to
 * applySettings only takes effect once updateCoefficient is called.
 */
#include "engine/Resonator.h"

#include "engine/TreeValue.h"

void Resonator::updateCoefficient (float inverseSampleRate) noexcept
{
    const float t = inverseSampleRate * freq;
    // Computed in double before clamping. For example, 220 Hz at 44100 Hz gives t ≈ 0.004989 and c
    // ≈ 0.98005. Any frequency above a quarter of the rate makes c negative, so it clamps to 0.
    const double c = 1.0 - 4.0 * (double) t;
    coef = (float) juce::jlimit (0.0, 1.0, c);
}

float Resonator::processSample (float input) noexcept
{
    const float b = coef;
    std::array<float, numSections> w;

    // The loop input is the new sample plus feed times the previous output; every w[k] reads the
    // old sectionState.
    w[0] = ((feed * lastOutput) + input) + b * sectionState[0];

    // The output of section k, s_k - b * w_k, is the input of section k + 1.
    for (size_t k = 1; k < (size_t) numSections; ++k)
        w[k] = (sectionState[k - 1] - b * w[k - 1]) + b * sectionState[k];

    const float y = sectionState[numSections - 1] - b * w[numSections - 1];

    // State is replaced only after all sections are computed, because each w[k] needs the previous
    // sectionState[k - 1] and sectionState[k].
    sectionState = w;
    lastOutput = y;
    return y;
}

void Resonator::reset() noexcept
{
    sectionState.fill (0.0f);
    lastOutput = 0.0f;
}

void Resonator::applySettings (const ResonatorSettings& newSettings) noexcept
{
    freq = newSettings.freq;
    feed = newSettings.feed;
}

juce::ValueTree Resonator::getState (const juce::String& type) const
{
    return settingsToTree (getSettings(), type);
}

void Resonator::setState (const juce::ValueTree& tree)
{
    if (tree.isValid())
        applySettings (settingsFromTree (tree, getSettings()));
}

juce::ValueTree Resonator::settingsToTree (const ResonatorSettings& settings, const juce::String& type)
{
    juce::ValueTree tree (type);
    tree.setProperty (freqProperty, (double) settings.freq, nullptr);
    tree.setProperty (feedProperty, (double) settings.feed, nullptr);
    return tree;
}

ResonatorSettings Resonator::settingsFromTree (const juce::ValueTree& tree, const ResonatorSettings& current)
{
    if (! tree.isValid())
        return current;

    ResonatorSettings settings;
    settings.freq = TreeValue::toFloat (tree, freqProperty, current.freq, 0.0f, maxFreq);
    settings.feed = TreeValue::toFloat (tree, feedProperty, current.feed, -maxFeedback, maxFeedback);
    return settings;
}
