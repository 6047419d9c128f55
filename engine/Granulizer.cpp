#include "engine/Granulizer.h"

#include "engine/TreeValue.h"

#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <initializer_list>
#include <limits>

Granulizer::Granulizer()
    : buffer (1, 176400 + guardSamples),
      windows (GrainWindows::get())
{
    length.fill (1);
    amplitude.fill (1.0f);
    invLength.fill (1.0f);
}

//==============================================================================
void Granulizer::setSampleRate (double newSampleRate)
{
    if (newSampleRate == sampleRate)
        return;

    const auto ratio = (float) (newSampleRate / sampleRate);
    sampleRate = newSampleRate;

    bufferLength = (int) ((float) bufferLength * ratio + 1.0f);
    buffer.setSize (1, bufferLength + guardSamples);

    for (auto& slotLength : length)
        slotLength = (int) ((float) slotLength * ratio + 1.0f);

    buffer.clear();
    writePos = 0;
    start.fill (0);
    nextStart.fill (0);
}

void Granulizer::reset()
{
    buffer.clear();
    writePos = 0;
    start.fill (0);
    nextStart.fill (0);
}

float Granulizer::processSample (float input) noexcept
{
    float* const samples = buffer.getWritePointer (0);

    if (! settings.freeze)
        record (samples, input);

    const float* const window = settings.envelope == 1 ? windows.triangleWindow.data()
                              : settings.envelope == 2 ? windows.hannWindow.data()
                                                       : nullptr;
    const int slotsInUse = juce::jmin (settings.density, numSlots);
    const auto lastIndex = (float) (bufferLength - 1);
    float env = 1.0f;
    float sum = 0.0f;

    for (int i = 0; i < slotsInUse; ++i)
    {
        const int end = start[i] + length[i];

        // A segment that reaches the end of the buffer ends the whole call.
        if (end >= bufferLength)
            return sum;

        if (window != nullptr)
        {
            const float phase = (position[i] - (float) start[i]) * invLength[i];
            const float clampedPhase = phase > 0.0f ? (phase < 1.0f ? phase : 1.0f) : 0.0f;
            env = window[(int) (clampedPhase * 2047.0f)];
        }

        // Written so that a position that is not a number also goes back to 0.
        float p = position[i];

        if (! (p >= 0.0f && p <= lastIndex))
        {
            p = 0.0f;
            position[i] = 0.0f;
        }

        const int index = (int) p;
        const float frac = p - (float) index;
        const float s0 = samples[index];
        const float s1 = p < lastIndex ? samples[index + 1] : samples[0];
        const float sample = (s1 - s0) * frac + s0;

        sum = sum + sample * (env * amplitude[i]);

        float newPosition = p + (speedOffset[i] + settings.speed);

        if (newPosition >= (float) end)
            newPosition = wrapIntoSegment (newPosition, (float) start[i], (float) end);

        position[i] = newPosition;

        // A drawn segment takes over when the position moves backwards (it
        // wrapped, or the step is negative), and at once on the first sample.
        if (pending[i] && (p > newPosition || firstSample))
        {
            if (nextStart[i] + nextLength[i] < bufferLength)
            {
                start[i] = nextStart[i];
                length[i] = nextLength[i];
                position[i] = (float) nextStart[i];
                invLength[i] = 1.0f / (float) juce::jmax (nextLength[i], 1);
            }

            pending[i] = false;
        }
    }

    firstSample = false;
    return sum * settings.out_gain;
}

void Granulizer::record (float* samples, float input) noexcept
{
    samples[writePos] = input;

    if (writePos == 0)
        samples[bufferLength] = input;

    if (++writePos >= bufferLength)
        writePos = 0;
}

void Granulizer::processBlock (const float* input, float* output, int numSamples) noexcept
{
    while (numSamples > 0)
    {
        const int stretch = juce::jmin (numSamples, maxStretch);
        processStretch (input, output, stretch);
        input += stretch;
        output += stretch;
        numSamples -= stretch;
    }
}

void Granulizer::processStretch (const float* input, float* output, int numSamples) noexcept
{
    // The stretch's input is recorded first, and the grains then run over the
    // whole stretch. A grain must read what processSample would have read at
    // that sample: where it reads a place that the stretch overwrites later
    // than that sample, it gets the value from before the stretch.
    Stretch stretch;
    stretch.samples = buffer.getWritePointer (0);
    stretch.numSamples = numSamples;
    stretch.recording = ! settings.freeze;
    stretch.firstWrite = writePos;

    if (stretch.recording)
    {
        // In at most two runs, split where the buffer wraps round.
        for (int done = 0; done < numSamples;)
        {
            const int run = juce::jmin (numSamples - done, bufferLength - writePos);
            std::memcpy (stretch.overwritten + done, stretch.samples + writePos, (size_t) run * sizeof (float));
            std::memcpy (stretch.samples + writePos, input + done, (size_t) run * sizeof (float));

            if (writePos == 0)
                stretch.samples[bufferLength] = input[done];

            writePos += run;
            done += run;

            if (writePos >= bufferLength)
                writePos = 0;
        }
    }

    stretch.window = settings.envelope == 1 ? windows.triangleWindow.data()
                   : settings.envelope == 2 ? windows.hannWindow.data()
                                            : nullptr;

    const int slotsInUse = juce::jmin (settings.density, numSlots);

    // The slots that run: those before the first whose segment reaches the
    // end of the buffer, which ends every sample's sum. No slot that runs can
    // come to reach it (a drawn segment that would is never adopted).
    int slotsThatRun = slotsInUse;

    for (int i = 0; i < slotsInUse; ++i)
    {
        if (start[(size_t) i] + length[(size_t) i] >= bufferLength)
        {
            slotsThatRun = i;
            break;
        }
    }

    const bool endsEarly = slotsThatRun < slotsInUse;

    for (int k = 0; k < numSamples; ++k)
        stretch.sums[k] = 0.0f;

    // Every slot adds its grain to each sample's sum after the slots before it,
    // as processSample does.
    for (int first = 0; first < slotsThatRun; first += lanes)
    {
        const int slotsInGroup = juce::jmin (lanes, slotsThatRun - first);

        if (stretch.window != nullptr)
            runSlotGroup<true> (stretch, first, slotsInGroup);
        else
            runSlotGroup<false> (stretch, first, slotsInGroup);
    }

    if (endsEarly)
    {
        for (int k = 0; k < numSamples; ++k)
            output[k] = stretch.sums[k];
    }
    else
    {
        for (int k = 0; k < numSamples; ++k)
            output[k] = stretch.sums[k] * settings.out_gain;

        firstSample = false;
    }
}

namespace
{
    using Lanes = __m128;
    using IntLanes = __m128i;

    /** Lanes as an array, for the rare steps that treat each lane by itself. */
    struct alignas (16) LaneArray
    {
        explicit LaneArray (Lanes v) noexcept   { _mm_store_ps (values, v); }
        Lanes get() const noexcept              { return _mm_load_ps (values); }
        float& operator[] (int lane) noexcept   { return values[lane]; }

        float values[4];
    };

    /** The position itself where it lies inside the buffer, otherwise 0 (also
        for a position that is not a number). */
    inline Lanes readPosition (Lanes position, Lanes lastIndex) noexcept
    {
        const Lanes inside = _mm_and_ps (_mm_cmpge_ps (position, _mm_setzero_ps()), _mm_cmple_ps (position, lastIndex));
        return _mm_and_ps (inside, position);
    }

    /** table[indices[lane]] for each lane. */
    inline Lanes gather (const float* table, const int* indices) noexcept
    {
        return _mm_setr_ps (table[indices[0]], table[indices[1]], table[indices[2]], table[indices[3]]);
    }

    /** samples[indices[lane]] and samples[indices[lane] + 1] for each lane,
        each pair with one load. */
    inline void gatherPairs (const float* samples, const int* indices, Lanes& first, Lanes& second) noexcept
    {
        const auto pairAt = [samples] (int index)
        {
            return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const IntLanes*> (samples + index)));
        };

        const Lanes pairs01 = _mm_unpacklo_ps (pairAt (indices[0]), pairAt (indices[1]));
        const Lanes pairs23 = _mm_unpacklo_ps (pairAt (indices[2]), pairAt (indices[3]));
        first = _mm_movelh_ps (pairs01, pairs23);
        second = _mm_movehl_ps (pairs23, pairs01);
    }
}

template <bool withWindow>
void Granulizer::runSlotGroup (Stretch& stretch, int firstSlot, int slotsInGroup) noexcept
{
    // One slot per lane: each lane performs exactly the float operations of
    // processSample for its slot, so every lane's results are those of the
    // slot run by itself. Lanes beyond the group idle and are never summed.
    //
    // The first pass walks the read positions over the stretch (a short chain
    // of additions; wraps and adoptions are rare and leave the loop), the
    // second reads and windows the samples, which no sample's result holds up.
    alignas (16) float laneValues[6][lanes] = {};
    auto& positions = laneValues[0];
    auto& starts = laneValues[1];
    auto& ends = laneValues[2];
    auto& invLengths = laneValues[3];
    auto& steps = laneValues[4];
    auto& gains = laneValues[5];
    int pendingLanes = 0;

    for (int lane = 0; lane < lanes; ++lane)
        ends[lane] = std::numeric_limits<float>::infinity();

    for (int lane = 0; lane < slotsInGroup; ++lane)
    {
        const auto i = (size_t) (firstSlot + lane);
        positions[lane] = position[i];
        starts[lane] = (float) start[i];
        ends[lane] = (float) (start[i] + length[i]);
        invLengths[lane] = invLength[i];
        steps[lane] = speedOffset[i] + settings.speed;
        gains[lane] = amplitude[i];
        pendingLanes |= pending[i] ? (1 << lane) : 0;
    }

    // Local copies: the loops store through the stretch, so the compiler
    // would otherwise read these again at every sample.
    const int numSamples = stretch.numSamples;
    const float* const window = stretch.window;

    const Lanes zero = _mm_setzero_ps();
    const Lanes one = _mm_set1_ps (1.0f);
    const Lanes windowScale = _mm_set1_ps (2047.0f);
    const Lanes lastIndex = _mm_set1_ps ((float) (bufferLength - 1));
    const Lanes stepLanes = _mm_load_ps (steps);

    Lanes startLanes = _mm_load_ps (starts);
    Lanes endLanes = _mm_load_ps (ends);
    Lanes invLengthLanes = _mm_load_ps (invLengths);

    // The stored position (which sets the window phase) and the position read,
    // which differ only where the stored one lies outside the buffer.
    Lanes storedLanes = _mm_load_ps (positions);
    Lanes readLanes = readPosition (storedLanes, lastIndex);
    Lanes lowestRead = readLanes;
    Lanes highestRead = readLanes;

    for (int k = 0; k < numSamples; ++k)
    {
        if constexpr (withWindow)
        {
            const Lanes phase = _mm_mul_ps (_mm_sub_ps (storedLanes, startLanes), invLengthLanes);
            const Lanes clampedPhase = _mm_and_ps (_mm_cmpgt_ps (phase, zero), _mm_min_ps (phase, one));
            _mm_store_si128 (reinterpret_cast<IntLanes*> (stretch.windowIndices[k]),
                             _mm_cvttps_epi32 (_mm_mul_ps (clampedPhase, windowScale)));
        }

        const Lanes p = readLanes;
        const IntLanes index = _mm_cvttps_epi32 (p);
        _mm_store_si128 (reinterpret_cast<IntLanes*> (stretch.indices[k]), index);
        _mm_store_ps (stretch.fractions[k], _mm_sub_ps (p, _mm_cvtepi32_ps (index)));
        lowestRead = _mm_min_ps (lowestRead, p);
        highestRead = _mm_max_ps (highestRead, p);

        const Lanes newPosition = _mm_add_ps (p, stepLanes);
        storedLanes = newPosition;
        readLanes = newPosition;

        // Past the segment's end, or outside the buffer: the segment's end
        // lies inside the buffer, so a position before it is outside only
        // below 0 (or when it is not a number).
        const Lanes unusual = _mm_or_ps (_mm_cmpge_ps (newPosition, endLanes), _mm_cmpnge_ps (newPosition, zero));

        if (const int unusualLanes = _mm_movemask_ps (unusual))
        {
            const int wrappingLanes = unusualLanes & _mm_movemask_ps (_mm_cmpge_ps (newPosition, endLanes));
            LaneArray wrapped (newPosition);

            for (int lane = 0; lane < lanes; ++lane)
                if ((wrappingLanes >> lane) & 1)
                    wrapped[lane] = wrapIntoSegment (wrapped[lane], starts[lane], ends[lane]);

            storedLanes = wrapped.get();
            readLanes = readPosition (storedLanes, lastIndex);
        }

        // A drawn segment takes over when the position moves backwards (it
        // wrapped, or the step is negative), and at once on the first sample.
        if (pendingLanes != 0)
        {
            const int movedBack = _mm_movemask_ps (_mm_cmpgt_ps (p, storedLanes));
            const int adopting = pendingLanes & (firstSample && k == 0 ? 0xf : movedBack);

            if (adopting != 0)
            {
                LaneArray adopted (storedLanes);

                for (int lane = 0; lane < lanes; ++lane)
                {
                    if (((adopting >> lane) & 1) == 0)
                        continue;

                    const auto i = (size_t) (firstSlot + lane);

                    if (nextStart[i] + nextLength[i] < bufferLength)
                    {
                        start[i] = nextStart[i];
                        length[i] = nextLength[i];
                        starts[lane] = (float) nextStart[i];
                        ends[lane] = (float) (nextStart[i] + nextLength[i]);
                        invLengths[lane] = 1.0f / (float) juce::jmax (nextLength[i], 1);
                        adopted[lane] = (float) nextStart[i];
                    }
                }

                pendingLanes &= ~adopting;
                storedLanes = adopted.get();
                readLanes = readPosition (storedLanes, lastIndex);
                startLanes = _mm_load_ps (starts);
                endLanes = _mm_load_ps (ends);
                invLengthLanes = _mm_load_ps (invLengths);
            }
        }
    }

    _mm_store_ps (positions, storedLanes);

    for (int lane = 0; lane < slotsInGroup; ++lane)
    {
        const auto i = (size_t) (firstSlot + lane);
        position[i] = positions[lane];
        invLength[i] = invLengths[lane];
        pending[i] = ((pendingLanes >> lane) & 1) != 0;
    }

    // Second pass: the windowed, interpolated samples.
    const LaneArray lowest (lowestRead), highest (highestRead);
    bool readsRecordedPlaces = false;

    for (int lane = 0; lane < slotsInGroup; ++lane)
        readsRecordedPlaces = readsRecordedPlaces || readsStretchWrites (stretch, (int) lowest.values[lane],
                                                                         (int) highest.values[lane] + 1);

    const Lanes gainLanes = _mm_load_ps (gains);
    const float* const samples = stretch.samples;

    const auto grainsAt = [&stretch, samples, window, gainLanes, one] (int k) noexcept
    {
        Lanes s0, s1;
        gatherPairs (samples, stretch.indices[k], s0, s1);
        const Lanes frac = _mm_load_ps (stretch.fractions[k]);
        const Lanes sample = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (s1, s0), frac), s0);
        const Lanes env = withWindow ? gather (window, stretch.windowIndices[k]) : one;
        return _mm_mul_ps (sample, _mm_mul_ps (env, gainLanes));
    };

    // Each sample's sum takes the group's grains in slot order: four samples
    // at a time, with the grains turned from lanes of one sample into lanes of
    // four samples.
    const auto addToSums = [&stretch, slotsInGroup] (int k, Lanes g0, Lanes g1, Lanes g2, Lanes g3) noexcept
    {
        _MM_TRANSPOSE4_PS (g0, g1, g2, g3);
        const Lanes slotGrains[lanes] = { g0, g1, g2, g3 };
        Lanes sums = _mm_load_ps (stretch.sums + k);

        for (int lane = 0; lane < slotsInGroup; ++lane)
            sums = _mm_add_ps (sums, slotGrains[lane]);

        _mm_store_ps (stretch.sums + k, sums);
    };

    // The samples summed so far; the rest have their grains in place of
    // their fractions.
    int summed = 0;

    if (! readsRecordedPlaces)
    {
        for (; summed + 4 <= numSamples; summed += 4)
            addToSums (summed, grainsAt (summed), grainsAt (summed + 1), grainsAt (summed + 2), grainsAt (summed + 3));

        for (int k = summed; k < numSamples; ++k)
            _mm_store_ps (stretch.fractions[k], grainsAt (k));
    }
    else
    {
        // Some lane may read a place that the stretch writes: each read asks
        // whether that place still held its old value at that sample.
        const auto valueAt = [&stretch, numSamples, this] (int index, int k) noexcept
        {
            auto writtenAt = index - stretch.firstWrite;

            if (writtenAt < 0)
                writtenAt += bufferLength;

            if (writtenAt > k && writtenAt < numSamples)
                return stretch.overwritten[writtenAt];

            return stretch.samples[index];
        };

        for (int k = 0; k < numSamples; ++k)
        {
            for (int lane = 0; lane < slotsInGroup; ++lane)
            {
                const int index = stretch.indices[k][lane];
                const float s0 = valueAt (index, k);
                const float s1 = valueAt (index + 1 < bufferLength ? index + 1 : 0, k);
                const float sample = (s1 - s0) * stretch.fractions[k][lane] + s0;
                const float env = withWindow ? window[stretch.windowIndices[k][lane]] : 1.0f;
                stretch.fractions[k][lane] = sample * (env * gains[lane]);
            }
        }
    }

    auto& grains = stretch.fractions;

    for (; summed + 4 <= numSamples; summed += 4)
        addToSums (summed, _mm_load_ps (grains[summed]), _mm_load_ps (grains[summed + 1]),
                   _mm_load_ps (grains[summed + 2]), _mm_load_ps (grains[summed + 3]));

    for (int k = summed; k < numSamples; ++k)
        for (int lane = 0; lane < slotsInGroup; ++lane)
            stretch.sums[k] = stretch.sums[k] + grains[k][lane];
}

bool Granulizer::readsStretchWrites (const Stretch& stretch, int lowest, int highest) const noexcept
{
    if (! stretch.recording || stretch.numSamples == 0)
        return false;

    // The places written, as one or two runs of indices.
    const int firstWritten = stretch.firstWrite;
    const int lastWritten = stretch.firstWrite + stretch.numSamples - 1;
    const auto overlaps = [lowest, highest] (int from, int to) { return lowest <= to && from <= highest; };

    const bool writesSampleZero = firstWritten == 0 || lastWritten >= bufferLength;
    const bool readsSampleZero = lowest <= 0 || highest >= bufferLength;   // the guard sample is sample 0

    if (writesSampleZero && readsSampleZero)
        return true;

    if (lastWritten < bufferLength)
        return overlaps (firstWritten, lastWritten);

    return overlaps (firstWritten, bufferLength - 1) || overlaps (0, lastWritten - bufferLength);
}

float Granulizer::wrapIntoSegment (float newPosition, float segmentStart, float segmentEnd) noexcept
{
    // One lap is the usual case: a step shorter than the segment.
    for (int lap = 0; lap < maxWrapLaps; ++lap)
    {
        newPosition = (newPosition - segmentEnd) + segmentStart;

        if (! (newPosition >= segmentEnd))
            return newPosition;
    }

    // Still past the end after a few laps: fold the rest at once, and restart
    // the segment when even that gives nothing inside it (an infinite step, or
    // a segment of no length).
    const float folded = segmentStart + std::fmod (newPosition - segmentStart, segmentEnd - segmentStart);
    return folded >= segmentStart && folded < segmentEnd ? folded : segmentStart;
}

//==============================================================================
void Granulizer::setParameters (const GrainSettings& newSettings)
{
    if (layoutChanged (settings, newSettings))
    {
        const auto layout = drawLayout (newSettings, bufferLength);
        adopt (newSettings, &layout);
    }
    else
    {
        adopt (newSettings, nullptr);
    }
}

bool Granulizer::layoutChanged (const GrainSettings& current, const GrainSettings& next) noexcept
{
    // != is true when either side is not a number, so a NaN always counts.
    return next.density != current.density
        || next.size != current.size
        || next.size_rnd != current.size_rnd
        || next.speed_rnd != current.speed_rnd
        || next.amp_rnd != current.amp_rnd;
}

GrainLayout Granulizer::drawLayout (const GrainSettings& settings, int bufferLength)
{
    juce::Random generator;  // seeds itself randomly
    return drawLayout (settings, bufferLength, generator);
}

GrainLayout Granulizer::drawLayout (const GrainSettings& settings, int bufferLength, juce::Random& generator)
{
    GrainLayout layout;
    layout.density = juce::jlimit (0, numSlots, settings.density);

    // The 441 samples are fixed: they do not follow the sample rate.
    const int maxStart = (int) (((float) bufferLength - settings.size) - 1.0f);
    const int span = (int) (settings.size - 441.0f);

    for (int i = 0; i < layout.density; ++i)
    {
        layout.nextStart[i] = (int) (generator.nextFloat() * (float) maxStart);
        layout.nextLength[i] = (int) (settings.size - (generator.nextFloat() * settings.size_rnd) * (float) span);
        const bool positive = generator.nextBool();
        const float offset = (generator.nextFloat() * settings.speed_rnd) * 0.5f;
        layout.speedOffset[i] = positive ? offset : -offset;
        layout.amplitude[i] = 1.0f - generator.nextFloat() * settings.amp_rnd;
    }

    return layout;
}

void Granulizer::adopt (const GrainSettings& newSettings, const GrainLayout* drawnLayoutOrNull) noexcept
{
    settings = newSettings;

    if (drawnLayoutOrNull == nullptr)
        return;

    const auto& layout = *drawnLayoutOrNull;
    const int drawnSlots = juce::jlimit (0, numSlots, layout.density);

    for (int i = 0; i < drawnSlots; ++i)
    {
        // Offset and amplitude act at once on the playing segment; the drawn
        // segment waits until the slot wraps. invLength follows the playing
        // segment until then.
        speedOffset[i] = layout.speedOffset[i];
        amplitude[i] = layout.amplitude[i];
        nextStart[i] = layout.nextStart[i];
        nextLength[i] = layout.nextLength[i];
        invLength[i] = 1.0f / (float) juce::jmax (length[i], 1);
        pending[i] = true;
    }
}

//==============================================================================
juce::ValueTree Granulizer::getState (const juce::String& type) const
{
    return settingsToTree (settings, sampleRate, type);
}

void Granulizer::setState (const juce::ValueTree& tree)
{
    if (tree.isValid())
        setParameters (settingsFromTree (tree, sampleRate));
}

juce::ValueTree Granulizer::settingsToTree (const GrainSettings& s, double rate, const juce::String& type)
{
    juce::ValueTree tree (type);
    tree.setProperty (densityProperty, s.density, nullptr);
    tree.setProperty (envelopeProperty, s.envelope, nullptr);
    tree.setProperty (sizeProperty, (double) samplesToMilliseconds (s.size, rate), nullptr);
    tree.setProperty (speedProperty, (double) s.speed, nullptr);
    tree.setProperty (sizeRndProperty, (double) s.size_rnd, nullptr);
    tree.setProperty (speedRndProperty, (double) s.speed_rnd, nullptr);
    tree.setProperty (ampRndProperty, (double) s.amp_rnd, nullptr);
    tree.setProperty (outGainProperty, (double) s.out_gain, nullptr);
    return tree;
}

GrainSettings Granulizer::settingsFromTree (const juce::ValueTree& tree, double rate)
{
    const GrainSettings defaults;
    GrainSettings s;

    s.density   = TreeValue::toInt (tree, densityProperty, defaults.density, 0, maxDensity);
    s.envelope  = TreeValue::toInt (tree, envelopeProperty, defaults.envelope,
                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    s.size = sizeFromMilliseconds (sizeMillisecondsFromTree (tree), rate);

    s.speed     = TreeValue::toFloat (tree, speedProperty, defaults.speed, -maxSpeed, maxSpeed);
    s.size_rnd  = TreeValue::toFloat (tree, sizeRndProperty, defaults.size_rnd, 0.0f, 1.0f);
    s.speed_rnd = TreeValue::toFloat (tree, speedRndProperty, defaults.speed_rnd, -maxSpeed, maxSpeed);
    s.amp_rnd   = TreeValue::toFloat (tree, ampRndProperty, defaults.amp_rnd, -maxGain, maxGain);
    s.out_gain  = TreeValue::toFloat (tree, outGainProperty, defaults.out_gain, -maxGain, maxGain);
    s.freeze = false;
    return s;
}

float Granulizer::sizeMillisecondsFromTree (const juce::ValueTree& tree)
{
    return TreeValue::toFloat (tree, sizeProperty, 100.0f, 0.0f, (float) maxSizeMilliseconds);
}

float Granulizer::sizeFromMilliseconds (float milliseconds, double rate) noexcept
{
    const auto samples = millisecondsToSamples (milliseconds, rate);
    return samples >= 1.0f ? juce::jmin (samples, maxSizeFromTree (rate)) : 1.0f;
}

float Granulizer::maxSizeFromTree (double rate) noexcept
{
    const double fourSeconds = rate > 0.0 ? juce::jmin (4.0 * rate, 1.0e9) : 0.0;
    return juce::jmax (1.0f, (float) ((int) fourSeconds - 2));
}

//==============================================================================
float Granulizer::millisecondsToSamples (float milliseconds, double rate) noexcept
{
    return (float) ((double) (milliseconds * 0.001f) * rate);
}

float Granulizer::samplesToMilliseconds (float samples, double rate) noexcept
{
    return storedMilliseconds (samples, rate, true);
}

float Granulizer::storedMilliseconds (float samples, double rate, bool mayStoreNearestReachable) noexcept
{
    const double exactQuotient = (double) (samples * 1000.0f) / rate;
    const auto quotient = (float) exactQuotient;

    if (! std::isfinite (quotient) || millisecondsToSamples (quotient, rate) == samples)
        return quotient;

    // The quotient is rounded to float and the way back rounds again, so for
    // about half of all sizes the stored milliseconds would read back a step
    // off. A neighbour within two steps reads back exactly for every size that
    // milliseconds can make at this rate: take the one nearest the exact quotient.
    float best = quotient;
    double bestDistance = std::numeric_limits<double>::infinity();

    // A size that no milliseconds make at this rate (one drawn at another rate)
    // cannot come back as itself. Store the milliseconds of the nearest size
    // that can, so that a restored state saves again to the same bytes.
    float nearestReachable = millisecondsToSamples (quotient, rate);

    for (const float direction : { -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity() })
    {
        float candidate = quotient;

        for (int step = 0; step < 2; ++step)
        {
            candidate = std::nextafter (candidate, direction);
            const double distance = std::abs ((double) candidate - exactQuotient);
            const float readBack = millisecondsToSamples (candidate, rate);

            if (distance < bestDistance && readBack == samples)
            {
                best = candidate;
                bestDistance = distance;
            }

            if (std::abs (readBack - samples) < std::abs (nearestReachable - samples))
                nearestReachable = readBack;
        }
    }

    if (mayStoreNearestReachable && bestDistance == std::numeric_limits<double>::infinity()
         && nearestReachable != samples)
    {
        const float stored = storedMilliseconds (nearestReachable, rate, false);

        if (millisecondsToSamples (stored, rate) == nearestReachable)
            return stored;
    }

    return best;
}

//==============================================================================
Granulizer::Slot Granulizer::getSlot (int index) const noexcept
{
    const int i = juce::jlimit (0, numSlots - 1, index);
    return { position[i], start[i], length[i], speedOffset[i], amplitude[i],
             pending[i], nextStart[i], nextLength[i], invLength[i] };
}
