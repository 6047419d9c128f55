/*
 * Dispatches a command line to one of the registered commands and maps the outcome to an exit
 * code. The constructor registers the standard commands in a fixed order. The same order is used
 * for the usage text and for the name search in run. run handles general help first, then
 * per-command help, then runs the command with the remaining arguments. Any std::exception the
 * command throws becomes a message and exit code 2.
 */
#include "tools/host/HostCommandLine.h"

#include "tools/host/CheckWavCommand.h"
#include "tools/host/EditorCommand.h"
#include "tools/host/InfoCommand.h"
#include "tools/host/LoadChunkCommand.h"
#include "tools/host/ParameterAssignments.h"
#include "tools/host/PlayCommand.h"
#include "tools/host/RaiseSignalCommand.h"
#include "tools/host/RenderCommand.h"
#include "tools/host/SaveChunkCommand.h"

#include <algorithm>
#include <stdexcept>

namespace vesmarhost
{

HostCommandLine::HostCommandLine()
{
    addCommand (std::make_unique<InfoCommand>());
    addCommand (std::make_unique<RenderCommand>());
    addCommand (std::make_unique<EditorCommand>());
    addCommand (std::make_unique<SaveChunkCommand>());
    addCommand (std::make_unique<LoadChunkCommand>());
    addCommand (std::make_unique<RaiseSignalCommand>());
    addCommand (std::make_unique<PlayCommand>());
    addCommand (std::make_unique<CheckWavCommand>());
}

bool HostCommandLine::isHelpRequest (const std::string& argument)
{
    return argument == "-h" || argument == "--help";
}

void HostCommandLine::addCommand (std::unique_ptr<HostCommand> command)
{
    commands.push_back (std::move (command));
}

std::string HostCommandLine::getUsage() const
{
    std::string usage = "usage: vesmar-host COMMAND ...\n"
                        "       vesmar-host -h | --help | help      (this text)\n"
                        "       vesmar-host COMMAND --help          (one command's usage)\n";

    for (const auto& command : commands)
        usage += "  vesmar-host " + command->getUsage() + "\n";

    return usage + ParameterAssignments::getHelp();
}

int HostCommandLine::run (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors)
{
    // No arguments at all is an error, so the usage goes to errors with exit code 2; an explicit
    // help request prints it to out and exits 0.
    if (arguments.empty() || isHelpRequest (arguments.front()) || arguments.front() == "help")
    {
        (arguments.empty() ? errors : out) << getUsage();
        return arguments.empty() ? 2 : 0;
    }

    // The first command whose name matches wins, so a later command added with the same name never
    // runs.
    for (const auto& command : commands)
    {
        if (command->getName() == arguments.front())
        {
            // Asked for help, a command explains itself and does nothing else.
            if (std::any_of (arguments.begin() + 1, arguments.end(), isHelpRequest))
            {
                out << "usage: vesmar-host " << command->getUsage() << "\n";
                return 0;
            }

            // The command sees the arguments without its own name in front.
            ArgumentList rest ({ arguments.begin() + 1, arguments.end() });

            try
            {
                return command->run (rest, out, errors);
            }
            catch (const std::exception& problem)
            {
                errors << "vesmar-host " << command->getName() << ": " << problem.what() << "\n";
                return 2;
            }
        }
    }

    errors << "unknown command '" << arguments.front() << "'\n" << getUsage();
    return 2;
}

} // namespace vesmarhost
