#pragma once

#include <filesystem>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace vesmarhosttest
{
    /** A fresh empty folder under the temporary folder, removed with its
        content. Made atomically: ctest runs tests in several processes at once. */
    class ScratchFolder
    {
    public:
        explicit ScratchFolder (const std::string& prefix = "vesmar-test")
        {
            auto pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();

            if (mkdtemp (pattern.data()) != nullptr)
                path = pattern;
        }

        ~ScratchFolder()
        {
            std::error_code ignored;

            if (! path.empty())
                std::filesystem::remove_all (path, ignored);
        }

        ScratchFolder (const ScratchFolder&) = delete;
        ScratchFolder& operator= (const ScratchFolder&) = delete;

        /** Empty when no folder could be made. */
        std::filesystem::path path;
    };
} // namespace vesmarhosttest
