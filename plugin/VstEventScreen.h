#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstddef>

/** Screens the event lists a host hands in before each block, so that the
    framework's wrapper only ever copies events it can read.

    The plug-in accepts MIDI and reads none of it; the events reach the
    processor only because the framework hands them on. So whatever the
    framework would trip over is left out here: a list that is no list,
    events that are no event, and every system-exclusive message, whose data
    the framework would copy into a MIDI buffer that holds a couple of
    kilobytes, growing it on the audio thread for a longer one (and reading
    whatever a broken one points at). A block's events are capped as well:
    the framework keeps them in a buffer sorted by time, each new one placed
    after a scan of those before it, so a flood of them would cost the audio
    thread time that grows with the square of their number (seconds for a
    few hundred thousand), and memory, for nothing. The cap keeps them within
    the room the framework reserves when the plug-in is switched on.

    Audio thread only, like the requests it screens; allocates nothing.
*/
class VstEventScreen
{
public:
    /** The most events handed on for one block: more than any track sends
        to one block, and within the room the framework reserves for them. */
    static constexpr int maximumEventsPerBlock = 256;

    VstEventScreen() noexcept;

    /** The well-formed events of `incoming`, in their order, as many as the
        block has room left for, in a list of this object's own that stays
        valid until the next call. An empty list when there is none. */
    VstEvents* screen (const VstEvents* incoming) noexcept;

    /** The events handed on so far have been used up (a block was processed,
        or the plug-in was switched on): the next block has its full room. */
    void startNextBlock() noexcept    { eventsThisBlock = 0; }

    /** Whether the event is handed on: one that exists and is no
        system-exclusive message. */
    static bool isHandedOn (const VstEvent* event) noexcept;

private:
    int eventsThisBlock = 0;

    // A list as the interface lays it out: a header and then the pointers.
    alignas (VstEvents) unsigned char storage[sizeof (VstEvents) + maximumEventsPerBlock * sizeof (VstEvent*)];
    VstEvents* const list;

    VstEventScreen (const VstEventScreen&) = delete;
    VstEventScreen& operator= (const VstEventScreen&) = delete;
};
