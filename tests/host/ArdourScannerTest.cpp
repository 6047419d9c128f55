// A real host's view: Ardour's VST 2.4 scanner loads the built library in its
// own process and writes what it found into a cache file, which is read here.

#include "tests/host/PluginUnderTest.h"
#include "tests/host/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
    // Fixed install path; the test stops at once when nothing is there.
    const char* const scannerPath = "/usr/lib/ardour7/ardour-vst-scanner";

    // Wraps text in single quotes for the shell; each quote inside becomes '\'' (close, escaped
    // quote, reopen), so it's turns into 'it'\''s'.
    std::string shellQuoted (const std::string& text)
    {
        std::string quoted = "'";

        for (auto c : text)
            quoted += (c == '\'') ? std::string ("'\\''") : std::string (1, c);

        return quoted + "'";
    }

    // The attributes of the cache file's VST2Info element.
    std::map<std::string, std::string> readPluginInfo (const fs::path& cacheFile)
    {
        std::ifstream stream (cacheFile);
        std::stringstream text;
        text << stream.rdbuf();
        const auto content = text.str();

        std::map<std::string, std::string> attributes;
        const auto elementStart = content.find ("<VST2Info ");

        // Without the element the map stays empty, and each later lookup yields an empty string.
        if (elementStart == std::string::npos)
            return attributes;

        const auto elementEnd = content.find ('>', elementStart);
        // 10 is the length of "<VST2Info ", so the scan starts at the first attribute name.
        auto position = elementStart + 10;

        while (position < elementEnd)
        {
            // Each pass takes the name back to the space before =" and the value up to the next
            // double quote, then moves past that quote.
            const auto equals = content.find ("=\"", position);

            // Stops at the element's closing '>', so attributes of later elements are not taken.
            if (equals == std::string::npos || equals > elementEnd)
                break;

            const auto valueEnd = content.find ('"', equals + 2);
            const auto nameStart = content.find_last_of (' ', equals) + 1;
            attributes[content.substr (nameStart, equals - nameStart)] = content.substr (equals + 2, valueEnd - equals - 2);
            position = valueEnd + 1;
        }

        return attributes;
    }
}

TEST (ArdourScanner, ReportsTheProductsIdentity)
{
    ASSERT_TRUE (fs::exists (scannerPath)) << "Ardour's scanner is missing; install the ardour package";

    // The scanner's home and cache.
    vesmarhosttest::ScratchFolder scratch ("vesmar-scan");
    ASSERT_FALSE (scratch.path.empty());

    // The scanner names its cache after the library's path; a copy in the
    // scratch folder keeps everything it writes in there.
    const auto library = scratch.path / "libVesmar.so";
    fs::copy_file (getPluginLibraryPath(), library);

    const auto log = scratch.path / "scan.log";
    // HOME and XDG_CACHE_HOME point into the scratch folder, so the scanner's files land there;
    // both output streams go to the log shown when an assertion fails.
    const auto command = "env HOME=" + shellQuoted (scratch.path.string())
                       + " XDG_CACHE_HOME=" + shellQuoted ((scratch.path / "cache").string())
                       + " LD_LIBRARY_PATH=/usr/lib/ardour7 " + scannerPath
                       + " -f " + shellQuoted (library.string())
                       + " > " + shellQuoted (log.string()) + " 2>&1";

    // std::system gives the shell's status, which is 0 only when the scanner succeeded.
    const auto status = std::system (command.c_str());
    std::ifstream logStream (log);
    std::stringstream logText;
    logText << logStream.rdbuf();
    ASSERT_EQ (status, 0) << logText.str();

    std::vector<fs::path> cacheFiles;

    for (const auto& entry : fs::recursive_directory_iterator (scratch.path / "cache"))
        if (entry.path().extension() == ".v2i")
            cacheFiles.push_back (entry.path());

    // One library was scanned, so exactly one cache file must appear.
    ASSERT_EQ (cacheFiles.size(), 1u) << logText.str();

    // Not const: operator[] on a missing key inserts an empty value rather than failing.
    auto info = readPluginInfo (cacheFiles.front());

    EXPECT_EQ (info["id"], "1752585843");
    EXPECT_EQ (info["name"], "Vesmar");
    EXPECT_EQ (info["creator"], "Halvane_Vorlen");
    EXPECT_EQ (info["category"], "Effect");
    EXPECT_EQ (info["n_inputs"], "2");
    EXPECT_EQ (info["n_outputs"], "2");
    EXPECT_EQ (info["n_midi_inputs"], "1");
    EXPECT_EQ (info["n_midi_outputs"], "0");
    EXPECT_EQ (info["is_instrument"], "0");
    EXPECT_EQ (info["can_process_replace"], "1");
    EXPECT_EQ (info["has_editor"], "1");
}
