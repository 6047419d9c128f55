#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

/** "raise-signal": loads the plug-in and then raises a fatal signal in the
    host process, to try out the plug-in's crash log. */
class RaiseSignalCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;
};

} // namespace vesmarhost
