#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

/** What the guard in front of the framework's VST 2.4 wrapper knows about the
    host's requests before the framework sees them. */
struct VstRequestTable
{
    /** False when the request needs a pointer and the host passed none: the
        framework reads and writes through these without looking (a text to
        compare, a rectangle or a chunk to hand back, pin properties to fill
        in). For the speaker arrangements, `value` carries a pointer too.
        Requests without pointer arguments always have theirs. */
    static bool hasItsPointers (int opcode, VstIntPtr value, const void* ptr) noexcept;

    /** Whether the request concerns the editor: opening, closing, idle time,
        its rectangle or its scale. The framework serves these on the thread
        it runs its editor's events on. */
    static bool concernsEditor (int opcode, int index, VstIntPtr value) noexcept;
};
