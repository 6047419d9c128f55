#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/**
    What the editor's commands ask of the desktop: menus, dialogs and messages
    that wait for the user, the file manager and the web browser.

    The editor goes through this for every one of them, so that tests can give
    the user's answer and see what was asked without opening a window or
    starting a program. NativeEditorDesktop does the real thing.
*/
class EditorDesktop
{
public:
    virtual ~EditorDesktop() = default;

    /** Shows the menu and waits; the chosen item's id, or 0 when the menu was
        dismissed. */
    virtual int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;

    /** What the user answered in a save dialog: the folder and the name given
        for the file, as given. The name is only a name, never a path; what
        file it makes is for the caller to decide. */
    struct SaveChoice
    {
        juce::File folder;
        juce::String name;

        /** True when the dialog itself asked before replacing the file of
            exactly that name in that folder, and the user agreed. */
        bool overwriteConfirmed = false;
    };

    /** Runs a save dialog; the user's choice, or nothing when they cancelled. */
    virtual std::optional<SaveChoice> chooseFileToSave (const juce::String& title,
                                                        const juce::File& initialLocation,
                                                        const juce::String& filePatterns) = 0;

    /** Asks whether an existing file may be overwritten. */
    virtual bool confirmOverwrite (const juce::File& file) = 0;

    /** Tells the user that something they asked for did not happen, and
        waits until they have read it. */
    virtual void showWarning (const juce::String& title, const juce::String& message) = 0;

    /** Shows the file or folder in the file manager. */
    virtual void revealToUser (const juce::File& file) = 0;

    /** Opens the page in the default web browser. */
    virtual void openInBrowser (const juce::URL& page) = 0;
};
