#pragma once

namespace testsupport
{

/** Counts the allocations the calling thread makes while one exists, through
    whichever allocator they go (operator new ends in malloc as well), those
    of a plug-in library the program has loaded among them. A program that
    uses it links tests/support/AllocationCounter.cpp, which stands in front
    of the allocator, or, in a sanitized build, listens to the sanitizer's.
    One at a time in a program. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    /** The allocations counted so far. */
    long count() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};

} // namespace testsupport
