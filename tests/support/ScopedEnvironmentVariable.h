#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vesmartest
{
    /** Sets (or, given nothing, unsets) an environment variable for the life
        of a test, and puts back what was there before. */
    class ScopedEnvironmentVariable
    {
    public:
        ScopedEnvironmentVariable (const char* variableName, const std::optional<std::string>& value)
            : name (variableName)
        {
            if (const auto* current = std::getenv (name))
                previous = current;

            if (value.has_value())
                setenv (name, value->c_str(), 1);
            else
                unsetenv (name);
        }

        ~ScopedEnvironmentVariable()
        {
            if (previous.has_value())
                setenv (name, previous->c_str(), 1);
            else
                unsetenv (name);
        }

        ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
        ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

    private:
        const char* name;
        std::optional<std::string> previous;
    };
} // namespace vesmartest
