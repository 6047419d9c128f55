#pragma once

/** One of the host's process calls, on the thread that makes it, for as long
    as it runs.

    While it processes, the framework calls the host back (for the transport
    position, for the processing level), and hosts answer some of these by
    calling the plug-in in turn: a new block size or rate, a switch off, the
    editor's rectangle. The scope tells these requests apart from those that
    come from the host's other threads, since nothing done for them may wait
    for the process call they are made from, and it keeps those that must wait
    until the call has returned.

    The scopes of a thread form a chain in the thread's own storage, so
    finding one takes no lock and sees no other thread; a thread inside the
    process calls of several plug-ins (a host that processes one from
    another's callback) finds each of them.
*/
class ProcessCallScope
{
public:
    /** Marks the calling thread as inside a process call of `owner`. */
    explicit ProcessCallScope (const void* ownerOfTheCall) noexcept
        : owner (ownerOfTheCall),
          outer (innermost)
    {
        innermost = this;
    }

    ~ProcessCallScope()
    {
        innermost = outer;
    }

    /** The innermost process call of `owner` that the calling thread is
        inside, or nullptr when it is inside none. */
    static ProcessCallScope* ofThisThread (const void* owner) noexcept;

    //==============================================================================
    /** What the host asked for from inside the call, to be done once it has
        returned: the last switch on or off, and whether to close. */
    struct Requests
    {
        enum class Switch { none, off, on };

        Switch switchTo = Switch::none;
        bool close = false;
    };

    void requestSwitch (bool on) noexcept      { requests.switchTo = on ? Requests::Switch::on : Requests::Switch::off; }
    void requestClose() noexcept               { requests.close = true; }

    const Requests& getRequests() const noexcept    { return requests; }

private:
    // The calling thread's innermost scope (defined here, so that the
    // process calls reach it without a call). In the thread's storage from
    // the thread's start: the storage of a library loaded at run time is
    // otherwise allocated on a thread's first use, which for a new audio
    // thread would be inside its first process call.
    [[gnu::tls_model ("initial-exec")]] static inline thread_local ProcessCallScope* innermost = nullptr;

    const void* const owner;
    ProcessCallScope* const outer;
    Requests requests;

    ProcessCallScope (const ProcessCallScope&) = delete;
    ProcessCallScope& operator= (const ProcessCallScope&) = delete;
};
