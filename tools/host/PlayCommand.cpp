/*
 * Implements play: it opens the plug-in's editor in a new X window at the top left and drives it
 * with a scripted user. The main thread keeps sending editor idle requests and processing window
 * events. Meanwhile a second thread replays the script through an X input driver, and an atomic
 * flag ends the idle loop once the script is done. A state chunk can be restored before the editor
 * opens and saved before it closes. The exit code is 1 if any step failed.
 */
#include "tools/host/PlayCommand.h"

#include "tools/host/PluginChunk.h"
#include "tools/host/UserScript.h"
#include "tools/host/VstPluginInstance.h"
#include "tools/host/X11HostWindow.h"
#include "tools/host/X11InputDriver.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vesmarhost
{

namespace
{
    // Pause between idle rounds, so the loop makes at most about 100 rounds a second.
    constexpr auto idleInterval = std::chrono::milliseconds (10);

    /** Runs the steps; returns how many failed. */
    int playSteps (const UserScript& script, X11InputDriver& driver, std::ostream& out, std::ostream& errors)
    {
        int failures = 0;

        for (const auto& step : script.steps)
        {
            using Kind = UserScript::Step::Kind;
            // Clicks and waits cannot fail; type, key and screenshot report their own success.
            bool done = true;
            std::string error;

            switch (step.kind)
            {
                case Kind::click:
                    driver.click (step.x, step.y);
                    out << "click " << step.x << " " << step.y << "\n";
                    break;

                case Kind::type:
                    done = driver.type (step.text);
                    out << "type " << step.text << "\n";
                    break;

                case Kind::key:
                    done = driver.key (step.text);
                    out << "key " << step.text << "\n";
                    break;

                case Kind::wait:
                    std::this_thread::sleep_for (std::chrono::milliseconds (step.milliseconds));
                    break;

                case Kind::screenshot:
                {
                    RgbImage picture;
                    // The capture must succeed before the file is written, and error holds the
                    // reason from whichever of the two failed.
                    done = driver.captureScreen (picture, error) && writePng (step.text, picture, error);

                    if (done)
                        out << "screenshot: " << step.text << " (" << picture.width << " x " << picture.height << ")\n";

                    break;
                }
            }

            if (! done)
            {
                errors << "line " << step.line << ": failed" << (error.empty() ? "" : ": " + error) << "\n";
                ++failures;
            }

            // Flushed after each step so the log keeps up while the other thread idles the editor.
            out.flush();
        }

        return failures;
    }
}

std::string PlayCommand::getName() const
{
    return "play";
}

std::string PlayCommand::getUsage() const
{
    return "play LIBRARY --script FILE [--load-chunk FILE] [--save-chunk FILE] [--verbose]\n"
           "    opens the editor at the top left of the X display and plays a user at it:\n"
           "    each line of FILE is 'click X Y', 'type TEXT', 'key NAME', 'wait MS' or\n"
           "    'screenshot FILE.png' (the whole screen); --load-chunk restores a state\n"
           "    first, --save-chunk writes the state the session left; the X errors it lets\n"
           "    pass are counted in one line at the end, --verbose lists each";
}

int PlayCommand::runOnDisplay (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const auto scriptPath = arguments.takeOption ("--script");
    const auto chunkToLoad = arguments.takeOption ("--load-chunk");
    const auto chunkToSave = arguments.takeOption ("--save-chunk");
    const auto libraryPath = arguments.takePositional();

    requireArguments (libraryPath && scriptPath, arguments);

    const auto script = UserScript::load (*scriptPath);

    // The player's connection works on a thread of its own.
    XInitThreads();

    std::string error;
    auto driver = X11InputDriver::open (error);

    if (driver == nullptr)
    {
        errors << error << "\n";
        return 1;
    }

    auto instance = loadPlugin (*libraryPath, errors);

    if (instance == nullptr)
        return 1;

    if (! instance->hasFlag (effFlagsHasEditor))
    {
        errors << *libraryPath << " has no editor\n";
        return 1;
    }

    if (chunkToLoad)
        PluginChunk::load (*instance, PluginChunk::readFile (*chunkToLoad));

    ERect* rectangle = nullptr;
    // The plug-in hands back a pointer to its own rectangle. The window size is right minus left
    // by bottom minus top, so left 0, right 640, top 0 and bottom 480 give a 640 x 480 window.
    instance->dispatch (effEditGetRect, 0, 0, &rectangle, 0.0f);

    if (rectangle == nullptr)
    {
        errors << "the plug-in gives no editor rectangle\n";
        return 1;
    }

    auto window = X11HostWindow::create (0, 0, rectangle->right - rectangle->left, rectangle->bottom - rectangle->top,
                                         "vesmar-host: " + instance->getEffectName(), error);

    if (window == nullptr)
    {
        errors << error << "\n";
        return 1;
    }

    // The X window id is passed as the pointer argument of the editor-open request.
    instance->dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (window->getWindowId()), 0.0f);

    // The user starts once the editor is up; meanwhile, and while the user
    // acts, the host idles the editor. A menu or dialog of the plug-in keeps
    // this thread inside an idle call until it closes.
    std::atomic<bool> finished { false };
    int failures = 0;

    std::thread user ([&]
    {
        // The half-second pause gives the editor time to open and paint before the first step.
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        failures = playSteps (script, *driver, out, errors);
        finished = true;
    });

    while (! finished)
    {
        instance->dispatch (effEditIdle);
        window->processEvents();
        std::this_thread::sleep_for (idleInterval);
    }

    // Joining orders the user thread's write of failures before the read below.
    user.join();

    if (chunkToSave)
    {
        const auto chunk = PluginChunk::save (*instance);
        PluginChunk::writeFile (*chunkToSave, chunk);
        out << "saved " << chunk.size() << " bytes to " << *chunkToSave << "\n";
    }

    // The editor is closed while its parent window still exists, and only then is the window
    // destroyed.
    instance->dispatch (effEditClose);
    window.reset();

    return failures == 0 ? 0 : 1;
}

} // namespace vesmarhost
