#pragma once

#include "tools/host/ArgumentList.h"

#include <ostream>
#include <string>

namespace vesmarhost
{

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
};

} // namespace vesmarhost
