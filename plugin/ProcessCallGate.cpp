#include "plugin/ProcessCallGate.h"

#include <thread>

// Both sides announce themselves before they look at the other (a process
// call counts itself in, then reads the flag; a reconfiguration raises the
// flag, then reads the count), with sequentially consistent atomics: either
// the process call sees the flag and turns back, or the reconfiguration sees
// the call and waits for it to leave.

ProcessCallGate::Passage::Passage (ProcessCallGate& gateToPass) noexcept
    : gate (gateToPass)
{
    gate.callsInside.fetch_add (1);
    entered = ! gate.closed.load();

    if (! entered)
        gate.callsInside.fetch_sub (1);
}

ProcessCallGate::Passage::~Passage()
{
    if (entered)
        gate.callsInside.fetch_sub (1);
}

//==============================================================================
ProcessCallGate::Closure::Closure (ProcessCallGate& gateToClose)
    : gate (gateToClose),
      lock (gate.reconfigurations)
{
    close();
}

ProcessCallGate::Closure::Closure (ProcessCallGate& gateToClose, std::try_to_lock_t)
    : gate (gateToClose),
      lock (gate.reconfigurations, std::try_to_lock)
{
    if (lock.owns_lock())
        close();
}

void ProcessCallGate::Closure::close()
{
    if (gate.closureDepth++ > 0)
        return;

    gate.closed.store (true);

    // A process call inside finishes its block; one that comes now turns back.
    while (gate.callsInside.load() != 0)
        std::this_thread::yield();
}

ProcessCallGate::Closure::~Closure()
{
    if (lock.owns_lock() && --gate.closureDepth == 0)
        gate.closed.store (false);
}
