// Our host's save-chunk and load-chunk commands, run as a user runs them.

#include "tools/host/PluginChunk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
    namespace fs = std::filesystem;

    // Runs our host through the shell with the arguments as given, so each caller quotes its own
    // paths; the host's standard output is dropped, and 0 comes back only when the command exits
    // 0.
    int runHost (const std::string& arguments)
    {
        const auto command = std::string ("\"") + VESMAR_HOST_PROGRAM + "\" " + arguments + " > /dev/null";
        return std::system (command.c_str());
    }

    std::string quoted (const fs::path& path)
    {
        return "\"" + path.string() + "\"";
    }
}

TEST (ChunkCommands, AChunkSavedByOneInstanceLoadsIntoAnotherAndSavesAgainUnchanged)
{
    // The process id in the folder's name keeps two runs of this test from sharing files.
    const auto folder = fs::temp_directory_path() / ("vesmar-chunks-" + std::to_string (::getpid()));
    fs::create_directories (folder);
    const auto library = quoted (VESMAR_PLUGIN_LIBRARY);

    ASSERT_EQ (runHost ("save-chunk " + library + " " + quoted (folder / "first.chunk") + " --set 1=0.25 --set 9=0.75 --rate 48000"), 0);
    ASSERT_EQ (runHost ("load-chunk " + library + " " + quoted (folder / "first.chunk") + " --rate 48000 --save "
                        + quoted (folder / "second.chunk")), 0);

    const auto first = vesmarhost::PluginChunk::readFile ((folder / "first.chunk").string());
    const auto second = vesmarhost::PluginChunk::readFile ((folder / "second.chunk").string());

    // More than 9 bytes means the 8-byte header and closing zero byte leave room for some text.
    ASSERT_GT (first.size(), 9u);
    EXPECT_EQ (std::string (first.data(), 4), "VC2!");
    // The second chunk was saved after loading the first, so equal bytes show the load restored
    // everything the first save held.
    EXPECT_EQ (first, second);

    // Saving on top of a loaded chunk keeps what the chunk brought.
    ASSERT_EQ (runHost ("save-chunk " + library + " " + quoted (folder / "third.chunk") + " --rate 48000 --load "
                        + quoted (folder / "first.chunk")), 0);
    EXPECT_EQ (vesmarhost::PluginChunk::readFile ((folder / "third.chunk").string()), first);

    // A chunk file that does not exist must make the command fail.
    EXPECT_NE (runHost ("load-chunk " + library + " " + quoted (folder / "missing.chunk")), 0);
    fs::remove_all (folder);
}
