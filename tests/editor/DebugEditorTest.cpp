// The debug build of the plug-in with its editor open while a host sends every
// parameter values that are no finite number: from the thread that runs the
// editor and from a thread of its own, while audio plays. The parameters
// refuse them; the controls, which follow their parameters, must trip none of
// the framework's assertions (read from the standard error stream) and leak
// nothing when the library goes.

#include "tests/editor/HostedEditor.h"
#include "tests/editor/StandardErrorCapture.h"

#include "tools/host/PlaybackThread.h"
#include "tools/host/TestSignal.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

TEST (DebugBuildEditor, ValuesThatAreNoNumberTripNoAssertionWhileTheEditorIsOpen)
{
    SKIP_WITHOUT_DISPLAY();

    editortest::StandardErrorCapture errors;
    std::vector<float> before, after;

    {
        std::string loadError;
        auto plugin = vesmarhost::VstPluginInstance::load (VESMAR_LEAK_CHECK_PLUGIN_LIBRARY, loadError);
        ASSERT_NE (plugin, nullptr) << loadError;

        plugin->setParameter (3, 1.0f);
        plugin->prepare (44100.0, 512);
        vesmarhost::PlaybackThread playback (*plugin, vesmarhost::TestSignal::generate ("notes", 44100.0, 1.0), 512);

        editortest::HostedEditor editor (*plugin);
        ASSERT_TRUE (editor.isOpen()) << editor.getError();
        ASSERT_TRUE (editor.idleUntilPainted());

        for (int index = 0; index < plugin->getNumParameters(); ++index)
            before.push_back (plugin->getParameter (index));

        const auto sendToEveryParameter = [&plugin] (float value)
        {
            for (int index = 0; index < plugin->getNumParameters(); ++index)
                plugin->setParameter (index, value);
        };

        for (auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
        {
            sendToEveryParameter (value);
            editor.idle (std::chrono::milliseconds (50));

            std::thread (sendToEveryParameter, value).join();
            editor.idle (std::chrono::milliseconds (50));

            // And from a host thread while the editor's thread idles it.
            std::thread storm ([&] { for (int round = 0; round < 50; ++round) sendToEveryParameter (value); });
            editor.idle (std::chrono::milliseconds (50));
            storm.join();
            editor.idle (std::chrono::milliseconds (50));
        }

        for (int index = 0; index < plugin->getNumParameters(); ++index)
            after.push_back (plugin->getParameter (index));

        plugin->dispatch (effEditClose);
    }

    EXPECT_EQ (after, before);

    const auto text = errors.text();
    EXPECT_EQ (text.find ("JUCE Assertion failure"), std::string::npos) << text;
    EXPECT_EQ (text.find ("Leaked objects detected"), std::string::npos) << text;
}
