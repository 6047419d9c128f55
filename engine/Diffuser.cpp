/*
 * Diffuses a signal through three all-pass stages in series, with a damped feedback path. The
 * constructor fixes the stage delays at 44.1 kHz, and prepare then resizes the stages for the real
 * rate. Settings travel to and from a ValueTree, and values read back are clamped.
 */
#include "engine/Diffuser.h"

#include "engine/TreeValue.h"

Diffuser::Diffuser (float baseDelayMilliseconds)
{
    stageDelayMs[0] = baseDelayMilliseconds;
    stageDelayMs[1] = baseDelayMilliseconds * 1.26f;
    // A base of 10 gives 10, 12.6 and 15.876 ms, which become 10, 12 and 15 whole milliseconds.
    stageDelayMs[2] = (baseDelayMilliseconds * 1.26f) * 1.26f;

    // The conversion to samples uses each stage's rate at this moment: 44.1 kHz.
    for (size_t k = 0; k < (size_t) numStages; ++k)
        stages[k].setParameters ({ stageGain[k], (int) stageDelayMs[k] });
}

void Diffuser::prepare (double sampleRate)
{
    for (auto& stage : stages)
        stage.setSize (sampleRate);

    // The next sample's feedback term is built from these two values. Zeroing them keeps signal
    // from before preparation from coming back in.
    lastOutput = 0.0f;
    feedbackState = 0.0f;
}

void Diffuser::clear() noexcept
{
    for (auto& stage : stages)
        stage.clear();

    lastOutput = 0.0f;
    feedbackState = 0.0f;
}

void Diffuser::applySettings (const DiffuserSettings& newSettings) noexcept
{
    feed = newSettings.feed;
    damp = newSettings.damp;
}

juce::ValueTree Diffuser::getState (const juce::String& type) const
{
    return settingsToTree (getSettings(), type);
}

void Diffuser::setState (const juce::ValueTree& tree)
{
    // Passing the current settings as the fallback lets a property missing from the tree keep its
    // present value.
    if (tree.isValid())
        applySettings (settingsFromTree (tree, getSettings()));
}

juce::ValueTree Diffuser::settingsToTree (const DiffuserSettings& settings, const juce::String& type)
{
    juce::ValueTree tree (type);
    tree.setProperty (feedProperty, (double) settings.feed, nullptr);
    tree.setProperty (dampProperty, (double) settings.damp, nullptr);
    return tree;
}

DiffuserSettings Diffuser::settingsFromTree (const juce::ValueTree& tree, const DiffuserSettings& current)
{
    if (! tree.isValid())
        return current;

    DiffuserSettings settings;
    // Feedback is limited to plus or minus 0.999, which keeps its magnitude below 1.
    settings.feed = TreeValue::toFloat (tree, feedProperty, current.feed, -maxFeedback, maxFeedback);
    settings.damp = TreeValue::toFloat (tree, dampProperty, current.damp, minDamp, maxDamp);
    return settings;
}
