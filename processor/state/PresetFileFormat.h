#pragma once

#include "processor/state/XmlScreen.h"

#include <juce_core/juce_core.h>

#include <cstddef>

/**
    How a preset file is written, and what the preset reader takes back: the
    one place both sides agree on, so that the processor can tell whether a
    state it restores would save as a preset that loads.

    A file holds an XML declaration with the encoding UTF-8, an empty line, a
    line holding a single space, then the element indented, attribute lists
    wrapped after 60 characters, every line ending in CR LF.
*/
struct PresetFileFormat
{
    /** Preset files are far smaller: a few kilobytes. The limit leaves room for
        the children that a state carries along, written out with indentation. */
    static constexpr size_t maxFileBytes = 4 * 1024 * 1024;

    /** The writer's format. */
    static juce::XmlElement::TextFormat getTextFormat();

    /** The bytes of a preset file that holds the element. */
    static juce::MemoryBlock toFileBytes (const juce::XmlElement& preset);

    /** The screen's limits for a preset file's text. */
    static XmlScreen::Limits getReaderLimits();

    /** True when the element, written as a preset file, would be read back. */
    static bool wouldReadBack (const juce::XmlElement& preset);
};
