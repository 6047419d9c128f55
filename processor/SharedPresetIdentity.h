#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/**
    The current preset's name and file path, shared between the message thread
    (the editor shows the name and sets both when a preset is loaded or saved)
    and whichever host thread saves or restores the state.

    Every read and write takes a short lock, so no read ever overlaps a write;
    the strings are copied out, never handed out by reference. The audio thread
    never touches it.
*/
class SharedPresetIdentity
{
public:
    SharedPresetIdentity() = default;

    juce::String getName() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return presetName;
    }

    juce::String getPath() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return presetPath;
    }

    /** Sets the name alone, as a restored host state does. */
    void setName (const juce::String& newName)
    {
        const std::lock_guard<std::mutex> guard (lock);
        presetName = newName;
    }

    /** Sets name and path together, as loading or saving a preset does. */
    void set (const juce::String& newName, const juce::String& newPath)
    {
        const std::lock_guard<std::mutex> guard (lock);
        presetName = newName;
        presetPath = newPath;
    }

private:
    mutable std::mutex lock;
    juce::String presetName { "INIT" };
    juce::String presetPath;

    JUCE_DECLARE_NON_COPYABLE (SharedPresetIdentity)
};
