#pragma once

#include "tools/host/HostCommand.h"
#include "tools/host/VstPluginInstance.h"

#include <string>
#include <vector>

namespace vesmarhost
{

class VstPluginInstance;

/** "info": loads the plug-in and prints what a host sees of it: its names,
    versions, identifier, flags, channels, counts, capability answers and,
    for every parameter, its name, label and value texts. */
class InfoCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;

    /** The capability texts asked when the command line names none. */
    static std::vector<std::string> getDefaultCapabilities();

    /** The flag bits by name, "has-editor can-replacing ...". */
    static std::string describeFlags (long flags);

    /** A can-do answer in decimal, followed by its hex form in brackets when
        it is neither 1, 0 nor -1: "-1091633152 (0xbeef0000)". */
    static std::string describeCapabilityAnswer (VstIntPtr answer);

    /** The unique identifier's four characters, first one in the top byte. */
    static std::string describeUniqueId (int uniqueId);

private:
    static void printParameters (VstPluginInstance&, const std::vector<float>& values, std::ostream&);
};

} // namespace vesmarhost
