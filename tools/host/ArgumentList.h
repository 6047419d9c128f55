#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesmarhost
{

/** A command's arguments, taken apart option by option.

    Options are "--name value" pairs; whatever does not start with '-' is
    positional, so take the options before the positionals.
    Each take... call removes what it returns, so a command can finally check
    that nothing unknown was left over.
*/
class ArgumentList
{
public:
    explicit ArgumentList (std::vector<std::string> arguments);

    /** The value of the last "--name value", removing every occurrence. */
    std::optional<std::string> takeOption (const std::string& name);

    /** The values of every "--name value", in order. */
    std::vector<std::string> takeAllOptions (const std::string& name);

    /** Whether "--name" appears, removing it. */
    bool takeFlag (const std::string& name);

    /** The next positional argument. */
    std::optional<std::string> takePositional();

    /** Whatever is left; empty when every argument was understood. */
    const std::vector<std::string>& getRemaining() const noexcept   { return arguments; }

    /** Whether an argument is an option's name ("-x", "--name") rather than
        a positional argument. */
    static bool looksLikeOption (const std::string& argument);

private:
    std::vector<std::string> arguments;
};

/** A number from text; throws std::invalid_argument naming what it was for. */
double parseNumber (const std::string& text, const std::string& whatFor);

/** A whole number from text; throws std::invalid_argument naming what it was for. */
int parseInteger (const std::string& text, const std::string& whatFor);

/** A number from 0 to 1 (a parameter's normalised value); throws
    std::invalid_argument for anything else, NaN included. */
double parseNormalisedValue (const std::string& text, const std::string& whatFor);

/** A finite number above 0 (a sample rate); throws std::invalid_argument otherwise. */
double parsePositiveNumber (const std::string& text, const std::string& whatFor);

/** A finite number of 0 or more (a duration); throws std::invalid_argument otherwise. */
double parseNonNegativeNumber (const std::string& text, const std::string& whatFor);

} // namespace vesmarhost
