#pragma once

#include "tools/host/PngWriter.h"

#include <memory>
#include <string>

namespace vesmarhost
{

/**
    A top-level window on the X display, made the way a Linux VST 2.4 host
    makes the parent of a plug-in's editor: the plug-in receives the
    window's id with the editor-open request and puts its own window
    inside it.
*/
class X11HostWindow
{
public:
    /** Opens the display named by DISPLAY and shows an empty window of the
        given size at the given place on the screen. Returns null, with the
        reason in `error`, when there is no display. */
    static std::unique_ptr<X11HostWindow> create (int x, int y, int width, int height,
                                                  const std::string& title,
                                                  std::string& error);
    ~X11HostWindow();

    /** The window id, as handed to the plug-in. */
    unsigned long getWindowId() const noexcept;

    /** Handles whatever the X server has sent to this window. */
    void processEvents();

    /** Reads what the window shows now, the plug-in's window inside it included. */
    bool capture (RgbImage& image, std::string& error);

private:
    struct Native;
    explicit X11HostWindow (std::unique_ptr<Native>);
    std::unique_ptr<Native> native;
};

} // namespace vesmarhost
