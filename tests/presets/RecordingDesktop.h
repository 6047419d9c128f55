#pragma once

#include "editor/desktop/EditorDesktop.h"

#include <deque>
#include <vector>

namespace presetstest
{
    /** A desktop that answers for the user and remembers what was asked of it,
        without opening a window or starting a program. */
    class RecordingDesktop : public EditorDesktop
    {
    public:
        struct ShownMenu
        {
            juce::PopupMenu menu;
            juce::PopupMenu::Options options;
        };

        /** The menu answers, one per menu shown; 0 (dismissed) when none is left. */
        std::deque<int> menuAnswers;

        /** The system save dialog's answer, which asked before replacing that
            very file; nothing means cancelled. */
        std::optional<juce::File> fileToSave;

        /** When set, the answer instead: the name as typed into a box that
            asks for a name alone, for a file in the dialog's folder. */
        std::optional<juce::String> typedName;

        /** The answer to an overwrite question. */
        bool allowOverwrite = false;

        std::vector<ShownMenu> menus;
        int saveDialogs = 0;
        juce::String saveDialogTitle, saveDialogPatterns;
        juce::File saveDialogLocation;
        juce::Array<juce::File> overwriteQuestions;
        juce::Array<juce::File> revealed;
        juce::StringArray openedPages;

        /** The warnings shown, each as its title, an empty line and its text. */
        juce::StringArray warnings;

        int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
        {
            menus.push_back ({ menu, options });

            if (menuAnswers.empty())
                return 0;

            const auto answer = menuAnswers.front();
            menuAnswers.pop_front();
            return answer;
        }

        std::optional<SaveChoice> chooseFileToSave (const juce::String& title,
                                                    const juce::File& initialLocation,
                                                    const juce::String& filePatterns) override
        {
            ++saveDialogs;
            saveDialogTitle = title;
            saveDialogLocation = initialLocation;
            saveDialogPatterns = filePatterns;

            if (typedName.has_value())
                return SaveChoice { initialLocation, *typedName, false };

            if (! fileToSave.has_value())
                return std::nullopt;

            return SaveChoice { fileToSave->getParentDirectory(), fileToSave->getFileName(), true };
        }

        bool confirmOverwrite (const juce::File& file) override
        {
            overwriteQuestions.add (file);
            return allowOverwrite;
        }

        void showWarning (const juce::String& title, const juce::String& message) override
        {
            warnings.add (title + "\n\n" + message);
        }

        void revealToUser (const juce::File& file) override      { revealed.add (file); }
        void openInBrowser (const juce::URL& page) override       { openedPages.add (page.toString (true)); }

        bool askedNothing() const
        {
            return menus.empty() && saveDialogs == 0 && overwriteQuestions.isEmpty()
                && revealed.isEmpty() && openedPages.isEmpty() && warnings.isEmpty();
        }
    };

    /** One item of a shown menu, as the user would see it. */
    struct MenuItem
    {
        int id;
        juce::String text;
        bool enabled, ticked, coloured;
        juce::Colour colour;
    };

    inline std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked,
                               item.colour != juce::Colour(), item.colour });
        }

        return items;
    }
}
