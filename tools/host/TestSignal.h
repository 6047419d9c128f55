#pragma once

#include "tools/host/AudioData.h"

#include <string>
#include <vector>

namespace vesmarhost
{

/** Generated stereo test signals, the same on every run. */
struct TestSignal
{
    /** The signal names: "notes" (decaying tones, the default), "sine"
        (440 Hz), "noise" (white), "sweep" (20 Hz to 20 kHz) and "silence". */
    static std::vector<std::string> getNames();

    /** Two channels of the named signal at -6 dBFS peak or below; throws
        std::invalid_argument for an unknown name. */
    static AudioData generate (const std::string& name, double sampleRate, double seconds);
};

} // namespace vesmarhost
