#pragma once

#include <array>
#include <atomic>

/** Hands the newest of a series of values from one writer to one reader
    without either ever waiting: a triple buffer.

    Three slots take turns. The writer fills its own slot and swaps it into the
    middle; the reader swaps its own slot for the middle one when that holds
    something new. One atomic index, holding the middle slot and a "new" flag,
    is all the two sides share. Values the reader never took are overwritten,
    so the reader always gets the latest one, whole.

    Only one thread may publish at a time and only one may take at a time.
*/
template <typename Value>
class LatestValueMailbox
{
public:
    explicit LatestValueMailbox (const Value& initialValue)
        : slots { initialValue, initialValue, initialValue }
    {
    }

    /** Writer side: makes value the newest one. */
    void publish (const Value& value) noexcept
    {
        slots[(size_t) writeSlot] = value;
        const auto previousMiddle = middle.exchange (writeSlot | newFlag, std::memory_order_acq_rel);
        writeSlot = previousMiddle & slotMask;
    }

    /** Reader side: the newest value if one was published since the last
        call, otherwise nullptr. It stays valid until the next call. */
    const Value* takeLatest() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & newFlag) == 0)
            return nullptr;

        const auto previousMiddle = middle.exchange (readSlot, std::memory_order_acq_rel);
        readSlot = previousMiddle & slotMask;
        return &slots[(size_t) readSlot];
    }

private:
    static constexpr int slotMask = 3;
    static constexpr int newFlag = 4;

    std::array<Value, 3> slots;
    std::atomic<int> middle { 2 };
    int writeSlot = 0;   // the writer's own
    int readSlot = 1;    // the reader's own

    static_assert (std::atomic<int>::is_always_lock_free);
};
