// The preset row's cost on the message thread with a full presets folder:
// opening the list (the menu built and dismissed at once) and one press of the
// next arrow, with 5,000 presets named as users name them and with 5,000
// crafted look-alikes ("p.vpst", "p.VPST", "p.VPST.vpst", ...), which the
// list must tell apart by spelling their names out.

#include "editor/presets/PresetLibrary.h"
#include "editor/VesmarAudioProcessorEditor.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/support/DismissingDesktop.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
    constexpr int numPresets = 5000;

    juce::String ordinaryName (int i)
    {
        static const char* const words[] = { "Deep", "Space", "Glass", "Pad", "Drift", "Warm", "Bell", "Lead" };
        return juce::String (words[i % 8]) + " " + words[(i / 8) % 8] + " " + juce::String (i).paddedLeft ('0', 4) + ".vpst";
    }

    /** Chains of 50 look-alikes: "p7.vpst", "p7.VPST", "p7.VPST.vpst",
        "p7.VPST.vpst.vpst" and so on. Each name spelled out in full looks like
        the next one's short name, so telling them apart goes down the chain. */
    juce::String craftedName (int i)
    {
        const auto chain = i / 50, depth = i % 50;
        auto name = "p" + juce::String (chain);

        if (depth == 0)
            return name + ".vpst";

        name << ".VPST";

        for (int level = 1; level < depth; ++level)
            name << ".vpst";

        return name;
    }

    /** A folder of presets, each holding a fresh instance's settings. */
    class PresetsFolder
    {
    public:
        explicit PresetsFolder (bool crafted)
        {
            VesmarAudioProcessor source;
            const auto preset = source.createStateTree (false).createXml();

            for (int i = 0; i < numPresets; ++i)
                PresetLibrary::writePresetFile (*preset, folder.get().getChildFile (crafted ? craftedName (i) : ordinaryName (i)));
        }

        const juce::File& get() const noexcept  { return folder.get(); }

    private:
        vesmartest::TemporaryFolder folder;
    };

    const PresetsFolder& presetsFolder (bool crafted)
    {
        static std::map<bool, std::unique_ptr<PresetsFolder>> folders;
        auto& folder = folders[crafted];

        if (folder == nullptr)
            folder = std::make_unique<PresetsFolder> (crafted);

        return *folder;
    }

    struct Editor
    {
        explicit Editor (const juce::File& folder)
        {
            editor.setDesktop (desktop);
            editor.setPresetsDirectory (folder);
        }

        VesmarAudioProcessor processor;
        vesmartest::DismissingDesktop desktop;
        VesmarAudioProcessorEditor editor { processor };
    };

    void openingTheList (benchmark::State& state)
    {
        Editor editor (presetsFolder (state.range (0) != 0).get());

        for (auto _ : state)
            editor.editor.showPresetMenu();
    }

    void pressingNext (benchmark::State& state)
    {
        Editor editor (presetsFolder (state.range (0) != 0).get());

        for (auto _ : state)
            editor.editor.loadNextPreset();

        // Every press loaded the next preset of the list.
        if (editor.editor.getPresetNames().indexOf (editor.processor.currentPreset.getName()) < 0)
            state.SkipWithError ("the arrow loaded no listed preset");
    }

    void withBothFolders (benchmark::internal::Benchmark* benchmark)
    {
        benchmark->ArgName ("crafted")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
    }
}

BENCHMARK (openingTheList)->Apply (withBothFolders);
BENCHMARK (pressingNext)->Apply (withBothFolders);
