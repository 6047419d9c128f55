#include "engine/Granulizer.h"

#include "engine/TreeValue.h"

#include <cmath>
#include <initializer_list>
#include <limits>

Granulizer::Granulizer()
    : buffer (1, 176400),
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
    buffer.setSize (1, bufferLength);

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
    {
        samples[writePos] = input;

        if (++writePos >= bufferLength)
            writePos = 0;
    }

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
    // The stretch's input is recorded first, and each grain then runs over the
    // whole stretch. A grain must read what processSample would have read at
    // that sample: where it reads a place that the stretch overwrites later
    // than that sample, it gets the value from before the stretch.
    float* const samples = buffer.getWritePointer (0);
    const bool recording = ! settings.freeze;
    const int firstWrite = writePos;
    float overwritten[maxStretch];
    float sums[maxStretch];

    if (recording)
    {
        for (int k = 0; k < numSamples; ++k)
        {
            overwritten[k] = samples[writePos];
            samples[writePos] = input[k];

            if (++writePos >= bufferLength)
                writePos = 0;
        }
    }

    const auto valueAt = [&] (int index, int step) noexcept
    {
        if (recording)
        {
            auto writtenAt = index - firstWrite;

            if (writtenAt < 0)
                writtenAt += bufferLength;

            if (writtenAt > step && writtenAt < numSamples)
                return overwritten[writtenAt];
        }

        return samples[index];
    };

    const float* const window = settings.envelope == 1 ? windows.triangleWindow.data()
                              : settings.envelope == 2 ? windows.hannWindow.data()
                                                       : nullptr;
    const int slotsInUse = juce::jmin (settings.density, numSlots);
    const auto lastIndex = (float) (bufferLength - 1);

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
        sums[k] = 0.0f;

    for (size_t i = 0; (int) i < slotsThatRun; ++i)
    {
        float slotPosition = position[i];
        int slotStart = start[i];
        int slotEnd = slotStart + length[i];
        float slotInvLength = invLength[i];
        bool slotPending = pending[i];
        const float step = speedOffset[i] + settings.speed;
        const float gain = amplitude[i];

        for (int k = 0; k < numSamples; ++k)
        {
            float env = 1.0f;

            if (window != nullptr)
            {
                const float phase = (slotPosition - (float) slotStart) * slotInvLength;
                const float clampedPhase = phase > 0.0f ? (phase < 1.0f ? phase : 1.0f) : 0.0f;
                env = window[(int) (clampedPhase * 2047.0f)];
            }

            float p = slotPosition;

            if (! (p >= 0.0f && p <= lastIndex))
            {
                p = 0.0f;
                slotPosition = 0.0f;
            }

            const int index = (int) p;
            const float frac = p - (float) index;
            const float s0 = valueAt (index, k);
            const float s1 = p < lastIndex ? valueAt (index + 1, k) : valueAt (0, k);
            const float sample = (s1 - s0) * frac + s0;

            sums[k] = sums[k] + sample * (env * gain);

            float newPosition = p + step;

            if (newPosition >= (float) slotEnd)
                newPosition = wrapIntoSegment (newPosition, (float) slotStart, (float) slotEnd);

            slotPosition = newPosition;

            // The very first sample adopts every pending segment at once, so
            // nothing is pending any more by the stretch's second sample.
            if (slotPending && (p > newPosition || (firstSample && k == 0)))
            {
                if (nextStart[i] + nextLength[i] < bufferLength)
                {
                    slotStart = nextStart[i];
                    slotEnd = slotStart + nextLength[i];
                    slotPosition = (float) nextStart[i];
                    slotInvLength = 1.0f / (float) juce::jmax (nextLength[i], 1);
                    start[i] = slotStart;
                    length[i] = nextLength[i];
                }

                slotPending = false;
            }
        }

        position[i] = slotPosition;
        invLength[i] = slotInvLength;
        pending[i] = slotPending;
    }

    if (endsEarly)
    {
        for (int k = 0; k < numSamples; ++k)
            output[k] = sums[k];
    }
    else
    {
        for (int k = 0; k < numSamples; ++k)
            output[k] = sums[k] * settings.out_gain;

        firstSample = false;
    }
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

    const auto milliseconds = TreeValue::toFloat (tree, sizeProperty, 100.0f, 0.0f, (float) maxSizeMilliseconds);
    const auto samples = millisecondsToSamples (milliseconds, rate);
    s.size = samples >= 1.0f ? juce::jmin (samples, maxSizeFromTree (rate)) : 1.0f;

    s.speed     = TreeValue::toFloat (tree, speedProperty, defaults.speed, -maxSpeed, maxSpeed);
    s.size_rnd  = TreeValue::toFloat (tree, sizeRndProperty, defaults.size_rnd, 0.0f, 1.0f);
    s.speed_rnd = TreeValue::toFloat (tree, speedRndProperty, defaults.speed_rnd, -maxSpeed, maxSpeed);
    s.amp_rnd   = TreeValue::toFloat (tree, ampRndProperty, defaults.amp_rnd, -maxGain, maxGain);
    s.out_gain  = TreeValue::toFloat (tree, outGainProperty, defaults.out_gain, -maxGain, maxGain);
    s.freeze = false;
    return s;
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
    const double exactQuotient = (double) (samples * 1000.0f) / rate;
    const auto quotient = (float) exactQuotient;

    if (! std::isfinite (quotient) || millisecondsToSamples (quotient, rate) == samples)
        return quotient;

    // The quotient is rounded to float and the way back rounds again, so for
    // about half of all sizes the stored milliseconds would read back a step
    // off. A neighbour within two steps reads back exactly for every size that
    // milliseconds can make: take the one nearest the exact quotient, or the
    // quotient itself when none does.
    float best = quotient;
    double bestDistance = std::numeric_limits<double>::infinity();

    for (const float direction : { -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity() })
    {
        float candidate = quotient;

        for (int step = 0; step < 2; ++step)
        {
            candidate = std::nextafter (candidate, direction);
            const double distance = std::abs ((double) candidate - exactQuotient);

            if (distance < bestDistance && millisecondsToSamples (candidate, rate) == samples)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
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
