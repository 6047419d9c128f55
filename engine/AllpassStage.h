#pragma once

#include <juce_core/juce_core.h>

#include "engine/AllpassSettings.h"

/** An all-pass delay, (z^-D - g) / (1 - g z^-D), over a one-second circular buffer.

    The delay always stays within 0..bufferSize, so every read lands inside
    the buffer.
*/
class AllpassStage
{
public:
    AllpassStage();

    /** Reallocates one second of zeroed buffer at the rate and rescales the
        delay, which grows by one sample on every call. Preparation only.
    */
    void setSize (double newSampleRate);

    /** Sets the gain, and the delay from whole milliseconds at the current rate. */
    void setParameters (const AllpassSettings& settings) noexcept;

    /** Inline: the processor's audio loop runs it for both channels side by side. */
    float processSample (float input) noexcept;

    /** Silences the delay line in place, keeping its size, delay and gain.
        Allocates nothing, so the audio thread may call it. */
    void clear() noexcept;

    int getDelay() const noexcept          { return delay; }
    int getBufferSize() const noexcept     { return bufferSize; }
    float getGain() const noexcept         { return gain; }
    double getSampleRate() const noexcept  { return sampleRate; }

private:
    juce::HeapBlock<float> buffer;
    int bufferSize = 44100;
    int readPos = 0;
    int writePos = 0;
    double sampleRate = 44100.0;
    float gain = 0.0f;
    int delay = 1;

    JUCE_DECLARE_NON_COPYABLE (AllpassStage)
};

inline float AllpassStage::processSample (float input) noexcept
{
    readPos = writePos - delay;

    if (readPos < 0)
        readPos += bufferSize;

    const float d = buffer[readPos];
    const float w = gain * d + input;
    buffer[writePos] = w;

    if (++writePos >= bufferSize)
        writePos = 0;

    return d - gain * w;
}
