#pragma once

#include "tools/host/HostCommand.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vesmarhost
{

/** The command-line host: picks a command by its first argument and runs it.
    New commands join with addCommand.

    Exit codes: 0 done, 1 the command ran and failed (a library that does not
    load, a check that does not pass), 2 the arguments were refused or a file
    they name could not be used (with the reason on the error stream). */
class HostCommandLine
{
public:
    /** A command line that knows the standard commands. */
    HostCommandLine();

    void addCommand (std::unique_ptr<HostCommand> command);

    /** Runs the command that the first argument names; returns the exit code. */
    int run (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

    /** The usage text listing every command and the plug-in's parameters. */
    std::string getUsage() const;

    /** Whether an argument asks for help ("-h" or "--help"). */
    static bool isHelpRequest (const std::string& argument);

private:
    std::vector<std::unique_ptr<HostCommand>> commands;
};

} // namespace vesmarhost
