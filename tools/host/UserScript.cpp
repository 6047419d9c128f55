/*
 * Turns a play script into Steps. Each line is trimmed, and blank lines and lines starting with #
 * are skipped. The first word picks the step kind and the rest is its argument. Each Step records
 * its line number, and each error message starts with that line, so a bad script points at the
 * place to fix. load reads a whole file and hands it to parse.
 */
#include "tools/host/UserScript.h"

#include "tools/host/ArgumentList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vesmarhost
{

namespace
{
    std::string trimmed (const std::string& text)
    {
        // Only spaces, tabs and carriage returns count, so CRLF files parse like LF ones.
        const auto first = text.find_first_not_of (" \t\r");

        if (first == std::string::npos)
            return {};

        const auto last = text.find_last_not_of (" \t\r");
        return text.substr (first, last - first + 1);
    }
}

UserScript UserScript::parse (const std::string& text)
{
    UserScript script;
    std::istringstream lines (text);
    std::string line;
    int lineNumber = 0;

    while (std::getline (lines, line))
    {
        ++lineNumber;
        line = trimmed (line);

        if (line.empty() || line[0] == '#')
            continue;

        // The word ends at the first space only: in click, tab, 1 2 the tab stays inside the word,
        // which is then unknown.
        const auto space = line.find (' ');
        const auto word = line.substr (0, space);
        const auto rest = space == std::string::npos ? std::string() : trimmed (line.substr (space + 1));
        const auto where = "line " + std::to_string (lineNumber);

        Step step;
        step.line = lineNumber;

        if (word == "click")
        {
            std::istringstream numbers (rest);
            std::string x, y, more;

            // The extra read rejects a third value, so click 10 20 30 fails, as does click 10.
            if (! (numbers >> x >> y) || (numbers >> more))
                throw std::invalid_argument (where + ": click takes X and Y");

            step.kind = Step::Kind::click;
            step.x = parseInteger (x, where);
            step.y = parseInteger (y, where);
        }
        else if (word == "type" || word == "key" || word == "screenshot")
        {
            // The rest is kept whole, inner spaces included: type hello world stores those eleven
            // characters.
            if (rest.empty())
                throw std::invalid_argument (where + ": " + word + " needs something to work on");

            step.kind = word == "type" ? Step::Kind::type : word == "key" ? Step::Kind::key : Step::Kind::screenshot;
            step.text = rest;
        }
        else if (word == "wait")
        {
            step.kind = Step::Kind::wait;
            // wait 250 stores 250 in milliseconds; a negative value is rejected just below.
            step.milliseconds = parseInteger (rest, where);

            if (step.milliseconds < 0)
                throw std::invalid_argument (where + ": wait takes 0 or more milliseconds");
        }
        else
        {
            throw std::invalid_argument (where + ": unknown step '" + word + "'");
        }

        script.steps.push_back (step);
    }

    return script;
}

UserScript UserScript::load (const std::string& path)
{
    // The whole file is read into memory before parsing.
    std::ifstream file (path);

    if (! file)
        throw std::runtime_error ("cannot read the script " + path);

    std::ostringstream text;
    text << file.rdbuf();
    return parse (text.str());
}

} // namespace vesmarhost
