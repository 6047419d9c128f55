#pragma once

#include "tools/host/AudioData.h"

#include <string>

namespace vesmarhost
{

/** Reading and writing RIFF WAVE files.

    Reads 8, 16, 24 and 32-bit integer PCM and 32 and 64-bit float files
    (plain or extensible format); writes 32-bit float.
*/
struct WavFile
{
    /** Reads a file; throws std::runtime_error saying what is wrong with it. */
    static AudioData read (const std::string& path);

    /** Writes 32-bit float samples; throws std::runtime_error when it cannot. */
    static void write (const std::string& path, const AudioData& audio);
};

} // namespace vesmarhost
