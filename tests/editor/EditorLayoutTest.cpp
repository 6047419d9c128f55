/*
 * Checks a default-built EditorLayout against one fixed table of the 480 by 600 window. The first
 * test reaches each rectangle member through a pointer to member and compares it with its expected
 * value. The second test checks the named constants from which those rectangles follow. Each
 * rectangle is written as x, y, width, height. The table's numbers fit together with the
 * constants: for example, inner is bounds less the 2-pixel frame on each side, so 480 - 2 * 2 =
 * 476 and 600 - 2 * 2 = 596.
 */
#include <gtest/gtest.h>

#include "editor/EditorLayout.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    // One table row: a member of EditorLayout named for the failure message, and the rectangle it
    // must hold.
    struct NamedRect
    {
        const char* name;
        // A pointer to a Rect member, so one loop can read any rectangle with layout.*field.
        const Rect EditorLayout::* field;
        Rect expected;
    };

    // Every rectangle of the window, as the layout table gives it.
    const NamedRect layoutTable[] =
    {
        { "bounds",                 &EditorLayout::bounds,                 {   0,   0, 480, 600 } },
        { "inner",                  &EditorLayout::inner,                  {   2,   2, 476, 596 } },
        { "header",                 &EditorLayout::header,                 {   2,   2, 476,  60 } },
        { "presetRow",              &EditorLayout::presetRow,              { 110,  20, 260,  24 } },
        { "previousBounds",         &EditorLayout::previousBounds,         { 110,  20,  19,  24 } },
        { "nextBounds",             &EditorLayout::nextBounds,             { 351,  20,  19,  24 } },
        { "presetBoxBounds",        &EditorLayout::presetBoxBounds,        { 134,  20, 212,  24 } },
        { "menuBounds",             &EditorLayout::menuBounds,             { 377,  22,  15,  20 } },
        { "saveBounds",             &EditorLayout::saveBounds,             { 407,  22,  15,  20 } },
        { "makerIconBounds",        &EditorLayout::makerIconBounds,        { 436,  16,  28,  32 } },
        { "logoBounds",             &EditorLayout::logoBounds,             {  12,  12,  88,  40 } },
        { "padPanelBounds",         &EditorLayout::padPanelBounds,         {   2,  62, 476, 300 } },
        { "padArea",                &EditorLayout::padArea,                {  10,  70, 460, 284 } },
        { "padBounds",              &EditorLayout::padBounds,              {  98,  70, 284, 284 } },
        { "leftStrip",              &EditorLayout::leftStrip,              {  10,  70,  88, 284 } },
        { "generateWorldBounds",    &EditorLayout::generateWorldBounds,    {  24, 142,  60,  60 } },
        { "trajectoryRandomBounds", &EditorLayout::trajectoryRandomBounds, {  24, 222,  60,  60 } },
        { "trajectoryBounds",       &EditorLayout::trajectoryBounds,       {  38, 322,  32,  32 } },
        { "rightStrip",             &EditorLayout::rightStrip,             { 382,  70,  88, 284 } },
        { "topLeftBounds",          &EditorLayout::topLeftBounds,          { 396,  72,  60,  60 } },
        { "topRightBounds",         &EditorLayout::topRightBounds,         { 396, 142,  60,  60 } },
        { "bottomLeftBounds",       &EditorLayout::bottomLeftBounds,       { 396, 222,  60,  60 } },
        { "bottomRightBounds",      &EditorLayout::bottomRightBounds,      { 396, 292,  60,  60 } },
        { "knobsPanelBounds",       &EditorLayout::knobsPanelBounds,       {   2, 362, 476, 236 } },
        { "knobsLeftHalf",          &EditorLayout::knobsLeftHalf,          {   2, 362, 238, 236 } },
        { "knobsRightHalf",         &EditorLayout::knobsRightHalf,         { 240, 362, 238, 236 } },
        { "trajectoryKnobsArea",    &EditorLayout::trajectoryKnobsArea,    {  13, 405, 216, 182 } },
        { "upperRow",               &EditorLayout::upperRow,               {  13, 405, 216,  91 } },
        { "upperLeft",              &EditorLayout::upperLeft,              {  13, 405, 144,  91 } },
        { "upperRight",             &EditorLayout::upperRight,             { 157, 405,  72,  91 } },
        { "xTrajAmountBounds",      &EditorLayout::xTrajAmountBounds,      {  55, 420,  60,  60 } },
        { "xTrajRangeBounds",       &EditorLayout::xTrajRangeBounds,       { 163, 420,  60,  60 } },
        { "xLabelBounds",           &EditorLayout::xLabelBounds,           {  13, 420,  42,  60 } },
        { "lowerRow",               &EditorLayout::lowerRow,               {  13, 496, 216,  91 } },
        { "yTrajAmountBounds",      &EditorLayout::yTrajAmountBounds,      {  55, 511,  60,  60 } },
        { "yTrajRangeBounds",       &EditorLayout::yTrajRangeBounds,       { 163, 511,  60,  60 } },
        { "yLabelBounds",           &EditorLayout::yLabelBounds,           {  13, 511,  42,  60 } },
        { "rangeLabelBounds",       &EditorLayout::rangeLabelBounds,       { 163, 480,  60,  31 } },
        { "speedLabelBounds",       &EditorLayout::speedLabelBounds,       {  55, 480,  60,  31 } },
        { "gainKnobsArea",          &EditorLayout::gainKnobsArea,          { 251, 405, 216, 182 } },
        { "gainColumn",             &EditorLayout::gainColumn,             { 251, 405, 108, 182 } },
        { "mixColumn",              &EditorLayout::mixColumn,              { 359, 405, 108, 182 } },
        { "inGainRow",              &EditorLayout::inGainRow,              { 251, 405, 108,  91 } },
        { "outGainRow",             &EditorLayout::outGainRow,             { 251, 496, 108,  91 } },
        { "inGainBounds",           &EditorLayout::inGainBounds,           { 275, 420,  60,  60 } },
        { "outGainBounds",          &EditorLayout::outGainBounds,          { 275, 511,  60,  60 } },
        { "dryWetBounds",           &EditorLayout::dryWetBounds,           { 378, 461,  70,  70 } },
        { "inLabelBounds",          &EditorLayout::inLabelBounds,          { 251, 420,  24,  60 } },
        { "outLabelBounds",         &EditorLayout::outLabelBounds,         { 251, 511,  24,  60 } },
        { "mixLabelBounds",         &EditorLayout::mixLabelBounds,         { 378, 420,  70,  41 } },
    };
}

// Reports the row's name and the actual rectangle, so a shifted layout names every rectangle that
// moved.
TEST (EditorLayout, EveryRectangleMatchesTheWindowTable)
{
    const EditorLayout layout;

    // Each row is checked on its own, so one wrong rectangle does not hide the others.
    for (const auto& row : layoutTable)
        EXPECT_EQ (layout.*(row.field), row.expected) << row.name << " is " << (layout.*(row.field)).toString();
}

// The constants behind the table; a constant changed together with the table still fails here.
TEST (EditorLayout, ConstantsMatchTheWindowTable)
{
    const EditorLayout layout;

    EXPECT_EQ (layout.width, 480);
    EXPECT_EQ (layout.height, 600);
    EXPECT_EQ (layout.knobSize, 60);
    EXPECT_EQ (layout.frameWidth, 2);
    EXPECT_EQ (layout.headerHeight, 60);
    EXPECT_EQ (layout.presetRowInset, 18);
    EXPECT_EQ (layout.presetRowWidth, 260);
    EXPECT_EQ (layout.gap, 5);
    EXPECT_EQ (layout.arrowWidth, 19);
    EXPECT_EQ (layout.iconInset, 2);
    EXPECT_EQ (layout.makerIconInset, 14);
    EXPECT_EQ (layout.logoInset, 10);
    EXPECT_EQ (layout.padPanelHeight, 300);
    EXPECT_EQ (layout.padInset, 8);
    EXPECT_EQ (layout.buttonSize, 60);
    EXPECT_EQ (layout.buttonGap, 10);
    EXPECT_EQ (layout.toggleSize, 32);
    EXPECT_EQ (layout.knobsInset, 11);
    EXPECT_EQ (layout.knobsTopTrim, 32);
    EXPECT_EQ (layout.mixKnobSize, 70);
    // An exact float comparison, so the constant must be written as this very literal. Two thirds
    // of the 216-pixel row gives the 144-pixel upperLeft.
    EXPECT_EQ (layout.splitRatio, 0.6666667f);
}
