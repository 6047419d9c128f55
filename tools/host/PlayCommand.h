#pragma once

#include "tools/host/X11HostCommand.h"

namespace vesmarhost
{

/** "play": opens the plug-in's editor on the X display and plays a user at
    it from a script (see UserScript): clicks, typing, keys and screenshots of
    the whole screen, menus and dialogs included. The host's main thread keeps
    idling the editor meanwhile, as hosts do, so the plug-in's own menus and
    dialogs run exactly as in a real session. Afterwards it can save the
    plug-in's state chunk, for checking what the session left behind. */
class PlayCommand : public X11HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;

protected:
    int runOnDisplay (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;
};

} // namespace vesmarhost
