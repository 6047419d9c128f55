#include "processor/PresetsLocation.h"

#include "platform/UserApplicationData.h"

juce::String PresetsLocation::makePresetsDirectoryPath()
{
    // Built from the texts themselves rather than from the product constants,
    // so that it depends on no other global's construction order. The home
    // folder is checked before the framework reads it: this runs while the
    // library loads, where a bad HOME would bring the host down at once.
    const auto applicationData = UserApplicationData::getFolder();

    if (! applicationData.has_value())
        return {};

    const auto separator = juce::File::getSeparatorString();

    return applicationData->getFullPathName()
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
