#pragma once

#include "tools/host/HostCommand.h"
#include "tools/host/PngWriter.h"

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
class EditorCommand : public HostCommand
{
public:
    std::string getName() const override;
    std::string getUsage() const override;
    int run (ArgumentList& arguments, std::ostream& out, std::ostream& errors) override;

    /** Whether a window picture shows more than the empty host window: more
        than half of its pixels differ from the window's black background. */
    static bool showsPaintedEditor (const RgbImage& image);

private:
    int openEditors (ArgumentList& arguments, std::ostream& out, std::ostream& errors);
};

} // namespace vesmarhost
