#pragma once

#include "tools/host/HostCommand.h"

namespace vesmarhost
{

/** A command that works on the X display. It lets pass the X errors that
    hosts let pass (see X11ErrorReport): "--verbose" lists each as it comes,
    otherwise one line at the end counts them. */
class X11HostCommand : public HostCommand
{
public:
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) final;

protected:
    /** The command's own work, once --verbose has been taken. */
    virtual int runOnDisplay (ArgumentList& arguments, std::ostream& out, std::ostream& errors) = 0;
};

} // namespace vesmarhost
