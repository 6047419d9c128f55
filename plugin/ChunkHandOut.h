#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

/** Hands the host its state chunks so that every host thread keeps what it
    was handed.

    The framework's wrapper keeps one chunk for the whole instance: every
    get-chunk request replaces it and every set-chunk request frees it, while
    another host thread may still be reading the one it was handed (hosts save
    from several threads at once: an autosave while the user saves). So the
    host's chunk requests pass through here, one at a time. A get-chunk
    request copies the framework's chunk into memory of the asking thread's
    own and hands the host that; it stays whole and unchanged until the same
    thread asks again or the instance closes, whatever other threads do.

    The framework's own chunk is freed again at once, by the framework, on
    the asking thread: nothing is left for the wrapper's timer to free while
    a copy is being made.

    One copy is kept per thread that ever asked, for as long as the instance
    lives.
*/
class ChunkHandOut
{
public:
    ChunkHandOut() = default;

    /** Passes a get-chunk or set-chunk request on to the framework's record.
        A get-chunk request without a place for the pointer gets 0. */
    VstIntPtr pass (AEffect& framework, int opcode, int index, VstIntPtr value, void* ptr, float opt);

private:
    VstIntPtr handOut (AEffect& framework, int index, VstIntPtr value, void** data, float opt);

    // Recursive: a restore tells the host of the parameters it changes, and a
    // host may ask for the state again from inside that call.
    std::recursive_mutex requests;
    std::map<std::thread::id, std::vector<char>> copies;

    ChunkHandOut (const ChunkHandOut&) = delete;
    ChunkHandOut& operator= (const ChunkHandOut&) = delete;
};
