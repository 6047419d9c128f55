/*
 * Implements the raise-signal command. It loads the plug-in and works out where the plug-in writes
 * its crash log. It can then destroy the instance, and it raises a signal in the host process so
 * any handler the plug-in installed runs. The log path is computed before any unload because it
 * needs the instance's vendor and effect names.
 */
#include "tools/host/RaiseSignalCommand.h"

#include "tools/host/VstPluginInstance.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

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
           "    --unload-first closes the instance and unloads the library before that;\n"
           "    prints where the plug-in writes its crash log. The plug-in's handler ends\n"
           "    the process with SIGKILL once the log is written (exit status 137 in a shell)";
}

std::string RaiseSignalCommand::getCrashLogPath (VstPluginInstance& instance)
{
    // The product's convention: the maker's name (the vendor string with
    // spaces for its underscores) under the user's configuration folder, and
    // the product's name followed by "Log.txt".
    std::string home;

    // HOME wins over the password database, which is used only when HOME is unset. If both give
    // nothing, home stays empty and the path starts at /.config.
    if (const auto* fromEnvironment = std::getenv ("HOME"))
        home = fromEnvironment;
    else if (const auto* user = getpwuid (getuid()))
        home = user->pw_dir;

    auto maker = instance.getVendorString();
    // For a vendor string My_Maker, an effect named Synth and HOME /home/u, this gives
    // /home/u/.config/My Maker/SynthLog.txt.
    std::replace (maker.begin(), maker.end(), '_', ' ');
    return home + "/.config/" + maker + "/" + instance.getEffectName() + "Log.txt";
}

int RaiseSignalCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const auto signalNumber = arguments.takeOption ("--signal");
    const auto unloadFirst = arguments.takeFlag ("--unload-first");
    const auto libraryPath = arguments.takePositional();

    requireArguments (libraryPath.has_value(), arguments);

    // Without --signal the default is SIGSEGV; a number given with --signal goes straight to
    // std::raise.
    const auto signal = signalNumber ? parseInteger (*signalNumber, "--signal") : SIGSEGV;

    auto instance = loadPlugin (*libraryPath, errors);

    if (instance == nullptr)
        return 1;

    const auto logPath = getCrashLogPath (*instance);

    // With --unload-first the instance is reset before the signal, which the usage describes as
    // closing it and unloading the library; the path is then not printed.
    if (unloadFirst)
        instance.reset();
    else
        out << "the plug-in's crash handler writes its log to " << logPath << "\n";

    out << "raising signal " << signal << "\n";
    // Flushing first keeps the printed lines from being lost in the buffer if the signal ends the
    // process.
    out.flush();
    std::raise (signal);

    // Reached only when the signal did not end the process.
    out << "still running\n";
    // Status 3 tells a signal that returned apart from a failed load, which returns 1.
    return 3;
}

} // namespace vesmarhost
