#include "engine/GrainWindows.h"

#include <cmath>

const GrainWindows& GrainWindows::get()
{
    // A function-local static: computed by the first caller, and every other
    // thread that arrives meanwhile waits for it to finish.
    static const GrainWindows tables;
    return tables;
}

GrainWindows::GrainWindows()
    : triangleWindow (makeTriangleWindow()),
      hannWindow (makeHannWindow())
{
}

GrainWindows::Table GrainWindows::makeTriangleWindow()
{
    Table table {};

    for (int i = 0; i < tableSize; ++i)
        table[(size_t) i] = i < 1024 ? (float) i * 0.0009765625f
                                     : 2.0f - (float) i * 0.0009765625f;

    return table;
}

GrainWindows::Table GrainWindows::makeHannWindow()
{
    Table table {};

    for (int i = 0; i < tableSize; ++i)
    {
        const auto c = (float) std::cos ((double) i * 6.283185307179586 / 2047.0);
        table[(size_t) i] = (1.0f - c) * 0.5f;
    }

    return table;
}
