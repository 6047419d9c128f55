#pragma once

#include "processor/settings/EngineSettings.h"
#include "processor/settings/LatestValueMailbox.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <mutex>

/** Where every writer of engine settings (the randomisers, the host-state
    restore, preset loading) changes them, and where the audio thread picks
    them up.

    The store keeps the settings as last written. A writer edits a copy under
    the writers' mutex (writers wait for one another, never for the audio
    thread); when the edit is done, every granulizer whose layout settings
    changed gets a freshly drawn grain layout, and the whole record is
    published through a wait-free mailbox. At the start of each block the
    audio thread takes the newest record, if there is one, without waiting,
    locking or allocating: a change takes effect at the next block.

    Readers of the settings (saving the state or a preset) read the store,
    never the audio-side engine objects.

    Grain sizes are held in samples at the store's rate. A size that a
    restore read from milliseconds keeps those milliseconds (see
    EngineSettings) until a block has played it: a preparation at another
    rate before then converts them again at that rate, so a state restored
    before the instance is prepared plays and saves as it was saved. Once
    played, a size stays the same number of samples whatever the rate.
*/
class EngineSettingsStore
{
public:
    /** The diffusers' damping that block processing imposes before every block. */
    static constexpr float blockDamping = 0.7f;

    /** Starts from the engine objects' settings as they were built. */
    EngineSettingsStore (const EngineSettings& initialSettings, double sampleRate, int granulizerBufferLength);

    //==============================================================================
    // Writers: any thread but the audio thread.

    /** Lets change (a callable taking EngineSettings&) modify the settings,
        then publishes them. Only the settings records need changing: layouts
        and revisions are the store's business. Runs under the writers' mutex,
        so edits never interleave; change must not call edit or read itself.

        Restored milliseconds start empty in the record change sees: a
        granulizer whose size change leaves alone keeps its own, one whose
        size it changes loses them, unless change gives it new ones.

        For instance:
            store.edit ([] (EngineSettings& s) { s.resonators[0][1].freq = 440.0f; });
    */
    template <typename Change>
    void edit (Change&& change)
    {
        const std::lock_guard<std::mutex> lock (writersMutex);
        beginEdit();
        change (draft);
        commitEdit();
    }

    /** The settings as last written, as a saved state should hold them. */
    EngineSettings read() const;

    /** The rate the engine is prepared for: grain sizes drawn or read in
        milliseconds turn into samples at this rate. */
    double getSampleRate() const noexcept;

    //==============================================================================
    // Preparation (never while a block is processed).

    /** The engine is now prepared for this rate, and its granulizers' buffers
        are this long; layouts drawn from now on fit them. At a new rate,
        restored sizes that have not played yet are converted again from their
        milliseconds and published, to be taken with takeLatest(). */
    void setSampleRate (double newSampleRate, int granulizerBufferLength);

    //==============================================================================
    // The audio thread (or the preparation, never both at once).

    /** The newest published settings if any arrived since the last call,
        otherwise nullptr. Valid until the next call. Wait-free. */
    const EngineSettings* takeLatest() noexcept;

    /** A block has been processed with the settings of this revision (so its
        diffusers ran with the block damping). Wait-free. */
    void markProcessed (std::uint64_t revision) noexcept;

    /** The engine has played at least one frame with the settings of this
        revision, at a rate it supports: restored sizes up to it have played.
        Wait-free. */
    void markPlayed (std::uint64_t revision) noexcept;

private:
    void beginEdit();
    void commitEdit();
    void imposeBlockDampingWhereProcessed (EngineSettings& settings) const noexcept;
    void forgetPlayedRestoredSizes (EngineSettings& settings) const noexcept;

    mutable std::mutex writersMutex;
    EngineSettings truth;
    EngineSettings draft;

    // The revision that last wrote each diffuser's damping: once a block has
    // run with that revision or a later one, the damping reads as blockDamping.
    std::array<std::uint64_t, EngineSettings::numChannels> dampingWrittenAt {};

    // The revision that last gave each granulizer restored milliseconds: once
    // a block has run with that revision or a later one, they are forgotten.
    std::array<std::array<std::uint64_t, EngineSettings::numChannels>, EngineSettings::numChains> sizeRestoredAt {};

    LatestValueMailbox<EngineSettings> mailbox;

    std::atomic<double> sampleRate;
    std::atomic<int> bufferLength;
    std::atomic<std::uint64_t> processedRevision { 0 };
    std::atomic<std::uint64_t> playedRevision { 0 };

    JUCE_DECLARE_NON_COPYABLE (EngineSettingsStore)
};
