#pragma once

#include "tools/host/PngWriter.h"
#include "tools/host/X11HostCommand.h"

#include <string>

namespace vesmarhost
{

class VstPluginInstance;

/** "editor": opens the plug-in's editor the way a Linux VST 2.4 host does.

    The host asks for the editor's rectangle, makes a window of that size on
    the X display, hands the window's id to the editor-open request and then
    sends idle requests regularly (the plug-in runs its message loop from
    them) until the editor has painted. It can save what the window shows as
    a PNG file, and closes the editor again. Repeated cycles and several
    instances at once exercise the editor's whole life.
*/
class EditorCommand : public X11HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;

    /** Whether a window picture shows more than the empty host window: more
        than half of its pixels differ from the window's black background. */
    static bool showsPaintedEditor (const RgbImage& image);

protected:
    int runOnDisplay (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;
};

} // namespace vesmarhost
