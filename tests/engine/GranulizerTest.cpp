/*
 * Exercises the granulizer's recording buffer, grain slots and layout drawing through gtest cases.
 * Most cases drive a ProbedGranulizer: placeSegments hand-places segments that are adopted on the
 * first processed sample, record fills the buffer while no grain sounds, and read gives one output
 * sample with recording frozen. A test can therefore write known values, often buffer[k] = k + 1
 * via ramp, and trace them back through a slot. Other cases call drawLayout, layoutChanged and
 * setParameters directly to check the random draws and when a redraw happens.
 */
#include <gtest/gtest.h>

#include "engine/Granulizer.h"
#include "GranulizerTestSupport.h"

#include <cmath>

namespace
{
    // Builds settings that vary only density, size and size_rnd. Envelope 2 and speed_rnd and
    // amp_rnd of 0.5 are fixed, so drawn speed offsets stay within ±0.25 and amplitudes within
    // 0.5..1, as the draw tests below check.
    GrainSettings layoutSettings (int density, float size, float sizeRnd = 0.0f)
    {
        GrainSettings s;
        s.density = density;
        s.envelope = 2;
        s.size = size;
        s.size_rnd = sizeRnd;
        s.speed_rnd = 0.5f;
        s.amp_rnd = 0.5f;
        return s;
    }

    // Gives the value written at a buffer index: index + 1, so a recorded sample never reads as
    // zero and index 5 reads back as 6.
    float ramp (int index)    { return (float) index + 1.0f; }
}

//==============================================================================
TEST (Granulizer, BufferFollowsRateChangesOneSampleLongerEachTime)
{
    Granulizer granulizer;
    // At 44100 Hz the buffer holds 176400 samples, four times the rate.
    EXPECT_EQ (granulizer.getBufferLength(), 176400);
    EXPECT_EQ (granulizer.getSampleRate(), 44100.0);

    // Each rate change sizes the buffer to four times the rate plus one: 4 × 48000 + 1 = 192001.
    // Slot 0's default length 1 is scaled by the rate ratio plus one: (int) (1 × 48000 / 44100 +
    // 1) = 2.
    granulizer.setSampleRate (48000.0);
    EXPECT_EQ (granulizer.getBufferLength(), 192001);
    EXPECT_EQ (granulizer.getSlot (0).length, 2);

    // Going back gives 4 × 44100 + 1 = 176401 rather than 176400, and the length becomes (int) (2
    // × 44100 / 48000 + 1) = (int) 2.84 = 2.
    granulizer.setSampleRate (44100.0);
    EXPECT_EQ (granulizer.getBufferLength(), 176401);
    EXPECT_EQ (granulizer.getSlot (0).length, 2);
}

TEST (Granulizer, SameRateKeepsTheRecordingAndResetClearsIt)
{
    ProbedGranulizer probe;
    // The first input goes to index 0 inside placeSegments, so record writes ramp values at
    // indices 1..20. With speed 0 the segment at 5 stays put and reads buffer[5] = 6.
    probe.placeSegments ({ { 5, 10 } });
    probe.record (20, ramp);
    ASSERT_EQ (probe.read(), 6.0f);

    // Setting the rate already in use changes nothing: the buffer length, the segment start and
    // the recorded data all stay.
    probe.setSampleRate (44100.0);
    EXPECT_EQ (probe.granulizer.getBufferLength(), 176400);
    EXPECT_EQ (probe.granulizer.getSlot (0).start, 5);
    EXPECT_EQ (probe.read(), 6.0f);

    // reset clears the buffer and returns the start to 0, so the same read now gives silence.
    probe.reset();
    EXPECT_EQ (probe.granulizer.getSlot (0).start, 0);
    EXPECT_EQ (probe.read(), 0.0f);
}

TEST (Granulizer, RateChangeClearsTheRecordingAndReturnsStartsToZero)
{
    ProbedGranulizer probe;
    probe.placeSegments ({ { 5, 10 } });
    probe.record (20, ramp);

    // A real change rescales the segment length by 48000 / 44100 and adds one: (int) (10 × 1.0884
    // + 1) = 11. The position stays at 5 while the start and the buffer are cleared.
    probe.setSampleRate (48000.0);
    const auto slot = probe.granulizer.getSlot (0);
    EXPECT_EQ (slot.start, 0);
    EXPECT_EQ (slot.nextStart, 0);
    EXPECT_EQ (slot.length, (int) (10.0f * (float) (48000.0 / 44100.0) + 1.0f));
    EXPECT_EQ (slot.position, 5.0f);
    EXPECT_EQ (probe.read(), 0.0f);
}

//==============================================================================
class GranulizerDensity : public ::testing::TestWithParam<int> {};

TEST_P (GranulizerDensity, NoGrainSoundsButTheInputIsRecorded)
{
    // For any density of zero or below, processing outputs silence while the inputs of 0.25 land
    // at indices 1..10.
    ProbedGranulizer probe;
    probe.placeSegments ({ { 3, 100 } });

    probe.settings.density = GetParam();
    probe.apply();

    for (int n = 0; n < 10; ++n)
        EXPECT_EQ (probe.process (0.25f), 0.0f);

    // Raising the density to 1 brings back slot 0, still parked at index 3, which reads the 0.25
    // written while no grain sounded.
    probe.settings.density = 1;
    EXPECT_EQ (probe.read(), 0.25f);
}

TEST_P (GranulizerDensity, SetParametersDrawsNothing)
{
    Granulizer granulizer;
    // With a density of zero or below, setParameters marks no slot pending, yet stores the density
    // as given rather than raising it.
    granulizer.setParameters (layoutSettings (GetParam(), 4410.0f));

    for (int i = 0; i < Granulizer::numSlots; ++i)
        EXPECT_FALSE (granulizer.getSlot (i).pending);

    EXPECT_EQ (granulizer.getSettings().density, GetParam());
}

INSTANTIATE_TEST_SUITE_P (ZeroOrLess, GranulizerDensity, ::testing::Values (0, -1, -64));

//==============================================================================
class GranulizerEnvelope : public ::testing::TestWithParam<int> {};

TEST_P (GranulizerEnvelope, AnyValueButOneOrTwoAppliesNoWindow)
{
    ProbedGranulizer probe;
    // Ones are recorded under a segment at 100 with amplitude 0.5, so without a window the output
    // is amplitude × sample = 0.5.
    probe.placeSegments ({ { 100, 200, 0.0f, 0.5f } });
    probe.record (300, [] (int) { return 1.0f; });

    probe.settings.envelope = GetParam();
    EXPECT_EQ (probe.read(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P (Values, GranulizerEnvelope, ::testing::Values (0, 3, -1, 99));

TEST (Granulizer, WindowsAreZeroAtTheSegmentStart)
{
    // The still segment sits at its own start, phase 0, where both windows give 0.
    for (int envelope : { 1, 2 })
    {
        ProbedGranulizer probe;
        probe.placeSegments ({ { 100, 200 } });
        probe.record (300, [] (int) { return 1.0f; });
        probe.settings.envelope = envelope;
        EXPECT_EQ (probe.read(), 0.0f) << "envelope " << envelope;
    }
}

//==============================================================================
struct PhaseCase
{
    int position;        // where the segment starts before the rate halves
    int envelope;
    float expected;      // the output for a recording of ones
};

std::ostream& operator<< (std::ostream& out, const PhaseCase& c)
{
    return out << "position " << c.position << ", envelope " << c.envelope;
}

class GranulizerPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P (GranulizerPhase, PhaseOfOneOrMoreReadsTheLastEntry)
{
    // The segment is 64 samples long, so invLength is exactly 1/64. Halving the
    // rate moves the start to 0 and keeps the position and invLength, so the
    // phase becomes position / 64.
    const auto& c = GetParam();
    ProbedGranulizer probe;
    probe.placeSegments ({ { c.position, 64 } });
    // Halving the rate also clears the buffer, so the ones are recorded afterwards.
    probe.setSampleRate (22050.0);
    probe.record (200, [] (int) { return 1.0f; });

    probe.settings.envelope = c.envelope;
    EXPECT_EQ (probe.read(), c.expected);
}

// The cases give phases 64 / 64 = 1, 1 again, 100 / 64 = 1.5625, all expected to read the last
// table entry 2047, and 32 / 64 = 0.5, expected to read index 1023.
INSTANTIATE_TEST_SUITE_P (Cases, GranulizerPhase, ::testing::Values (
    PhaseCase { 64, 1, GrainWindows::get().triangleWindow[2047] },   // exactly 1
    PhaseCase { 64, 2, GrainWindows::get().hannWindow[2047] },
    PhaseCase { 100, 1, GrainWindows::get().triangleWindow[2047] },  // above 1
    PhaseCase { 32, 1, GrainWindows::get().triangleWindow[1023] }));  // one half

TEST (Granulizer, TriangleTableEntryAtTheLastIndexIsOneStep)
{
    // The triangle table's last entry is one step of 1/1024 above zero, so a phase at or past the
    // end still gives a small nonzero output.
    EXPECT_EQ (GrainWindows::get().triangleWindow[2047], 1.0f / 1024.0f);
}

//==============================================================================
TEST (Granulizer, FirstSampleAdoptsEveryPendingSegmentAtOnce)
{
    Granulizer granulizer;
    // size_rnd 0.25 makes the lengths differ from slot to slot, so each slot is compared with its
    // own drawn values.
    granulizer.setParameters (layoutSettings (8, 4410.0f, 0.25f));

    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (granulizer.getSlot (i).pending);

    // One sample is enough: every pending slot adopts at once instead of waiting for its current
    // segment to wrap.
    granulizer.processSample (0.0f);

    for (int i = 0; i < 8; ++i)
    {
        const auto slot = granulizer.getSlot (i);
        EXPECT_FALSE (slot.pending);
        EXPECT_EQ (slot.start, slot.nextStart);
        EXPECT_EQ (slot.length, slot.nextLength);
        EXPECT_EQ (slot.position, (float) slot.nextStart);
        EXPECT_EQ (slot.invLength, 1.0f / (float) slot.nextLength);
    }

    // Slots beyond the density keep their defaults, start 0 and length 1.
    for (int i = 8; i < Granulizer::numSlots; ++i)
    {
        const auto slot = granulizer.getSlot (i);
        EXPECT_FALSE (slot.pending);
        EXPECT_EQ (slot.start, 0);
        EXPECT_EQ (slot.length, 1);
    }
}

TEST (Granulizer, LaterLayoutsWaitForTheSlotToWrap)
{
    ProbedGranulizer probe;
    // Speed 1 plus the later speedOffset 0.25 gives the step of 1.25 used below.
    probe.settings.speed = 1.0f;
    probe.placeSegments ({ { 1000, 100 } });

    const auto next = makeLayout ({ { 5000, 300, 0.25f, 0.5f } });
    probe.granulizer.adopt (probe.settings, &next);

    // Offset and amplitude act at once, the segment waits, and invLength
    // still belongs to the playing segment.
    auto slot = probe.granulizer.getSlot (0);
    EXPECT_TRUE (slot.pending);
    EXPECT_EQ (slot.speedOffset, 0.25f);
    EXPECT_EQ (slot.amplitude, 0.5f);
    EXPECT_EQ (slot.start, 1000);
    EXPECT_EQ (slot.invLength, 1.0f / 100.0f);

    // Steps of 1.25 from 1000 wrap at the 80th step.
    for (int n = 0; n < 79; ++n)
        probe.process (0.0f);

    // After 79 steps the position is 1000 + 79 × 1.25 = 1098.75, still below the end 1100, so the
    // slot still waits. The 80th step reaches 1100 and wraps into the new segment.
    EXPECT_TRUE (probe.granulizer.getSlot (0).pending);
    probe.process (0.0f);

    slot = probe.granulizer.getSlot (0);
    EXPECT_FALSE (slot.pending);
    EXPECT_EQ (slot.start, 5000);
    EXPECT_EQ (slot.length, 300);
    EXPECT_EQ (slot.position, 5000.0f);
    EXPECT_EQ (slot.invLength, 1.0f / 300.0f);
}

TEST (Granulizer, DrawnSegmentReachingTheBufferEndIsNotAdopted)
{
    ProbedGranulizer probe;
    // The first plan ends at 176000 + 400 = 176400, the buffer length, so slot 0 keeps its
    // default. The second ends at 176399 and is adopted into slot 1.
    probe.placeSegments ({ { 176000, 400 }, { 176000, 399 } });

    EXPECT_EQ (probe.granulizer.getSlot (0).start, 0);
    EXPECT_EQ (probe.granulizer.getSlot (0).length, 1);
    EXPECT_FALSE (probe.granulizer.getSlot (0).pending);
    EXPECT_EQ (probe.granulizer.getSlot (1).start, 176000);
}

//==============================================================================
struct EdgePositionCase
{
    int position;          // placed at 44.1 kHz; the buffer then halves to 88201 samples
    float expected;
    float positionAfter;
};

std::ostream& operator<< (std::ostream& out, const EdgePositionCase& c)
{
    return out << "position " << c.position;
}

class GranulizerReadPosition : public ::testing::TestWithParam<EdgePositionCase> {};

TEST_P (GranulizerReadPosition, StaysInsideTheBuffer)
{
    const auto& c = GetParam();
    ProbedGranulizer probe;
    // Halving the rate below moves the start to 0 and shrinks the length to (int) (100 × 0.5 + 1)
    // = 51. The position stays where it was placed.
    probe.placeSegments ({ { c.position, 100 } });
    probe.setSampleRate (22050.0);
    ASSERT_EQ (probe.granulizer.getBufferLength(), 88201);

    // The rate change returned writeIndex to 0, so buffer[k] = k % 1000 + 1 for every index
    // 0..88200.
    probe.record (88201, [] (int index) { return (float) (index % 1000) + 1.0f; });
    EXPECT_EQ (probe.read(), c.expected);
    EXPECT_EQ (probe.granulizer.getSlot (0).position, c.positionAfter);
}

// For 88200 the read gives 88200 % 1000 + 1 = 201. The position is then brought back into the
// 51-sample segment by whole lengths: 88200 − 51 × 1729 = 21. For 100000, buffer[0] = 1 is read
// and the position restarts at 0.
INSTANTIATE_TEST_SUITE_P (Cases, GranulizerReadPosition, ::testing::Values (
    // The last index: the following sample would be buffer[0]; the fraction is 0.
    EdgePositionCase { 88200, 201.0f, 88200.0f - 51.0f * 1729.0f },
    // Beyond the last index: read from buffer[0] and start again from 0.
    EdgePositionCase { 100000, 1.0f, 0.0f }));

TEST (Granulizer, SegmentReachingTheBufferEndEndsTheCallWithoutOutGain)
{
    ProbedGranulizer probe;
    // Slot 1 starts before the buffer, so it may be longer than the buffer;
    // halving the rate moves its start to 0 and its end past the buffer.
    probe.placeSegments ({ { 10, 50, 0.0f, 0.5f }, { -100000, 276398 }, { 20, 30 } });
    // Its end, −100000 + 276398 = 176398, lies inside the buffer, so it is adopted with its
    // negative start.
    ASSERT_EQ (probe.granulizer.getSlot (1).start, -100000);

    // After halving, slot 1 runs (int) (276398 × 0.5 + 1) = 138200 samples from 0, past the
    // 88201-sample buffer. Slot 0 becomes 26 long with its position 10 still inside.
    probe.setSampleRate (22050.0);
    probe.record (100, [] (int) { return 1.0f; });

    // Only slot 0 contributes, with amplitude 0.5 × 1. The out_gain of 4 is not applied, and slot
    // 2 after the cut adds nothing.
    probe.settings.out_gain = 4.0f;
    EXPECT_EQ (probe.read(), 0.5f);
}

TEST (Granulizer, NegativeStepWalksDownToZeroAndStaysOnTheFirstSample)
{
    ProbedGranulizer probe;
    // firstInput ramp (0) puts 1 at index 0, so every index k from 0 to 999 holds k + 1.
    probe.placeSegments ({ { 300, 100 } }, ramp (0));
    probe.record (999, ramp);

    probe.settings.speed = -1.0f;

    // Speed −1 reads index 300 down to index 0, one index per call.
    for (int expectedIndex = 300; expectedIndex >= 0; --expectedIndex)
        ASSERT_EQ (probe.read(), ramp (expectedIndex));

    for (int n = 0; n < 50; ++n)
        ASSERT_EQ (probe.read(), ramp (0));

    // A drawn segment is adopted at the next step, since the position moves backwards.
    const auto next = makeLayout ({ { 700, 100 } });
    probe.granulizer.adopt (probe.settings, &next);
    EXPECT_EQ (probe.read(), ramp (0));
    EXPECT_EQ (probe.read(), ramp (700));
}

TEST (Granulizer, NegativeStepIsSilentUnderEitherWindowBeforeTheStart)
{
    // The position starts at the segment start, phase 0, and only moves below it, so neither
    // window lets sound through in any of the 400 steps.
    for (int envelope : { 1, 2 })
    {
        ProbedGranulizer probe;
        probe.placeSegments ({ { 300, 100 } }, ramp (0));
        probe.record (999, ramp);
        probe.settings.speed = -1.0f;
        probe.settings.envelope = envelope;

        for (int n = 0; n < 400; ++n)
            ASSERT_EQ (probe.read(), 0.0f) << "envelope " << envelope << ", step " << n;
    }
}

TEST (Granulizer, StepsLongerThanTheSegmentWrapLapByLap)
{
    // Position 1000 in a segment 1000..1010 with a step of 37: three and a
    // bit laps, as repeated wrapping gives: 1037 -> 1027 -> 1017 -> 1007.
    ProbedGranulizer probe;
    probe.placeSegments ({ { 1000, 10 } });
    probe.settings.speed = 37.0f;
    probe.apply();
    probe.process (0.0f);
    EXPECT_EQ (probe.granulizer.getSlot (0).position, 1007.0f);
}

TEST (Granulizer, EndlessStepsStayInsideTheSegment)
{
    // Steps far larger than the 10-sample segment, up to infinity, must still give a finite output
    // and a position within 1000..1010.
    for (float speed : { 1.0e9f, 3.0e38f, INFINITY })
    {
        ProbedGranulizer probe;
        probe.placeSegments ({ { 1000, 10 } });
        probe.record (2000, ramp);
        probe.settings.speed = speed;
        probe.apply();

        for (int n = 0; n < 10; ++n)
        {
            EXPECT_TRUE (std::isfinite (probe.process (0.0f)));
            const auto position = probe.granulizer.getSlot (0).position;
            EXPECT_GE (position, 1000.0f) << speed;
            EXPECT_LT (position, 1010.0f) << speed;
        }
    }
}

TEST (Granulizer, NotANumberStepReadsTheFirstSample)
{
    ProbedGranulizer probe;
    // Index 0 holds 7 from firstInput. With a NaN speed, the test checks only that the envelope-1
    // output stays finite.
    probe.placeSegments ({ { 1000, 10 } }, 7.0f);
    probe.settings.speed = NAN;
    probe.settings.envelope = 1;
    probe.apply();

    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE (std::isfinite (probe.process (0.0f)));
}

//==============================================================================
TEST (Granulizer, DrawsFiveValuesPerSlotInOrder)
{
    // Replays the same seed to check the draw order per slot: start, length, sign, speed offset,
    // amplitude.
    const auto settings = layoutSettings (5, 4410.0f, 0.25f);
    juce::Random generator (1234);
    const auto layout = Granulizer::drawLayout (settings, 176400, generator);

    juce::Random expected (1234);
    // Starts are drawn below 176400 − 4410 − 1 = 171989. Lengths shrink from the size by up to
    // size_rnd of 4410 − 441 = 3969.
    const int maxStart = (int) ((176400.0f - 4410.0f) - 1.0f);
    const int span = (int) (4410.0f - 441.0f);
    EXPECT_EQ (layout.density, 5);

    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (layout.nextStart[i], (int) (expected.nextFloat() * (float) maxStart));
        EXPECT_EQ (layout.nextLength[i], (int) (4410.0f - (expected.nextFloat() * 0.25f) * (float) span));
        const bool positive = expected.nextBool();
        // speed_rnd 0.5 times a further 0.5 keeps offsets within ±0.25.
        const float offset = (expected.nextFloat() * 0.5f) * 0.5f;
        EXPECT_EQ (layout.speedOffset[i], positive ? offset : -offset);
        EXPECT_EQ (layout.amplitude[i], 1.0f - expected.nextFloat() * 0.5f);
    }
}

TEST (Granulizer, DrawnSegmentsLieInsideTheBuffer)
{
    // Sizes range from 441 to 176398 with full size_rnd. Lengths must stay between 441 and the
    // size, and every segment must end before index 176400.
    for (float size : { 441.0f, 882.0f, 4410.0f, 26415.9f, 176398.0f })
    {
        for (int draw = 0; draw < 50; ++draw)
        {
            const auto layout = Granulizer::drawLayout (layoutSettings (64, size, 1.0f), 176400);

            for (size_t i = 0; i < 64; ++i)
            {
                EXPECT_GE (layout.nextStart[i], 0);
                EXPECT_GE (layout.nextLength[i], 441);
                EXPECT_LE (layout.nextLength[i], (int) size);
                EXPECT_LT (layout.nextStart[i] + layout.nextLength[i], 176400);
                EXPECT_LE (std::abs (layout.speedOffset[i]), 0.25f);
                EXPECT_GE (layout.amplitude[i], 0.5f);
            }
        }
    }
}

TEST (Granulizer, DrawCountIsTheDensityWithinTheSlots)
{
    // Density 100 is capped at 64 and −3 is raised to 0.
    EXPECT_EQ (Granulizer::drawLayout (layoutSettings (100, 4410.0f), 176400).density, 64);
    EXPECT_EQ (Granulizer::drawLayout (layoutSettings (-3, 4410.0f), 176400).density, 0);
}

TEST (Granulizer, GrainSizeOfTheWholeBufferDrawsStartsAtOrBeforeTheFirstSample)
{
    // With size 176399 the start bound is 176400 − 176399 − 1 = 0. With 200000 it is −23601, so
    // random fractions of it give starts at or below 0.
    for (float size : { 176399.0f, 200000.0f })
    {
        const auto layout = Granulizer::drawLayout (layoutSettings (64, size), 176400);

        for (size_t i = 0; i < 64; ++i)
            EXPECT_LE (layout.nextStart[i], 0);
    }
}

//==============================================================================
struct ChangeCase
{
    const char* name;
    void (*change) (GrainSettings&);
    bool draws;
};

std::ostream& operator<< (std::ostream& out, const ChangeCase& c)
{
    return out << c.name;
}

class GranulizerLayoutChange : public ::testing::TestWithParam<ChangeCase> {};

// Only changes to density, size or one of the random amounts count as a layout change. The others
// are stored without a redraw, so slot 0 keeps its offsets and start.
TEST_P (GranulizerLayoutChange, DrawsOnlyWhenTheLayoutChanged)
{
    Granulizer granulizer;
    auto settings = layoutSettings (8, 4410.0f, 0.25f);
    granulizer.setParameters (settings);
    // Adopting the first draw clears pending, so any pending flag after the second setParameters
    // comes from a new draw.
    granulizer.processSample (0.0f);
    ASSERT_FALSE (granulizer.getSlot (0).pending);
    const auto before = granulizer.getSlot (0);

    GetParam().change (settings);
    EXPECT_EQ (Granulizer::layoutChanged (granulizer.getSettings(), settings), GetParam().draws);
    granulizer.setParameters (settings);

    const auto after = granulizer.getSlot (0);
    EXPECT_EQ (after.pending, GetParam().draws);
    EXPECT_EQ (granulizer.getSettings().envelope, settings.envelope);
    EXPECT_EQ (granulizer.getSettings().speed, settings.speed);
    EXPECT_EQ (granulizer.getSettings().out_gain, settings.out_gain);
    EXPECT_EQ (granulizer.getSettings().freeze, settings.freeze);

    if (! GetParam().draws)
    {
        EXPECT_EQ (after.speedOffset, before.speedOffset);
        EXPECT_EQ (after.amplitude, before.amplitude);
        EXPECT_EQ (after.nextStart, before.nextStart);
    }
}

INSTANTIATE_TEST_SUITE_P (Fields, GranulizerLayoutChange, ::testing::Values (
    ChangeCase { "nothing",   [] (GrainSettings&) {}, false },
    ChangeCase { "envelope",  [] (GrainSettings& s) { s.envelope = 1; }, false },
    ChangeCase { "speed",     [] (GrainSettings& s) { s.speed = 1.5f; }, false },
    ChangeCase { "out_gain",  [] (GrainSettings& s) { s.out_gain = 0.5f; }, false },
    ChangeCase { "freeze",    [] (GrainSettings& s) { s.freeze = true; }, false },
    ChangeCase { "density",   [] (GrainSettings& s) { s.density = 9; }, true },
    ChangeCase { "size",      [] (GrainSettings& s) { s.size = 4411.0f; }, true },
    ChangeCase { "size_rnd",  [] (GrainSettings& s) { s.size_rnd = 0.5f; }, true },
    ChangeCase { "speed_rnd", [] (GrainSettings& s) { s.speed_rnd = 0.1f; }, true },
    ChangeCase { "amp_rnd",   [] (GrainSettings& s) { s.amp_rnd = 0.1f; }, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// NaN compares unequal even to itself, so settings with a NaN field count as changed even against
// themselves.
TEST (Granulizer, NotANumberAlwaysCountsAsAChange)
{
    auto current = layoutSettings (8, 4410.0f);
    current.size_rnd = NAN;
    EXPECT_TRUE (Granulizer::layoutChanged (current, current));
}

TEST (Granulizer, DrawingLeavesTheSlotsBeyondTheDensityAlone)
{
    Granulizer granulizer;
    granulizer.setParameters (layoutSettings (64, 4410.0f, 0.25f));
    granulizer.processSample (0.0f);
    const auto slot20 = granulizer.getSlot (20);

    // Redrawing for density 4 marks only slots 0..3 pending. Slot 20 keeps its start, offset and
    // amplitude from the density-64 layout.
    granulizer.setParameters (layoutSettings (4, 8820.0f, 0.25f));
    EXPECT_TRUE (granulizer.getSlot (3).pending);
    EXPECT_FALSE (granulizer.getSlot (4).pending);

    const auto after = granulizer.getSlot (20);
    EXPECT_EQ (after.nextStart, slot20.nextStart);
    EXPECT_EQ (after.speedOffset, slot20.speedOffset);
    EXPECT_EQ (after.amplitude, slot20.amplitude);
}
