/*
 * Checks Granulizer against ReferenceGranulizer, a plain per-sample model that records, windows,
 * interpolates and wraps each grain in the most direct way. Both run at 100 Hz so their small
 * buffers make grains wrap and take over new segments often. Every 500 samples they get the same
 * settings and a layout from Granulizer::drawLayout, and each of 6000 outputs must compare equal.
 * Seven cases cover no window, both windows, backward and fast speeds, tiny grains and segments as
 * long as the buffer.
 */
#include <gtest/gtest.h>

#include "engine/Granulizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    /** The granulizer written the plain way, straight from its description,
        to check the real one sample for sample on a small buffer.
    */
    struct ReferenceGranulizer
    {
        // Holds the segment being played (start, length and invLength) and the read position.
        // While pending is set, nextStart and nextLength hold the segment waiting to be taken
        // over.
        struct Slot
        {
            float position = 0.0f;
            int start = 0, length = 1;
            float speedOffset = 0.0f, amplitude = 1.0f;
            bool pending = false;
            int nextStart = 0, nextLength = 0;
            float invLength = 1.0f;
        };

        // Builds the same tables GrainWindows is tested for. Dividing by 1024 equals multiplying
        // by 0.0009765625 exactly, so the entries match bit for bit.
        ReferenceGranulizer()
        {
            for (int i = 0; i < 2048; ++i)
            {
                triangle.push_back (i < 1024 ? (float) i / 1024.0f : 2.0f - (float) i / 1024.0f);
                hann.push_back ((1.0f - (float) std::cos ((double) i * 6.283185307179586 / 2047.0)) * 0.5f);
            }
        }

        // Scales the buffer length and each slot length by the rate ratio, adding 1 before
        // truncating. It then clears the buffer, zeroes the starts and restarts the write index.
        // For example, going from 44100 to 100 Hz, 176400 × 0.0022676 is about 400, plus 1 gives
        // 401, while a length of 1 stays 1. Setting the same rate again returns early and keeps
        // the recording.
        void setSampleRate (double rate)
        {
            if (rate == sampleRate)
                return;

            const auto ratio = (float) (rate / sampleRate);
            sampleRate = rate;
            bufferLength = (int) ((float) bufferLength * ratio + 1.0f);
            buffer.assign ((size_t) bufferLength, 0.0f);

            for (auto& slot : slots)
            {
                slot.length = (int) ((float) slot.length * ratio + 1.0f);
                slot.start = 0;
                slot.nextStart = 0;
            }

            writePos = 0;
        }

        // Copies the first layout.density entries into their slots and marks them pending; process
        // takes the segments over later. invLength is refreshed from the current length, clamped
        // to at least 1. Slots past layout.density keep their old values.
        void adopt (const GrainSettings& s, const GrainLayout& layout)
        {
            settings = s;

            for (int i = 0; i < layout.density; ++i)
            {
                auto& slot = slots[(size_t) i];
                slot.nextStart = layout.nextStart[(size_t) i];
                slot.nextLength = layout.nextLength[(size_t) i];
                slot.speedOffset = layout.speedOffset[(size_t) i];
                slot.amplitude = layout.amplitude[(size_t) i];
                slot.invLength = 1.0f / (float) std::max (slot.length, 1);
                slot.pending = true;
            }
        }

        float process (float x)
        {
            // Records before reading, so a grain at the write position reads the sample just
            // written. Freeze stops both the writing and the write index.
            if (! settings.freeze)
            {
                buffer[(size_t) writePos] = x;
                writePos = writePos + 1 == bufferLength ? 0 : writePos + 1;
            }

            const std::vector<float>* window = nullptr;

            // Any envelope other than 1 or 2 plays unwindowed, with env left at 1.
            if (settings.envelope == 1) window = &triangle;
            if (settings.envelope == 2) window = &hann;

            float env = 1.0f;
            float sum = 0.0f;

            for (int i = 0; i < settings.density; ++i)
            {
                auto& slot = slots[(size_t) i];
                const int end = slot.start + slot.length;

                // A segment reaching the buffer's end stops the loop. The sum so far is returned
                // without out_gain, later slots are skipped and firstSample stays set.
                if (end >= bufferLength)
                    return sum;

                if (window != nullptr)
                {
                    // The phase runs from 0 to 1 across the segment, and truncating phase × 2047
                    // picks the entry. For example, halfway gives 1023.5, which selects entry
                    // 1023.
                    const float phase = std::clamp ((slot.position - (float) slot.start) * slot.invLength, 0.0f, 1.0f);
                    env = (*window)[(size_t) (int) (phase * 2047.0f)];
                }

                float p = slot.position;

                if (p < 0.0f || p > (float) (bufferLength - 1))
                {
                    p = 0.0f;
                    slot.position = 0.0f;
                }

                const int idx = (int) p;
                const float frac = p - (float) idx;
                const float s0 = buffer[(size_t) idx];
                // At the last index the next sample is buffer[0], so interpolation wraps round the
                // circular buffer.
                const float s1 = p < (float) (bufferLength - 1) ? buffer[(size_t) idx + 1] : buffer[0];
                const float sample = (s1 - s0) * frac + s0;
                // env is multiplied by amplitude first, which fixes the rounding order. The test
                // compares with ==, so a regrouped product could differ in the last bit.
                sum = sum + sample * (env * slot.amplitude);

                float np = p + (slot.speedOffset + settings.speed);

                // Forward overshoot wraps back into the segment: start 100, length 50 and np 151.5
                // give 101.5. A backward speed moves below start without wrapping.
                while (np >= (float) end)
                    np = (np - (float) end) + (float) slot.start;

                slot.position = np;

                // A pending segment is taken when the position wrapped or stepped backwards (p >
                // np), or on the very first sample processed. A segment that would reach the
                // buffer's end is dropped, but pending is cleared either way.
                if (slot.pending && (p > np || firstSample))
                {
                    if (slot.nextStart + slot.nextLength < bufferLength)
                    {
                        slot.start = slot.nextStart;
                        slot.length = slot.nextLength;
                        slot.position = (float) slot.nextStart;
                        slot.invLength = 1.0f / (float) std::max (slot.nextLength, 1);
                    }

                    slot.pending = false;
                }
            }

            firstSample = false;
            return sum * settings.out_gain;
        }

        // 176400 samples is four seconds at the starting rate of 44100 Hz.
        int bufferLength = 176400;
        std::vector<float> buffer = std::vector<float> (176400, 0.0f);
        int writePos = 0;
        std::vector<Slot> slots = std::vector<Slot> (64);
        double sampleRate = 44100.0;
        bool firstSample = true;
        GrainSettings settings;
        std::vector<float> triangle, hann;
    };

    struct ReferenceCase
    {
        const char* name;
        int density, envelope;
        float size, speed, sizeRnd, speedRnd, ampRnd, outGain;
    };

    // Lets gtest print a case by its name in failure messages.
    std::ostream& operator<< (std::ostream& out, const ReferenceCase& c)
    {
        return out << c.name;
    }

    class GranulizerReference : public ::testing::TestWithParam<ReferenceCase> {};
}

TEST_P (GranulizerReference, MatchesThePlainImplementationSampleForSample)
{
    const auto& c = GetParam();
    GrainSettings settings;
    settings.density = c.density;
    settings.envelope = c.envelope;
    settings.size = c.size;
    settings.speed = c.speed;
    settings.size_rnd = c.sizeRnd;
    settings.speed_rnd = c.speedRnd;
    settings.amp_rnd = c.ampRnd;
    settings.out_gain = c.outGain;

    Granulizer granulizer;
    ReferenceGranulizer reference;

    // 100 Hz makes a buffer of 401 samples, so grains wrap and re-adopt often.
    granulizer.setSampleRate (100.0);
    reference.setSampleRate (100.0);
    ASSERT_EQ (granulizer.getBufferLength(), reference.bufferLength);

    juce::Random layoutGenerator (77);
    juce::Random input (5);
    int sounding = 0;

    for (int n = 0; n < 6000; ++n)
    {
        if (n % 500 == 0)
        {
            // Freeze is on for every fourth span of 500 samples, starting at n = 1500, 3500 and
            // 5500.
            settings.freeze = (n / 500) % 4 == 3;
            const auto layout = Granulizer::drawLayout (settings, granulizer.getBufferLength(), layoutGenerator);
            granulizer.adopt (settings, &layout);
            reference.adopt (settings, layout);
        }

        const float x = input.nextFloat() * 2.0f - 1.0f;
        const float y = granulizer.processSample (x);
        ASSERT_EQ (y, reference.process (x)) << "sample " << n;

        if (y != 0.0f)
            ++sounding;
    }

    // More than half of the 6000 outputs must be non-zero, so the match cannot come from both
    // staying silent.
    EXPECT_GT (sounding, 3000);
}

// The lambda names each instantiation after its case, for example .../hann.
INSTANTIATE_TEST_SUITE_P (Cases, GranulizerReference, ::testing::Values (
    ReferenceCase { "plain",        8, 0,  50.0f,  1.0f, 0.0f, 0.0f, 0.0f, 1.0f },
    ReferenceCase { "triangle",     8, 1,  50.0f,  1.3f, 0.5f, 0.4f, 0.6f, 0.8f },
    ReferenceCase { "hann",        64, 2, 120.0f,  0.7f, 0.5f, 0.4f, 0.6f, 1.0f },
    ReferenceCase { "backwards",   16, 0,  80.0f, -0.6f, 0.3f, 0.2f, 0.3f, 1.0f },
    ReferenceCase { "fast",        16, 1,  60.0f,  2.5f, 0.2f, 0.4f, 0.0f, 0.5f },
    ReferenceCase { "tinyGrains",  32, 0,   3.0f,  7.5f, 0.5f, 0.5f, 0.5f, 1.0f },
    ReferenceCase { "wholeBuffer",  8, 2, 420.0f,  1.0f, 0.2f, 0.1f, 0.1f, 1.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
