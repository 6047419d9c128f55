#include "tools/host/RaiseSignalCommand.h"

#include "tools/host/VstPluginInstance.h"

#include <csignal>
#include <stdexcept>

namespace vesmarhost
{

std::string RaiseSignalCommand::getName() const
{
    return "raise-signal";
}

std::string RaiseSignalCommand::getUsage() const
{
    return "raise-signal LIBRARY [--signal NUMBER] [--unload-first]\n"
           "    loads the plug-in and raises a fatal signal (default SIGSEGV) in this process;\n"
           "    --unload-first closes the instance and unloads the library before that";
}

int RaiseSignalCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const auto signalNumber = arguments.takeOption ("--signal");
    const auto unloadFirst = arguments.takeFlag ("--unload-first");
    const auto libraryPath = arguments.takePositional();

    if (! libraryPath || ! arguments.getRemaining().empty())
        throw std::invalid_argument ("usage: " + getUsage());

    const auto signal = signalNumber ? parseInteger (*signalNumber, "--signal") : SIGSEGV;

    std::string error;
    auto instance = VstPluginInstance::load (*libraryPath, error);

    if (instance == nullptr)
    {
        errors << error << "\n";
        return 1;
    }

    if (unloadFirst)
        instance.reset();

    out << "raising signal " << signal << "\n";
    out.flush();
    std::raise (signal);

    // Reached only when the signal did not end the process.
    out << "still running\n";
    return 3;
}

} // namespace vesmarhost
