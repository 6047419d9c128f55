#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/**
    What the editor's commands ask of the desktop: menus and dialogs that wait
    for the user, the file manager and the web browser.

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

    /** Runs a save dialog for files that warns before an existing file is
        overwritten; the chosen file, or nothing when the user cancelled. */
    virtual std::optional<juce::File> chooseFileToSave (const juce::String& title,
                                                        const juce::File& initialLocation,
                                                        const juce::String& filePatterns) = 0;

    /** Asks whether an existing file may be overwritten. */
    virtual bool confirmOverwrite (const juce::File& file) = 0;

    /** Shows the file or folder in the file manager. */
    virtual void revealToUser (const juce::File& file) = 0;

    /** Opens the page in the default web browser. */
    virtual void openInBrowser (const juce::URL& page) = 0;
};
