#pragma once

#include "engine/Resonator.h"

#include <emmintrin.h>

/** Four resonators stepped side by side, one per SIMD lane.

    Each lane performs exactly the float operations of Resonator::processSample,
    in the same order, so every resonator gives the same results to the bit as
    when it runs by itself; the four loops are independent, so a step costs
    little more than one. Takes the resonators' state on construction and
    hands it back in storeState().
*/
class ResonatorLanes
{
public:
    static constexpr int numLanes = 4;

    explicit ResonatorLanes (Resonator* const (&resonators)[numLanes]) noexcept;

    /** One step of each lane's loop: lane k takes input lane k. */
    __m128 processSample (__m128 input) noexcept
    {
        const __m128 b = coef;
        __m128 w[Resonator::numSections];

        w[0] = _mm_add_ps (_mm_add_ps (_mm_mul_ps (feed, lastOutput), input), _mm_mul_ps (b, sectionState[0]));

        // The output of section k, s_k - b * w_k, is the input of section k + 1.
        for (int k = 1; k < Resonator::numSections; ++k)
            w[k] = _mm_add_ps (_mm_sub_ps (sectionState[k - 1], _mm_mul_ps (b, w[k - 1])),
                               _mm_mul_ps (b, sectionState[k]));

        const __m128 y = _mm_sub_ps (sectionState[Resonator::numSections - 1],
                                     _mm_mul_ps (b, w[Resonator::numSections - 1]));

        for (int k = 0; k < Resonator::numSections; ++k)
            sectionState[k] = w[k];

        lastOutput = y;
        return y;
    }

    /** Writes the lanes' section states and last outputs back into the resonators. */
    void storeState() const noexcept;

private:
    Resonator* resonators[numLanes];
    __m128 feed, coef, lastOutput;
    __m128 sectionState[Resonator::numSections];
};
