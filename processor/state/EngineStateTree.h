#pragma once

#include "processor/settings/EngineSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

/**
    The engine's settings as children of a state tree: the one place that fixes
    their order, types and tags, for the host's state and for preset files alike.

    The eighteen children, in order: for channel 0 a "Diffuser", then for each
    chain 0..3 a "Granulizer" followed by a "Resonator"; then the same nine for
    channel 1. Each holds its object's settings, then "pole" (the chain;
    granulizers and resonators only), then "channel", both as integers.

    Applying walks a tree's children in order. A child is applied when its type
    is one of the three and its tags (read as integers, -1 when missing) are in
    range; applied children are removed from the tree, all others stay where they
    are. When two children address the same object the later one wins. Values are
    brought into the engine's limits by the engine's own tree readers.
*/
struct EngineStateTree
{
    static constexpr const char* granulizerType  = "Granulizer";
    static constexpr const char* resonatorType   = "Resonator";
    static constexpr const char* diffuserType    = "Diffuser";
    static constexpr const char* poleProperty    = "pole";
    static constexpr const char* channelProperty = "channel";

    /** Appends the eighteen engine children to the tree; grain sizes are written
        in milliseconds at the given rate, or as the milliseconds they were
        restored from while those wait to play. */
    static void appendTo (juce::ValueTree& tree, const EngineSettings& settings, double sampleRate);

    /** Which of the eighteen objects a tree's children addressed. */
    struct Addressed
    {
        std::array<std::array<bool, EngineSettings::numChannels>, EngineSettings::numChains> granulizers {}, resonators {};
        std::array<bool, EngineSettings::numChannels> diffusers {};
    };

    /** Applies the tree's engine children to the settings, grain sizes read in
        milliseconds at the given rate (the milliseconds kept alongside, see
        EngineSettings), and removes them from the tree. Returns how
        many children were applied; marks the objects they addressed in
        `addressed` when one is given. */
    static int applyAndRemove (juce::ValueTree& tree, EngineSettings& settings, double sampleRate,
                               Addressed* addressed = nullptr);

    /** Gives the addressed objects of `to` their settings in `from` (restored
        milliseconds included), and leaves
        the others (and every grain layout) as they are. */
    static void copyAddressed (const EngineSettings& from, const Addressed& addressed, EngineSettings& to) noexcept;
};
