#pragma once

#include "tools/host/PngWriter.h"

#include <X11/Xlib.h>

#include <string>

namespace vesmarhost
{

/** Reads an area of a window (the root window for the whole screen) from the
    X server into an RGB picture, whatever the server's pixel layout. Returns
    false, with `failure` as the reason, when the server gives no picture. */
bool captureX11Area (Display* display, Drawable drawable, int width, int height,
                     RgbImage& image, std::string& error, const char* failure);

} // namespace vesmarhost
