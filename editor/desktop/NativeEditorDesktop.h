#pragma once

#include "editor/desktop/EditorDesktop.h"

/** The desktop as the user sees it: modal popup menus, the system's save
    dialog (where the system has none, a box that asks for the name alone),
    message boxes, the file manager and the default browser. Message thread
    only. */
class NativeEditorDesktop : public EditorDesktop
{
public:
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    std::optional<SaveChoice> chooseFileToSave (const juce::String& title,
                                                const juce::File& initialLocation,
                                                const juce::String& filePatterns) override;

    bool confirmOverwrite (const juce::File& file) override;

    void showWarning (const juce::String& title, const juce::String& message) override;

    void revealToUser (const juce::File& file) override;

    void openInBrowser (const juce::URL& page) override;

private:
    /** Asks for a name for a file in the folder; nothing when the user cancels
        or gives no name. */
    static std::optional<SaveChoice> askForNameIn (const juce::String& title, const juce::File& folder);
};
