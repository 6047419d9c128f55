#pragma once

#include "tools/host/AudioData.h"

namespace vesmarhost
{

class VstPluginInstance;

/** Runs audio through a prepared plug-in, block by block, the way a host's
    audio callback does: separate input and output buffers, at most the
    prepared block size per call.
*/
struct Renderer
{
    /** Processes input (any number of channels: a mono input feeds every
        plug-in input, further channels are dropped, missing ones are silent)
        and returns the plug-in's outputs. */
    static AudioData render (VstPluginInstance& plugin, const AudioData& input, int blockSize);
};

} // namespace vesmarhost
