#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include "engine/GrainLayout.h"
#include "engine/GrainSettings.h"
#include "engine/GrainWindows.h"

/** The first stage of every chain: records its input into a four-second
    circular buffer and plays back up to 64 looping, optionally windowed grains.

    Changing settings happens in two halves so that a writer on another thread
    never has the audio thread see a half-written layout:
      - drawLayout() draws a fresh random layout into a plain record (writer side);
      - adopt() takes the settings and, when given, a drawn layout in one step
        (audio side: no allocation, no lock, no system call).
    setParameters() does both at once for single-threaded use.

    The static tree conversions are shared by getState()/setState() and by the
    processor's state code, so both read and write exactly the same trees.
*/
class Granulizer
{
public:
    static constexpr int numSlots = GrainLayout::numSlots;

    Granulizer();

    //==============================================================================
    /** Adapts the buffer and the segment lengths to a new rate; a call at the
        current rate changes nothing. Allocates: preparation only.
    */
    void setSampleRate (double newSampleRate);

    /** Clears the recording and returns every segment start to 0. */
    void reset();

    /** Records one sample and returns the windowed sum of the grains. */
    float processSample (float input) noexcept;

    /** The same as processSample for each of numSamples samples in turn, with
        the same results to the bit; faster, since it runs four grain slots side
        by side in SIMD lanes over a stretch of samples. input and output may
        be the same. */
    void processBlock (const float* input, float* output, int numSamples) noexcept;

    //==============================================================================
    /** Takes the record and, when the layout changed, draws new segments. */
    void setParameters (const GrainSettings& newSettings);

    /** True when going from `current` to `next` needs a fresh layout: density,
        size, size_rnd, speed_rnd or amp_rnd differ (a NaN counts as a difference).
        envelope, speed, out_gain and freeze never count.
    */
    static bool layoutChanged (const GrainSettings& current, const GrainSettings& next) noexcept;

    /** Draws a layout for a buffer of `bufferLength` samples from a freshly,
        randomly seeded generator.
    */
    static GrainLayout drawLayout (const GrainSettings& settings, int bufferLength);

    /** Draws a layout from the given generator: five draws per slot. */
    static GrainLayout drawLayout (const GrainSettings& settings, int bufferLength, juce::Random& generator);

    /** Audio side: copies the settings, and when a layout is given, makes its
        speed offsets and amplitudes act at once and leaves its segments pending
        until each slot wraps.
    */
    void adopt (const GrainSettings& newSettings, const GrainLayout* drawnLayoutOrNull) noexcept;

    //==============================================================================
    /** A new tree of the given type holding the eight stored settings. */
    juce::ValueTree getState (const juce::String& type) const;

    /** Reads the settings back from a tree (an invalid tree changes nothing). */
    void setState (const juce::ValueTree& tree);

    /** The eight stored settings as a tree; the size in milliseconds at `sampleRate`. */
    static juce::ValueTree settingsToTree (const GrainSettings& settings, double sampleRate,
                                           const juce::String& type);

    /** Settings from a tree, missing properties taking their defaults and every
        value brought into the limits below; the size is converted to samples at
        `sampleRate`. freeze is always false. An invalid tree gives the defaults,
        so a caller that must leave things as they were checks validity first,
        as setState() does.
    */
    static GrainSettings settingsFromTree (const juce::ValueTree& tree, double sampleRate);

    /** The milliseconds a tree's "size" holds (100 when missing), brought
        into 0..maxSizeMilliseconds. */
    static float sizeMillisecondsFromTree (const juce::ValueTree& tree);

    /** The size in samples that stored milliseconds make at `sampleRate`,
        brought into 1..maxSizeFromTree (sampleRate), as settingsFromTree reads it. */
    static float sizeFromMilliseconds (float milliseconds, double sampleRate) noexcept;

    /** A size in samples as the milliseconds stored in a tree. Among the floats
        within two steps of size * 1000 / rate, the one that reads back as the
        same size, preferring that quotient itself.
    */
    static float samplesToMilliseconds (float samples, double sampleRate) noexcept;

    /** Stored milliseconds as a size in samples: ms * 0.001 in float, times the rate in double. */
    static float millisecondsToSamples (float milliseconds, double sampleRate) noexcept;

    //==============================================================================
    const GrainSettings& getSettings() const noexcept     { return settings; }
    int getBufferLength() const noexcept                 { return bufferLength; }
    double getSampleRate() const noexcept                { return sampleRate; }

    /** A copy of one grain slot, for inspection. */
    struct Slot
    {
        float position;
        int start, length;
        float speedOffset, amplitude;
        bool pending;
        int nextStart, nextLength;
        float invLength;
    };

    Slot getSlot (int index) const noexcept;

    //==============================================================================
    /** Limits that settings read from a tree are brought into. */
    static constexpr int maxDensity = numSlots;
    static constexpr float maxSpeed = 64.0f;            // speed and speed_rnd, either sign
    static constexpr float maxGain = 16.0f;             // out_gain and amp_rnd, either sign
    static constexpr double maxSizeMilliseconds = 1.0e7;

    /** The largest size a tree may give at a rate: two samples short of the
        four-second buffer, so that drawn starts never fall before the first sample.
    */
    static float maxSizeFromTree (double sampleRate) noexcept;

    static constexpr const char* densityProperty  = "density";
    static constexpr const char* envelopeProperty = "envelope";
    static constexpr const char* sizeProperty     = "size";
    static constexpr const char* speedProperty    = "speed";
    static constexpr const char* sizeRndProperty  = "size_rnd";
    static constexpr const char* speedRndProperty = "speed_rnd";
    static constexpr const char* ampRndProperty   = "amp_rnd";
    static constexpr const char* outGainProperty  = "out_gain";

private:
    /** Puts a read position that one step carried past the segment's end back
        inside it. Laps beyond a few (a step many segments long, or not finite)
        are folded at once.
    */
    static float wrapIntoSegment (float newPosition, float segmentStart, float segmentEnd) noexcept;

    static constexpr int maxWrapLaps = 4;

    /** samplesToMilliseconds, allowed once to move a size that no milliseconds
        make at this rate to the nearest one that they do.
    */
    static float storedMilliseconds (float samples, double sampleRate, bool mayStoreNearestReachable) noexcept;

    /** processBlock's stretch: at most maxStretch samples. */
    void processStretch (const float* input, float* output, int numSamples) noexcept;
    static constexpr int maxStretch = 256;

    /** Slots that run side by side, one per SIMD lane. */
    static constexpr int lanes = 4;

    /** What the slots of one stretch share. */
    struct Stretch
    {
        float* samples;
        const float* window;
        int numSamples, firstWrite;
        bool recording;
        alignas (16) float overwritten[maxStretch];          // what the stretch's writes replaced
        alignas (16) float sums[maxStretch];                 // the sum of the grains so far, per sample
        alignas (16) int indices[maxStretch][lanes];         // one group's read positions, whole part...
        alignas (16) float fractions[maxStretch][lanes];     // ...and fraction, then its grains
        alignas (16) int windowIndices[maxStretch][lanes];   // one group's window entries
    };

    /** Runs up to `lanes` slots from firstSlot over the stretch, adding their
        grains to its sums in slot order. */
    template <bool withWindow>
    void runSlotGroup (Stretch& stretch, int firstSlot, int slotsInGroup) noexcept;

    /** True when reads from lowest to highest (inclusive) may meet a place
        that the stretch records. */
    bool readsStretchWrites (const Stretch& stretch, int lowest, int highest) const noexcept;

    /** Writes one input sample at writePos and moves on. */
    void record (float* samples, float input) noexcept;

    /** One sample past the buffer's end always holds a copy of sample 0, so a
        read of two neighbours is one load even at the buffer's last sample. */
    static constexpr int guardSamples = 1;

    //==============================================================================
    int bufferLength = 176400;
    juce::AudioBuffer<float> buffer;
    int writePos = 0;

    std::array<float, numSlots> position {};
    std::array<int, numSlots> start {};
    std::array<int, numSlots> length {};
    std::array<float, numSlots> speedOffset {};
    std::array<float, numSlots> amplitude {};
    std::array<bool, numSlots> pending {};
    std::array<int, numSlots> nextStart {};
    std::array<int, numSlots> nextLength {};
    std::array<float, numSlots> invLength {};

    double sampleRate = 44100.0;
    bool firstSample = true;
    GrainSettings settings;

    const GrainWindows& windows;

    JUCE_DECLARE_NON_COPYABLE (Granulizer)
};
