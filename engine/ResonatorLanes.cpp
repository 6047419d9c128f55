/*
 * Moves the state of four resonators into SIMD registers and back again. The constructor gathers
 * each field across the four resonators into one aligned row and loads that row as a vector.
 * storeState scatters back only lastOutput and the section states, the values processSample
 * changes; feed and coef are only read.
 */
#include "engine/ResonatorLanes.h"

ResonatorLanes::ResonatorLanes (Resonator* const (&resonatorsToRun)[numLanes]) noexcept
{
    // Rows are fields and columns are lanes; the alignment is required because _mm_load_ps needs a
    // 16-byte-aligned address.
    alignas (16) float lanes[3 + Resonator::numSections][numLanes];

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto& r = *resonatorsToRun[lane];
        resonators[lane] = resonatorsToRun[lane];
        lanes[0][lane] = r.feed;
        lanes[1][lane] = r.coef;
        lanes[2][lane] = r.lastOutput;

        for (int k = 0; k < Resonator::numSections; ++k)
            lanes[3 + k][lane] = r.sectionState[(size_t) k];
    }

    feed = _mm_load_ps (lanes[0]);
    coef = _mm_load_ps (lanes[1]);
    lastOutput = _mm_load_ps (lanes[2]);

    for (int k = 0; k < Resonator::numSections; ++k)
        sectionState[k] = _mm_load_ps (lanes[3 + k]);
}

void ResonatorLanes::storeState() const noexcept
{
    // Only the fields processSample writes get a row here.
    alignas (16) float lanes[1 + Resonator::numSections][numLanes];
    _mm_store_ps (lanes[0], lastOutput);

    for (int k = 0; k < Resonator::numSections; ++k)
        _mm_store_ps (lanes[1 + k], sectionState[k]);

    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto& r = *resonators[lane];
        r.lastOutput = lanes[0][lane];

        for (int k = 0; k < Resonator::numSections; ++k)
            r.sectionState[(size_t) k] = lanes[1 + k][lane];
    }
}
