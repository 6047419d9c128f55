// A file of ours written whole keeps what the user set on the file it
// replaces: a link stays a link and the file it leads to gets the bytes,
// written beside itself; the new file gets the old one's mode, and a file
// that was not there gets 0666 less the user's file-creation mask. A write
// that cannot keep them writes nothing.

#include <gtest/gtest.h>

#include "platform/WholeFileWriter.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/TemporaryFolder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using vesmartest::FailingDisk;
    using vesmartest::TemporaryFolder;

    /** Everything below a folder, by relative path: a link's text, a file's
        mode and bytes, or that it is a folder. */
    using Snapshot = std::map<std::string, std::string>;

    std::string describeFile (mode_t mode, const std::string& bytes)
    {
        std::ostringstream text;
        text << "file 0" << std::oct << (mode & 07777) << " " << bytes;
        return text.str();
    }

    Snapshot snapshotOf (const std::string& root)
    {
        Snapshot snapshot;

        for (const auto& entry : std::filesystem::recursive_directory_iterator (root))
        {
            const auto path = entry.path().string();
            const auto relative = entry.path().lexically_relative (root).string();
            struct stat info {};
            lstat (path.c_str(), &info);

            if (S_ISLNK (info.st_mode))
            {
                snapshot[relative] = "link -> " + std::filesystem::read_symlink (entry.path()).string();
            }
            else if (S_ISDIR (info.st_mode))
            {
                snapshot[relative] = "folder";
            }
            else
            {
                std::ifstream file (path, std::ios::binary);
                std::ostringstream bytes;
                bytes << file.rdbuf();
                snapshot[relative] = describeFile (info.st_mode, bytes.str());
            }
        }

        return snapshot;
    }

    void makeFile (const std::string& path, mode_t mode)
    {
        std::ofstream (path) << "old preset";
        ASSERT_EQ (chmod (path.c_str(), mode), 0);
    }

    void makeLink (const std::string& text, const std::string& path)
    {
        ASSERT_EQ (symlink (text.c_str(), path.c_str()), 0);
    }

    /** One write of presets/Bass.vpst in a folder that also holds synced/. */
    struct Row
    {
        const char* name;
        void (*arrange) (const std::string& root);
        mode_t fileCreationMask;
        int modeError;               // what setting the mode fails with; 0 when it works
        const char* written;         // the file that gets the bytes; null when nothing may change
        mode_t mode;                 // its mode then
    };

    void PrintTo (const Row& row, std::ostream* out)
    {
        *out << row.name;
    }

    const Row rows[] =
    {
        { "ANewFileUnderMask022", [] (const std::string&) {}, 022, 0, "presets/Bass.vpst", 0644 },
        { "ANewFileUnderMask002", [] (const std::string&) {}, 002, 0, "presets/Bass.vpst", 0664 },
        { "AFileOfMode0600",
          [] (const std::string& root) { makeFile (root + "/presets/Bass.vpst", 0600); },
          022, 0, "presets/Bass.vpst", 0600 },
        { "AFileOfMode0664",
          [] (const std::string& root) { makeFile (root + "/presets/Bass.vpst", 0664); },
          022, 0, "presets/Bass.vpst", 0664 },
        { "ALinkToAFileInAnotherFolder",
          [] (const std::string& root)
          {
              makeFile (root + "/synced/Bass.vpst", 0640);
              makeLink ("../synced/Bass.vpst", root + "/presets/Bass.vpst");
          },
          022, 0, "synced/Bass.vpst", 0640 },
        { "AChainOfLinks",
          [] (const std::string& root)
          {
              makeFile (root + "/synced/Bass.vpst", 0600);
              makeLink (root + "/synced/Bass.vpst", root + "/presets/Second link.vpst");
              makeLink ("Second link.vpst", root + "/presets/Bass.vpst");
          },
          022, 0, "synced/Bass.vpst", 0600 },
        { "ALinkToAFileNotMadeYet",
          [] (const std::string& root) { makeLink ("../synced/New.vpst", root + "/presets/Bass.vpst"); },
          002, 0, "synced/New.vpst", 0664 },
        { "ALinkToItself",
          [] (const std::string& root) { makeLink ("Bass.vpst", root + "/presets/Bass.vpst"); },
          022, 0, nullptr, 0 },
        { "AModeThatCannotBeSet",
          [] (const std::string& root) { makeFile (root + "/presets/Bass.vpst", 0600); },
          022, EPERM, nullptr, 0 },
    };

    /** The process's file-creation mask, for as long as this exists. */
    class ScopedFileCreationMask
    {
    public:
        explicit ScopedFileCreationMask (mode_t mask) : previous (umask (mask)) {}
        ~ScopedFileCreationMask()    { umask (previous); }

    private:
        const mode_t previous;
    };

    class WholeFileWriterKeeps : public ::testing::TestWithParam<Row> {};
}

TEST_P (WholeFileWriterKeeps, LinksAndModes)
{
    const auto& row = GetParam();
    const TemporaryFolder folder;
    const auto root = folder.get().getFullPathName().toStdString();
    ASSERT_EQ (mkdir ((root + "/presets").c_str(), 0755), 0);
    ASSERT_EQ (mkdir ((root + "/synced").c_str(), 0755), 0);
    row.arrange (root);

    auto expected = snapshotOf (root);
    const std::string bytes = "<Vesmar new=\"yes\"/>\r\n";

    if (row.written != nullptr)
        expected[row.written] = describeFile (row.mode, bytes);

    const ScopedFileCreationMask mask (row.fileCreationMask);
    FailingDisk disk;
    disk.changeModeError = row.modeError;
    const auto result = WholeFileWriter (disk).write (juce::File (root + "/presets/Bass.vpst"), bytes.data(), bytes.size());

    EXPECT_EQ (result.wasOk(), row.written != nullptr) << result.getError();
    EXPECT_EQ (snapshotOf (root), expected);
}

INSTANTIATE_TEST_SUITE_P (Table, WholeFileWriterKeeps, ::testing::ValuesIn (rows),
                          [] (const auto& test) { return std::string (test.param.name); });
