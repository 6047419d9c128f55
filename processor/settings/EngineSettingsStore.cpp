/*
 * Keeps the authoritative engine settings (truth) and a working copy (draft) that writers change
 * under writersMutex. commitEdit numbers the draft with the next revision, redraws the grain
 * layouts whose settings changed, makes the draft the truth and publishes it through the mailbox.
 * The audio thread reports back through two atomics: the last revision processed and the last
 * played. Reads and edits use these to apply the block damping and to drop restored milliseconds
 * that have played. A rate change converts unplayed restored sizes again and publishes the result
 * as an ordinary edit.
 */
#include "processor/settings/EngineSettingsStore.h"

#include "engine/Granulizer.h"

namespace
{
    EngineSettings withFirstRevision (EngineSettings settings)
    {
        // Starting at 1 means the processed and played revisions, which start at 0, count nothing
        // as run until the audio thread reports it.
        settings.revision = 1;
        return settings;
    }
}

EngineSettingsStore::EngineSettingsStore (const EngineSettings& initialSettings,
                                          double initialSampleRate,
                                          int granulizerBufferLength)
    : truth (withFirstRevision (initialSettings)),
      draft (truth),
      mailbox (truth),
      sampleRate (initialSampleRate),
      bufferLength (granulizerBufferLength)
{
    // The initial dampings count as written at revision 1, so read() shows them, not blockDamping,
    // until a block reports revision 1 or later as processed.
    dampingWrittenAt.fill (truth.revision);
}

EngineSettings EngineSettingsStore::read() const
{
    const std::lock_guard<std::mutex> lock (writersMutex);
    // Both overlays work on this copy, so read() leaves truth unchanged.
    auto settings = truth;
    imposeBlockDampingWhereProcessed (settings);
    forgetPlayedRestoredSizes (settings);
    return settings;
}

double EngineSettingsStore::getSampleRate() const noexcept
{
    return sampleRate.load();
}

void EngineSettingsStore::setSampleRate (double newSampleRate, int granulizerBufferLength)
{
    const std::lock_guard<std::mutex> lock (writersMutex);
    // The exchange stores the new rate and hands back the old one to compare against.
    const auto previousRate = sampleRate.exchange (newSampleRate);
    bufferLength.store (granulizerBufferLength);

    // At the same rate only the buffer length changes; nothing is converted or published.
    if (newSampleRate == previousRate)
        return;

    // Restored sizes that have not played yet mean their milliseconds at the
    // rate that plays them: this one. Converted from the milliseconds, never
    // from the samples they made at the old rate, so nothing drifts however
    // often the rate changes before they play.
    beginEdit();
    bool anyConverted = false;

    for (size_t k = 0; k < (size_t) EngineSettings::numChains; ++k)
    {
        for (size_t ch = 0; ch < (size_t) EngineSettings::numChannels; ++ch)
        {
            // Reads truth, because beginEdit has just cleared the draft's milliseconds and has
            // already dropped from truth the ones that played.
            if (const auto milliseconds = truth.granulizers[k][ch].restoredMilliseconds)
            {
                auto& entry = draft.granulizers[k][ch];
                // The same milliseconds give a different number of samples at the new rate.
                entry.settings.size = Granulizer::sizeFromMilliseconds (*milliseconds, newSampleRate);
                // Put back so commitEdit records this revision in sizeRestoredAt and the size
                // stays convertible until it plays.
                entry.restoredMilliseconds = milliseconds;
                anyConverted = true;
            }
        }
    }

    // Publishes only if a size changed, so a rate change with nothing to convert leaves the
    // revision unchanged.
    if (anyConverted)
        commitEdit();
}

const EngineSettings* EngineSettingsStore::takeLatest() noexcept
{
    return mailbox.takeLatest();
}

void EngineSettingsStore::markProcessed (std::uint64_t revision) noexcept
{
    processedRevision.store (revision, std::memory_order_release);
}

void EngineSettingsStore::markPlayed (std::uint64_t revision) noexcept
{
    playedRevision.store (revision, std::memory_order_release);
}

//==============================================================================
void EngineSettingsStore::beginEdit()
{
    // A damping that a block has overridden since it was written reads as the
    // block's; an edit that writes a damping again must see it change.
    imposeBlockDampingWhereProcessed (truth);
    // Truth takes the overlays before it is copied, so commitEdit compares against what the audio
    // side now runs. For example, if damping 0.3 was written at revision 5 and revision 5 has been
    // processed, truth now reads 0.7, and an edit that sets 0.3 again registers as a change.
    forgetPlayedRestoredSizes (truth);
    draft = truth;

    // Cleared so that a change that alters a size drops the old milliseconds; commitEdit restores
    // them from truth when the size is left unchanged.
    for (auto& chain : draft.granulizers)
        for (auto& entry : chain)
            entry.restoredMilliseconds.reset();
}

void EngineSettingsStore::commitEdit()
{
    // Always one above truth, so revisions rise strictly with every publication.
    draft.revision = truth.revision + 1;

    const auto length = bufferLength.load();

    for (int chain = 0; chain < EngineSettings::numChains; ++chain)
    {
        for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
        {
            const auto& before = truth.granulizers[(size_t) chain][(size_t) channel];
            auto& after = draft.granulizers[(size_t) chain][(size_t) channel];

            // Layout and generation always come from truth, so whatever change did to them is
            // discarded.
            after.layout = before.layout;
            after.layoutGeneration = before.layoutGeneration;

            // New milliseconds record this revision. An unchanged size keeps the old milliseconds
            // and its older sizeRestoredAt entry. A changed size without new milliseconds stays
            // empty.
            if (after.restoredMilliseconds.has_value())
                sizeRestoredAt[(size_t) chain][(size_t) channel] = draft.revision;
            else if (after.settings.size == before.settings.size)
                after.restoredMilliseconds = before.restoredMilliseconds;

            // A new layout is drawn for the current buffer length, and the generation rises so the
            // audio side adopts it exactly once.
            if (Granulizer::layoutChanged (before.settings, after.settings))
            {
                after.layout = Granulizer::drawLayout (after.settings, length);
                ++after.layoutGeneration;
            }
        }
    }

    // A changed damping restarts that diffuser's count, so it reads as written until a block
    // processes this revision.
    for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
        if (draft.diffusers[(size_t) channel].damp != truth.diffusers[(size_t) channel].damp)
            dampingWrittenAt[(size_t) channel] = draft.revision;

    truth = draft;
    // The mailbox receives truth only after truth has been fully updated.
    mailbox.publish (truth);
}

void EngineSettingsStore::imposeBlockDampingWhereProcessed (EngineSettings& settings) const noexcept
{
    // The acquire pairs with the release in markProcessed. A diffuser whose damping was written at
    // or before the processed revision reads blockDamping.
    const auto processed = processedRevision.load (std::memory_order_acquire);

    for (int channel = 0; channel < EngineSettings::numChannels; ++channel)
        if (processed >= dampingWrittenAt[(size_t) channel])
            settings.diffusers[(size_t) channel].damp = blockDamping;
}

void EngineSettingsStore::forgetPlayedRestoredSizes (EngineSettings& settings) const noexcept
{
    const auto played = playedRevision.load (std::memory_order_acquire);

    for (size_t k = 0; k < (size_t) EngineSettings::numChains; ++k)
        for (size_t ch = 0; ch < (size_t) EngineSettings::numChannels; ++ch)
            if (played >= sizeRestoredAt[k][ch])
                settings.granulizers[k][ch].restoredMilliseconds.reset();
}
