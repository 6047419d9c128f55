#pragma once

#include "engine/Granulizer.h"

#include <initializer_list>

/** One hand-placed grain segment for a test layout. */
struct SlotPlan
{
    int start = 0;
    int length = 1;
    float speedOffset = 0.0f;
    float amplitude = 1.0f;
};

inline GrainLayout makeLayout (std::initializer_list<SlotPlan> plans)
{
    GrainLayout layout;

    for (const auto& plan : plans)
    {
        const auto i = (size_t) layout.density++;
        layout.nextStart[i] = plan.start;
        layout.nextLength[i] = plan.length;
        layout.speedOffset[i] = plan.speedOffset;
        layout.amplitude[i] = plan.amplitude;
    }

    return layout;
}

/** A granulizer whose grains sit where a test puts them, with a record of
    where its next input sample lands, so a test can fill the buffer with known
    values and read them back through a grain.
*/
class ProbedGranulizer
{
public:
    ProbedGranulizer()
    {
        settings.speed = 0.0f;
    }

    /** Puts the given segments in slots 0.. and makes them play at once: the
        very first processed sample adopts every pending segment.
    */
    void placeSegments (std::initializer_list<SlotPlan> plans, float firstInput = 0.0f)
    {
        const auto layout = makeLayout (plans);
        settings.density = layout.density;
        granulizer.adopt (settings, &layout);
        process (firstInput);
    }

    /** Records values while no grain plays (grain positions stay put). */
    template <typename ValueOfIndex>
    void record (int count, ValueOfIndex valueOfBufferIndex)
    {
        const auto playing = settings;
        settings.density = 0;
        settings.freeze = false;
        granulizer.adopt (settings, nullptr);

        for (int n = 0; n < count; ++n)
            process (valueOfBufferIndex (writeIndex));

        settings = playing;
        granulizer.adopt (settings, nullptr);
    }

    /** One output sample without recording anything. */
    float read()
    {
        settings.freeze = true;
        granulizer.adopt (settings, nullptr);
        return process (0.0f);
    }

    float process (float input)
    {
        if (! settings.freeze && ++writeIndex >= granulizer.getBufferLength())
            writeIndex = 0;

        return granulizer.processSample (input);
    }

    void setSampleRate (double rate)
    {
        if (rate != granulizer.getSampleRate())
            writeIndex = 0;

        granulizer.setSampleRate (rate);
    }

    void reset()
    {
        writeIndex = 0;
        granulizer.reset();
    }

    /** Applies changed settings without drawing anything. */
    void apply()    { granulizer.adopt (settings, nullptr); }

    Granulizer granulizer;
    GrainSettings settings;
    int writeIndex = 0;
};
