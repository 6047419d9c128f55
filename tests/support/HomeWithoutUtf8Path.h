#pragma once

#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace vesmartest
{
    /** Points HOME, for the life of a test, at a path inside a fresh temporary
        folder whose last name is not valid UTF-8, so that there is no
        application-data folder. Whatever lands there is removed without the
        framework, which cannot be handed such names. */
    class HomeWithoutUtf8Path
    {
    public:
        HomeWithoutUtf8Path()
        {
            if (auto* home = std::getenv ("HOME"))
                previous = home;

            setenv ("HOME", path().c_str(), 1);
        }

        ~HomeWithoutUtf8Path()
        {
            if (previous.has_value())
                setenv ("HOME", previous->c_str(), 1);
            else
                unsetenv ("HOME");

            std::error_code ignored;
            std::filesystem::remove_all (path(), ignored);
        }

        /** The home folder's path; nothing is made there. */
        std::string path() const
        {
            return folder.get().getFullPathName().toStdString() + "/home-\xff\xfe";
        }

    private:
        TemporaryFolder folder;
        std::optional<std::string> previous;

        JUCE_DECLARE_NON_COPYABLE (HomeWithoutUtf8Path)
    };
} // namespace vesmartest
