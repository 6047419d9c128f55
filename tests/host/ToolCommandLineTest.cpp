// Our command-line tools as a user types them: help when asked, and for a bad
// argument a refusal that names it, with exit status 2, before anything is
// written. Each call runs in a fresh working folder with a fresh HOME.

#include "tests/host/ChildProcess.h"
#include "tests/host/ScratchFolder.h"

#include "tools/host/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
    using vesmarhost::AudioData;
    using vesmarhosttest::ScratchFolder;

    // Chooses the program a call runs. Without VESMAR_RENDER_DIGEST_PROGRAM defined, every call
    // runs the host program whatever this says, and only the host table is instantiated.
    enum class Tool
    {
        host,
        renderDigest
    };

    /** One command line and what it must give. In the arguments and the
        expected texts, {library} stands for the plug-in library and {home}
        for the HOME the tool runs with. */
    struct ToolCall
    {
        // Becomes the test's name through nameOfCall, so it has to be unique within its table and
        // made only of letters, digits and underscores, as GoogleTest requires of parameter names.
        const char* name;
        Tool tool;
        std::vector<std::string> arguments;
        // A process ended by signal N counts as 128 + N, as the shell shows it, which is why
        // RaiseSignalNamesTheCrashLog expects 128 + 9 rather than an exit code the tool returned
        // itself.
        int status;                      // as a shell reports it
        // Both fragments may hold {library} or {home}, which are substituted before the search.
        // Each must appear somewhere in its stream, not match the stream whole.
        std::string expectedOut;         // a fragment of the standard output
        std::string expectedErrors;      // a fragment of the standard error
        // Null means the call may add nothing. Otherwise this name must be added, and nothing
        // besides it, since the test compares the whole set of names in the folder.
        const char* writes = nullptr;    // the one file it may add to the working folder
    };

    // Lets GoogleTest show a failing parameter as the command line typed, with the placeholders
    // still unsubstituted, instead of a dump of the struct's bytes.
    void PrintTo (const ToolCall& call, std::ostream* out)
    {
        *out << (call.tool == Tool::host ? "vesmar-host" : "vesmar_render_digest");

        for (const auto& argument : call.arguments)
            *out << " " << argument;
    }

    // Replaces every occurrence of each placeholder in its own copy of the text. The search
    // resumes after the inserted value, so a value that itself contains a placeholder is not
    // expanded again. For example, "{home}/.config" with home /tmp/vesmar-tool-home-abc123 becomes
    // /tmp/vesmar-tool-home-abc123/.config.
    std::string substituted (std::string text, const fs::path& home)
    {
        // Both pairs are spelled out as std::string so the braced list deduces one element type
        // for the range loop.
        for (const auto& [name, value] : { std::pair<std::string, std::string> { "{library}", VESMAR_PLUGIN_LIBRARY },
                                           std::pair<std::string, std::string> { "{home}", home.string() } })
            for (auto at = text.find (name); at != std::string::npos; at = text.find (name, at + value.size()))
                text.replace (at, name.size(), value);

        return text;
    }

    // Every file is 4800 frames at 48000 Hz, a tenth of a second, with each sample set to value.
    // The check-wav call expects exactly these figures back in its report.
    AudioData makeAudio (int numChannels, float value)
    {
        AudioData audio;
        audio.sampleRate = 48000.0;
        audio.channels.assign ((size_t) numChannels, std::vector<float> (4800, value));
        return audio;
    }

    /** The WAVE files the calls read, in the working folder. */
    void writeInputFiles (const fs::path& folder)
    {
        // Starts silent at the right size and rate, then each channel gets the same sine of
        // amplitude 0.5, so every channel carries sound and the check is expected to pass.
        auto tone = makeAudio (2, 0.0f);

        for (auto& channel : tone.channels)
            for (size_t i = 0; i < channel.size(); ++i)
                channel[i] = 0.5f * std::sin (0.0576f * (float) i);

        vesmarhost::WavFile::write ((folder / "tone.wav").string(), tone);
        // All zero, so check-wav is expected to refuse it, naming channel 0 as silent.
        vesmarhost::WavFile::write ((folder / "silent.wav").string(), makeAudio (2, 0.0f));

        // A copy of the tone with a single NaN at frame 100 of channel 1, so the check is expected
        // to count exactly 1 non-finite sample there while channel 0 stays sound.
        auto broken = tone;
        broken.channels[1][100] = std::numeric_limits<float>::quiet_NaN();
        vesmarhost::WavFile::write ((folder / "broken.wav").string(), broken);

        // Four channels where 2 and 3 repeat 0 and 1 (channel % 2), so the first two carry sound
        // whatever else happens. The render call expects a warning that only those first 2 reach
        // the plug-in's inputs.
        auto fourChannels = makeAudio (4, 0.0f);

        for (size_t channel = 0; channel < 4; ++channel)
            fourChannels.channels[channel] = tone.channels[channel % 2];

        vesmarhost::WavFile::write ((folder / "four-channels.wav").string(), fourChannels);
    }

    // Lists only the folder's top level, without recursing. A set makes the comparison independent
    // of the order in which the directory yields its entries.
    std::set<std::string> namesIn (const fs::path& folder)
    {
        std::set<std::string> names;

        for (const auto& entry : fs::directory_iterator (folder))
            names.insert (entry.path().filename().string());

        return names;
    }

    // Names each instance after its ToolCall, so a failure names the case from the table.
    std::string nameOfCall (const ::testing::TestParamInfo<ToolCall>& call)
    {
        return call.param.name;
    }

    class ToolCommandLineTest : public ::testing::TestWithParam<ToolCall>
    {
    };
}

TEST_P (ToolCommandLineTest, GivesTheExpectedStatusAndMessage)
{
    const auto& call = GetParam();

    // HOME gets its own folder apart from the working one, so anything a tool writes under HOME,
    // such as a crash log, never shows in the working folder's listing. An empty path means no
    // folder could be made, and the test stops.
    ScratchFolder work ("vesmar-tool"), home ("vesmar-tool-home");
    ASSERT_FALSE (work.path.empty() || home.path.empty());
    writeInputFiles (work.path);
    // Taken after the inputs are written, so they count as already there rather than as something
    // the tool wrote.
    const auto filesBefore = namesIn (work.path);

    std::vector<std::string> arguments;

    // Substitution happens on each run because the HOME folder's name is made fresh each time.
    for (const auto& argument : call.arguments)
        arguments.push_back (substituted (argument, home.path));

   #ifdef VESMAR_RENDER_DIGEST_PROGRAM
    // With the digest program built, the call's tool picks between the two programs. Otherwise
    // only the host program exists, and the table never asks for the other.
    const std::string program = call.tool == Tool::host ? VESMAR_HOST_PROGRAM : VESMAR_RENDER_DIGEST_PROGRAM;
   #else
    const std::string program = VESMAR_HOST_PROGRAM;
   #endif

    const auto run = vesmarhosttest::runChild (program, arguments, work.path, home.path);

    // Streams both outputs into the failure message, so a wrong status shows what the tool said.
    EXPECT_EQ (run.status(), call.status) << run.out << run.errors;
    // The expected fragments are substituted too, since one of them names the run's HOME.
    EXPECT_NE (run.out.find (substituted (call.expectedOut, home.path)), std::string::npos) << run.out;
    EXPECT_NE (run.errors.find (substituted (call.expectedErrors, home.path)), std::string::npos) << run.errors;

    // Nothing is written on a refusal, and no file or folder is named after an argument.
    auto filesExpected = filesBefore;

    if (call.writes != nullptr)
        filesExpected.insert (call.writes);

    // Equality catches both an extra file and a removed or renamed input.
    EXPECT_EQ (namesIn (work.path), filesExpected);
}

// Test names come out as
// VesmarHost/ToolCommandLineTest.GivesTheExpectedStatusAndMessage/ShortHelp, so the same short
// name can recur in the RenderDigest table. In InfoShowsMagicAnswersInHex, -1091633152 is
// 0xbeef0000 read as a signed 32-bit number, so the tool is expected to print both forms. A bad
// command line or a missing input file is expected to give 2, while a library that will not load
// gives 1.
INSTANTIATE_TEST_SUITE_P (VesmarHost, ToolCommandLineTest, ::testing::Values (
    // Help.
    ToolCall { "ShortHelp", Tool::host, { "-h" }, 0, "usage: vesmar-host COMMAND", "" },
    ToolCall { "LongHelpListsTheParameters", Tool::host, { "--help" }, 0,
               "  0 input gain, 1 and 2 the pad's X and Y, 3 the trajectory switch,\n"
               "  4 to 7 the trajectory's X rate, X range, Y rate and Y range,\n"
               "  8 output gain, 9 dry/wet\n", "" },
    ToolCall { "HelpWord", Tool::host, { "help" }, 0, "usage: vesmar-host COMMAND", "" },
    ToolCall { "CommandHelp", Tool::host, { "render", "{library}", "--help" }, 0, "usage: vesmar-host render LIBRARY", "" },
    ToolCall { "NoCommand", Tool::host, {}, 2, "", "usage: vesmar-host COMMAND" },
    ToolCall { "UnknownCommand", Tool::host, { "-x" }, 2, "", "unknown command '-x'" },

    // Parameter values.
    ToolCall { "ValueAboveOne", Tool::host, { "info", "{library}", "--set", "9=2" }, 2, "",
               "vesmar-host info: --set 9=2: the value must be from 0 to 1 (normalised), not 2" },
    ToolCall { "ValueBelowZero", Tool::host, { "info", "{library}", "--set", "9=-0.1" }, 2, "", "--set 9=-0.1: the value must be from 0 to 1" },
    ToolCall { "ValueNaN", Tool::host, { "info", "{library}", "--set", "9=nan" }, 2, "", "--set 9=nan: the value must be from 0 to 1" },
    ToolCall { "ValueNoNumber", Tool::host, { "info", "{library}", "--set", "9=loud" }, 2, "", "'loud' is not a number" },
    ToolCall { "IndexAboveNine", Tool::host, { "render", "{library}", "--out", "out.wav", "--set", "10=0.5" }, 2, "",
               "--set 10=0.5: the plug-in has no parameter 10 (its indices are 0 to 9)" },
    ToolCall { "IndexNegative", Tool::host, { "info", "{library}", "--set", "-1=0.5" }, 2, "", "--set -1=0.5: a parameter index is 0 or more" },
    ToolCall { "NoEquals", Tool::host, { "info", "{library}", "--set", "9" }, 2, "", "--set 9: expected INDEX=VALUE" },
    ToolCall { "SetWithoutValue", Tool::host, { "info", "{library}", "--set" }, 2, "", "--set needs a value" },
    ToolCall { "AtAboveOne", Tool::host, { "info", "{library}", "--at", "1.5" }, 2, "", "--at: the value must be from 0 to 1" },

    // Options and arguments.
    ToolCall { "UnknownLongOption", Tool::host, { "info", "{library}", "--verbose" }, 2, "", "unknown option '--verbose'" },
    ToolCall { "UnknownShortOption", Tool::host, { "render", "{library}", "--out", "out.wav", "-x" }, 2, "", "unknown option '-x'" },
    ToolCall { "LeftOverArgument", Tool::host, { "info", "{library}", "extra" }, 2, "", "unexpected argument 'extra'" },
    ToolCall { "MissingOutput", Tool::host, { "render", "{library}" }, 2, "", "usage: render LIBRARY --out FILE" },
    ToolCall { "InputAndSignal", Tool::host, { "render", "{library}", "--out", "out.wav", "--in", "tone.wav", "--signal", "sine" },
               2, "", "usage: render LIBRARY" },
    ToolCall { "SecondsWithInput", Tool::host, { "render", "{library}", "--out", "out.wav", "--in", "tone.wav", "--seconds", "1" },
               2, "", "--seconds goes with a generated signal" },
    ToolCall { "BlockZero", Tool::host, { "render", "{library}", "--out", "out.wav", "--block", "0" }, 2, "", "--block: the value must be 1 or more" },
    ToolCall { "RateZero", Tool::host, { "render", "{library}", "--out", "out.wav", "--rate", "0" }, 2, "", "--rate: the value must be above 0" },
    ToolCall { "RateNaN", Tool::host, { "render", "{library}", "--out", "out.wav", "--rate", "nan" }, 2, "", "--rate: the value must be above 0" },
    ToolCall { "SecondsNegative", Tool::host, { "render", "{library}", "--out", "out.wav", "--seconds", "-1" }, 2, "", "--seconds: the value must be 0 or more" },
    ToolCall { "TailInfinite", Tool::host, { "render", "{library}", "--out", "out.wav", "--tail", "inf" }, 2, "", "--tail: the value must be 0 or more" },
    ToolCall { "UnknownSignal", Tool::host, { "render", "{library}", "--out", "out.wav", "--signal", "hum" }, 2, "", "unknown signal 'hum'" },
    ToolCall { "NoCycles", Tool::host, { "editor", "{library}", "--cycles", "0" }, 2, "", "--cycles and --instances take 1 or more" },
    ToolCall { "SignalNoNumber", Tool::host, { "raise-signal", "{library}", "--signal", "SEGV" }, 2, "", "'SEGV' is not a whole number" },
    ToolCall { "MissingInput", Tool::host, { "render", "{library}", "--out", "out.wav", "--in", "missing.wav" }, 2, "", "cannot open missing.wav" },
    ToolCall { "MissingLibrary", Tool::host, { "info", "missing.so" }, 1, "", "cannot load missing.so" },

    // What the commands tell.
    ToolCall { "InfoShowsMagicAnswersInHex", Tool::host, { "info", "{library}" }, 0,
               "  \"hasCockosExtensions\": -1091633152 (0xbeef0000)\n", "" },
    ToolCall { "InfoKeepsPlainAnswersPlain", Tool::host, { "info", "{library}", "--can-do", "bypass" }, 0, "  \"bypass\": 1\n", "" },
    ToolCall { "RenderSaysWhichChannelsItTakes", Tool::host, { "render", "{library}", "--in", "four-channels.wav", "--out", "out.wav" }, 0,
               "rendered 4800 samples", "four-channels.wav has 4 channels and the plug-in 2 inputs: only the first 2 channels are processed",
               "out.wav" },
    ToolCall { "RaiseSignalNamesTheCrashLog", Tool::host, { "raise-signal", "{library}" }, 128 + 9,
               "the plug-in's crash handler writes its log to {home}/.config/Halvane Vorlen/VesmarLog.txt\n", "" },

    // The WAVE check that CI runs on the demo.
    ToolCall { "CheckPassesSound", Tool::host, { "check-wav", "tone.wav" }, 0, "tone.wav: 2 channel(s), 4800 samples at 48000 Hz", "" },
    ToolCall { "CheckFailsSilence", Tool::host, { "check-wav", "silent.wav" }, 1, "", "silent.wav: channel 0 is silent" },
    ToolCall { "CheckFailsNonFinite", Tool::host, { "check-wav", "broken.wav" }, 1, "", "broken.wav: channel 1 has 1 non-finite samples" },
    ToolCall { "CheckFailsNoWave", Tool::host, { "check-wav", "{library}" }, 2, "", "is not a WAVE file" }),
    nameOfCall);

#ifdef VESMAR_RENDER_DIGEST_PROGRAM
// The render digest writes about 12 MB into the folder it is given: none of
// these may make one.
INSTANTIATE_TEST_SUITE_P (RenderDigest, ToolCommandLineTest, ::testing::Values (
    ToolCall { "LongHelp", Tool::renderDigest, { "--help" }, 0, "usage: vesmar_render_digest OUTPUT_FOLDER", "" },
    ToolCall { "ShortHelp", Tool::renderDigest, { "-h" }, 0, "usage: vesmar_render_digest OUTPUT_FOLDER", "" },
    ToolCall { "UnknownOption", Tool::renderDigest, { "--fast" }, 2, "", "unknown option '--fast'" },
    ToolCall { "OptionAfterFolder", Tool::renderDigest, { "digest", "-v" }, 2, "", "unknown option '-v'" },
    ToolCall { "NoFolder", Tool::renderDigest, {}, 2, "", "usage: vesmar_render_digest OUTPUT_FOLDER" },
    ToolCall { "TwoFolders", Tool::renderDigest, { "before", "after" }, 2, "", "usage: vesmar_render_digest OUTPUT_FOLDER" }),
    nameOfCall);
#endif
