#include "editor/desktop/NativeEditorDesktop.h"

#include "platform/WorkingFolder.h"

int NativeEditorDesktop::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Runs a modal loop: messages, timers and painting go on meanwhile. The
    // framework's call wants a menu of its own to show.
    auto shown = menu;
    return shown.showMenu (options);
}

std::optional<EditorDesktop::SaveChoice> NativeEditorDesktop::chooseFileToSave (const juce::String& title,
                                                                 const juce::File& initialLocation,
                                                                 const juce::String& filePatterns)
{
    // The system's dialog lists folders with code of its own; the framework
    // only reads the working folder around it. Where the system has none, the
    // framework shows a file browser of its own, which makes a String of every
    // name in every folder it shows: one name that is not valid UTF-8 would
    // overflow a buffer, in the presets folder or in any folder the user goes
    // to. Then only a name is asked for, and the preset goes into the folder.
    if (! juce::FileChooser::isPlatformDialogAvailable() || ! WorkingFolder::isValidUtf8())
        return askForNameIn (title, initialLocation);

    juce::FileChooser chooser (title, initialLocation, filePatterns, true);

    if (! chooser.browseForFileToSave (true))
        return std::nullopt;

    // The dialog asked before the chosen file was replaced.
    const auto result = chooser.getResult();
    return SaveChoice { result.getParentDirectory(), result.getFileName(), true };
}

std::optional<EditorDesktop::SaveChoice> NativeEditorDesktop::askForNameIn (const juce::String& title, const juce::File& folder)
{
    juce::AlertWindow window (title, TRANS ("Preset name:"), juce::MessageBoxIconType::NoIcon);
    window.addTextEditor ("name", {});
    window.addButton (TRANS ("Save"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    if (window.runModalLoop() != 1)
        return std::nullopt;

    const auto name = window.getTextEditorContents ("name").trim();

    if (name.isEmpty())
        return std::nullopt;

    // Taken as typed: what file it makes, and whether one would be replaced,
    // is asked when the preset is saved.
    return SaveChoice { folder, name, false };
}

bool NativeEditorDesktop::confirmOverwrite (const juce::File& file)
{
    // The same question, in the same words, as the framework's save dialog asks.
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                               TRANS ("File already exists"),
                                               TRANS ("There's already a file called: FLNM")
                                                   .replace ("FLNM", file.getFullPathName())
                                                 + "\n\n"
                                                 + TRANS ("Are you sure you want to overwrite it?"),
                                               TRANS ("Overwrite"),
                                               TRANS ("Cancel"),
                                               nullptr,
                                               nullptr);
}

void NativeEditorDesktop::showWarning (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, message, TRANS ("OK"));
}

void NativeEditorDesktop::revealToUser (const juce::File& file)
{
    file.revealToUser();
}

void NativeEditorDesktop::openInBrowser (const juce::URL& page)
{
    page.launchInDefaultBrowser();
}
