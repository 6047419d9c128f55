#pragma once

#include "editor/desktop/EditorDesktop.h"

namespace vesmartest
{
    /** A user who dismisses every menu at once, cancels every dialog and
        opens nothing: the editor's commands run without a window. */
    class DismissingDesktop : public EditorDesktop
    {
    public:
        int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override      { return 0; }

        std::optional<SaveChoice> chooseFileToSave (const juce::String&, const juce::File&, const juce::String&) override
        {
            return {};
        }

        bool confirmOverwrite (const juce::File&) override     { return false; }
        void showWarning (const juce::String&, const juce::String&) override   {}
        void revealToUser (const juce::File&) override         {}
        void openInBrowser (const juce::URL&) override         {}
    };
} // namespace vesmartest
