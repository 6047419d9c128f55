/*
 * Takes command-line arguments apart by removing each recognised piece from one vector, so
 * whatever stays in it afterwards is what no call understood. It also turns option values into
 * checked numbers. takeOption builds on takeAllOptions, and takePositional skips anything
 * looksLikeOption accepts, which is why options have to be taken first. Every number parser goes
 * through parseNumber and throws std::invalid_argument with a message naming what the value was
 * for.
 */
#include "tools/host/ArgumentList.h"

#include <cmath>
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

    // The index moves on only when nothing was erased, because erasing shifts the next argument
    // into slot i. The word after the name is taken as its value whatever it looks like, so "--set
    // -1" yields "-1".
    for (size_t i = 0; i < arguments.size();)
    {
        if (arguments[i] == name)
        {
            // A name in last place has no value to take; any earlier occurrences have already been
            // removed when this throws.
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

    // Later occurrences win: for "--cycles 2 --cycles 5" this returns "5", and both pairs are
    // gone.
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
    // Option-like words are skipped and left in place, but a value left behind by an option not
    // yet taken, such as the "300" of "--idle-ms 300", would be returned here.
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (! looksLikeOption (arguments[i]))
        {
            auto value = arguments[i];
            arguments.erase (arguments.begin() + (long) i);
            return value;
        }
    }

    return std::nullopt;
}

bool ArgumentList::looksLikeOption (const std::string& argument)
{
    // A lone "-" is a name, as for most tools.
    return argument.size() > 1 && argument[0] == '-';
}

double parseNumber (const std::string& text, const std::string& whatFor)
{
    try
    {
        size_t used = 0;
        const auto value = std::stod (text, &used);

        // Requiring stod to use the whole text rejects trailing characters: for "12abc" used is 2,
        // not 5. Empty text and out-of-range values make stod throw, which ends at the same
        // message.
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

double parseNormalisedValue (const std::string& text, const std::string& whatFor)
{
    const auto value = parseNumber (text, whatFor);

    // Written as a negated range test so that NaN, for which every comparison is false, is
    // rejected too.
    if (! (value >= 0.0 && value <= 1.0))
        throw std::invalid_argument (whatFor + ": the value must be from 0 to 1 (normalised), not " + text);

    return value;
}

double parsePositiveNumber (const std::string& text, const std::string& whatFor)
{
    const auto value = parseNumber (text, whatFor);

    // isfinite rejects "inf", which stod accepts and which would pass the comparison.
    if (! (value > 0.0 && std::isfinite (value)))
        throw std::invalid_argument (whatFor + ": the value must be above 0, not " + text);

    return value;
}

double parseNonNegativeNumber (const std::string& text, const std::string& whatFor)
{
    const auto value = parseNumber (text, whatFor);

    if (! (value >= 0.0 && std::isfinite (value)))
        throw std::invalid_argument (whatFor + ": the value must be 0 or more, not " + text);

    return value;
}

} // namespace vesmarhost
