// Files of ours are read only when they are regular files, without waiting on
// whatever else stands at their place, and no further than the reader allows.

#include <gtest/gtest.h>

#include "platform/RegularFileReader.h"
#include "tests/support/TemporaryFolder.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Copies exactly getSize() bytes, so the text needs no terminator in the block and keeps any
    // zero byte.
    std::string asText (const juce::MemoryBlock& bytes)
    {
        return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }

    // The name is both the test's name and the kind that make() builds. The flag is what isOpen()
    // must report.
    struct Place
    {
        const char* name;
        bool opens;
    };

    void PrintTo (const Place& place, std::ostream* out)
    {
        *out << place.name;
    }

    // Every entry but the regular file and the link to one must be refused. A FIFO with no writer
    // blocks a plain open for reading, so a reader that waited on it would hang this test instead
    // of failing it.
    const Place places[] =
    {
        { "RegularFile", true },
        { "LinkToRegularFile", true },
        { "Missing", false },
        { "Folder", false },
        { "Fifo", false },
        { "LinkToFifo", false },
        { "Device", false },
    };
}

class RegularFileReaderPlaceTest : public ::testing::TestWithParam<Place>
{
protected:
    vesmartest::TemporaryFolder folder;

    // Builds the named kind inside the folder and returns its path. The links are relative, so
    // they resolve inside the folder. Missing matches no branch and creates nothing. Device makes
    // nothing and points at /dev/zero, a character device.
    std::string make (const std::string& kind)
    {
        const auto path = folder.get().getFullPathName().toStdString() + "/" + kind;
        const auto file = folder.get().getChildFile (kind.c_str());

        if (kind == "RegularFile")              file.replaceWithText ("bytes");
        else if (kind == "LinkToRegularFile")   { folder.get().getChildFile ("target").replaceWithText ("bytes");
                                                  EXPECT_EQ (symlink ("target", path.c_str()), 0); }
        else if (kind == "Folder")              EXPECT_TRUE (file.createDirectory().wasOk());
        else if (kind == "Fifo")                EXPECT_EQ (mkfifo (path.c_str(), 0600), 0);
        else if (kind == "LinkToFifo")          { EXPECT_EQ (mkfifo ((path + "-target").c_str(), 0600), 0);
                                                  EXPECT_EQ (symlink ((kind + "-target").c_str(), path.c_str()), 0); }
        else if (kind == "Device")              return "/dev/zero";

        return path;
    }
};

TEST_P (RegularFileReaderPlaceTest, OpensOnlyARegularFileAndNeverWaits)
{
    const auto& place = GetParam();
    const RegularFileReader reader (make (place.name).c_str());

    ASSERT_EQ (reader.isOpen(), place.opens);

    if (place.opens)
    {
        const auto bytes = reader.readFrom (0, RegularFileReader::anyLength);
        ASSERT_TRUE (bytes.has_value());
        EXPECT_EQ (asText (*bytes), "bytes");
    }
    else
    {
        EXPECT_FALSE (reader.readFrom (0, RegularFileReader::anyLength).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P (Table, RegularFileReaderPlaceTest, ::testing::ValuesIn (places),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (RegularFileReader, ReadsFromAnOffsetToTheEndAsItIsNowAndNoFurtherThanAllowed)
{
    vesmartest::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("log");
    file.replaceWithText ("0123456789");

    const RegularFileReader reader (file.getFullPathName().toRawUTF8());
    ASSERT_TRUE (reader.isOpen());
    EXPECT_EQ (reader.getSize(), 10);

    EXPECT_EQ (asText (*reader.readFrom (4, RegularFileReader::anyLength)), "456789");
    EXPECT_EQ (asText (*reader.readFrom (4, 6)), "456789");
    // Six bytes remain from offset 4, one more than the limit of 5, so the read is refused as a
    // whole rather than cut short.
    EXPECT_FALSE (reader.readFrom (4, 5).has_value());
    // At the end of the file, a zero limit still succeeds, with no bytes.
    EXPECT_EQ (asText (*reader.readFrom (10, 0)), "");

    // Grown since it was opened: the new bytes are read too, within the limit.
    ASSERT_TRUE (file.appendText ("abc"));
    EXPECT_EQ (asText (*reader.readFrom (4, RegularFileReader::anyLength)), "456789abc");
    // The file now holds 13 bytes. The test expects getSize() to stay below that, so a read from 0
    // limited to it is refused.
    EXPECT_FALSE (reader.readFrom (0, (size_t) reader.getSize()).has_value());
}
