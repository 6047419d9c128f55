#pragma once

/** One granulizer's settings: a plain record, copied whole.

    The randomiser fills it, the state reader builds it from a value tree, and
    the granulizer adopts it. Sizes are in samples at the granulizer's current
    sample rate.
*/
struct GrainSettings
{
    /** Grain slots in use, counted from slot 0 (at most 64; 0 or less: silence). */
    int density = 8;

    /** Grain window: 1 triangle, 2 Hann, any other value none. */
    int envelope = 0;

    /** Nominal grain length in samples (441 = 10 ms at 44.1 kHz). */
    float size = 441.0f;

    /** Step of every grain's read position per output sample (1 = recorded pitch). */
    float speed = 1.0f;

    /** 0..1: how far below `size` a drawn length may fall, as a fraction of (size - 441). */
    float size_rnd = 0.0f;

    /** Width of the per-grain speed offset: each offset lies within +-speed_rnd / 2. */
    float speed_rnd = 0.0f;

    /** Depth of the per-grain amplitude reduction: amplitudes lie in 1 - amp_rnd .. 1. */
    float amp_rnd = 0.0f;

    /** Gain applied to the sum of the grains. */
    float out_gain = 1.0f;

    /** While true the input is not recorded and the buffer keeps its content. */
    bool freeze = false;
};
