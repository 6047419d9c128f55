#pragma once

#include "tools/host/EditorCommand.h"
#include "tools/host/VstPluginInstance.h"
#include "tools/host/X11HostWindow.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace editortest
{
    inline bool hasDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    /** A plug-in's editor opened the way a Linux host opens it: a window of
        the editor's size on the X display, its id handed over with the
        editor-open request, then idle requests while the host waits. */
    class HostedEditor
    {
    public:
        /** Opens the editor; isOpen() tells whether it worked, and why not. */
        explicit HostedEditor (vesmarhost::VstPluginInstance& pluginToUse) : plugin (pluginToUse)
        {
            ERect* rectangle = nullptr;
            plugin.dispatch (effEditGetRect, 0, 0, &rectangle, 0.0f);

            if (rectangle == nullptr)
            {
                error = "the plug-in gave no editor rectangle";
                return;
            }

            window = vesmarhost::X11HostWindow::create (0, 0, rectangle->right - rectangle->left,
                                                        rectangle->bottom - rectangle->top, "vesmar test", error);

            if (window != nullptr && plugin.dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (window->getWindowId()), 0.0f) == 0)
                error = "the plug-in did not take the editor-open request";
        }

        bool isOpen() const noexcept               { return window != nullptr && error.empty(); }
        const std::string& getError() const        { return error; }
        vesmarhost::X11HostWindow& getWindow()     { return *window; }

        /** Idle requests and the window's events, for about the given time. */
        void idle (std::chrono::milliseconds duration)
        {
            const auto until = std::chrono::steady_clock::now() + duration;

            do
            {
                plugin.dispatch (effEditIdle);
                window->processEvents();
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
            while (std::chrono::steady_clock::now() < until);
        }

        /** Idles until the window shows the painted editor, or ten seconds. */
        bool idleUntilPainted()
        {
            for (int attempt = 0; attempt < 1000; ++attempt)
            {
                idle (std::chrono::milliseconds (10));
                vesmarhost::RgbImage picture;
                std::string ignored;

                if (window->capture (picture, ignored) && vesmarhost::EditorCommand::showsPaintedEditor (picture))
                    return true;
            }

            return false;
        }

    private:
        vesmarhost::VstPluginInstance& plugin;
        std::unique_ptr<vesmarhost::X11HostWindow> window;
        std::string error;
    };
}

#define SKIP_WITHOUT_DISPLAY() \
    if (! editortest::hasDisplay()) GTEST_SKIP() << "no X display: run under xvfb-run (ctest does)"
