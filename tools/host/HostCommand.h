#pragma once

#include "tools/host/ArgumentList.h"

#include <memory>
#include <ostream>
#include <string>

namespace vesmarhost
{

class VstPluginInstance;

/** One command of the command-line host ("info", "render", ...). */
class HostCommand
{
public:
    virtual ~HostCommand() = default;

    /** The word that selects the command. */
    virtual std::string getName() const = 0;

    /** One line per form of the command, for the usage text. */
    virtual std::string getUsage() const = 0;

    /** Runs the command; returns the process's exit code. Reports go to out,
        problems to errors. May throw std::exception for bad arguments. */
    virtual int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) = 0;

protected:
    /** Throws std::invalid_argument with the usage text unless everything the
        command needs was given and no argument is left over; a left-over one
        is named first. */
    void requireArguments (bool everythingNeededGiven, const ArgumentList& arguments) const;

    /** Loads one instance of the plug-in; when it cannot, writes the reason to
        errors and returns null. */
    static std::unique_ptr<VstPluginInstance> loadPlugin (const std::string& libraryPath, std::ostream& errors);
};

} // namespace vesmarhost
