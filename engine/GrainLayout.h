#pragma once

#include <array>

/** The per-slot values that a granulizer draws when its layout changes.

    Drawing happens on the writer's thread (it seeds a generator, which asks the
    clock); the audio side adopts a finished layout in one step. Fixed-size
    arrays, so a layout can live inside records that are copied between threads
    without touching the heap.
*/
struct GrainLayout
{
    static constexpr int numSlots = 64;

    /** How many slots, counted from slot 0, were drawn: 0..numSlots. */
    int density = 0;

    std::array<int, numSlots> nextStart {};
    std::array<int, numSlots> nextLength {};
    std::array<float, numSlots> speedOffset {};
    std::array<float, numSlots> amplitude {};
};
