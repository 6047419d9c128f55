/*
 * Exercises a plug-in's editor on an X display. It loads the requested number of instances and
 * gives each the --set values; with --play, each instance also gets a playback thread of its own.
 * Then, for each cycle, it opens every editor in a window, idles them until they paint, saves
 * screenshots on the last cycle and closes them again. Editors are idled and checked only on this
 * thread, while the playback threads keep running across all cycles. An editor that never paints,
 * or a screenshot that cannot be saved, makes the exit status 1.
 */
#include "tools/host/EditorCommand.h"

#include "tools/host/ParameterAssignments.h"
#include "tools/host/PlaybackThread.h"
#include "tools/host/TestSignal.h"
#include "tools/host/VstPluginInstance.h"
#include "tools/host/X11HostWindow.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vesmarhost
{

namespace
{
    using Clock = std::chrono::steady_clock;

    // Hosts idle their editors a few dozen times a second.
    constexpr auto idleInterval = std::chrono::milliseconds (10);

    // How long an editor may take to show its first picture.
    constexpr auto paintTimeout = std::chrono::seconds (10);

    /** One editor open in its host window. */
    struct OpenEditor
    {
        // Points into the instances vector that runOnDisplay owns, which outlives every
        // OpenEditor.
        VstPluginInstance* instance = nullptr;
        std::unique_ptr<X11HostWindow> window;
        // Once true it stays true; idleUntilPainted captures only the editors for which it is
        // still false.
        bool painted = false;
    };

    /** The rectangle that the editor-rectangle request hands back, or an empty
        one when the plug-in gives none. */
    ERect requestEditorRectangle (VstPluginInstance& instance)
    {
        // The request writes a pointer to the plug-in's own rectangle into this variable, so its
        // address is passed; a plug-in that leaves it null gets a 0 x 0 rectangle back.
        ERect* rectangle = nullptr;
        instance.dispatch (effEditGetRect, 0, 0, &rectangle, 0.0f);
        return rectangle != nullptr ? *rectangle : ERect { 0, 0, 0, 0 };
    }

    void idle (std::vector<OpenEditor>& editors)
    {
        for (auto& editor : editors)
        {
            // Each editor gets its idle call and then its window handles pending events, one
            // editor after another, all on this thread.
            editor.instance->dispatch (effEditIdle);
            editor.window->processEvents();
        }
    }

    /** Idles the editors for at least the given time and then until each has
        painted, or the time allowed for that has run out. */
    void idleUntilPainted (std::vector<OpenEditor>& editors, std::chrono::milliseconds minimumTime)
    {
        const auto start = Clock::now();

        for (;;)
        {
            idle (editors);
            std::this_thread::sleep_for (idleInterval);

            const auto elapsed = Clock::now() - start;

            // Until the minimum time has passed the editors are only idled, never captured.
            if (elapsed < minimumTime)
                continue;

            bool allPainted = true;

            for (auto& editor : editors)
            {
                if (! editor.painted)
                {
                    RgbImage picture;
                    std::string ignored;
                    // A failed capture counts as not yet painted, so the next round tries again.
                    editor.painted = editor.window->capture (picture, ignored)
                                      && EditorCommand::showsPaintedEditor (picture);
                }

                allPainted = allPainted && editor.painted;
            }

            // The paint timeout counts from the start, minimum time included, so with --idle-ms
            // above 10000 the editors get one check and then the loop ends, painted or not.
            if (allPainted || elapsed > paintTimeout)
                return;
        }
    }

    std::string numberedPath (const std::string& path, std::size_t instanceIndex)
    {
        // The first instance keeps the path as given; the others get their number before the
        // extension: for index 1, "shot.png" becomes "shot-2.png".
        if (instanceIndex == 0)
            return path;

        const auto dot = path.rfind ('.');
        const auto slash = path.rfind ('/');
        const auto suffix = "-" + std::to_string (instanceIndex + 1);

        // A dot before the last slash belongs to a directory, so "a.b/shot" becomes "a.b/shot-2",
        // with the number at the end.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            return path + suffix;

        return path.substr (0, dot) + suffix + path.substr (dot);
    }
}

std::string EditorCommand::getName() const
{
    return "editor";
}

std::string EditorCommand::getUsage() const
{
    return "editor LIBRARY [--set INDEX=VALUE]... [--play SIGNAL] [--screenshot FILE.png]\n"
           "       [--cycles N] [--instances N] [--idle-ms MS] [--verbose]\n"
           "    sets normalised parameter values, plays a test signal through the plug-in\n"
           "    on an audio thread of its own (--play notes, sine, noise, sweep or silence;\n"
           "    44.1 kHz, blocks of 512), opens the editor in a window on the X\n"
           "    display, idles it until it has painted (at least MS milliseconds, default\n"
           "    300) and closes it again; N cycles (default 1), on N instances at once\n"
           "    (default 1); --screenshot saves the window of the last cycle\n"
           "    (FILE-2.png for the second instance, ...); the X errors it lets pass are\n"
           "    counted in one line at the end, --verbose lists each";
}

bool EditorCommand::showsPaintedEditor (const RgbImage& image)
{
    std::size_t coloured = 0;

    // Pixels are three bytes each; a trailing partial pixel is ignored.
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3)
        if (image.pixels[i] != 0 || image.pixels[i + 1] != 0 || image.pixels[i + 2] != 0)
            ++coloured;

    // More than half of the pixels must be non-black: in a 100 x 100 image, that means at least
    // 5001 of 10000.
    return coloured * 2 > image.pixels.size() / 3;
}

int EditorCommand::runOnDisplay (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    // Every option is taken before the library path, since takePositional would otherwise return
    // an option's value, such as the "300" of "--idle-ms 300".
    const ParameterAssignments assignments (arguments.takeAllOptions ("--set"));
    const auto signalName = arguments.takeOption ("--play");
    const auto screenshotPath = arguments.takeOption ("--screenshot");
    const auto cyclesText = arguments.takeOption ("--cycles");
    const auto instancesText = arguments.takeOption ("--instances");
    const auto idleText = arguments.takeOption ("--idle-ms");
    const auto libraryPath = arguments.takePositional();

    requireArguments (libraryPath.has_value(), arguments);

    const auto cycles = cyclesText ? parseInteger (*cyclesText, "--cycles") : 1;
    const auto numInstances = instancesText ? parseInteger (*instancesText, "--instances") : 1;
    const auto idleTime = std::chrono::milliseconds (idleText ? parseInteger (*idleText, "--idle-ms") : 300);

    if (cycles < 1 || numInstances < 1 || idleTime.count() < 0)
        throw std::invalid_argument ("--cycles and --instances take 1 or more, --idle-ms 0 or more");

    std::vector<std::unique_ptr<VstPluginInstance>> instances;

    for (int i = 0; i < numInstances; ++i)
    {
        // A null instance, or one without an editor, ends the command at once with status 1,
        // before any playback starts.
        instances.push_back (loadPlugin (*libraryPath, errors));

        if (instances.back() == nullptr)
            return 1;

        if (! instances.back()->hasFlag (effFlagsHasEditor))
        {
            errors << *libraryPath << " has no editor\n";
            return 1;
        }

        assignments.applyTo (*instances.back());
    }

    // Audio plays through every instance for the whole session, while its
    // editor opens and closes on this thread.
    std::vector<std::unique_ptr<PlaybackThread>> playback;

    if (signalName)
    {
        constexpr double sampleRate = 44100.0;
        constexpr int blockSize = 512;
        const auto signal = TestSignal::generate (*signalName, sampleRate, 4.0);

        for (auto& instance : instances)
        {
            // Each instance is prepared for 44.1 kHz and blocks of 512 before its thread starts
            // feeding it the shared signal.
            instance->prepare (sampleRate, blockSize);
            playback.push_back (std::make_unique<PlaybackThread> (*instance, signal, blockSize));
        }
    }

    int failures = 0;

    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        std::vector<OpenEditor> editors;

        for (auto& instance : instances)
        {
            const auto rectangle = requestEditorRectangle (*instance);
            const auto width = rectangle.right - rectangle.left;
            const auto height = rectangle.bottom - rectangle.top;

            // The rectangle is printed once, for the first instance of the first cycle.
            if (cycle == 1 && editors.empty())
                out << "editor rectangle: " << width << " x " << height
                    << " (top " << rectangle.top << ", left " << rectangle.left << ")\n";

            std::string error;
            // Side by side: a window the screen covers shows nothing to capture.
            const auto x = (int) editors.size() * (width + 10);
            auto window = X11HostWindow::create (x, 0, width, height, "vesmar-host: " + instance->getEffectName(), error);

            if (window == nullptr)
            {
                errors << error << "\n";
                return 1;
            }

            // The window's id goes in as the parent handle; a zero reply is reported, but the
            // window is kept and idled like the others.
            if (instance->dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (window->getWindowId()), 0.0f) == 0)
                errors << "cycle " << cycle << ": the plug-in did not take the editor-open request\n";

            editors.push_back ({ instance.get(), std::move (window), false });
        }

        idleUntilPainted (editors, idleTime);

        int painted = 0;

        for (std::size_t i = 0; i < editors.size(); ++i)
        {
            if (! editors[i].painted)
                continue;

            ++painted;

            // Screenshots are taken only on the last cycle and only of editors that painted; a
            // failed capture or write counts as a failure.
            if (cycle == cycles && screenshotPath)
            {
                RgbImage picture;
                std::string error;
                const auto path = numberedPath (*screenshotPath, i);

                if (editors[i].window->capture (picture, error) && writePng (path, picture, error))
                {
                    out << "screenshot: " << path << " (" << picture.width << " x " << picture.height << ")\n";
                }
                else
                {
                    errors << "no screenshot: " << error << "\n";
                    ++failures;
                }
            }
        }

        // Closed the way hosts do it: the editor goes, then its window.
        for (auto& editor : editors)
        {
            editor.instance->dispatch (effEditClose);
            editor.window.reset();
        }

        out << "cycle " << cycle << ": " << editors.size() << " editor(s) opened, "
            << painted << " painted, all closed\n";

        // An editor that showed nothing fails the cycle, and the remaining cycles still run.
        if (painted != (int) editors.size())
        {
            errors << "cycle " << cycle << ": " << editors.size() - (std::size_t) painted
                   << " editor(s) showed nothing\n";
            ++failures;
        }
    }

    // Block counts are read while the threads still exist; clearing the vector afterwards releases
    // them before the instances they play through go out of scope.
    for (std::size_t i = 0; i < playback.size(); ++i)
        out << "instance " << i + 1 << ": " << playback[i]->getBlocksPlayed() << " blocks played\n";

    playback.clear();
    return failures == 0 ? 0 : 1;
}

} // namespace vesmarhost
