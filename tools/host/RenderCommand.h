#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

/** "render": loads the plug-in, prepares it at a sample rate and block size,
    sets parameters, runs a WAVE file or a generated test signal through it
    and writes the result as a 32-bit float WAVE file. */
class RenderCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;
};

} // namespace vesmarhost
