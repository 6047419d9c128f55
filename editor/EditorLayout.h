/*
 * Computes every rectangle of the 480 by 600 editor window once, as const members whose
 * initialisers run in declaration order, each reading only constants and members declared above
 * it. The framed inner area is cut in turn into a header row, the pad panel below it and the knobs
 * panel that fills the rest. Because nothing reads the editor's actual size, changing one constant
 * moves everything derived from it. A new member must be declared after every member it reads.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The editor window's fixed geometry: every constant and rectangle of the
    480 by 600 window, each derived from the ones before it.

    The record is filled once, from the constants alone and never from the
    editor's current size, so the children always sit in the same places.
    The editor's resized() and paint() read it.
*/
struct EditorLayout
{
    using Rect = juce::Rectangle<int>;

    // Window
    const int width = 480;
    const int height = 600;
    const int knobSize = 60;
    const Rect bounds { 0, 0, width, height };
    const int frameWidth = 2;
    // Gives (2, 2, 476, 596); every panel is cut from this rather than from bounds, so the
    // two-pixel frame painted around it stays uncovered.
    const Rect inner = bounds.reduced (frameWidth);

    // Header: logo, preset row, menu and save icons, maker's mark
    const int headerHeight = 60;
    const Rect header = inner.withHeight (headerHeight);
    const int presetRowInset = 18;
    const int presetRowWidth = 260;
    // The horizontal inset (476 - 260) / 2 = 108 centres the row, which comes out at (110, 20,
    // 260, 24).
    const Rect presetRow = header.reduced ((header.getWidth() - presetRowWidth) / 2, presetRowInset);
    const int gap = 5;
    // 24 - 5 = 19, so previous is (110, 20, 19, 24), next starts at 351, and the box between them
    // keeps five pixels from each arrow and is 212 wide.
    const int arrowWidth = presetRow.getHeight() - gap;
    const Rect previousBounds = presetRow.withWidth (arrowWidth);
    const Rect nextBounds = presetRow.withTrimmedLeft (presetRow.getWidth() - arrowWidth);
    const Rect presetBoxBounds = presetRow.reduced (gap + arrowWidth, 0);
    const int iconInset = 2;
    // Starts five pixels right of next at 375, and the inset of 2 gives (377, 22, 15, 20).
    const Rect menuBounds = nextBounds.withX (presetRow.getRight() + gap).reduced (iconInset);
    // Two widths further on, at 407, leaving one icon's width empty between menu and save.
    const Rect saveBounds = menuBounds.withX (menuBounds.getX() + 2 * menuBounds.getWidth());
    const int makerIconInset = 14;
    // Spans save's right edge 422 to the header's right edge 478, then the inset of 14 gives (436,
    // 16, 28, 32).
    const Rect makerIconBounds = header.withLeft (saveBounds.getRight()).reduced (makerIconInset);
    const int logoInset = 10;
    const Rect logoBounds = header.withRight (previousBounds.getX()).reduced (logoInset);

    // Pad panel: the pad with the randomise buttons on either side
    const int padPanelHeight = 300;
    const Rect padPanelBounds = header.withY (header.getBottom()).withHeight (padPanelHeight);
    const int padInset = 8;
    const Rect padArea = padPanelBounds.reduced (padInset);
    // A square as tall as padArea, centred in it: (98, 70, 284, 284), with strips 88 wide on
    // either side.
    const Rect padBounds = padArea.withSizeKeepingCentre (padArea.getHeight(), padArea.getHeight());
    const Rect leftStrip = padArea.withRight (padBounds.getX());
    const int buttonSize = 60;
    const int buttonGap = 10;
    // The strip's centre line is y 212; this button ends ten above it, at y 142, and
    // trajectoryRandom starts ten below, at 222.
    const Rect generateWorldBounds = leftStrip.withSizeKeepingCentre (buttonSize, buttonSize)
                                              .withY (leftStrip.getCentreY() - buttonGap - buttonSize);
    const Rect trajectoryRandomBounds = generateWorldBounds.withY (leftStrip.getCentreY() + buttonGap);
    const int toggleSize = 32;
    // Centred under the random button at x 38 and resting on the pad's bottom edge: 354 - 32 =
    // 322.
    const Rect trajectoryBounds = trajectoryRandomBounds.withSizeKeepingCentre (toggleSize, toggleSize)
                                                        .withY (padBounds.getBottom() - toggleSize);
    const Rect rightStrip = padArea.withLeft (padBounds.getRight());
    // The right column stacks at y 72, 142, 222 and 292, and the last ends at 352, inside the
    // pad's bottom edge of 354.
    const Rect topLeftBounds = rightStrip.withSizeKeepingCentre (buttonSize, buttonSize)
                                         .withY (generateWorldBounds.getY() - buttonGap - buttonSize);
    const Rect topRightBounds = generateWorldBounds.withX (topLeftBounds.getX());
    const Rect bottomLeftBounds = trajectoryRandomBounds.withX (topLeftBounds.getX());
    const Rect bottomRightBounds = bottomLeftBounds.withY (bottomLeftBounds.getBottom() + buttonGap);

    // Knobs panel: trajectory knobs on the left, levels on the right
    const Rect knobsPanelBounds = inner.withTrimmedTop (padPanelHeight + headerHeight);
    const Rect knobsLeftHalf = knobsPanelBounds.withWidth (knobsPanelBounds.getWidth() / 2);
    const Rect knobsRightHalf = knobsPanelBounds.withTrimmedLeft (knobsPanelBounds.getWidth() / 2);
    const int knobsInset = 11;
    const int knobsTopTrim = 32;   // leaves the panel art's title band free
    const Rect trajectoryKnobsArea = knobsLeftHalf.reduced (knobsInset).withTrimmedTop (knobsTopTrim);
    const Rect upperRow = trajectoryKnobsArea.withHeight (trajectoryKnobsArea.getHeight() / 2);
    const float splitRatio = 0.6666667f;
    // 216 * 0.6666667 truncates to 144, so the amount column is twice the 72 of the range column.
    const Rect upperLeft = upperRow.withWidth ((int) ((float) upperRow.getWidth() * splitRatio));
    const Rect upperRight = upperRow.withTrimmedLeft (upperLeft.getWidth());
    const Rect xTrajAmountBounds = upperLeft.withSizeKeepingCentre (knobSize, knobSize);
    const Rect xTrajRangeBounds = upperRight.withSizeKeepingCentre (knobSize, knobSize);
    const Rect xLabelBounds = xTrajAmountBounds.withX (upperRow.getX()).withRight (xTrajAmountBounds.getX());
    const Rect lowerRow = upperRow.withY (upperRow.getBottom());
    const Rect yTrajAmountBounds = xTrajAmountBounds.withCentre ({ xTrajAmountBounds.getCentreX(), lowerRow.getCentreY() });
    const Rect yTrajRangeBounds = xTrajRangeBounds.withCentre ({ xTrajRangeBounds.getCentreX(), yTrajAmountBounds.getCentreY() });
    const Rect yLabelBounds = xLabelBounds.withCentre ({ xLabelBounds.getCentreX(), yTrajAmountBounds.getCentreY() });
    // Fills the 31-pixel gap between the upper knobs' bottom edge (480) and the lower knobs' top
    // edge (511); speedLabel takes the same gap under the amount knobs.
    const Rect rangeLabelBounds = xTrajRangeBounds.withY (xTrajRangeBounds.getBottom()).withBottom (yTrajRangeBounds.getY());
    const Rect speedLabelBounds = rangeLabelBounds.withX (xTrajAmountBounds.getX());
    const Rect gainKnobsArea = knobsRightHalf.reduced (knobsInset).withTrimmedTop (knobsTopTrim);
    const Rect gainColumn = gainKnobsArea.withWidth (gainKnobsArea.getWidth() / 2);
    const Rect mixColumn = gainKnobsArea.withTrimmedLeft (gainColumn.getWidth());
    const Rect inGainRow = gainColumn.withHeight (gainColumn.getHeight() / 2);
    const Rect outGainRow = gainColumn.withTrimmedTop (inGainRow.getHeight());
    const Rect inGainBounds = inGainRow.withSizeKeepingCentre (knobSize, knobSize);
    const Rect outGainBounds = outGainRow.withSizeKeepingCentre (knobSize, knobSize);
    const int mixKnobSize = 70;
    // Centred in a column that spans both gain rows: (378, 461, 70, 70); mixLabel fills the space
    // above it, from 420 down to 461.
    const Rect dryWetBounds = mixColumn.withSizeKeepingCentre (mixKnobSize, mixKnobSize);
    const Rect inLabelBounds = inGainBounds.withX (gainColumn.getX()).withRight (inGainBounds.getX());
    const Rect outLabelBounds = inLabelBounds.withCentre ({ inLabelBounds.getCentreX(), outGainBounds.getCentreY() });
    const Rect mixLabelBounds = dryWetBounds.withY (inGainBounds.getY()).withBottom (dryWetBounds.getY());
};
