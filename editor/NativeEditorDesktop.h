#pragma once

#include "editor/EditorDesktop.h"

/** The desktop as the user sees it: modal popup menus, the system's save
    dialog (or the framework's own where the system has none), the file manager
    and the default browser. Message thread only. */
class NativeEditorDesktop : public EditorDesktop
{
public:
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    std::optional<juce::File> chooseFileToSave (const juce::String& title,
                                                const juce::File& initialLocation,
                                                const juce::String& filePatterns) override;

    bool confirmOverwrite (const juce::File& file) override;

    void revealToUser (const juce::File& file) override;

    void openInBrowser (const juce::URL& page) override;
};
