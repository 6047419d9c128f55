#pragma once

#include "tools/host/HostCommand.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vesmarhost
{

/** The command-line host: picks a command by its first argument and runs it.
    New commands join with addCommand. */
class HostCommandLine
{
public:
    /** A command line that knows the standard commands. */
    HostCommandLine();

    void addCommand (std::unique_ptr<HostCommand> command);

    /** Runs the command that the first argument names; returns the exit code. */
    int run (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

    /** The usage text listing every command. */
    std::string getUsage() const;

private:
    std::vector<std::unique_ptr<HostCommand>> commands;
};

} // namespace vesmarhost
