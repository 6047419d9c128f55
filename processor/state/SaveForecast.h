#pragma once

#include "processor/settings/EngineSettings.h"

#include <juce_data_structures/juce_data_structures.h>

/**
    Whether a state that a restore is about to leave could be saved again in
    forms that our own readers take back: as the host state's chunk and as a
    preset file.

    A state carries along whatever it brought beyond our own settings (other
    children and attributes, a preset name of any length), and the framework's
    writer escapes every character outside a small set one by one: 70,000 "é"
    read from 140 KB are written back as 423 KB of "&#233;", more references
    than the screen takes. A restore that would leave a state of that kind is
    refused, so whatever is restored saves and restores again.

    The forecast is made before anything changes, from the tree the parameter
    state is about to take. The parameter state writes every parameter's value
    into that tree again as it runs (the framework writes the value it reads
    back from the parameter), so each such value counts at the length of the
    longest text a value can have, and so does the child it adds for a
    parameter that the tree leaves out, should there be one.
*/
struct SaveForecast
{
    /** What a restore would leave. */
    struct State
    {
        /** The tree the parameter state is about to take, with the values the
            parameters will hold written in (see RestoredParameterValues). */
        juce::ValueTree parameterState;

        /** The identifiers of every parameter, which the parameter state links
            to the child whose "id" names it, or to a child of its own. */
        juce::StringArray parameterIds;

        EngineSettings engine;
        double sampleRate = 44100.0;

        /** The "Metadata" child with the preset name, which the host state
            appends last. */
        juce::ValueTree metadata;
    };

    /** The longest text in which the state writes a parameter's value: a float
        widened to double, as the framework's value writes it (at most 23
        characters: "-0.00001234567890123456" or "-1.234567890123457e-38"). */
    static constexpr int longestValueText = 24;

    /** True when both saved forms of the state would be read back. */
    static bool holds (const State& state);

    /** The tree a saved state would hold, with every parameter value standing in
        at its longest; `withMetadata` adds the host state's "Metadata" child. */
    static juce::ValueTree savedTree (const State& state, bool withMetadata);
};
