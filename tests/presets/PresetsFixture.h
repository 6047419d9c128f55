/*
 * Gives the preset tests a processor with its editor, a recording desktop that answers for the
 * user, and a presets folder in a temporary directory that is made fresh for each test. Tests
 * reach the editor's buttons and label by their place in its child list. click calls the editor's
 * button handler directly, and saveAs first sets the file the save dialog will answer with. Other
 * helpers compare engine settings field by field and take snapshots of parameter values and of the
 * host state, so tests can show that a step changed nothing.
 */
#pragma once

#include <gtest/gtest.h>

#include "editor/presets/PresetLibrary.h"
#include "editor/VesmarAudioProcessorEditor.h"
#include "processor/VesmarAudioProcessor.h"
#include "tests/presets/RecordingDesktop.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace presetstest
{
    using vesmartest::TemporaryFolder;

    /** The editor's children by their place in the z-order. */
    enum Child
    {
        generateWorldButton = 0,
        topLeftButton = 1,
        topRightButton = 2,
        bottomLeftButton = 3,
        bottomRightButton = 4,
        trajectoryButton = 5,
        trajectoryRandomButton = 6,
        /* Indices 7 to 21 have no names here. Each value must match the order in which the editor
           adds its children, or button and labelText find the wrong component. */
        previousButton = 22,
        nextButton = 23,
        presetBoxButton = 24,
        presetNameLabel = 25,
        saveButton = 26,
        menuButton = 27
    };

    inline bool sameGrainSettings (const GrainSettings& g, const GrainSettings& h)
    {
        /* Every field is compared with ==, floats included, so values must match exactly. */
        return g.density == h.density && g.envelope == h.envelope && g.size == h.size && g.speed == h.speed
            && g.size_rnd == h.size_rnd && g.speed_rnd == h.speed_rnd && g.amp_rnd == h.amp_rnd
            && g.out_gain == h.out_gain && g.freeze == h.freeze;
    }

    inline bool sameChain (const EngineSettings& a, const EngineSettings& b, size_t chain, size_t channel)
    {
        /* Indexed by chain first and channel second, the same way the engine settings arrays are. */
        return sameGrainSettings (a.granulizers[chain][channel].settings, b.granulizers[chain][channel].settings)
            && a.resonators[chain][channel].freq == b.resonators[chain][channel].freq
            && a.resonators[chain][channel].feed == b.resonators[chain][channel].feed;
    }

    inline bool sameDiffuser (const EngineSettings& a, const EngineSettings& b, size_t channel)
    {
        return a.diffusers[channel].feed == b.diffusers[channel].feed
            && a.diffusers[channel].damp == b.diffusers[channel].damp;
    }

    inline bool sameEngineSettings (const EngineSettings& a, const EngineSettings& b)
    {
        /* Checks all four chains on both channels, then both diffusers, and stops at the first
           difference. */
        for (size_t k = 0; k < 4; ++k)
            for (size_t ch = 0; ch < 2; ++ch)
                if (! sameChain (a, b, k, ch))
                    return false;

        return sameDiffuser (a, b, 0) && sameDiffuser (a, b, 1);
    }

    inline std::vector<float> parameterValues (juce::AudioProcessor& processor)
    {
        std::vector<float> values;

        /* getValue gives each parameter's normalised value, in the processor's parameter order. */
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    /** The host's state chunk as bytes. */
    inline std::vector<char> hostState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock data;
        processor.getStateInformation (data);
        auto* bytes = static_cast<const char*> (data.getData());
        /* Copied into a vector so two states can be compared with == and shown when they differ. */
        return { bytes, bytes + data.getSize() };
    }

    /** The host's state chunk's text, for comparisons that show what differs. */
    inline std::string hostStateText (juce::AudioProcessor& processor)
    {
        const auto chunk = hostState (processor);
        /* Drops the first 8 bytes and the last byte; a 20-byte chunk gives 11 characters, and a
           chunk of 9 bytes or fewer gives an empty string. */
        return chunk.size() > 9 ? std::string (chunk.data() + 8, chunk.size() - 9) : std::string();
    }

    /** A processor with its editor, whose desktop answers for the user and whose
        presets live in a temporary folder. */
    class EditorFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            /* The desktop and the temporary presets folder are handed to the editor before any
               test step, so no real dialog opens and no real presets folder is used. */
            editor = std::make_unique<VesmarAudioProcessorEditor> (processor);
            editor->setDesktop (desktop);
            editor->setPresetsDirectory (folder.get());
        }

        void TearDown() override
        {
            /* folder is declared last, so as a member it would be destroyed before the editor;
               releasing the editor here makes it go while the folder still exists. */
            editor.reset();
        }

        juce::File presetsFolder() const        { return folder.get(); }
        juce::File fileNamed (const juce::String& fileName) const  { return folder.get().getChildFile (fileName); }

        juce::Button& button (Child child)
        {
            /* jassert only fires in debug builds, so a wrong index that is not a button is caught
               only there. */
            auto* b = dynamic_cast<juce::Button*> (editor->getChildComponent (child));
            jassert (b != nullptr);
            return *b;
        }

        /* Calls the handler synchronously, so everything the click does has happened when this
           returns. */
        void click (Child child)                { editor->buttonClicked (&button (child)); }

        juce::String labelText()
        {
            auto* label = dynamic_cast<juce::Label*> (editor->getChildComponent (presetNameLabel));
            jassert (label != nullptr);
            return label->getText();
        }

        juce::String currentName() const        { return processor.currentPreset.getName(); }
        juce::String currentPath() const        { return processor.currentPreset.getPath(); }

        /** Writes this processor's present settings as a preset file. */
        juce::File writePresetOf (VesmarAudioProcessor& source, const juce::String& fileName)
        {
            const auto file = fileNamed (fileName);
            const auto xml = source.createStateTree (false).createXml();
            /* A failed write is only recorded as a non-fatal failure, and the file is returned
               anyway. */
            EXPECT_TRUE (PresetLibrary::writePresetFile (*xml, file));
            return file;
        }

        juce::File writeText (const juce::String& fileName, const juce::String& text)
        {
            const auto file = fileNamed (fileName);
            /* Written as 8-bit text with no byte-order mark and with its line endings left as
               given. */
            EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
            return file;
        }

        /** Saves through the save button, the dialog answering with this file. */
        void saveAs (const juce::File& chosen)
        {
            /* typedName stays unset, so the desktop returns this file as a choice the dialog
               already confirmed. */
            desktop.fileToSave = chosen;
            click (saveButton);
        }

        /** Presets with distinct settings and parameters, each a fresh instance's. */
        void writeDistinctPresets (const juce::StringArray& fileNames)
        {
            for (const auto& name : fileNames)
            {
                VesmarAudioProcessor source;
                /* A random normalised value in [0, 1) makes the presets differ in input gain. */
                source.parameters.getParameter ("in_gain")->setValueNotifyingHost (juce::Random::getSystemRandom().nextFloat());
                writePresetOf (source, name);
            }
        }

        /* Declared before editor, which is built from it, so it is destroyed after the editor. */
        VesmarAudioProcessor processor;
        RecordingDesktop desktop;
        std::unique_ptr<VesmarAudioProcessorEditor> editor;

    private:
        TemporaryFolder folder;
    };
}
