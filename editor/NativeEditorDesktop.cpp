#include "editor/NativeEditorDesktop.h"

int NativeEditorDesktop::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Runs a modal loop: messages, timers and painting go on meanwhile. The
    // framework's call wants a menu of its own to show.
    auto shown = menu;
    return shown.showMenu (options);
}

std::optional<juce::File> NativeEditorDesktop::chooseFileToSave (const juce::String& title,
                                                                 const juce::File& initialLocation,
                                                                 const juce::String& filePatterns)
{
    juce::FileChooser chooser (title, initialLocation, filePatterns, true);

    if (! chooser.browseForFileToSave (true))
        return std::nullopt;

    return chooser.getResult();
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

void NativeEditorDesktop::revealToUser (const juce::File& file)
{
    file.revealToUser();
}

void NativeEditorDesktop::openInBrowser (const juce::URL& page)
{
    page.launchInDefaultBrowser();
}
