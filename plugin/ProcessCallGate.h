#pragma once

#include <atomic>
#include <mutex>

/** Keeps the host's process calls apart from the calls that rebuild what
    they use (switching the plug-in on and off, a new block size or rate),
    without ever making the audio thread wait.

    A process call passes through the gate, or finds it closed and turns back
    at once. A reconfiguring call closes the gate and waits until every
    process call inside has left; it keeps new ones out until it is done.
    Reconfiguring calls come from the host's other threads, which may wait;
    they are serialised among themselves and may nest on one thread (a host
    that answers a callback with another request). A thread inside a process
    call must never close the gate: it would wait for itself.
*/
class ProcessCallGate
{
public:
    ProcessCallGate() = default;

    //==============================================================================
    /** A process call's way through the gate, for as long as it exists.
        Wait-free: it takes no lock and never waits. */
    class Passage
    {
    public:
        explicit Passage (ProcessCallGate& gate) noexcept;
        ~Passage();

        /** False when the gate was closed: the call must not go on. */
        bool isOpen() const noexcept    { return entered; }

        Passage (const Passage&) = delete;
        Passage& operator= (const Passage&) = delete;

    private:
        ProcessCallGate& gate;
        bool entered = false;
    };

    //==============================================================================
    /** A reconfiguring call's hold on the gate: built once no process call is
        inside, and keeping new ones out until it is destroyed. */
    class Closure
    {
    public:
        explicit Closure (ProcessCallGate& gate);

        /** Holds the gate only when no other thread's reconfiguration holds
            it: never waits for one (see holdsGate). */
        Closure (ProcessCallGate& gate, std::try_to_lock_t);

        ~Closure();

        /** False when another thread's reconfiguration held the gate. */
        bool holdsGate() const noexcept    { return lock.owns_lock(); }

        Closure (const Closure&) = delete;
        Closure& operator= (const Closure&) = delete;

    private:
        void close();

        ProcessCallGate& gate;
        std::unique_lock<std::recursive_mutex> lock;
    };

private:
    std::atomic<int> callsInside { 0 };
    std::atomic<bool> closed { false };
    std::recursive_mutex reconfigurations;
    int closureDepth = 0;   // guarded by `reconfigurations`

    ProcessCallGate (const ProcessCallGate&) = delete;
    ProcessCallGate& operator= (const ProcessCallGate&) = delete;
};
