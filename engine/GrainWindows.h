#pragma once

#include <array>

/** The two grain windows, shared read-only by every granulizer in the process.

    The tables are computed once, on the first call of get() (which the
    granulizer's constructor makes), and never change afterwards; the C++ runtime
    makes that first computation safe when several threads race to it.
*/
class GrainWindows
{
public:
    static constexpr int tableSize = 2048;
    using Table = std::array<float, tableSize>;

    /** The process-wide tables, computed on first use. */
    static const GrainWindows& get();

    /** Entry i = i / 1024 below 1024, then 2 - i / 1024: exact in float. */
    const Table triangleWindow;

    /** Entry i = (1 - cos (2 pi i / 2047)) / 2, the cosine taken in double. */
    const Table hannWindow;

private:
    GrainWindows();

    static Table makeTriangleWindow();
    static Table makeHannWindow();
};
