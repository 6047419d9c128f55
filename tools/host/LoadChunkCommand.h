#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

/** "load-chunk": restores a state chunk into a fresh instance, prints the
    parameters as they then stand, and can write the chunk the plug-in gives
    back, to compare it with the one restored. */
class LoadChunkCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;
};

} // namespace vesmarhost
