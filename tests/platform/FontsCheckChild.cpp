// A process of its own for the font check, which keeps its first answer for
// the whole process. Run by SystemFontsCheckTest with HOME and JUCE_FONT_PATH
// set for it.
//
//   check                  prints the check's answer and how long it took:
//                          "passes 1" or "passes 0", then "milliseconds M"
//   two-instances HOME     builds a processor, then another with HOME set to
//                          the argument; prints "editor E opens N" for each,
//                          N the font folders opened while it was built
//   framework-list         has the framework list the system's fonts, as the
//                          first editor does, and prints "folder-opens N", N
//                          the font folders it opened, or tried to, on the way
//
// A watchdog ends it with SIGALRM after ten seconds, so that a check that
// hangs fails its test instead of stalling it. This program also brings its
// own opendir() to count the font folders opened; the plug-in library as it
// ships calls the C library's own.

#include "platform/SystemFontsCheck.h"
#include "processor/VesmarAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace
{
    std::atomic<int> fontFolderOpens { 0 };

    bool isInFontFolder (const char* path)
    {
        const auto* fonts = std::getenv ("JUCE_FONT_PATH");
        return fonts != nullptr && *fonts != 0 && std::strncmp (path, fonts, std::strlen (fonts)) == 0;
    }

    void printInstance (VesmarAudioProcessor& processor, int opens)
    {
        // Making an editor lists the fonts: only one that is refused is asked for.
        const auto offers = processor.hasEditor();
        const auto refusesToMakeOne = ! offers && std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()) == nullptr;
        std::cout << "editor " << (offers ? 1 : 0) << " opens " << opens
                  << (offers || refusesToMakeOne ? "" : " but-made-one") << std::endl;
    }
}

extern "C" DIR* opendir (const char* path)
{
    using OpenDirectory = DIR* (*) (const char*);
    static const auto libraryOpendir = reinterpret_cast<OpenDirectory> (dlsym (RTLD_NEXT, "opendir"));

    if (isInFontFolder (path))
        ++fontFolderOpens;

    return libraryOpendir != nullptr ? libraryOpendir (path) : nullptr;
}

int main (int argc, char** argv)
{
    alarm (10);
    const std::string_view mode (argc > 1 ? argv[1] : "");

    if (mode == "check")
    {
        const auto start = std::chrono::steady_clock::now();
        const auto passes = SystemFontsCheck::passes();
        const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;

        std::cout << "passes " << (passes ? 1 : 0) << "\nmilliseconds " << taken.count() << std::endl;
        return 0;
    }

    if (mode == "two-instances" && argc > 2)
    {
        juce::ScopedJuceInitialiser_GUI framework;

        VesmarAudioProcessor first;
        const auto opensForFirst = fontFolderOpens.exchange (0);

        setenv ("HOME", argv[2], 1);
        VesmarAudioProcessor second;
        const auto opensForSecond = fontFolderOpens.exchange (0);

        printInstance (first, opensForFirst);
        printInstance (second, opensForSecond);
        return 0;
    }

    if (mode == "framework-list")
    {
        juce::ScopedJuceInitialiser_GUI framework;
        juce::Font::findAllTypefaceNames();
        std::cout << "folder-opens " << fontFolderOpens.load() << std::endl;
        return 0;
    }

    std::cerr << "usage: " << argv[0] << " check | two-instances HOME | framework-list" << std::endl;
    return 2;
}
