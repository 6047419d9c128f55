/*
 * Pins the product's name strings, version text, palette colours and preset file naming to fixed
 * values. It checks that the names agree with the JUCE plugin configuration macros generated by
 * the build. It also checks the presets folder: the application-data folder, then the maker
 * identifier, then Presets, then the product name.
 */
#include "processor/Palette.h"
#include "processor/PresetsLocation.h"
#include "processor/ProductConstants.h"

#include <gtest/gtest.h>

TEST (ProductConstants, NameTheMakerAndTheProduct)
{
    EXPECT_EQ (pluginMakerName, "Halvane Vorlen");
    EXPECT_EQ (pluginMakerIdentifier, "Halvane_Vorlen");
    EXPECT_EQ (pluginProductName, "Vesmar");
    EXPECT_EQ (logFileName, "VesmarLog.txt");
}

// The full name must be the maker name, one space, then the product name.
TEST (ProductConstants, FullNameHasOneSpaceBetweenMakerAndProduct)
{
    EXPECT_EQ (pluginFullName, "Halvane Vorlen Vesmar");
}

TEST (ProductConstants, VersionTextHasOneSpaceAfterTheLetter)
{
    EXPECT_EQ (pluginVersionNumber, "1.0.0");
    EXPECT_EQ (pluginVersionString, "v 1.0.0");
}

// These macros come from the build configuration, so a rename in only one place fails here.
TEST (ProductConstants, AgreeWithThePluginConfiguration)
{
    EXPECT_EQ (pluginProductName, JucePlugin_Name);
    EXPECT_EQ (pluginMakerIdentifier, JucePlugin_Manufacturer);
}

TEST (Palette, HoldsTheProductsColours)
{
    // Colours are compared as packed 32-bit ARGB values, so a change in any channel, alpha
    // included, fails the test.
    EXPECT_EQ (accentColour.getARGB(), 0xff4bc89au);
    EXPECT_EQ (lightTextColour.getARGB(), 0xffbdbdbdu);
    EXPECT_EQ (darkBackgroundColour.getARGB(), 0xff272727u);
    EXPECT_EQ (frameColour.getARGB(), 0xff303030u);
    EXPECT_EQ (windowFrameColour.getARGB(), 0xff444444u);
    EXPECT_EQ (modulationColour.getARGB(), 0xff96ca30u);
}

TEST (PresetsLocation, NamesExtensionAndPattern)
{
    EXPECT_EQ (getPresetFileExtension(), "vpst");
    EXPECT_EQ (getPresetFilePattern(), "*.vpst");
}

// Walks up three parents from the presets folder and expects to land exactly on the
// application-data folder.
TEST (PresetsLocation, LiesThreeLevelsBelowTheApplicationDataFolder)
{
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto presets = getPresetsDirectory();

    EXPECT_EQ (presets.getFileName(), "Vesmar");
    EXPECT_EQ (presets.getParentDirectory().getFileName(), "Presets");
    EXPECT_EQ (presets.getParentDirectory().getParentDirectory().getFileName(), "Halvane_Vorlen");
    EXPECT_EQ (presets.getParentDirectory().getParentDirectory().getParentDirectory(), applicationData);
}

TEST (PresetsLocation, PathUsesThePlatformSeparatorWithoutATrailingOne)
{
    const auto separator = juce::File::getSeparatorString();
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // The expected path is rebuilt from its parts with the platform separator. It must also match
    // what getPresetsDirectory returns.
    EXPECT_EQ (presetsDirectoryPath, applicationData.getFullPathName() + separator + "Halvane_Vorlen"
                                         + separator + "Presets" + separator + "Vesmar");
    EXPECT_FALSE (presetsDirectoryPath.endsWith (separator));
    EXPECT_EQ (getPresetsDirectory().getFullPathName(), presetsDirectoryPath);
}

TEST (PresetsLocation, IsNotTheCrashLogFolder)
{
    // The crash log sits in the maker's name with its space, directly under
    // the application-data folder: a different folder.
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // The crash log folder uses the maker name with its space; the presets grandparent uses the
    // identifier with an underscore.
    const auto crashLogFolder = applicationData.getChildFile (pluginMakerName);

    EXPECT_FALSE (getPresetsDirectory().isAChildOf (crashLogFolder));
    EXPECT_NE (crashLogFolder, getPresetsDirectory().getParentDirectory().getParentDirectory());
}
