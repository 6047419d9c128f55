#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

#include "engine/AllpassStage.h"

/** A diffuser's settings as a plain record. */
struct DiffuserSettings
{
    float feed = 0.0f;   // feedback amount
    float damp = 1.0f;   // weight of the new value in the feedback smoothing (1 = none)
};

/** Smears a signal in time: three all-pass delay stages in series with a
    damped feedback path from the output back to the input.
*/
class Diffuser
{
public:
    static constexpr int numStages = 3;

    /** The stage delays are the base, 1.26 times it and 1.26 times that, in
        whole milliseconds.
    */
    explicit Diffuser (float baseDelayMilliseconds);

    /** Resizes the three stages for the rate (each preparation lengthens every
        stage delay by one sample) and clears the feedback path.
    */
    void prepare (double sampleRate);

    /** Inline: the processor's audio loop runs it for both channels side by side. */
    float processSample (float input) noexcept;

    /** Silences the stages and the feedback path, keeping sizes, delays and
        settings. Allocates nothing, so the audio thread may call it. */
    void clear() noexcept;

    //==============================================================================
    DiffuserSettings getSettings() const noexcept     { return { feed, damp }; }
    void applySettings (const DiffuserSettings& newSettings) noexcept;

    /** The processor sets the damping before every block. */
    void setDamp (float newDamp) noexcept             { damp = newDamp; }

    const AllpassStage& getStage (int index) const noexcept    { return stages[(size_t) index]; }

    //==============================================================================
    /** A new tree of the given type holding "feed" and "damp". */
    juce::ValueTree getState (const juce::String& type) const;

    /** Reads "feed" and "damp" back (an invalid tree changes nothing). */
    void setState (const juce::ValueTree& tree);

    static juce::ValueTree settingsToTree (const DiffuserSettings& settings, const juce::String& type);

    /** The settings a tree holds: a missing or non-finite property keeps the
        value of `current`, and every value is brought into the limits below.
        An invalid tree gives `current`.
    */
    static DiffuserSettings settingsFromTree (const juce::ValueTree& tree, const DiffuserSettings& current);

    /** Limits of settings read from a tree. The stages are all-pass and the
        damping a one-pole low-pass of unity gain at most, so a feedback below 1
        in magnitude keeps the loop stable.
    */
    static constexpr float maxFeedback = 0.999f;
    static constexpr float minDamp = 0.0f;
    static constexpr float maxDamp = 1.0f;

    static constexpr const char* feedProperty = "feed";
    static constexpr const char* dampProperty = "damp";

private:
    float feed = 0.0f;
    float damp = 1.0f;
    float lastOutput = 0.0f;
    float feedbackState = 0.0f;
    std::array<AllpassStage, numStages> stages;
    std::array<float, numStages> stageGain { 0.72f, 0.73f, 0.76f };
    std::array<float, numStages> stageDelayMs {};

    JUCE_DECLARE_NON_COPYABLE (Diffuser)
};

inline float Diffuser::processSample (float input) noexcept
{
    const float f = ((feed * lastOutput) * damp) + ((1.0f - damp) * feedbackState);
    float v = ((1.0f - feed * 0.65f) * input) + f;

    for (auto& stage : stages)
        v = stage.processSample (v);

    feedbackState = f;
    lastOutput = v;
    return v;
}
