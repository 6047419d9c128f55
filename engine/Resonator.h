#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

/** A resonator's settings as a plain record. */
struct ResonatorSettings
{
    float freq = 220.0f;   // tuning frequency in Hz
    float feed = 0.9f;     // feedback gain
};

/** The second stage of every chain: six first-order all-pass sections in
    cascade inside a feedback loop, tuned by a frequency.
*/
class Resonator
{
public:
    Resonator() = default;

    /** Recomputes the shared all-pass coefficient from the frequency:
        1 - 4 * freq / rate, clamped to 0..1. Once per block.
    */
    void updateCoefficient (float inverseSampleRate) noexcept;

    /** One step of the loop. */
    float processSample (float input) noexcept;

    /** Clears the sections and the fed-back output; settings and coefficient stay. */
    void reset() noexcept;

    //==============================================================================
    ResonatorSettings getSettings() const noexcept    { return { freq, feed }; }

    /** Takes a new frequency and feedback; the coefficient follows at the next
        updateCoefficient().
    */
    void applySettings (const ResonatorSettings& newSettings) noexcept;

    float getCoefficient() const noexcept             { return coef; }

    //==============================================================================
    /** A new tree of the given type holding "freq" and "feed". */
    juce::ValueTree getState (const juce::String& type) const;

    /** Reads "freq" and "feed" back (an invalid tree changes nothing). */
    void setState (const juce::ValueTree& tree);

    static juce::ValueTree settingsToTree (const ResonatorSettings& settings, const juce::String& type);

    /** The settings a tree holds: a missing or non-finite property keeps the
        value of `current`, and every value is brought into the limits below.
        An invalid tree gives `current`.
    */
    static ResonatorSettings settingsFromTree (const juce::ValueTree& tree, const ResonatorSettings& current);

    /** Limits of settings read from a tree. Every frequency outside 0..maxFreq
        gives the same coefficient as the nearer bound at any rate up to 4 MHz;
        a feedback below 1 in magnitude keeps the loop stable, since the
        all-pass sections pass every frequency at unity gain.
    */
    static constexpr float maxFreq = 1.0e6f;
    static constexpr float maxFeedback = 0.999f;

    static constexpr const char* freqProperty = "freq";
    static constexpr const char* feedProperty = "feed";

    static constexpr int numSections = 6;

private:
    friend class ResonatorLanes;

    float freq = 220.0f;
    float feed = 0.9f;
    std::array<float, numSections> sectionState {};
    float lastOutput = 0.0f;
    float coef = 0.9f;
};
