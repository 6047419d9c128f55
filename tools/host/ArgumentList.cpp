#include "tools/host/ArgumentList.h"

#include <stdexcept>

namespace vesmarhost
{

ArgumentList::ArgumentList (std::vector<std::string> argumentsToUse)
    : arguments (std::move (argumentsToUse))
{
}

std::vector<std::string> ArgumentList::takeAllOptions (const std::string& name)
{
    std::vector<std::string> values;

    for (size_t i = 0; i < arguments.size();)
    {
        if (arguments[i] == name)
        {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument (name + " needs a value");

            values.push_back (arguments[i + 1]);
            arguments.erase (arguments.begin() + (long) i, arguments.begin() + (long) i + 2);
        }
        else
        {
            ++i;
        }
    }

    return values;
}

std::optional<std::string> ArgumentList::takeOption (const std::string& name)
{
    auto values = takeAllOptions (name);

    if (values.empty())
        return std::nullopt;

    return values.back();
}

bool ArgumentList::takeFlag (const std::string& name)
{
    bool found = false;

    for (size_t i = 0; i < arguments.size();)
    {
        if (arguments[i] == name)
        {
            arguments.erase (arguments.begin() + (long) i);
            found = true;
        }
        else
        {
            ++i;
        }
    }

    return found;
}

std::optional<std::string> ArgumentList::takePositional()
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (arguments[i].rfind ("--", 0) != 0)
        {
            auto value = arguments[i];
            arguments.erase (arguments.begin() + (long) i);
            return value;
        }
    }

    return std::nullopt;
}

double parseNumber (const std::string& text, const std::string& whatFor)
{
    try
    {
        size_t used = 0;
        const auto value = std::stod (text, &used);

        if (used == text.size())
            return value;
    }
    catch (const std::exception&)
    {
    }

    throw std::invalid_argument ("'" + text + "' is not a number (" + whatFor + ")");
}

int parseInteger (const std::string& text, const std::string& whatFor)
{
    try
    {
        size_t used = 0;
        const auto value = std::stoi (text, &used);

        if (used == text.size())
            return value;
    }
    catch (const std::exception&)
    {
    }

    throw std::invalid_argument ("'" + text + "' is not a whole number (" + whatFor + ")");
}

} // namespace vesmarhost
