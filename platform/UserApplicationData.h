#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/**
    The user's application-data folder (~/.config), where the presets folder and
    the crash log live, found without handing the framework bytes it cannot take.

    The framework builds the folder's path from the home folder: the HOME
    variable, or the password database's entry when HOME is not set. It turns
    those bytes into text as if they were UTF-8 without checking them, and some
    invalid sequences make it write past the end of its buffer. So the bytes it
    will read are checked here first: when they are not valid UTF-8, or are no
    absolute path, there is no application-data folder, and whatever would
    live there (presets, the crash log) does without one.
*/
struct UserApplicationData
{
    /** The folder, or nothing when its path cannot be made safely. */
    static std::optional<juce::File> getFolder();

    /** The home folder's path as the framework will read it, or nothing when
        there is none at all. */
    static std::optional<std::string> getHomeBytes();

    /** True when the framework can be handed this home folder's path: valid
        UTF-8 and absolute. */
    static bool isUsableHome (const std::string& home) noexcept;
};
