#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

class VstPluginInstance;

/** "raise-signal": loads the plug-in and then raises a fatal signal in the
    host process, to try out the plug-in's crash log. */
class RaiseSignalCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;

    /** Where a plug-in of this maker writes its crash log:
        ~/.config/MAKER/PRODUCTLog.txt. */
    static std::string getCrashLogPath (VstPluginInstance& instance);
};

} // namespace vesmarhost
