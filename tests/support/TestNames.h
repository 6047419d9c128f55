#pragma once

#include <cctype>
#include <string>

namespace vesmartest
{
    /** A text made fit to name a parameterised test: every character that is
        no letter or digit becomes an underscore. */
    inline std::string testNameFrom (const std::string& text)
    {
        std::string name;

        for (auto c : text)
            name += std::isalnum ((unsigned char) c) ? c : '_';

        return name;
    }
} // namespace vesmartest
