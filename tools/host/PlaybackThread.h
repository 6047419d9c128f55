#pragma once

#include "tools/host/AudioData.h"

#include <atomic>
#include <thread>

namespace vesmarhost
{

class VstPluginInstance;

/** A host's audio thread for one prepared plug-in: feeds it a signal in
    blocks, over and over, at the pace the audio would play, until stopped.
    The editor meanwhile runs on the thread that opened it, as in a host. */
class PlaybackThread
{
public:
    /** Starts playing at once. The plug-in must be prepared for the signal's
        sample rate and for blocks of blockSize samples, and outlive this. */
    PlaybackThread (VstPluginInstance& plugin, AudioData signal, int blockSize);

    /** Stops after the block in progress. */
    ~PlaybackThread();

    /** The number of blocks processed so far. */
    long getBlocksPlayed() const noexcept   { return blocksPlayed.load(); }

private:
    void play();

    VstPluginInstance& plugin;
    const AudioData signal;
    const int blockSize;
    std::atomic<bool> shouldStop { false };
    std::atomic<long> blocksPlayed { 0 };
    std::thread thread;
};

} // namespace vesmarhost
