/*
 * Counts the heap allocations one thread makes while a counter is alive. In sanitized builds it
 * registers hooks with the sanitizer's allocator; otherwise it defines the C allocation functions,
 * which note each call and forward to the __libc_ entry points. A constructor zeroes the
 * process-wide tally and switches counting on for its own thread, and the destructor switches it
 * off. Frees are never counted.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace
{
    // Per thread, so allocations from other threads go uncounted, while the tally itself is
    // shared.
    thread_local bool countingAllocations = false;
    std::atomic<long> allocationCount { 0 };

    void noteAllocation() noexcept
    {
        if (countingAllocations)
            allocationCount.fetch_add (1, std::memory_order_relaxed);
    }
}

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)

// The sanitizer runtimes export this, though the compiler's headers may not
// declare it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
    // The sanitizers bring their own allocator, which tells a listener about
    // every allocation.
    void allocated (const volatile void*, size_t)    { noteAllocation(); }
    void released (const volatile void*)            {}

    // Calling the installer in this constant's initialiser registers the hooks when the file's
    // statics are set up, with no call needed from a test.
    [[maybe_unused]] const int listening = __sanitizer_install_malloc_and_free_hooks (allocated, released);
}

#else

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        // posix_memalign reports failure by returning ENOMEM rather than through errno.
        return *result != nullptr ? 0 : ENOMEM;
    }
}

#endif

namespace testsupport
{

AllocationCounter::AllocationCounter() noexcept
{
    // Zeroed before counting is switched on, so each counter starts from nothing.
    allocationCount = 0;
    countingAllocations = true;
}

AllocationCounter::~AllocationCounter()
{
    countingAllocations = false;
}

long AllocationCounter::count() const noexcept
{
    return allocationCount.load();
}

} // namespace testsupport
