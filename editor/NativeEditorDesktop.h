#pragma once

#include "editor/EditorDesktop.h"

/** The desktop as the user sees it: modal popup menus, the system's save
    dialog (where the system has none, a box that asks for the name alone), the
    file manager and the default browser. Message thread only. */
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

private:
    /** Asks for a name and gives the file of that name in the folder; nothing
        when the user cancels, gives no name, or will not replace a file. */
    std::optional<juce::File> askForNameIn (const juce::String& title, const juce::File& folder);
};
