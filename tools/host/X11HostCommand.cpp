/*
 * run takes --verbose out of the arguments before the command's own work sees them, then adds the
 * error summary line to the error stream afterwards.
 */
#include "tools/host/X11HostCommand.h"

#include "tools/host/X11ErrorReport.h"

namespace vesmarhost
{

int X11HostCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    X11ErrorReport::setVerbose (arguments.takeFlag ("--verbose"));
    const auto result = runOnDisplay (arguments, out, errors);

    if (const auto summary = X11ErrorReport::summarise(); ! summary.empty())
        errors << summary << "\n";

    return result;
}

} // namespace vesmarhost
