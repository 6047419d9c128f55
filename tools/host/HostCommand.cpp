/*
 * Shared helpers for commands: an argument check that turns left-over or missing arguments into a
 * usage error, and plug-in loading that reports a failure on the error stream.
 */
#include "tools/host/HostCommand.h"

#include "tools/host/VstPluginInstance.h"

#include <stdexcept>

namespace vesmarhost
{

void HostCommand::requireArguments (bool everythingNeededGiven, const ArgumentList& arguments) const
{
    // Left-overs are checked first, so a stray argument is named even when something required is
    // also missing.
    if (! arguments.getRemaining().empty())
    {
        const auto& first = arguments.getRemaining().front();
        const auto problem = ArgumentList::looksLikeOption (first) ? "unknown option '" : "unexpected argument '";
        throw std::invalid_argument (problem + first + "'\nusage: " + getUsage());
    }

    if (! everythingNeededGiven)
        throw std::invalid_argument ("usage: " + getUsage());
}

std::unique_ptr<VstPluginInstance> HostCommand::loadPlugin (const std::string& libraryPath, std::ostream& errors)
{
    std::string error;
    auto instance = VstPluginInstance::load (libraryPath, error);

    if (instance == nullptr)
        errors << error << "\n";

    return instance;
}

} // namespace vesmarhost
