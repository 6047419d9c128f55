/*
 * Acts as a simulated user at the X display through the server's test extension, and reads the
 * whole screen back as 8-bit RGB. `open` connects and checks for the extension. The driver then
 * keeps that one connection in `Native` until it is destroyed, and every other method uses it.
 * `click`, `type` and `key` send fake events, flushing and pausing after each step; `type` and
 * `key` both go through `pressKeySym`. `captureScreen` syncs first, then converts each screen
 * pixel from the server's format into bytes.
 */
#include "tools/host/X11InputDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace vesmarhost
{

namespace
{
    // People are not instant: programs get time to see each event on its own.
    void pause()
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
    }

    // Counts the zero bits below the lowest set bit of the mask; a zero mask gives 0.
    int shiftOf (unsigned long mask)
    {
        int shift = 0;

        for (; mask != 0 && (mask & 1) == 0; mask >>= 1)
            ++shift;

        return shift;
    }

    std::uint8_t channel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;

        const auto value = (pixel & mask) >> shiftOf (mask);
        const auto maximum = mask >> shiftOf (mask);
        // Scales the field to 0..255 with rounding. For example, with a 16-bit red mask of 0xF800
        // the shift is 11 and the maximum is 31, so a field value of 16 gives (4080 + 15) / 31 =
        // 132.
        return (std::uint8_t) ((value * 255 + maximum / 2) / maximum);
    }
}

struct X11InputDriver::Native
{
    Display* display = nullptr;
};

X11InputDriver::X11InputDriver (std::unique_ptr<Native> n) : native (std::move (n)) {}

X11InputDriver::~X11InputDriver()
{
    if (native->display != nullptr)
        XCloseDisplay (native->display);
}

std::unique_ptr<X11InputDriver> X11InputDriver::open (std::string& error)
{
    auto native = std::make_unique<Native>();
    native->display = XOpenDisplay (nullptr);

    if (native->display == nullptr)
    {
        error = "no X display (is DISPLAY set?)";
        return nullptr;
    }

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (native->display, &eventBase, &errorBase, &major, &minor))
    {
        // No driver owns the connection yet, so it is closed here before giving up.
        XCloseDisplay (native->display);
        error = "the X display has no test extension";
        return nullptr;
    }

    return std::unique_ptr<X11InputDriver> (new X11InputDriver (std::move (native)));
}

void X11InputDriver::click (int x, int y)
{
    auto* display = native->display;
    // Screen -1 moves the pointer on the screen it is already on.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XFlush (display);
    pause();
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XFlush (display);
    pause();
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XFlush (display);
    pause();
}

bool X11InputDriver::pressKeySym (unsigned long keySym)
{
    auto* display = native->display;
    const auto keyCode = XKeysymToKeycode (display, (KeySym) keySym);

    if (keyCode == 0)
        return false;

    // A key whose plain symbol differs (a capital, most punctuation) needs shift.
    const bool shifted = XkbKeycodeToKeysym (display, keyCode, 0, 0) != (KeySym) keySym;
    // Looked up even when no shift is needed; it is only used when `shifted` is true.
    const auto shiftCode = XKeysymToKeycode (display, XK_Shift_L);

    if (shifted)
        XTestFakeKeyEvent (display, shiftCode, True, CurrentTime);

    XTestFakeKeyEvent (display, keyCode, True, CurrentTime);
    XTestFakeKeyEvent (display, keyCode, False, CurrentTime);

    if (shifted)
        XTestFakeKeyEvent (display, shiftCode, False, CurrentTime);

    XFlush (display);
    pause();
    return true;
}

bool X11InputDriver::type (const std::string& text)
{
    // Stops at the first character that cannot be typed, and the ones before it have already been
    // sent. Empty text returns true.
    for (const auto c : text)
    {
        // Printable ASCII characters are their own key symbols.
        if (c < 0x20 || c > 0x7e || ! pressKeySym ((unsigned long) (unsigned char) c))
            return false;
    }

    return true;
}

bool X11InputDriver::key (const std::string& name)
{
    const auto keySym = XStringToKeysym (name.c_str());
    return keySym != NoSymbol && pressKeySym (keySym);
}

bool X11InputDriver::captureScreen (RgbImage& image, std::string& error)
{
    auto* display = native->display;
    // Waits until the server has handled every request on this connection, so the capture comes
    // after the fake input sent earlier.
    XSync (display, False);

    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes;
    XGetWindowAttributes (display, root, &attributes);

    auto* xImage = XGetImage (display, root, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height,
                              AllPlanes, ZPixmap);

    if (xImage == nullptr)
    {
        error = "cannot read the screen";
        return false;
    }

    image.width = attributes.width;
    image.height = attributes.height;
    // Three bytes per pixel, all zero, before the loop fills them in.
    image.pixels.assign (3 * (std::size_t) image.width * (std::size_t) image.height, 0);

    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const auto value = XGetPixel (xImage, x, y);
            auto* out = image.pixel (x, y);
            out[0] = channel (value, xImage->red_mask);
            out[1] = channel (value, xImage->green_mask);
            out[2] = channel (value, xImage->blue_mask);
        }
    }

    XDestroyImage (xImage);
    return true;
}

} // namespace vesmarhost
