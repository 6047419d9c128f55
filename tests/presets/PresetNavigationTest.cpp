// Stepping through the presets with the arrows and picking one from the list.

#include "tests/presets/PresetsFixture.h"

using namespace presetstest;

namespace
{
    // Helpers that pick presets through the list menu and check the result.
    class PresetNavigation : public EditorFixture
    {
    protected:
        /** Loads names[index] as the current preset through the list. */
        void makeCurrent (int index)
        {
            // Queues the item id the recording desktop answers with; ids start at 1.
            desktop.menuAnswers.push_back (index + 1);
            click (presetBoxButton);
            // Clears the recorded menus, so a test counting desktop.menus sees only the menus it
            // opened itself.
            desktop.menus.clear();
            ASSERT_EQ (currentName(), editor->getPresetNames()[index]);
        }

        // Checks both the name and that the path is the file of that name in the presets folder.
        void expectCurrentIs (const juce::String& name)
        {
            EXPECT_EQ (currentName(), name);
            EXPECT_EQ (currentPath(), fileNamed (name + ".vpst").getFullPathName());
        }
    };
}

TEST_F (PresetNavigation, TheStartOrAnUnlistedNameGoesToTheFirstEitherWay)
{
    writeDistinctPresets ({ "A.vpst", "B.vpst", "C.vpst" });
    const auto names = editor->getPresetNames();
    ASSERT_EQ (names.size(), 3);

    // "INIT", a name with no file, and the empty name all count as not listed.
    for (const auto* start : { "INIT", "Not Listed", "" })
    {
        for (const auto arrow : { nextButton, previousButton })
        {
            // Reset before each click, because the previous click loaded names[0].
            processor.currentPreset.set (start, {});
            click (arrow);
            expectCurrentIs (names[0]);
        }
    }
}

TEST_F (PresetNavigation, ArrowsStepAndWrapAroundAtBothEnds)
{
    writeDistinctPresets ({ "A.vpst", "B.vpst", "C.vpst", "D.vpst" });
    const auto names = editor->getPresetNames();
    // With four names, last is 3.
    const auto last = names.size() - 1;

    makeCurrent (0);

    // Steps 1 to 3 give names 1 to 3; step 4 gives 4 % 4 = 0, wrapping back to the first name.
    for (int step = 1; step <= names.size(); ++step)
    {
        click (nextButton);
        expectCurrentIs (names[step % names.size()]);
    }

    makeCurrent (0);
    // Going back from index 0 wraps to index 3, and the next click goes to index 2.
    click (previousButton);
    expectCurrentIs (names[last]);
    click (previousButton);
    expectCurrentIs (names[last - 1]);

    makeCurrent (last);
    // Going forward from the last index wraps to index 0.
    click (nextButton);
    expectCurrentIs (names[0]);
}

TEST_F (PresetNavigation, ASingleCurrentPresetReloadsItself)
{
    writeDistinctPresets ({ "Solo.vpst" });
    makeCurrent (0);

    const auto loaded = parameterValues (processor);
    const auto loadedEngine = processor.getEngineSettings().read();

    for (const auto arrow : { nextButton, previousButton })
    {
        // Changes every setting, so a reload can be told from nothing happening.
        processor.randomizeAll();
        processor.parameters.getParameter ("in_gain")->setValueNotifyingHost (0.123f);

        click (arrow);

        expectCurrentIs ("Solo");
        EXPECT_EQ (parameterValues (processor), loaded);
        EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), loadedEngine));
    }
}

TEST_F (PresetNavigation, NamesMatchExactlyWithLetterCase)
{
    // Wherever "Pad" lands in the folder's order, one of the arrows tells an
    // exact match from a match that ignores letter case.
    writeDistinctPresets ({ "Pad.vpst", "One.vpst", "Two.vpst" });
    const auto names = editor->getPresetNames();

    processor.currentPreset.set ("pad", {});
    click (nextButton);
    // "pad" matches no listed name exactly, so it counts as not listed and goes to names[0].
    expectCurrentIs (names[0]);

    processor.currentPreset.set ("pad", {});
    click (previousButton);
    expectCurrentIs (names[0]);

    // An upper-case spelling is unlisted as well.
    processor.currentPreset.set ("PAD", {});
    click (nextButton);
    expectCurrentIs (names[0]);
}

TEST_F (PresetNavigation, ArrowsLoadTheSettingsOfTheFile)
{
    VesmarAudioProcessor source;
    // A value that differs from a new instance's default, so loading it shows.
    source.parameters.getParameter ("dry_wet")->setValueNotifyingHost (0.25f);
    writePresetOf (source, "Source.vpst");

    click (nextButton);

    expectCurrentIs ("Source");
    EXPECT_EQ (parameterValues (processor), parameterValues (source));
    EXPECT_TRUE (sameEngineSettings (processor.getEngineSettings().read(), source.getEngineSettings().read()));
}

TEST_F (PresetNavigation, AnEmptyOrMissingFolderDoesNothingAndOpensNoMenu)
{
    processor.currentPreset.set ("Kept", "/somewhere/Kept.vpst");
    const auto before = hostState (processor);

    // The presets folder is empty at this point, and the "missing" child folder does not exist.
    for (const auto& emptyOrMissing : { presetsFolder(), presetsFolder().getChildFile ("missing") })
    {
        editor->setPresetsDirectory (emptyOrMissing);
        // This answer would load item 1 if a menu opened; askedNothing confirms none did.
        desktop.menuAnswers = { 1 };

        for (const auto child : { nextButton, previousButton, presetBoxButton })
            click (child);

        EXPECT_TRUE (desktop.askedNothing());
        EXPECT_EQ (hostState (processor), before);
        EXPECT_EQ (currentName(), "Kept");
        EXPECT_EQ (currentPath(), "/somewhere/Kept.vpst");
    }
}

TEST_F (PresetNavigation, APresetSavedElsewhereIsCurrentButNotListed)
{
    writeDistinctPresets ({ "A.vpst", "B.vpst" });
    const auto names = editor->getPresetNames();

    TemporaryFolder elsewhere;
    // A file saved outside the folder becomes current but is not listed, so either arrow goes to
    // names[0].
    saveAs (elsewhere.get().getChildFile ("Outside"));
    ASSERT_EQ (currentName(), "Outside");
    EXPECT_FALSE (editor->getPresetNames().contains ("Outside"));

    click (nextButton);
    expectCurrentIs (names[0]);

    // Given with the extension this time, the name still comes out without ".vpst".
    saveAs (elsewhere.get().getChildFile ("Also Outside.vpst"));
    ASSERT_EQ (currentName(), "Also Outside");
    click (previousButton);
    expectCurrentIs (names[0]);
}

//==============================================================================
TEST_F (PresetNavigation, TheListNumbersItsItemsAndColoursTheCurrentOne)
{
    writeDistinctPresets ({ "A.vpst", "B.vpst", "C.vpst" });
    const auto names = editor->getPresetNames();
    makeCurrent (1);

    // makeCurrent used up its queued answer, so this menu is dismissed.
    click (presetBoxButton);      // dismissed: nothing loads

    // Only one menu is recorded because makeCurrent cleared its own.
    ASSERT_EQ (desktop.menus.size(), 1u);
    EXPECT_EQ (currentName(), names[1]);

    const auto items = itemsOf (desktop.menus[0].menu);
    ASSERT_EQ (items.size(), 3u);

    for (int i = 0; i < 3; ++i)
    {
        const auto& item = items[(size_t) i];
        // Ids run from 1, one more than each name's index.
        EXPECT_EQ (item.id, i + 1);
        EXPECT_EQ (item.text, names[i]);
        EXPECT_TRUE (item.enabled);
        EXPECT_FALSE (item.ticked);
        // Only the current preset, at index 1, is coloured; none is ticked.
        EXPECT_EQ (item.coloured, i == 1);
    }

    EXPECT_EQ (items[1].colour, juce::Colour (0xff4bc89a));

    const auto& options = desktop.menus[0].options;
    EXPECT_EQ (options.getTargetComponent(), &button (presetBoxButton));
    EXPECT_EQ (options.getItemThatMustBeVisible(), 1);
    EXPECT_EQ (options.getMinimumWidth(), 40);
    EXPECT_EQ (options.getMaximumNumColumns(), 4);
    EXPECT_EQ (options.getStandardItemHeight(), 0);
}

TEST_F (PresetNavigation, TheCurrentItemIsFoundByExactName)
{
    writeDistinctPresets ({ "Pad.vpst", "Keys.vpst" });
    // "pad" differs only in letter case from "Pad.vpst", so no item may be coloured.
    processor.currentPreset.set ("pad", {});

    click (presetBoxButton);

    ASSERT_EQ (desktop.menus.size(), 1u);

    for (const auto& item : itemsOf (desktop.menus[0].menu))
        EXPECT_FALSE (item.coloured) << item.text;
}

TEST_F (PresetNavigation, PickingFromTheListLoadsThatPreset)
{
    writeDistinctPresets ({ "A.vpst", "B.vpst", "C.vpst" });
    const auto names = editor->getPresetNames();

    // The order 2, 0, 1 makes each pick change the current preset.
    for (int i : { 2, 0, 1 })
    {
        desktop.menuAnswers = { i + 1 };
        click (presetBoxButton);
        expectCurrentIs (names[i]);
    }
}

TEST_F (PresetNavigation, TheListShownIsTheListLoadedFrom)
{
    writeDistinctPresets ({ "A.vpst", "B.vpst", "C.vpst" });
    const auto shown = editor->getPresetNames();

    // While the menu is open the folder changes.
    struct ChangingDesktop : RecordingDesktop
    {
        // Runs between the list being built and the answer being returned.
        std::function<void()> meanwhile;

        int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
        {
            meanwhile();
            return RecordingDesktop::showMenu (menu, options);
        }
    } changing;

    // Adds three new files and deletes the first shown one. A list read again now would differ in
    // both content and order.
    changing.meanwhile = [this, &shown]
    {
        writeDistinctPresets ({ "0.vpst", "00.vpst", "000.vpst" });
        fileNamed (shown[0] + ".vpst").deleteFile();
    };
    // Item 2 of the shown list is shown[1], which is still on disk.
    changing.menuAnswers = { 2 };
    editor->setDesktop (changing);

    click (presetBoxButton);

    expectCurrentIs (shown[1]);
}

TEST_F (PresetNavigation, AListTooLongForOneColumnUsesUpToFourColumns)
{
    juce::StringArray fileNames;

    for (int i = 0; i < 60; ++i)
        fileNames.add ("Preset " + juce::String (i) + ".vpst");

    // A bare root is enough for each file to be listed.
    for (const auto& name : fileNames)
        writeText (name, "<Vesmar/>");

    click (presetBoxButton);

    ASSERT_EQ (desktop.menus.size(), 1u);
    EXPECT_EQ (itemsOf (desktop.menus[0].menu).size(), 60u);
    // Sixty items are shown across at most four columns.
    EXPECT_EQ (desktop.menus[0].options.getMaximumNumColumns(), 4);
}
