/*
 * Opens its own X connection, creates a fixed-size top-level window there and waits until the
 * server reports it mapped, so its id can be handed to a plug-in drawing over another connection.
 * The forgiving error handler is installed first. processEvents drains and discards queued events,
 * and capture reads the window's current picture. The destructor destroys the window before
 * closing the connection.
 */
#include "tools/host/X11HostWindow.h"

#include "tools/host/X11Capture.h"
#include "tools/host/X11ErrorReport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vesmarhost
{

struct X11HostWindow::Native
{
    Display* display = nullptr;
    Window window = 0;
    int width = 0;
    int height = 0;
};

X11HostWindow::X11HostWindow (std::unique_ptr<Native> n) : native (std::move (n)) {}

std::unique_ptr<X11HostWindow> X11HostWindow::create (int x, int y, int width, int height,
                                                      const std::string& title,
                                                      std::string& error)
{
    // Checked before anything is opened, so this failure leaves no connection behind.
    if (width <= 0 || height <= 0)
    {
        error = "the editor asked for an empty window";
        return {};
    }

    X11ErrorReport::install();

    auto native = std::make_unique<Native>();
    native->display = XOpenDisplay (nullptr);

    if (native->display == nullptr)
    {
        error = "cannot open the X display (is DISPLAY set?)";
        return {};
    }

    native->width = width;
    native->height = height;

    const auto screen = DefaultScreen (native->display);
    native->window = XCreateSimpleWindow (native->display, RootWindow (native->display, screen),
                                          x, y, (unsigned int) width, (unsigned int) height, 0,
                                          BlackPixel (native->display, screen),
                                          BlackPixel (native->display, screen));

    XStoreName (native->display, native->window, title.c_str());

    // A fixed-size window, like the editor it holds.
    if (auto* hints = XAllocSizeHints())
    {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints (native->display, native->window, hints);
        XFree (hints);
    }

    // Structure events must be selected before mapping, or the MapNotify awaited below never
    // arrives and the loop never ends.
    XSelectInput (native->display, native->window, StructureNotifyMask | ExposureMask);
    XMapWindow (native->display, native->window);

    // The plug-in talks to the server over its own connection: the window must
    // exist and be mapped there before its id is handed over.
    for (;;)
    {
        XEvent event;
        XNextEvent (native->display, &event);

        if (event.type == MapNotify && event.xmap.window == native->window)
            break;
    }

    // XSync flushes and waits until the server has handled everything sent so far.
    XSync (native->display, False);
    return std::unique_ptr<X11HostWindow> (new X11HostWindow (std::move (native)));
}

X11HostWindow::~X11HostWindow()
{
    XDestroyWindow (native->display, native->window);
    XCloseDisplay (native->display);
}

unsigned long X11HostWindow::getWindowId() const noexcept
{
    return native->window;
}

void X11HostWindow::processEvents()
{
    // Only events already queued are read, so this never blocks; they are discarded.
    while (XPending (native->display) > 0)
    {
        XEvent event;
        XNextEvent (native->display, &event);
    }
}

bool X11HostWindow::capture (RgbImage& image, std::string& error)
{
    // Syncing first makes the server handle the requests already sent on this connection before
    // the picture is read.
    XSync (native->display, False);
    return captureX11Area (native->display, native->window, native->width, native->height,
                           image, error, "cannot read the window's picture");
}

} // namespace vesmarhost
