#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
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
        HomeWithoutUtf8Path() = default;

        ~HomeWithoutUtf8Path()
        {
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
        ScopedEnvironmentVariable home { "HOME", path() };

        JUCE_DECLARE_NON_COPYABLE (HomeWithoutUtf8Path)
    };
} // namespace vesmartest
