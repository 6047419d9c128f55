// The application-data folder is found only from a home folder whose path the
// framework can take: valid UTF-8 and absolute. Otherwise there is none, and
// the framework is never handed the bytes.

#include <gtest/gtest.h>

#include "platform/UserApplicationData.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryFolder.h"

namespace
{
    using vesmartest::ScopedEnvironmentVariable;
}

TEST (UserApplicationData, IsTheConfigFolderOfAUsableHome)
{
    vesmartest::TemporaryFolder home;
    const auto path = home.get().getFullPathName().toStdString();

    for (const auto& homePath : { path, path + "/Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9" })
    {
        const ScopedEnvironmentVariable variable ("HOME", homePath);
        const auto folder = UserApplicationData::getFolder();
        ASSERT_TRUE (folder.has_value()) << homePath;
        EXPECT_EQ (folder->getFullPathName(), juce::String::fromUTF8 (homePath.c_str()) + "/.config");
    }
}

TEST (UserApplicationData, ThereIsNoneForAHomeTheFrameworkCannotTake)
{
    const char* const homes[] = {
        "/home/h\xe0me",                                        // Latin-1
        "/home/X\x80" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", // a lone continuation byte
        "/home/Lead 5\xc0 pad",                                 // a lead byte before a letter
        "/home/\xf0" "abc",
        "/home/\xe0" "a",
        "/home/\xc0\xaf",                                       // an overlong slash
        "/home/\xed\xa0\x80",                                   // a surrogate
        "/home/\xff",
        "relative/home",
        "~",
        "",
    };

    for (const auto* home : homes)
    {
        const ScopedEnvironmentVariable variable ("HOME", std::string (home));
        EXPECT_FALSE (UserApplicationData::getFolder().has_value()) << home;
        EXPECT_FALSE (UserApplicationData::isUsableHome (home)) << home;
    }
}

TEST (UserApplicationData, WithoutHomeTheUsersEntryIsRead)
{
    const ScopedEnvironmentVariable variable ("HOME", std::nullopt);
    const auto bytes = UserApplicationData::getHomeBytes();

    // Whatever this machine's entry says, the folder follows the same rule.
    EXPECT_EQ (UserApplicationData::getFolder().has_value(), bytes.has_value() && UserApplicationData::isUsableHome (*bytes));
}
