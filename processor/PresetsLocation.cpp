#include "processor/PresetsLocation.h"

juce::String PresetsLocation::makePresetsDirectoryPath()
{
    // Built from the texts themselves rather than from the product constants,
    // so that it depends on no other global's construction order.
    const auto separator = juce::File::getSeparatorString();

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
         + separator + "Halvane_Vorlen"
         + separator + "Presets"
         + separator + "Vesmar";
}

juce::File getPresetsDirectory()
{
    return juce::File (presetsDirectoryPath);
}

juce::String getPresetFileExtension()
{
    return "vpst";
}

juce::String getPresetFilePattern()
{
    return "*." + getPresetFileExtension();
}
