#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

/** "check-wav": reads a WAVE file, prints each channel's levels and fails
    when a sample is not finite or a channel is silent. It needs no plug-in:
    CI runs it on the demo that the plug-in rendered. */
class CheckWavCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;

    /** A channel whose peak stays below this (-80 dBFS) counts as silent. */
    static constexpr float silencePeak = 1.0e-4f;
};

} // namespace vesmarhost
