/*
 * Checks the window tables that GrainWindows::get returns. Every triangle and Hann entry must
 * equal its formula bit for bit, and both shapes must reach their expected end and peak values.
 */
#include <gtest/gtest.h>

#include "engine/GrainWindows.h"

#include <cmath>

namespace
{
    const auto& windows = GrainWindows::get();
}

TEST (GrainWindows, TriangleEveryEntryFollowsItsFormula)
{
    for (int i = 0; i < GrainWindows::tableSize; ++i)
    {
        // Multiplying by 0.0009765625 divides by 1024 exactly. So i = 1536 expects 2 - 1.5 = 0.5,
        // and i = 2047 expects 1/1024, with no rounding.
        const float expected = i < 1024 ? (float) i * 0.0009765625f : 2.0f - (float) i * 0.0009765625f;
        ASSERT_EQ (windows.triangleWindow[(size_t) i], expected) << "entry " << i;
    }
}

TEST (GrainWindows, TriangleRisesToOneAndFallsToOneStep)
{
    EXPECT_EQ (windows.triangleWindow[0], 0.0f);
    EXPECT_EQ (windows.triangleWindow[1], 1.0f / 1024.0f);
    EXPECT_EQ (windows.triangleWindow[1023], 1023.0f / 1024.0f);
    EXPECT_EQ (windows.triangleWindow[1024], 1.0f);
    EXPECT_EQ (windows.triangleWindow[2047], 1.0f / 1024.0f);
}

TEST (GrainWindows, HannEveryEntryFollowsItsFormula)
{
    for (int i = 0; i < GrainWindows::tableSize; ++i)
    {
        const double angle = (double) i * 6.283185307179586 / 2047.0;
        const float c = (float) std::cos (angle);
        ASSERT_EQ (windows.hannWindow[(size_t) i], (1.0f - c) * 0.5f) << "entry " << i;
    }
}

TEST (GrainWindows, HannIsZeroAtBothEndsAndPeaksJustBelowOneInTheMiddle)
{
    EXPECT_EQ (windows.hannWindow[0], 0.0f);
    EXPECT_EQ (windows.hannWindow[2047], 0.0f);

    // The angle divides by 2047, so the middle falls between entries 1023 and 1024. These two
    // mirror each other, and neither lands on the cosine's exact minimum, so the peak stays below
    // one.
    const float peak = windows.hannWindow[1023];
    EXPECT_EQ (windows.hannWindow[1024], peak);
    EXPECT_LT (peak, 1.0f);
    EXPECT_GT (peak, 0.99999f);

    for (auto value : windows.hannWindow)
        EXPECT_LE (value, peak);
}
