/*
 * Sizes storage for one silent channel plus one per output, blockSize doubles each; unchanged
 * sizes keep it.
 */
#include "plugin/MissingChannelStandIns.h"

void MissingChannelStandIns::prepare (int numOutputs, int blockSize)
{
    if (numOutputs == preparedOutputs && blockSize == samplesPerChannel)
        return;

    storage = std::make_unique<double[]> ((size_t) (1 + numOutputs) * (size_t) blockSize);
    preparedOutputs = numOutputs;
    samplesPerChannel = blockSize;
}
