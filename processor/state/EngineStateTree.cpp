/*
 * Writes the engine's settings into a state tree as tagged children and reads them back. appendTo
 * walks each channel and, within it, each chain, which gives the child order. applyAndRemove scans
 * the children, applies those with a known type and tags in range, and removes only those.
 * copyAddressed uses the marks that applying produced to move just the touched objects from one
 * settings set into another.
 */
#include "processor/state/EngineStateTree.h"

#include "engine/Diffuser.h"
#include "engine/Granulizer.h"
#include "engine/Resonator.h"
#include "processor/state/NumberText.h"

#include <vector>

namespace
{
    /** A tag as the framework reads a property as an integer; -1 when missing. */
    int readTag (const juce::ValueTree& child, const char* tag)
    {
        // Goes through NumberText rather than the framework's own conversion, so text such as
        // "-2147483648" cannot overflow; a missing tag gives -1, which both range checks refuse.
        return NumberText::toInt (child, juce::Identifier (tag), -1);
    }

    bool isChain (int pole) noexcept        { return pole >= 0 && pole < EngineSettings::numChains; }
    bool isChannel (int channel) noexcept   { return channel >= 0 && channel < EngineSettings::numChannels; }
}

void EngineStateTree::appendTo (juce::ValueTree& tree, const EngineSettings& settings, double sampleRate)
{
    const juce::Identifier pole (poleProperty), channelTag (channelProperty);

    for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
    {
        const auto ch = (size_t) channel;

        auto diffuser = Diffuser::settingsToTree (settings.diffusers[ch], diffuserType);
        diffuser.setProperty (channelTag, channel, nullptr);
        tree.appendChild (diffuser, nullptr);

        for (int chain = 0; chain < EngineSettings::numChains; ++chain)
        {
            const auto k = (size_t) chain;

            const auto& entry = settings.granulizers[k][ch];
            auto granulizer = Granulizer::settingsToTree (entry.settings, sampleRate, granulizerType);

            // A restored size that has not played yet is saved as it came.
            if (entry.restoredMilliseconds.has_value())
                granulizer.setProperty (Granulizer::sizeProperty, (double) *entry.restoredMilliseconds, nullptr);

            // The tags are set after the object's own properties, so each child holds its settings
            // first, then pole, then channel.
            granulizer.setProperty (pole, chain, nullptr);
            granulizer.setProperty (channelTag, channel, nullptr);
            tree.appendChild (granulizer, nullptr);

            auto resonator = Resonator::settingsToTree (settings.resonators[k][ch], resonatorType);
            resonator.setProperty (pole, chain, nullptr);
            resonator.setProperty (channelTag, channel, nullptr);
            tree.appendChild (resonator, nullptr);
        }
    }
}

int EngineStateTree::applyAndRemove (juce::ValueTree& tree, EngineSettings& settings, double sampleRate,
                                     Addressed* addressed)
{
    // Marks are gathered here and copied out whole at the end, so a caller's Addressed also gets
    // false for every object this tree did not touch.
    Addressed marks;
    // Indices end up in ascending order because the scan goes forward; removal waits until the
    // scan ends so that i keeps pointing at the right child.
    std::vector<int> applied;

    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        // The engine reads every property as a number: from a copy whose
        // numbers the framework can read safely.
        const auto child = NumberText::withBoundedExponents (tree.getChild (i));

        if (child.hasType (juce::Identifier (diffuserType)))
        {
            const auto channel = readTag (child, channelProperty);

            if (isChannel (channel))
            {
                auto& diffuser = settings.diffusers[(size_t) channel];
                diffuser = Diffuser::settingsFromTree (child, diffuser);
                marks.diffusers[(size_t) channel] = true;
                applied.push_back (i);
            }
        }
        else if (child.hasType (juce::Identifier (granulizerType)) || child.hasType (juce::Identifier (resonatorType)))
        {
            // The channel is read only once the pole is known to be in range.
            const auto pole = readTag (child, poleProperty);

            // Skipping here adds no mark and no index, so the child stays in the tree as it was.
            if (! isChain (pole))
                continue;

            const auto channel = readTag (child, channelProperty);

            if (! isChannel (channel))
                continue;

            const auto k = (size_t) pole, ch = (size_t) channel;

            if (child.hasType (juce::Identifier (granulizerType)))
            {
                auto& entry = settings.granulizers[k][ch];
                // The granulizer is rebuilt from the child and the rate alone, while the resonator
                // and diffuser readers also take the current settings.
                entry.settings = Granulizer::settingsFromTree (child, sampleRate);
                entry.restoredMilliseconds = Granulizer::sizeMillisecondsFromTree (child);
                marks.granulizers[k][ch] = true;
            }
            else
            {
                settings.resonators[k][ch] = Resonator::settingsFromTree (child, settings.resonators[k][ch]);
                marks.resonators[k][ch] = true;
            }

            applied.push_back (i);
        }
    }

    // Removing from the highest index down keeps the lower ones valid: with applied {1, 4},
    // removing 1 first would shift the child at 4 down to 3.
    for (auto it = applied.rbegin(); it != applied.rend(); ++it)
        tree.removeChild (*it, nullptr);

    if (addressed != nullptr)
        *addressed = marks;

    // This counts children, not objects: two children for the same object count twice.
    return (int) applied.size();
}

void EngineStateTree::copyAddressed (const EngineSettings& from, const Addressed& addressed, EngineSettings& to) noexcept
{
    for (size_t k = 0; k < (size_t) EngineSettings::numChains; ++k)
    {
        for (size_t ch = 0; ch < (size_t) EngineSettings::numChannels; ++ch)
        {
            if (addressed.granulizers[k][ch])
            {
                to.granulizers[k][ch].settings = from.granulizers[k][ch].settings;
                to.granulizers[k][ch].restoredMilliseconds = from.granulizers[k][ch].restoredMilliseconds;
            }

            if (addressed.resonators[k][ch])
                to.resonators[k][ch] = from.resonators[k][ch];
        }
    }

    // Diffusers exist per channel only, so they get a loop of their own outside the chain loop.
    for (size_t ch = 0; ch < (size_t) EngineSettings::numChannels; ++ch)
        if (addressed.diffusers[ch])
            to.diffusers[ch] = from.diffusers[ch];
}
