// The editor's buttons, its main menu and the timer that shows the preset name.

#include "tests/presets/PresetsFixture.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/HomeWithoutUtf8Path.h"
#include "tests/support/TemporaryHome.h"

#include "editor/UserGuide.h"
#include "processor/parameters/ParameterSet.h"

#include <cstdlib>
#include <optional>

using namespace presetstest;

namespace
{
    using EditorCommands = EditorFixture;

    using vesmartest::HomeWithoutUtf8Path;
    using vesmartest::TemporaryHome;

    // The four parameters the trajectory randomiser may change. Their order matters: the
    // host-event check below expects one gesture per parameter in this order, events 3*i to 3*i+2
    // for the i-th entry.
    const int trajectoryParameterIndices[] = { ParameterSet::xTrajAmount, ParameterSet::xTrajRange,
                                               ParameterSet::yTrajAmount, ParameterSet::yTrajRange };

    // A linear search over the four indices. It splits every parameter into one that must change
    // and one that must stay.
    bool isTrajectoryParameter (int index)
    {
        for (auto i : trajectoryParameterIndices)
            if (i == index)
                return true;

        return false;
    }
}

//==============================================================================
TEST_F (EditorCommands, EachCornerButtonRandomisesOnlyItsChainOnBothChannels)
{
    // Each corner button paired with the chain it should randomise, one of the four chains 0 to 3.
    const struct { Child button; size_t chain; } corners[] =
    {
        { topLeftButton, 0 }, { topRightButton, 1 }, { bottomLeftButton, 2 }, { bottomRightButton, 3 },
    };

    // The snapshots are taken again before each click, so each corner is judged only against the
    // state the previous corner left.
    for (const auto& corner : corners)
    {
        const auto before = processor.getEngineSettings().read();
        const auto parameters = parameterValues (processor);

        click (corner.button);

        const auto after = processor.getEngineSettings().read();

        // A chain-channel pair must stay the same exactly when its chain is not the corner's. For
        // corner 2, chains 0, 1 and 3 stay on both channels and chain 2 changes on channels 0 and
        // 1.
        for (size_t chain = 0; chain < 4; ++chain)
            for (size_t channel = 0; channel < 2; ++channel)
                EXPECT_EQ (sameChain (before, after, chain, channel), chain != corner.chain)
                    << "corner " << corner.chain << ", chain " << chain << ", channel " << channel;

        // A corner leaves both diffusers and every host-visible parameter as they were.
        EXPECT_TRUE (sameDiffuser (before, after, 0));
        EXPECT_TRUE (sameDiffuser (before, after, 1));
        EXPECT_EQ (parameterValues (processor), parameters);
    }
}

TEST_F (EditorCommands, TheWorldButtonRandomisesAllChainsAndBothDiffusers)
{
    const auto before = processor.getEngineSettings().read();
    const auto parameters = parameterValues (processor);

    click (generateWorldButton);

    const auto after = processor.getEngineSettings().read();

    // All eight chain-channel pairs must differ from before.
    for (size_t chain = 0; chain < 4; ++chain)
        for (size_t channel = 0; channel < 2; ++channel)
            EXPECT_FALSE (sameChain (before, after, chain, channel)) << chain << " " << channel;

    // Of the diffusers only the feed is compared, one per channel.
    EXPECT_NE (before.diffusers[0].feed, after.diffusers[0].feed);
    EXPECT_NE (before.diffusers[1].feed, after.diffusers[1].feed);
    EXPECT_EQ (parameterValues (processor), parameters);
}

TEST_F (EditorCommands, TheTrajectoryRandomiserChangesOnlyTheFourTrajectoryParametersAndTellsTheHost)
{
    // A fixed seed makes the draws the same on every run, so the expectation that all four values
    // change holds each time.
    processor.parameterRandomizer.getGenerator().setSeed (42);
    const auto engine = processor.getEngineSettings().read();
    const auto before = parameterValues (processor);
    // Records, in order, each gesture begin, value and end the processor sends the host, with the
    // parameter's index.
    editortest::HostRecorder host (processor);

    click (trajectoryRandomButton);

    const auto after = parameterValues (processor);

    // Every parameter index is checked: the four trajectory ones must differ from before and every
    // other one must be equal.
    for (int index = 0; index < (int) after.size(); ++index)
    {
        if (isTrajectoryParameter (index))
            EXPECT_NE (after[(size_t) index], before[(size_t) index]) << index;
        else
            EXPECT_EQ (after[(size_t) index], before[(size_t) index]) << index;
    }

    // The engine settings are untouched by this button.
    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), engine));

    // Each new value reaches the host as one gesture (our test host is not
    // Live). The host hears the value drawn; the parameter keeps it snapped
    // to its step.
    ASSERT_EQ (host.events.size(), 12u);

    // For i = 2 (yTrajAmount) the events are 6, 7 and 8: begin, value, end. All three carry that
    // parameter's index.
    for (size_t i = 0; i < 4; ++i)
    {
        const auto index = trajectoryParameterIndices[i];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (host.events[3 * i].kind, editortest::HostRecorder::Kind::begin);
        EXPECT_EQ (host.events[3 * i + 1].kind, editortest::HostRecorder::Kind::value);
        // The host was sent the raw draw. Converting it into the parameter's range and back snaps
        // it to the step, and that must equal the stored normalised value.
        EXPECT_FLOAT_EQ (parameter->convertTo0to1 (parameter->convertFrom0to1 (host.events[3 * i + 1].value)),
                         after[(size_t) index]);
        EXPECT_EQ (host.events[3 * i + 2].kind, editortest::HostRecorder::Kind::end);

        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ (host.events[3 * i + k].index, index);
    }
}

// buttonClicked may be called with any button, and one with no command must change nothing.
TEST_F (EditorCommands, AButtonOfNoCommandDoesNothing)
{
    const auto before = hostState (processor);
    juce::TextButton stranger;

    // A button the editor does not own.
    editor->buttonClicked (&stranger);
    // The trajectory button is one of the editor's own, but its click belongs to its parameter
    // attachment, so buttonClicked must not run anything for it.
    editor->buttonClicked (&button (trajectoryButton));     // bound to its parameter, not a command

    EXPECT_EQ (hostState (processor), before);
    // No dialog, menu, page or folder was asked of the desktop.
    EXPECT_TRUE (desktop.askedNothing());
}

TEST_F (EditorCommands, RealClicksReachTheCommands)
{
    // Through the framework's click path: the editor listens to its buttons.
    button (saveButton).triggerClick();
    // The framework's triggerClick is asynchronous, so both clicks wait in the message queue.
    button (menuButton).triggerClick();
    // Running the dispatch loop delivers the queued clicks before the counts are checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    EXPECT_EQ (desktop.saveDialogs, 1);
    EXPECT_EQ (desktop.menus.size(), 1u);
}

//==============================================================================
TEST_F (EditorCommands, TheMainMenu)
{
    click (menuButton);

    ASSERT_EQ (desktop.menus.size(), 1u);
    // The menu is read back item by item as the editor built it.
    const auto items = itemsOf (desktop.menus[0].menu);
    ASSERT_EQ (items.size(), 5u);

    // Ids 1 to 4 are the commands. The version line has id -10 and is disabled, so it cannot be
    // picked.
    const struct { int id; const char* text; bool enabled; } expected[] =
    {
        { 1, "RESEED", true },
        { 2, "USER GUIDE", true },
        { 3, "OPEN PRESETS DIRECTORY", true },
        { 4, "GO TO CRASH LOG", true },
        { -10, "VESMAR V 1.0.0", false },
    };

    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, expected[i].id);
        EXPECT_EQ (items[i].text, expected[i].text);
        EXPECT_EQ (items[i].enabled, expected[i].enabled);
        EXPECT_FALSE (items[i].ticked);
        EXPECT_FALSE (items[i].coloured);
    }

    // The options the editor passed with the menu: shown against the menu button, with item 1 kept
    // visible and a minimum width of 40.
    const auto& options = desktop.menus[0].options;
    EXPECT_EQ (options.getTargetComponent(), &button (menuButton));
    EXPECT_EQ (options.getItemThatMustBeVisible(), 1);
    EXPECT_EQ (options.getMinimumWidth(), 40);
    EXPECT_EQ (options.getMaximumNumColumns(), 0);
    EXPECT_EQ (options.getStandardItemHeight(), 0);
}

TEST_F (EditorCommands, ADismissedMenuOrTheVersionLineDoesNothing)
{
    const auto before = hostState (processor);
    const auto seed = processor.random.getSeed();

    // Each answer is a case that must do nothing. 0 is a dismissed menu, -10 is the version line,
    // and 5 and -1 are ids no item has.
    for (const auto answer : { 0, -10, 5, -1 })
    {
        desktop.menuAnswers = { answer };
        click (menuButton);
    }

    // Each click still opened its menu, four in all.
    EXPECT_EQ (desktop.menus.size(), 4u);
    EXPECT_EQ (desktop.saveDialogs, 0);
    EXPECT_TRUE (desktop.revealed.isEmpty());
    EXPECT_TRUE (desktop.openedPages.isEmpty());
    EXPECT_EQ (hostState (processor), before);
    // The seed is unchanged too, which shows that none of these answers was taken as RESEED.
    EXPECT_EQ (processor.random.getSeed(), seed);
}

TEST_F (EditorCommands, ReseedChangesNoSettingButTheDrawsThatFollow)
{
    // Both generators get known seeds, so a reseed shows as a different seed.
    processor.random.setSeed (1234);
    processor.parameterRandomizer.getGenerator().setSeed (1234);
    const auto before = hostState (processor);

    desktop.menuAnswers = { 1 };
    click (menuButton);

    // The host state is unchanged: reseeding touches no setting, only what later draws will give.
    EXPECT_EQ (hostState (processor), before);
    EXPECT_NE (processor.random.getSeed(), 1234);
    EXPECT_NE (processor.parameterRandomizer.getGenerator().getSeed(), 1234);
}

TEST_F (EditorCommands, UserGuideOpensTheProductsOwnSecurePage)
{
    desktop.menuAnswers = { 2 };
    click (menuButton);

    ASSERT_EQ (desktop.openedPages.size(), 1);
    // The opened address must equal the configured one and the one UserGuide reports, and it must
    // begin with https.
    EXPECT_EQ (desktop.openedPages[0], VESMAR_CONFIGURED_USER_GUIDE_URL);
    EXPECT_EQ (desktop.openedPages[0], UserGuide::getAddress());
    EXPECT_TRUE (desktop.openedPages[0].startsWith ("https://"));
    EXPECT_TRUE (desktop.revealed.isEmpty());
}

TEST_F (EditorCommands, OpenPresetsDirectoryShowsThePresetsFolder)
{
    desktop.menuAnswers = { 3 };
    click (menuButton);

    // Only the presets folder is revealed, and no page is opened.
    EXPECT_EQ (desktop.revealed, juce::Array<juce::File> { presetsFolder() });
    EXPECT_TRUE (desktop.openedPages.isEmpty());
}

TEST_F (EditorCommands, GoToCrashLogCreatesTheLogAndAsksToShowIt)
{
    // A fresh home in which no crash log exists yet, so the command has to create it.
    TemporaryHome home;
    ASSERT_FALSE (home.crashLog().exists());

    desktop.menuAnswers = { 4 };
    click (menuButton);

    // The log file exists by the time it is revealed.
    ASSERT_EQ (desktop.revealed, juce::Array<juce::File> { home.crashLog() });
    ASSERT_TRUE (home.crashLog().existsAsFile());

    // The created log names the product and its version and has a memory line.
    const auto log = home.crashLog().loadFileAsString();
    EXPECT_TRUE (log.contains ("Halvane Vorlen Vesmar"));
    EXPECT_TRUE (log.contains ("Vesmar v 1.0.0"));
    EXPECT_TRUE (log.contains ("Memory : "));
}

TEST_F (EditorCommands, GoToCrashLogWithoutAnApplicationDataFolderShowsNothing)
{
    // A home from which no application data folder can be found. The command then reveals and
    // opens nothing rather than failing.
    const HomeWithoutUtf8Path home;

    desktop.menuAnswers = { 4 };
    click (menuButton);

    EXPECT_TRUE (desktop.revealed.isEmpty());
    EXPECT_TRUE (desktop.openedPages.isEmpty());
}

//==============================================================================
TEST_F (EditorCommands, TheLabelStartsEmptyAndFollowsThePresetNameWithinOneTick)
{
    // The label is refreshed by a 100 ms timer and stays empty until its first tick.
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 100);
    EXPECT_TRUE (labelText().isEmpty());

    // The first tick shows the processor's starting name, INIT.
    editor->timerCallback();
    EXPECT_EQ (labelText(), "INIT");

    // Names that differ only in letter case, or not at all, or are empty.
    for (const auto* name : { "Bass", "bass", "BASS", "BASS", "Warm.Pad", "" })
    {
        // Each name is set with an empty path. The next tick must show it exactly, including a
        // case-only change, a repeat and an empty name.
        processor.currentPreset.set (name, {});
        editor->timerCallback();
        EXPECT_EQ (labelText(), name);
    }
}

TEST_F (EditorCommands, ALoadedOrSavedPresetsNameReachesTheLabelAtTheNextTick)
{
    // Saving under a name without an extension gives the preset that name.
    saveAs (fileNamed ("Saved"));
    editor->timerCallback();
    EXPECT_EQ (labelText(), "Saved");

    // A second file whose name differs only in letter case, so the list shows both as different
    // short names.
    writeDistinctPresets ({ "saved.vpst" });
    // The name is put back to INIT first, so the load's name shows as a change.
    processor.currentPreset.set ("INIT", {});
    const auto names = editor->getPresetNames();
    // Menu items are numbered from 1, so the list index plus one picks "saved".
    desktop.menuAnswers = { names.indexOf ("saved") + 1 };
    click (presetBoxButton);
    editor->timerCallback();
    EXPECT_EQ (labelText(), "saved");
}

TEST_F (EditorCommands, TheLabelFollowsARestoredHostState)
{
    // The name travels inside another processor's host state. Restoring that state must reach the
    // label at the next tick.
    VesmarAudioProcessor other;
    other.currentPreset.set ("From the project", {});
    const auto chunk = hostState (other);

    processor.setStateInformation (chunk.data(), (int) chunk.size());
    editor->timerCallback();

    EXPECT_EQ (labelText(), "From the project");
}
