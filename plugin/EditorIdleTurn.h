#pragma once

#include <atomic>

/** A host's idle call for the editor, one at a time in the whole process.

    The framework runs its editors' events from the host's idle calls, in one
    event loop shared by every instance, and that loop breaks when two threads
    run it at once (hosts idle each plug-in from the thread it was opened on).
    So an idle call takes its turn here first. One that finds another idle
    call running skips its turn rather than wait for it: the call that runs
    handles whatever is pending, for every editor, and the host idles again
    soon anyway.
*/
class EditorIdleTurn
{
public:
    /** Takes the turn if no other idle call has it. */
    EditorIdleTurn() noexcept;

    /** Gives the turn back, if it was taken. */
    ~EditorIdleTurn();

    /** False when another idle call had the turn: this one must do nothing. */
    bool isTaken() const noexcept    { return taken; }

private:
    const bool taken;

    EditorIdleTurn (const EditorIdleTurn&) = delete;
    EditorIdleTurn& operator= (const EditorIdleTurn&) = delete;
};
