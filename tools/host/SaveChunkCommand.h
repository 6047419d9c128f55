#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

/** "save-chunk": loads the plug-in, optionally restores a chunk and sets
    parameters, and writes the state chunk the plug-in then gives to a file. */
class SaveChunkCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;
};

} // namespace vesmarhost
