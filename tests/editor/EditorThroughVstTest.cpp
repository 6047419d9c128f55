// The editor as a Linux VST 2.4 host sees it: the editor-rectangle request,
// then the editor opened into a window on the X display, idled until it has
// painted, and closed, again and again, on one instance and on two at once.
// The cycles run in our command-line host in a process of their own, so that
// everything the plug-in prints up to its unloading (the framework's leak
// reports among it) is read here.

#include "tools/host/VstPluginInstance.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
    bool hasDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    #define SKIP_WITHOUT_DISPLAY() \
        if (! hasDisplay()) GTEST_SKIP() << "no X display: run under xvfb-run (ctest does)"

    std::string readFile (const fs::path& path)
    {
        std::ifstream stream (path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    std::string shellQuoted (const std::string& text)
    {
        std::string quoted = "'";

        for (auto c : text)
            quoted += (c == '\'') ? std::string ("'\\''") : std::string (1, c);

        return quoted + "'";
    }

    int count (const std::string& text, const std::string& what)
    {
        int n = 0;

        for (auto pos = text.find (what); pos != std::string::npos; pos = text.find (what, pos + what.size()))
            ++n;

        return n;
    }

    struct HostRun
    {
        int status = -1;
        std::string out, errors;
    };

    /** Runs our host's editor command on the plug-in built for the leak check. */
    HostRun runEditorCommand (const std::string& options)
    {
        const auto scratch = fs::temp_directory_path() / ("vesmar-editor-" + std::to_string (::getpid()));
        fs::create_directories (scratch);

        const auto outPath = scratch / "out.txt";
        const auto errorsPath = scratch / "errors.txt";
        const auto command = shellQuoted (VESMAR_HOST_TOOL) + " editor " + shellQuoted (VESMAR_LEAK_CHECK_PLUGIN_LIBRARY)
                           + " " + options + " > " + shellQuoted (outPath.string())
                           + " 2> " + shellQuoted (errorsPath.string());

        HostRun run;
        run.status = std::system (command.c_str());
        run.out = readFile (outPath);
        run.errors = readFile (errorsPath);
        fs::remove_all (scratch);
        return run;
    }

    /** Whatever the plug-in reported on its way: leaked objects counted by the
        framework's leak detector, or a failed framework assertion. */
    void expectNoLeakOrAssertion (const HostRun& run)
    {
        EXPECT_EQ (count (run.errors, "Leaked objects detected"), 0) << run.errors;
        EXPECT_EQ (count (run.errors, "JUCE Assertion failure"), 0) << run.errors;
    }

    /** A PNG file as our host writes it: 8-bit RGB rows, each unfiltered. */
    struct Picture
    {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;

        std::uint32_t pixel (int x, int y) const
        {
            const auto* p = rgb.data() + 3 * ((size_t) y * (size_t) width + (size_t) x);
            return ((std::uint32_t) p[0] << 16) | ((std::uint32_t) p[1] << 8) | p[2];
        }
    };

    bool readOwnPng (const fs::path& path, Picture& picture)
    {
        const auto bytes = readFile (path);
        const std::string signature ("\x89PNG\r\n\x1a\n", 8);

        if (bytes.compare (0, 8, signature) != 0)
            return false;

        auto read32 = [&] (size_t at)
        {
            return ((std::uint32_t) (unsigned char) bytes[at] << 24) | ((std::uint32_t) (unsigned char) bytes[at + 1] << 16)
                 | ((std::uint32_t) (unsigned char) bytes[at + 2] << 8) | (std::uint32_t) (unsigned char) bytes[at + 3];
        };

        std::string compressed;

        for (size_t at = 8; at + 12 <= bytes.size();)
        {
            const auto length = read32 (at);
            const auto type = bytes.substr (at + 4, 4);

            if (type == "IHDR")
            {
                picture.width = (int) read32 (at + 8);
                picture.height = (int) read32 (at + 12);
            }
            else if (type == "IDAT")
            {
                compressed += bytes.substr (at + 8, length);
            }

            at += 12 + length;
        }

        const auto rowBytes = 3 * (size_t) picture.width;
        std::vector<unsigned char> raw ((rowBytes + 1) * (size_t) picture.height);
        auto rawSize = (uLongf) raw.size();

        if (picture.width <= 0 || uncompress (raw.data(), &rawSize, (const Bytef*) compressed.data(), (uLong) compressed.size()) != Z_OK
            || rawSize != raw.size())
            return false;

        for (int y = 0; y < picture.height; ++y)
        {
            const auto* row = raw.data() + (size_t) y * (rowBytes + 1);

            if (row[0] != 0)
                return false;

            picture.rgb.insert (picture.rgb.end(), row + 1, row + 1 + rowBytes);
        }

        return true;
    }
}

//==============================================================================
TEST (EditorThroughVst, HostReceivesA480By600EditorRectangle)
{
    SKIP_WITHOUT_DISPLAY();

    std::string error;
    auto plugin = vesmarhost::VstPluginInstance::load (VESMAR_PLUGIN_LIBRARY, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasFlag (effFlagsHasEditor));

    ERect* rectangle = nullptr;
    plugin->dispatch (effEditGetRect, 0, 0, &rectangle, 0.0f);

    ASSERT_NE (rectangle, nullptr);
    EXPECT_EQ (rectangle->top, 0);
    EXPECT_EQ (rectangle->left, 0);
    EXPECT_EQ (rectangle->bottom, 600);
    EXPECT_EQ (rectangle->right, 480);
}

TEST (EditorThroughVst, OpensPaintsAndCloses20TimesOnOneInstance)
{
    SKIP_WITHOUT_DISPLAY();

    const auto run = runEditorCommand ("--cycles 20 --idle-ms 60");

    EXPECT_EQ (run.status, 0) << run.out << run.errors;
    EXPECT_NE (run.out.find ("editor rectangle: 480 x 600"), std::string::npos) << run.out;
    EXPECT_EQ (count (run.out, "1 editor(s) opened, 1 painted, all closed"), 20) << run.out;
    expectNoLeakOrAssertion (run);
}

TEST (EditorThroughVst, OpensPaintsAndCloses20TimesOnTwoInstancesAtOnce)
{
    SKIP_WITHOUT_DISPLAY();

    // Audio plays through both instances on threads of their own meanwhile,
    // with the trajectory on, as in a host during playback.
    const auto run = runEditorCommand ("--cycles 20 --instances 2 --idle-ms 60 --set 3=1 --play noise");

    EXPECT_EQ (run.status, 0) << run.out << run.errors;
    EXPECT_EQ (count (run.out, "2 editor(s) opened, 2 painted, all closed"), 20) << run.out;
    EXPECT_EQ (count (run.out, " blocks played"), 2) << run.out;
    expectNoLeakOrAssertion (run);
}

TEST (EditorThroughVst, HostCountsTheXErrorsItLetsPassUnlessAskedToListThem)
{
    SKIP_WITHOUT_DISPLAY();

    const auto quiet = runEditorCommand ("--idle-ms 0");
    const auto verbose = runEditorCommand ("--idle-ms 0 --verbose");
    ASSERT_EQ (quiet.status, 0) << quiet.errors;
    ASSERT_EQ (verbose.status, 0) << verbose.errors;

    // A bare X server makes the framework's window-manager requests fail;
    // another display may raise none, and then there is nothing to say.
    const auto listed = count (verbose.errors, "X error (ignored): ");
    EXPECT_EQ (count (quiet.errors, "X error (ignored): "), 0) << quiet.errors;
    EXPECT_EQ (count (quiet.errors, " X error(s) passed"), listed > 0 ? 1 : 0) << quiet.errors;
    EXPECT_EQ (count (verbose.errors, " X error(s) passed"), 0) << verbose.errors;
}

TEST (EditorThroughVst, WritesAScreenshotOfTheOpenEditor)
{
    SKIP_WITHOUT_DISPLAY();

    const fs::path path (VESMAR_SCREENSHOT_PATH);
    fs::create_directories (path.parent_path());
    fs::remove (path);

    const auto run = runEditorCommand ("--screenshot " + shellQuoted (path.string()));
    ASSERT_EQ (run.status, 0) << run.out << run.errors;
    EXPECT_NE (run.out.find ("screenshot: " + path.string() + " (480 x 600)"), std::string::npos) << run.out;

    Picture picture;
    ASSERT_TRUE (readOwnPng (path, picture)) << path;
    ASSERT_EQ (picture.width, 480);
    ASSERT_EQ (picture.height, 600);

    // The window frame, and the bar that joins the two trajectory buttons.
    EXPECT_EQ (picture.pixel (0, 0), 0x444444u);
    EXPECT_EQ (picture.pixel (479, 599), 0x444444u);
    EXPECT_EQ (picture.pixel (53, 300), 0x272727u);
    EXPECT_EQ (picture.pixel (54, 300), 0x272727u);

    // The pad's handle has moved from its first place to the parameters'
    // centre: the glow lights the grid around the middle of the pad.
    const auto padCentre = picture.pixel (98 + 142, 70 + 142);
    EXPECT_NE (padCentre, 0x000000u);
}

// A presets folder of files that must never load, under a user's hands at the
// editor in a host without an exception handler: presets whose attributes
// make the framework's tree reader allocate what they say ("base64:"), and
// valid presets under file names that are not UTF-8 (left out of the list:
// were one loaded, the state would change). The arrows and the list change
// nothing; the state the host saves afterwards is the state it loaded, byte
// for byte.
TEST (EditorThroughVst, PresetsThatMustNotLoadChangeNothingUnderTheArrowsAndTheList)
{
    SKIP_WITHOUT_DISPLAY();

    const auto scratch = fs::temp_directory_path() / ("vesmar-hostile-presets-" + std::to_string (::getpid()));
    const auto home = scratch / "home";
    const auto presets = home / ".config" / "Halvane_Vorlen" / "Presets" / "Vesmar";
    fs::create_directories (presets);

    const auto withHome = "cd " + shellQuoted (scratch.string()) + " && HOME=" + shellQuoted (home.string()) + " "
                        + shellQuoted (VESMAR_HOST_TOOL) + " ";
    const auto library = shellQuoted (VESMAR_LEAK_CHECK_PLUGIN_LIBRARY);
    ASSERT_EQ (std::system ((withHome + "save-chunk " + library + " before.chunk --set 1=0.3 > /dev/null").c_str()), 0);

    const auto before = readFile (scratch / "before.chunk");
    ASSERT_GT (before.size(), 9u);
    const auto state = before.substr (8, before.size() - 9);

    const auto write = [] (const fs::path& file, const std::string& text) { std::ofstream (file, std::ios::binary) << text; };
    int written = 0;

    for (const auto* element : { "<Vesmar", "<PARAM", "<Granulizer", "<Resonator", "<Diffuser" })
    {
        for (const auto* size : { "-1.", "2000000000.", "abc" })
        {
            auto text = state;
            text.insert (text.find (element) + std::strlen (element), std::string (" base64:x=\"") + size + "\"");
            write (presets / ("Hostile " + std::to_string (++written) + ".vpst"), text);
        }
    }

    for (const auto& name : { std::string ("Ambient \xe0 la maison.vpst"), std::string ("Lead 5\x80 pad.vpst"), "X\x80" + std::string (240, 'a') + ".vpst" })
        write (presets / name, state);

    // Next, previous, then the list and its first item, and the list again
    // dismissed: whatever is tried is refused.
    const auto script = scratch / "script.txt";
    write (script, "wait 1000\nclick 360 32\nwait 700\nclick 119 32\nwait 700\nclick 240 32\nwait 1500\n"
                   "click 168 55\nwait 1000\nclick 240 32\nwait 1500\nkey Escape\nwait 700\n");

    const auto status = std::system ((withHome + "play " + library + " --script " + shellQuoted (script.string())
                                      + " --load-chunk before.chunk --save-chunk after.chunk > out.txt 2> errors.txt").c_str());
    const auto errors = readFile (scratch / "errors.txt");

    EXPECT_EQ (status, 0) << readFile (scratch / "out.txt") << errors;
    EXPECT_EQ (readFile (scratch / "after.chunk"), before);
    EXPECT_EQ (count (errors, "JUCE Assertion failure"), 0) << errors;

    // The folder's own clean-up, with names the framework could not take.
    std::error_code ignored;
    fs::remove_all (scratch, ignored);
}
