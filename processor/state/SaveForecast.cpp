/*
 * Builds a worst-case copy of the tree a save would write and tests it against both readers. Every
 * parameter value becomes a run of zeros of the longest value length. Parameters that no child
 * names get children of their own. holds checks the preset form first, then the host form with
 * metadata.
 */
#include "processor/state/SaveForecast.h"

#include "processor/state/EngineStateTree.h"
#include "processor/state/PresetFileFormat.h"
#include "processor/state/StateChunk.h"

juce::ValueTree SaveForecast::savedTree (const State& state, bool withMetadata)
{
    const juce::Identifier idProperty ("id"), valueProperty ("value");
    const auto longestValue = juce::String::repeatedString ("0", longestValueText);

    auto tree = state.parameterState.createCopy();
    auto unlinked = state.parameterIds;

    for (auto child : tree)
    {
        const auto id = child[idProperty].toString();

        if (state.parameterIds.contains (id))
        {
            child.setProperty (valueProperty, longestValue, nullptr);
            // Each id found is struck off, so what remains afterwards are the parameters that no
            // child names.
            unlinked.removeString (id);
        }
    }

    for (const auto& id : unlinked)
    {
        juce::ValueTree added ("PARAM");
        added.setProperty (idProperty, id, nullptr);
        added.setProperty (valueProperty, longestValue, nullptr);
        tree.appendChild (added, nullptr);
    }

    EngineStateTree::appendTo (tree, state.engine, state.sampleRate);

    if (withMetadata)
        tree.appendChild (state.metadata.createCopy(), nullptr);

    return tree;
}

bool SaveForecast::holds (const State& state)
{
    const auto preset = savedTree (state, false).createXml();

    if (preset == nullptr || ! PresetFileFormat::wouldReadBack (*preset))
        return false;

    const auto hostState = savedTree (state, true).createXml();
    return hostState != nullptr && StateChunk::wouldReadBack (*hostState);
}
