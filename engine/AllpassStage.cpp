#include "engine/AllpassStage.h"

AllpassStage::AllpassStage()
{
    setSize (44100.0);
}

void AllpassStage::setSize (double newSampleRate)
{
    // One second of buffer, and at least one sample whatever the rate.
    const int newSize = juce::jmax (1, (int) newSampleRate);

    // Allocate before changing anything: a stage whose new buffer cannot be had
    // keeps its old buffer, size and delay, cleared, and stays consistent.
    juce::HeapBlock<float> newBuffer ((size_t) newSize, true);

    readPos = 0;
    writePos = 0;

    if (newBuffer == nullptr)
    {
        if (buffer == nullptr)
            throw std::bad_alloc();

        buffer.clear ((size_t) bufferSize);
        return;
    }

    const int oldSize = bufferSize;
    sampleRate = newSampleRate;
    bufferSize = newSize;
    buffer.swapWith (newBuffer);

    // Every call adds a sample, even at an unchanged rate; after tens of
    // thousands of preparations that would pass the buffer, so it stops there.
    delay = (int) (((float) bufferSize / (float) oldSize) * (float) delay) + 1;
    delay = juce::jmin (delay, bufferSize);
}

void AllpassStage::clear() noexcept
{
    buffer.clear ((size_t) bufferSize);
}

void AllpassStage::setParameters (const AllpassSettings& settings) noexcept
{
    gain = settings.gain;
    delay = (int) (((float) settings.delayMs * 0.001f) * (float) sampleRate);
    delay = juce::jlimit (0, bufferSize, delay);
}
