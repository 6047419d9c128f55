// ResonatorLanes steps four resonators side by side and gives, lane by lane,
// what each resonator gives by itself, to the bit, and leaves the same state.

#include <gtest/gtest.h>

#include "engine/ResonatorLanes.h"

#include <array>
#include <cstring>
#include <limits>

namespace
{
    // Compares floats by their bit patterns, so that ASSERT_EQ tells -0.0 from 0.0 and fails on a
    // difference in the last bit.
    std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    // Settings from the whole range a state may bring, the odd value included.
    ResonatorSettings drawSettings (juce::Random& random)
    {
        // Cases 0 and 1 each come up one draw in eight; the other six draw a frequency in [0,
        // 2000) and a feedback in [-0.999, 0.999).
        switch (random.nextInt (8))
        {
            case 0:  return { 0.0f, 0.999f };
            case 1:  return { 30000.0f, -0.999f };
            default: return { 2000.0f * random.nextFloat(), 1.998f * random.nextFloat() - 0.999f };
        }
    }

    float drawInput (juce::Random& random)
    {
        // Two draws in fifty give the two signed zeros and one gives a subnormal; the rest fall in
        // [-0.9, 0.9).
        switch (random.nextInt (50))
        {
            case 0:  return 0.0f;
            case 1:  return -0.0f;
            case 2:  return 1.0e-39f;   // below the normal range
            default: return 1.8f * random.nextFloat() - 0.9f;
        }
    }
}

TEST (ResonatorLanes, MatchesFourResonatorsRunByThemselves)
{
    // The fixed seed makes every run draw the same rates, settings and inputs, so a failure
    // repeats.
    juce::Random random (11);
    const double rates[] = { 44100.0, 48000.0, 96000.0, 8000.0 };

    std::array<Resonator, 4> alone, inLanes;

    for (int round = 0; round < 40; ++round)
    {
        // One rate per round is shared by all four lanes.
        const auto inverseRate = (float) (1.0 / rates[random.nextInt (4)]);

        for (size_t lane = 0; lane < 4; ++lane)
        {
            // Round 0 sets every lane; later each lane gets new settings one time in three, the
            // same on both copies, so each pair stays in step.
            if (round == 0 || random.nextInt (3) == 0)
            {
                const auto settings = drawSettings (random);
                alone[lane].applySettings (settings);
                inLanes[lane].applySettings (settings);
            }

            if (random.nextInt (10) == 0)
            {
                alone[lane].reset();
                inLanes[lane].reset();
            }

            alone[lane].updateCoefficient (inverseRate);
            inLanes[lane].updateCoefficient (inverseRate);
        }

        Resonator* const resonators[4] = { &inLanes[0], &inLanes[1], &inLanes[2], &inLanes[3] };
        // The lanes are built afresh each round from pointers into inLanes, after that round's
        // settings, resets and coefficient updates.
        ResonatorLanes lanes (resonators);
        // Gives 0 to 299 samples, so a round may process nothing before storeState runs.
        const auto numSamples = random.nextInt (300);

        for (int i = 0; i < numSamples; ++i)
        {
            // _mm_load_ps and _mm_store_ps need 16-byte aligned addresses.
            alignas (16) float input[4], output[4];

            for (auto& x : input)
                x = drawInput (random);

            _mm_store_ps (output, lanes.processSample (_mm_load_ps (input)));

            for (size_t lane = 0; lane < 4; ++lane)
                ASSERT_EQ (bitsOf (output[lane]), bitsOf (alone[lane].processSample (input[lane])))
                    << "round " << round << ", sample " << i << ", lane " << lane;
        }

        // Writes the lanes' state back into inLanes; only then can those resonators be stepped on
        // their own again.
        lanes.storeState();

        // The resonators carry on from where the lanes left them.
        for (size_t lane = 0; lane < 4; ++lane)
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ (bitsOf (inLanes[lane].processSample (0.25f)), bitsOf (alone[lane].processSample (0.25f)))
                    << "round " << round << ", lane " << lane;
    }
}
