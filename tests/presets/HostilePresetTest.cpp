// Preset files are input from outside: broken, oversized and malicious files
// leave everything as it was, and absurd values end within the engine's limits.
// Runs under AddressSanitizer and UndefinedBehaviorSanitizer too.

#include "processor/state/PresetFileFormat.h"
#include "tests/presets/PresetsFixture.h"
#include "tests/processor/state/HostileChunks.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <sys/stat.h>

using namespace presetstest;
using HostileChunks::repeated;

namespace
{
    // A refused file leaves everything as it was. A file that loads may change values, but each
    // must end inside the engine's limits.
    enum class Outcome { unchanged, loadedWithinLimits };

    // A row of the table: a name for reports and test names, a generator for the bytes, and the
    // expected outcome. The bytes are only built when their own test runs, so the large files cost
    // nothing elsewhere.
    struct HostileFile
    {
        const char* name;
        std::function<std::string()> bytes;
        Outcome outcome;
    };

    // The default processor's state written as a preset file. The truncated case cuts it in half.
    std::string validPreset()
    {
        VesmarAudioProcessor source;
        const auto xml = source.createStateTree (false).createXml();
        return xml->toString (PresetFileFormat::getTextFormat()).toStdString();
    }

    // Each row is written as the only preset file and then loaded through the arrows and the list.
    const HostileFile hostileFiles[] =
    {
        { "empty", [] { return std::string(); }, Outcome::unchanged },
        { "not xml", [] { return std::string ("Vesmar preset, version 1\r\nin_gain = 0\r\n"); }, Outcome::unchanged },
        { "binary", [] { std::string s; for (int i = 0; i < 4096; ++i) s += (char) (i * 7919 % 256); return s; }, Outcome::unchanged },
        { "truncated", [] { auto s = validPreset(); return s.substr (0, s.size() / 2); }, Outcome::unchanged },
        { "cut inside a character", [] { return std::string ("<Vesmar><Metadata preset_name=\"caf\xc3"); }, Outcome::unchanged },
        { "invalid utf-8", [] { return std::string ("<Vesmar><Notes text=\"\xc0\xaf\xff\"/></Vesmar>"); }, Outcome::unchanged },
        { "only a declaration", [] { return std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n"); }, Outcome::unchanged },
        { "huge", [] { return "<Vesmar>" + std::string (PresetFileFormat::maxFileBytes + 1, ' ') + "</Vesmar>"; }, Outcome::unchanged },
        { "deep nesting", [] { return HostileChunks::deepNesting (100000); }, Outcome::unchanged },
        { "nesting deeper than the host state allows", [] { return HostileChunks::deepNesting (40); }, Outcome::unchanged },
        { "entity expansion", [] { return HostileChunks::entityExpansion(); }, Outcome::unchanged },
        { "external entity", [] { return std::string ("<!DOCTYPE Vesmar [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Vesmar><Notes t=\"&e;\"/></Vesmar>"); }, Outcome::unchanged },
        { "unknown entity", [] { return std::string ("<Vesmar><Notes t=\"&nbsp;\"/></Vesmar>"); }, Outcome::unchanged },
        { "instruction before text", [] { return std::string ("<Vesmar><PARAM id=\"in_gain\" value=\"1\"/><?a?>x</Vesmar>"); }, Outcome::unchanged },
        { "many ampersands", [] { return HostileChunks::manyAmpersands (3); }, Outcome::unchanged },
        { "many attribute names", [] { return HostileChunks::manyAttributeNames (100000); }, Outcome::unchanged },
        { "too many children", [] { return HostileChunks::childrenOfOneKind ("<Notes/>", 5000); }, Outcome::unchanged },
        // Fits a preset file, but carried into the host's state it would be too
        // much for the host to read back: refused rather than spoiling the project.
        { "carried text too long for the host state",
          [] { return "<Vesmar><Notes t=\"" + std::string (300 * 1024, '>') + "\"/></Vesmar>"; }, Outcome::unchanged },

        { "absurd engine values",
          [] {
              // NaN, infinities, zero, negative and enormous values in every engine field, with
              // pole and channel choosing which granulizer, resonator or diffuser they land in.
              return std::string ("<Vesmar>")
                   + "<Granulizer density=\"-5\" envelope=\"99999999999\" size=\"1e300\" speed=\"nan\" size_rnd=\"-inf\""
                     " speed_rnd=\"1e38\" amp_rnd=\"inf\" out_gain=\"-1e30\" pole=\"0\" channel=\"0\"/>"
                   + "<Granulizer density=\"100000\" size=\"-1\" speed=\"-1e9\" pole=\"3\" channel=\"1\"/>"
                   + "<Granulizer density=\"8\" size=\"0.0000001\" pole=\"2\" channel=\"0\"/>"
                   + "<Resonator freq=\"inf\" feed=\"-1e9\" pole=\"1\" channel=\"1\"/>"
                   + "<Resonator freq=\"nan\" feed=\"nan\" pole=\"2\" channel=\"1\"/>"
                   + "<Diffuser feed=\"nan\" damp=\"1e30\" channel=\"0\"/>"
                   + "<Diffuser feed=\"-inf\" damp=\"-5\" channel=\"1\"/>"
                   + "</Vesmar>";
          },
          Outcome::loadedWithinLimits },
        { "absurd parameter values",
          [] {
              // An unknown id, a value that is not a number, and non-finite values. in_gain and
              // dry_wet get NaN here, and the test later requires that both keep their values.
              return std::string ("<Vesmar>")
                   + "<PARAM id=\"in_gain\" value=\"nan\"/><PARAM id=\"out_gain\" value=\"inf\"/>"
                   + "<PARAM id=\"x_pos\" value=\"1e30\"/><PARAM id=\"y_pos\" value=\"-1e30\"/>"
                   + "<PARAM id=\"dry_wet\" value=\"-nan\"/><PARAM id=\"trajectory\" value=\"two\"/>"
                   + "<PARAM id=\"x_traj_amount\" value=\"-inf\"/><PARAM id=\"nothing\" value=\"nan\"/>"
                   + "</Vesmar>";
          },
          Outcome::loadedWithinLimits },
        { "numbers the framework cannot read safely",
          [] {
              // Exponents and integers far beyond what float and int can hold, in parameter values
              // and in engine fields including pole and channel.
              return std::string ("<Vesmar>")
                   + "<PARAM id=\"x_pos\" value=\"1e9999999999\"/><PARAM id=\"y_pos\" value=\"-1e-99999999999\"/>"
                   + "<Granulizer density=\"-2147483648\" envelope=\"2147483648\" size=\"1e9999999999\" pole=\"1\" channel=\"0\"/>"
                   + "<Resonator freq=\"1E+2147483648\" pole=\"-2147483648\" channel=\"0\"/>"
                   + "<Diffuser feed=\"0.5e-2147483649\" channel=\"99999999999999999999\"/>"
                   + "</Vesmar>";
          },
          Outcome::loadedWithinLimits },
        // The framework's parser reads the first element and stops there.
        { "two roots", [] { return std::string ("<Vesmar/><Vesmar><PARAM id=\"in_gain\" value=\"nan\"/></Vesmar>"); }, Outcome::loadedWithinLimits },
        { "thousands of engine children",
          [] { return HostileChunks::childrenOfOneKind ("<Granulizer density=\"64\" size=\"4000\" pole=\"0\" channel=\"0\"/>", 3000); },
          Outcome::loadedWithinLimits },
    };

    // GoogleTest prints a parameter with this in failure reports, so a row shows as its name
    // rather than as raw bytes.
    void PrintTo (const HostileFile& file, std::ostream* out)
    {
        *out << file.name;
    }

    class HostilePreset : public EditorFixture,
                          public ::testing::WithParamInterface<HostileFile>
    {
    protected:
        // Walks all four chains on both channels, then the diffusers, then every parameter.
        void expectEngineWithinLimits()
        {
            const auto s = processor.getEngineSettings().read();

            for (size_t k = 0; k < 4; ++k)
            {
                for (size_t ch = 0; ch < 2; ++ch)
                {
                    const auto& g = s.granulizers[k][ch].settings;
                    EXPECT_GE (g.density, 0);
                    EXPECT_LE (g.density, Granulizer::maxDensity);
                    // A grain size must be finite and lie between 1 sample and 4 seconds at 44100
                    // Hz.
                    EXPECT_TRUE (std::isfinite (g.size) && g.size >= 1.0f && g.size <= 4.0f * 44100.0f);

                    // Speed, the three random amounts and the output gain are held to one bound,
                    // maxSpeed.
                    for (const auto value : { g.speed, g.size_rnd, g.speed_rnd, g.amp_rnd, g.out_gain })
                        EXPECT_TRUE (std::isfinite (value) && std::abs (value) <= Granulizer::maxSpeed);

                    const auto& r = s.resonators[k][ch];
                    EXPECT_TRUE (std::isfinite (r.freq) && r.freq >= 0.0f && r.freq <= Resonator::maxFreq);
                    EXPECT_TRUE (std::isfinite (r.feed) && std::abs (r.feed) <= Resonator::maxFeedback);
                }
            }

            for (const auto& d : s.diffusers)
                EXPECT_TRUE (std::isfinite (d.feed) && std::isfinite (d.damp));

            // getValue is the normalised value, so each must be finite and inside 0 to 1.
            for (auto* parameter : processor.getParameters())
            {
                const auto value = parameter->getValue();
                EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << parameter->getName (64);
            }
        }

        /** A few blocks after the load: no crash, and finite output. */
        void expectFiniteOutput()
        {
            // Prepares the processor at 44100 Hz and 512 samples, the size every block below uses.
            processor.prepareToPlay (44100.0, 512);
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;

            for (int block = 0; block < 8; ++block)
            {
                // A continuous sine fed through eight blocks, so the engine has signal to work on.
                // Any NaN or infinity in the output fails.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (ch, i, 0.5f * std::sin (0.03f * (float) (block * 512 + i)));

                processor.processBlock (buffer, midi);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            }

            // Pairs the prepareToPlay above.
            processor.releaseResources();
        }
    };
}

// Every row runs the same steps. Only the checks after the loads depend on the outcome.
TEST_P (HostilePreset, ChangesNothingOrStaysWithinLimits)
{
    const auto& hostile = GetParam();
    const auto bytes = hostile.bytes();
    const auto file = fileNamed ("Hostile.vpst");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    // A known name and path, so a refused load shows as both kept.
    processor.currentPreset.set ("Before", "/before.vpst");
    const auto before = hostState (processor);
    const auto parametersBefore = parameterValues (processor);

    // The timing covers the two arrows and the list load. Twenty seconds bounds costly cases such
    // as deep nesting or entity expansion.
    const auto start = std::chrono::steady_clock::now();

    // With only the hostile file in the folder, each arrow lands on it.
    for (const auto child : { nextButton, previousButton })
        click (child);

    // Item 1 is the only item the list can have.
    desktop.menuAnswers = { 1 };
    click (presetBoxButton);

    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (20)) << hostile.name;

    if (hostile.outcome == Outcome::unchanged)
    {
        // A refused file leaves the host state equal byte for byte, and the name and path as set.
        EXPECT_EQ (hostState (processor), before) << hostile.name;
        EXPECT_EQ (currentName(), "Before");
        EXPECT_EQ (currentPath(), "/before.vpst");
    }
    else
    {
        // A loaded file gives the preset its file name without the extension.
        EXPECT_EQ (currentName(), "Hostile");
        expectEngineWithinLimits();
    }

    // Non-finite parameter values never get through: those parameters keep theirs.
    const auto parametersAfter = parameterValues (processor);

    // Holds for both outcomes. The parameters given NaN keep the values they had before.
    for (const auto* id : { "in_gain", "dry_wet" })
    {
        auto* parameter = processor.parameters.getParameter (id);
        EXPECT_EQ (parametersAfter[(size_t) parameter->getParameterIndex()],
                   parametersBefore[(size_t) parameter->getParameterIndex()]) << id;
    }

    // The state that is left comes back through the host.
    VesmarAudioProcessor restored;
    // The state left behind must survive the host: restored into a new processor, it gives the
    // same text.
    const auto chunk = hostState (processor);
    restored.setStateInformation (chunk.data(), (int) chunk.size());
    EXPECT_EQ (hostStateText (restored), hostStateText (processor)) << hostile.name;

    // Last, processing must still give finite audio.
    expectFiniteOutput();
}

INSTANTIATE_TEST_SUITE_P (Files, HostilePreset, ::testing::ValuesIn (hostileFiles),
                          [] (const ::testing::TestParamInfo<HostileFile>& test)
                          {
                              // Keeps lowercase letters, digits and spaces, then turns spaces into
                              // underscores, since test names allow no other characters. "invalid
                              // utf-8" becomes "invalid_utf8".
                              auto name = juce::String (test.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });

// A named pipe and a folder, both with the preset extension.
TEST_F (EditorFixture, PresetFilesThatAreNoOrdinaryFilesChangeNothingAndBlockNothing)
{
    const auto pipe = fileNamed ("Pipe.vpst");
    // Opening a pipe for reading waits for a writer, so a load that opened it would hang. The
    // five-second bound catches that.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (fileNamed ("Folder.vpst").createDirectory());

    const auto before = hostState (processor);
    const auto start = std::chrono::steady_clock::now();

    // The pipe is listed by its name but the folder is not.
    EXPECT_EQ (editor->getPresetNames(), juce::StringArray { "Pipe" });
    click (nextButton);
    desktop.menuAnswers = { 1 };
    click (presetBoxButton);

    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));
    EXPECT_EQ (hostState (processor), before);
    // Nothing was loaded, so the starting name INIT remains.
    EXPECT_EQ (currentName(), "INIT");
}
