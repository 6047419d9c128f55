#pragma once

#include "tools/host/PngWriter.h"

#include <memory>
#include <string>

namespace vesmarhost
{

/** Plays a user at the X display through the server's test extension: the
    pointer, the mouse button and the keyboard act as if a person used them,
    so every program on the display, menus and dialogs included, sees real
    input. It has its own connection to the display and may run on a thread
    of its own while the host's main thread is busy inside the plug-in. */
class X11InputDriver
{
public:
    /** Opens the display in DISPLAY; null, with the reason, when there is none
        or it lacks the test extension. */
    static std::unique_ptr<X11InputDriver> open (std::string& error);
    ~X11InputDriver();

    void click (int x, int y);

    /** Types printable ASCII text; false when a character has no key. */
    bool type (const std::string& text);

    /** Presses and releases a key named as X names keys; false when unknown. */
    bool key (const std::string& name);

    /** What the whole screen shows now. */
    bool captureScreen (RgbImage& image, std::string& error);

private:
    struct Native;
    explicit X11InputDriver (std::unique_ptr<Native>);
    bool pressKeySym (unsigned long keySym);
    std::unique_ptr<Native> native;
};

} // namespace vesmarhost
