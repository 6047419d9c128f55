#pragma once

#include <juce_core/juce_core.h>

// The product's texts, shared by every instance in the process. They are
// inline variables so that any global defined after this header in another
// file (the crash log, the look-and-feel) finds them already built.

/** The maker's name as people read it; names the crash log's folder. */
inline const juce::String pluginMakerName { "Halvane Vorlen" };

/** The maker's name as an identifier: the vendor string the host sees and
    the folder that holds the presets. A different folder from the one above. */
inline const juce::String pluginMakerIdentifier { pluginMakerName.replaceCharacter (' ', '_') };

/** The plug-in's name, the type of its parameter tree and its presets folder. */
inline const juce::String pluginProductName { "Vesmar" };

/** The version number; the host reads it as 100. */
inline const juce::String pluginVersionNumber { "1.0.0" };

/** The version as the editor's menu and the crash log print it: "v 1.0.0". */
inline const juce::String pluginVersionString { "v " + pluginVersionNumber };

/** The crash log's file name. */
inline const juce::String logFileName { pluginProductName + "Log.txt" };

/** Maker and product, as the crash log greets the reader. */
inline const juce::String pluginFullName { pluginMakerName + " " + pluginProductName };
