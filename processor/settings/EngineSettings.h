#pragma once

#include "engine/Diffuser.h"
#include "engine/GrainLayout.h"
#include "engine/GrainSettings.h"
#include "engine/Resonator.h"

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>

/** The complete settings of the sound engine's eighteen objects, as one plain
    record: what writers on other threads hand to the audio thread.

    Every granulizer's entry carries the grain layout drawn for its settings
    and a generation number that grows with every new layout, so the audio
    side adopts a layout exactly once however often the record is handed over.
    Grain sizes are samples at the rate the store holds (EngineSettingsStore).
*/
struct EngineSettings
{
    static constexpr int numChains = 4;
    static constexpr int numChannels = 2;

    struct GranulizerEntry
    {
        GrainSettings settings;
        GrainLayout layout;
        std::uint32_t layoutGeneration = 0;

        /** The milliseconds a restored state or preset gave the size, for as
            long as no block has played it: the size means those milliseconds
            at whatever rate the instance then plays at, so a preparation at
            another rate converts them again, and a save writes them as they
            came. Empty for a size that has played or was drawn as samples. */
        std::optional<float> restoredMilliseconds;
    };

    /** [chain 0..3][channel 0..1] */
    std::array<std::array<GranulizerEntry, numChannels>, numChains> granulizers {};

    /** [chain 0..3][channel 0..1] */
    std::array<std::array<ResonatorSettings, numChannels>, numChains> resonators {};

    /** [channel 0..1] */
    std::array<DiffuserSettings, numChannels> diffusers {};

    /** Counts the records published: each one has a larger number than the last. */
    std::uint64_t revision = 0;
};

static_assert (std::is_trivially_copyable_v<EngineSettings>,
               "the audio thread copies engine settings without allocating");
