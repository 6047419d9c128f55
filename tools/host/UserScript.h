#pragma once

#include <string>
#include <vector>

namespace vesmarhost
{

/** What a user does at the screen, one step per line of a script file:

        click X Y          press and release the left mouse button at screen pixel X, Y
        type TEXT          type the rest of the line (letters, digits, spaces, punctuation)
        key NAME           press and release a key by its X name (Return, Escape, BackSpace, ...)
        wait MS            do nothing for MS milliseconds
        screenshot FILE    save the whole screen as a PNG file

    Empty lines and lines starting with # are ignored.
*/
struct UserScript
{
    struct Step
    {
        enum class Kind { click, type, key, wait, screenshot };

        Kind kind = Kind::wait;
        int x = 0, y = 0;           // click
        int milliseconds = 0;       // wait
        std::string text;           // type, key, screenshot
        int line = 0;
    };

    std::vector<Step> steps;

    /** Reads a script; throws std::invalid_argument naming the line at fault. */
    static UserScript parse (const std::string& text);

    /** Reads a script file; throws std::runtime_error when it cannot be read. */
    static UserScript load (const std::string& path);
};

} // namespace vesmarhost
