/*
 * Builds the preset writer's text format in one place and uses it both to write files and to test
 * whether written text would pass the reader's screen.
 */
#include "processor/state/PresetFileFormat.h"

juce::XmlElement::TextFormat PresetFileFormat::getTextFormat()
{
    juce::XmlElement::TextFormat format;
    // A DTD of a single space produces the line that holds one space in the file layout.
    format.dtd = " ";
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}

juce::MemoryBlock PresetFileFormat::toFileBytes (const juce::XmlElement& preset)
{
    juce::MemoryOutputStream out (8192);
    preset.writeTo (out, getTextFormat());
    return out.getMemoryBlock();
}

XmlScreen::Limits PresetFileFormat::getReaderLimits()
{
    XmlScreen::Limits limits;
    limits.maxBytes = maxFileBytes;
    return limits;
}

bool PresetFileFormat::wouldReadBack (const juce::XmlElement& preset)
{
    const auto text = preset.toString (getTextFormat());
    return XmlScreen::accepts (text.toRawUTF8(), text.getNumBytesAsUTF8(), getReaderLimits());
}
