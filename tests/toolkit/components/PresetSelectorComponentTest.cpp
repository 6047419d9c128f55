/*
 * Tests PresetSelectorComponent: its layout and painting, the close button hiding it, a background
 * scan that lists the files matching a pattern in a folder, and the order of teardown. The scan
 * runs on the selector's TimeSliceThread, so the tests pump the message loop with dispatchUntil
 * until the results arrive. PresetFolder sets up a temporary folder mixing matching files with
 * other entries, and DeletionProbe watches the selector's children to see whether the thread was
 * already stopped when each child went.
 */
#include "tests/toolkit/components/PaintProbe.h"
#include "processor/Palette.h"
#include "toolkit/components/PresetSelectorComponent.h"

using namespace paint_probe;

namespace
{
    // Runs the message loop until condition holds or about five seconds pass.
    template <typename Condition>
    bool dispatchUntil (Condition condition)
    {
        // At most 500 runs of 10 ms, about five seconds; the condition is checked once more after
        // the loop, so the result reflects the final state.
        for (int i = 0; i < 500 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return condition();
    }

    struct PresetFolder
    {
        PresetFolder()
        {
            // createTempFile only yields a path, so the folder is created here; two .vpst files
            // match, while the text file and the subfolder must not be listed.
            folder.createDirectory();
            folder.getChildFile ("Bright Hall.vpst").replaceWithText ("<Vesmar/>");
            folder.getChildFile ("Airy.vpst").replaceWithText ("<Vesmar/>");
            folder.getChildFile ("notes.txt").replaceWithText ("not a preset");
            folder.getChildFile ("Sub").createDirectory();
        }

        ~PresetFolder()     { folder.deleteRecursively(); }

        juce::File folder = juce::File::createTempFile ("presets");
    };

    // Records, as each child goes, whether the selector's thread still runs.
    struct DeletionProbe : juce::ComponentListener
    {
        explicit DeletionProbe (juce::TimeSliceThread& t) : thread (t) {}

        void watch (juce::Component& c, const juce::String& name)
        {
            names[&c] = name;
            c.addComponentListener (this);
        }

        // Called as each watched child starts to be deleted; records its name and whether the
        // thread is still running at that moment.
        void componentBeingDeleted (juce::Component& c) override
        {
            deleted.add (names[&c]);
            threadRunningAtDeletion.push_back (thread.isThreadRunning());
        }

        juce::TimeSliceThread& thread;
        std::map<juce::Component*, juce::String> names;
        juce::StringArray deleted;
        std::vector<bool> threadRunningAtDeletion;
    };
}

TEST (PresetSelectorComponent, LaysOutTheListBelowTheHeaderStripAndTheCloseButtonAtItsEnd)
{
    hlvn::PresetSelectorComponent selector ({}, "*.vpst");
    selector.setSize (200, 150);

    // In 200 × 150 the list sits inside the 2-pixel frame and below the 16-pixel header strip: x
    // 2, y 2 + 16 = 18, width 200 − 4 = 196, height 150 − 18 − 2 = 130. The close button is 14 ×
    // 14 at (200 − 18, 3) and is the last child, so it lies on top.
    EXPECT_EQ (selector.getContentComponent().getBounds(), juce::Rectangle<int> (2, 18, 196, 130));
    EXPECT_EQ (selector.getCloseButton().getBounds(), juce::Rectangle<int> (182, 3, 14, 14));
    EXPECT_EQ (selector.getChildComponent (selector.getNumChildComponents() - 1), &selector.getCloseButton());
}

TEST (PresetSelectorComponent, PaintsTheHeaderStripAndATwoPixelFrame)
{
    hlvn::PresetSelectorComponent selector ({}, "*.vpst");
    selector.setSize (120, 80);

    // Later fills cover earlier ones: frame colour everywhere, the inside cleared to transparent,
    // then a 16-pixel dark strip across the top of the inside.
    EXPECT_TRUE (holdsExactly (paintOwn (selector), {
        { { 0, 0, 120, 80 },  frameColour },
        { { 2, 2, 116, 76 },  juce::Colour() },
        { { 2, 2, 116, 16 },  darkBackgroundColour },
    }));
}

TEST (PresetSelectorComponent, CloseButtonHidesTheSelectorAndOtherButtonsChangeNothing)
{
    hlvn::PresetSelectorComponent selector ({}, "*.vpst");
    selector.setSize (120, 80);
    selector.setVisible (true);

    juce::TextButton otherButton ("other");
    // A button other than the close button must leave the selector visible.
    selector.buttonClicked (&otherButton);
    EXPECT_TRUE (selector.isVisible());

    selector.buttonClicked (&selector.getCloseButton());
    EXPECT_FALSE (selector.isVisible());

    // Hidden, not gone: it can be shown again.
    selector.setVisible (true);
    EXPECT_TRUE (selector.isVisible());
}

TEST (PresetSelectorComponent, ClickingTheCloseButtonHidesTheSelector)
{
    hlvn::PresetSelectorComponent selector ({}, "*.vpst");
    selector.setSize (120, 80);
    selector.setVisible (true);

    // triggerClick delivers the click asynchronously, so the loop is pumped until the selector
    // hides.
    selector.getCloseButton().triggerClick();
    EXPECT_TRUE (dispatchUntil ([&] { return ! selector.isVisible(); }));
}

TEST (PresetSelectorComponent, ListsTheMatchingPresetsScannedInTheBackground)
{
    PresetFolder presets;
    hlvn::PresetSelectorComponent selector (presets.folder, "*.vpst");
    selector.setSize (200, 150);

    ASSERT_TRUE (dispatchUntil ([&] { return selector.getNumPresets() == 2; }));
    // Presets come back in name order, Airy before Bright Hall.
    EXPECT_EQ (selector.getPreset (0), presets.folder.getChildFile ("Airy.vpst"));
    EXPECT_EQ (selector.getPreset (1), presets.folder.getChildFile ("Bright Hall.vpst"));
    EXPECT_EQ (selector.getContentComponent().getModel()->getNumRows(), 2);

    juce::File chosen;
    selector.onPresetChosen = [&] (const juce::File& f) { chosen = f; };
    // returnKeyPressed on row 1 reports that row's file through onPresetChosen.
    selector.getContentComponent().getModel()->returnKeyPressed (1);
    EXPECT_EQ (chosen, presets.folder.getChildFile ("Bright Hall.vpst"));

    // A preset saved later shows after a rescan.
    presets.folder.getChildFile ("Cold Room.vpst").replaceWithText ("<Vesmar/>");
    selector.rescan();
    EXPECT_TRUE (dispatchUntil ([&] { return selector.getNumPresets() == 3; }));
}

TEST (PresetSelectorComponent, StopsItsThreadBeforeAnyChildIsDeleted)
{
    PresetFolder presets;
    auto selector = std::make_unique<hlvn::PresetSelectorComponent> (presets.folder, "*.vpst");
    auto& thread = selector->getBackgroundThread();
    ASSERT_TRUE (thread.isThreadRunning());

    DeletionProbe probe (thread);
    probe.watch (selector->getCloseButton(), "close button");
    probe.watch (selector->getContentComponent(), "content");

    // The probe expects the close button and then the content to be deleted, with the thread
    // already stopped for both.
    selector.reset();

    EXPECT_EQ (probe.deleted, juce::StringArray ({ "close button", "content" }));
    EXPECT_EQ (probe.threadRunningAtDeletion, std::vector<bool> ({ false, false }));
}

TEST (PresetSelectorComponent, MissingFolderListsNothing)
{
    // A fresh temp-file path that is never created stands for a missing folder; after 50 ms of
    // dispatching, no presets are listed.
    hlvn::PresetSelectorComponent selector (juce::File::createTempFile ("absent"), "*.vpst");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (selector.getNumPresets(), 0);
}
