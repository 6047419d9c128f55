#include "plugin/EditorIdleTurn.h"

namespace
{
    // Shared by every instance, like the event loop it guards.
    std::atomic_flag idleRunning = ATOMIC_FLAG_INIT;
}

EditorIdleTurn::EditorIdleTurn() noexcept
    : taken (! idleRunning.test_and_set (std::memory_order_acquire))
{
}

EditorIdleTurn::~EditorIdleTurn()
{
    if (taken)
        idleRunning.clear (std::memory_order_release);
}
