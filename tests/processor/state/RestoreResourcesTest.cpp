// What restoring a state costs and what happens when memory runs out: this
// program replaces the allocator, to measure the memory a restore takes at
// its peak and to make one allocation fail at a time. It is a program of its
// own, and not built with the sanitizers, which bring their own allocator.
//
// - The worst chunks of up to 1 MB that the screen lets through (and some it
//   does not) take less than 64 MB at the peak of their restore; the time
//   each takes is printed.
// - An allocation that fails at any point of a restore, of a preset's loading
//   or of a save never lets an exception out, and leaves the state whole:
//   the one before, or the one restored.

#include <gtest/gtest.h>

#include "tests/presets/PresetsFixture.h"
#include "tests/processor/state/HostileChunks.h"
#include "tests/support/DismissingDesktop.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    std::atomic<long long> allocatedBytes { 0 }, peakBytes { 0 };

    void noteAllocated (void* pointer) noexcept
    {
        if (pointer == nullptr)
            return;

        const auto now = allocatedBytes.fetch_add ((long long) malloc_usable_size (pointer)) + (long long) malloc_usable_size (pointer);

        for (auto peak = peakBytes.load(); now > peak && ! peakBytes.compare_exchange_weak (peak, now);)
        {
        }
    }

    void noteFreed (void* pointer) noexcept
    {
        if (pointer != nullptr)
            allocatedBytes.fetch_sub ((long long) malloc_usable_size (pointer));
    }

    /** The peak of the allocated bytes from now on, above what is allocated now. */
    struct PeakGrowth
    {
        PeakGrowth() : start (allocatedBytes.load())   { peakBytes = start; }
        long long bytes() const                         { return peakBytes.load() - start; }

        long long start;
    };

    // Failing allocations, on the thread that asks for it only (the framework's
    // timer thread goes on as ever).
    thread_local bool injecting = false;
    thread_local long callsSoFar = 0, callToFail = -1;

    bool shouldFail() noexcept
    {
        return injecting && ++callsSoFar == callToFail;
    }

    /** Makes the n-th operator new from now on, on this thread, throw. */
    struct FailingAllocation
    {
        explicit FailingAllocation (long n)     { callsSoFar = 0; callToFail = n; injecting = true; }
        ~FailingAllocation()                    { injecting = false; }

        /** Whether the scope reached the n-th allocation. */
        bool failed() const noexcept            { return callsSoFar >= callToFail; }
    };

    void* allocate (size_t size)
    {
        if (shouldFail())
            throw std::bad_alloc();

        if (auto* pointer = std::malloc (size == 0 ? 1 : size))
            return pointer;

        throw std::bad_alloc();
    }

    void* allocateAligned (size_t size, std::align_val_t alignment)
    {
        if (shouldFail())
            throw std::bad_alloc();

        if (auto* pointer = memalign ((size_t) alignment, size == 0 ? 1 : size))
            return pointer;

        throw std::bad_alloc();
    }
}

extern "C"
{
    void* malloc (size_t size)                      { auto* p = __libc_malloc (size); noteAllocated (p); return p; }
    void* calloc (size_t count, size_t size)        { auto* p = __libc_calloc (count, size); noteAllocated (p); return p; }
    void free (void* pointer)                       { noteFreed (pointer); __libc_free (pointer); }

    void* realloc (void* pointer, size_t size)
    {
        noteFreed (pointer);
        auto* p = __libc_realloc (pointer, size);
        noteAllocated (p != nullptr ? p : (size != 0 ? pointer : nullptr));
        return p;
    }

    void* memalign (size_t alignment, size_t size)          { auto* p = __libc_memalign (alignment, size); noteAllocated (p); return p; }
    void* aligned_alloc (size_t alignment, size_t size)     { return memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

void* operator new (size_t size)                                       { return allocate (size); }
void* operator new[] (size_t size)                                     { return allocate (size); }
void* operator new (size_t size, std::align_val_t alignment)           { return allocateAligned (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment)         { return allocateAligned (size, alignment); }
void* operator new (size_t size, const std::nothrow_t&) noexcept       { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept     { try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* pointer) noexcept                          { std::free (pointer); }
void operator delete[] (void* pointer) noexcept                        { std::free (pointer); }
void operator delete (void* pointer, size_t) noexcept                  { std::free (pointer); }
void operator delete[] (void* pointer, size_t) noexcept                { std::free (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept        { std::free (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept      { std::free (pointer); }
void operator delete (void* pointer, size_t, std::align_val_t) noexcept    { std::free (pointer); }
void operator delete[] (void* pointer, size_t, std::align_val_t) noexcept  { std::free (pointer); }

namespace
{
    using HostileChunks::repeated;
    using HostileChunks::wrap;
    using presetstest::hostState;

    void restore (juce::AudioProcessor& processor, const std::vector<char>& chunk)
    {
        processor.setStateInformation (chunk.data(), (int) chunk.size());
    }

    /** A state that saves within the screen's limits from a fresh instance,
        with the rest of the megabyte in the elements and attributes given. */
    std::string megabyteOf (const std::string& part)
    {
        return "<Vesmar>" + repeated (part, (1024 * 1024 - 32) / part.size()) + "</Vesmar>";
    }

    std::string distinctAttributeNames()
    {
        // 63 elements of 256 attributes, each name 55 characters long, all different.
        std::string text = "<Vesmar>";

        for (int element = 0; element < 63; ++element)
        {
            text += "<Notes";

            for (int attribute = 0; attribute < 256; ++attribute)
            {
                auto name = "n" + std::to_string (element * 256 + attribute);
                text += " " + name + std::string (55 - name.size(), 'x') + "=\"\"";
            }

            text += "/>";
        }

        return text + "</Vesmar>";
    }
}

TEST (RestoreResources, TheWorstChunksOfUpToAMegabyteTakeLessThan64MegabytesAtThePeak)
{
    const std::pair<const char*, std::string> texts[] = {
        { "16128 distinct attribute names",      distinctAttributeNames() },
        { "65536 references in a name",          "<Vesmar><Metadata preset_name=\"" + repeated ("&#x10FFFF;", 65536) + "\"/></Vesmar>" },
        { "text, then 65536 references",         "<Vesmar><Notes t=\"" + std::string (700 * 1024, 'a') + repeated ("&amp;", 65536) + "\"/></Vesmar>" },
        { "text, then refs up to the bound",    "<Vesmar><Notes t=\"" + std::string (100 * 1000, 'a') + repeated ("&amp;", 8192) + "\"/></Vesmar>" },
        { "a megabyte of text in a name",        "<Vesmar><Metadata preset_name=\"" + std::string (1024 * 1024 - 64, 'a') + "\"/></Vesmar>" },
        { "a megabyte the writer escapes",       "<Vesmar><Notes t=\"" + std::string (1024 * 1024 - 64, '^') + "\"/></Vesmar>" },
        { "4095 engine children",                HostileChunks::childrenOfOneKind ("<Granulizer density=\"64\" size=\"4000\" pole=\"0\" channel=\"0\"/>", 4095) },
        { "4095 elements 31 deep",               "<Vesmar>" + repeated ("<a>", 30) + repeated ("<b x=\"1\" y=\"2\"/>", 4064) + repeated ("</a>", 30) + "</Vesmar>" },
        { "a megabyte of small elements",        megabyteOf ("<c/>") },
        { "base64 with a huge size",             "<Vesmar base64:x=\"2000000000.\"/>" },
        { "base64 with a negative size",         "<Vesmar><PARAM id=\"x_pos\" base64:value=\"-1.\"/></Vesmar>" },
        { "a million attribute names",           HostileChunks::manyAttributeNames (60000) },
    };

    VesmarAudioProcessor processor;

    for (const auto& [name, text] : texts)
    {
        const auto chunk = wrap (text.substr (0, std::min (text.size(), (size_t) 1024 * 1024)));
        const auto before = hostState (processor);

        const auto started = std::chrono::steady_clock::now();
        const PeakGrowth growth;
        restore (processor, chunk);
        const auto peak = growth.bytes();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;

        const auto changed = hostState (processor) != before;
        std::printf ("  %-34s %7zu bytes, %s, peak %6.1f MB, %7.1f ms\n", name, chunk.size(),
                     changed ? "restored" : "refused ", (double) peak / (1024.0 * 1024.0), took.count());

        EXPECT_LT (peak, 64ll * 1024 * 1024) << name;

        // Whatever was restored saves and restores as it was.
        const auto saved = hostState (processor);
        restore (processor, saved);
        EXPECT_EQ (hostState (processor), saved) << name;
    }
}

namespace
{
    /** Runs the action with its n-th allocation failing, for n = 1, 2, ... until
        one run gets through without reaching it; checks after each run. Returns
        how many allocations the action makes. */
    template <typename Action, typename Check>
    long failEachAllocationInTurn (Action&& action, Check&& check)
    {
        for (long n = 1;; ++n)
        {
            bool reached;

            {
                const FailingAllocation failing (n);
                action();
                reached = failing.failed();
            }

            check (n);

            if (! reached)
                return n - 1;
        }
    }

    /** What a state may be after a run with a failed allocation: the one
        before, when the failure refused the whole, or the one after, when the
        failure came only after everything had changed (then it is put back
        for the next run). */
    struct BeforeOrAfter
    {
        VesmarAudioProcessor& processor;
        std::vector<char> before, after;
        std::function<void()> putBack;
        int refusals = 0;

        /** True when the state is the one before. */
        bool check (long n)
        {
            const auto now = hostState (processor);
            EXPECT_TRUE (now == before || now == after) << "allocation " << n;

            if (now == before)
            {
                ++refusals;
                return true;
            }

            putBack();
            return false;
        }
    };

    /** Runs the action; true when an exception left it. */
    template <typename Action>
    bool threwFrom (Action&& action)
    {
        try
        {
            action();
            return false;
        }
        catch (...)
        {
            return true;
        }
    }
}

TEST (RestoreResources, AFailedAllocationAnywhereInARestoreLeavesTheStateWhole)
{
    VesmarAudioProcessor source;
    source.parameters.getParameter ("x_pos")->setValueNotifyingHost (0.25f);
    auto text = std::string (hostState (source).data() + 8, hostState (source).size() - 9);
    text.insert (text.rfind ("</Vesmar>"), "<Notes t=\"kept along\"/>");
    const auto incoming = wrap (text);

    VesmarAudioProcessor processor;
    const auto before = hostState (processor);

    // Restored undisturbed, the chunk gives this state.
    restore (processor, incoming);
    const auto after = hostState (processor);
    ASSERT_NE (after, before);
    restore (processor, before);
    ASSERT_EQ (hostState (processor), before);

    BeforeOrAfter state { processor, before, after, [&] { restore (processor, before); } };
    bool threw = false;

    const auto allocations = failEachAllocationInTurn (
        [&] { threw = threwFrom ([&] { restore (processor, incoming); }); },
        [&] (long n)
        {
            EXPECT_FALSE (threw) << "allocation " << n;
            state.check (n);
        });

    std::printf ("  a restore makes %ld allocations; %d failures were refused whole\n", allocations, state.refusals);
    EXPECT_GT (allocations, 100);
    EXPECT_EQ (state.refusals, allocations);
}

TEST (RestoreResources, AFailedAllocationAnywhereInASaveLetsNoExceptionOut)
{
    VesmarAudioProcessor processor;
    const auto whole = hostState (processor);
    juce::MemoryBlock data;
    bool threw = false;

    const auto allocations = failEachAllocationInTurn (
        [&]
        {
            data.reset();
            threw = threwFrom ([&] { processor.getStateInformation (data); });
        },
        [&] (long n)
        {
            EXPECT_FALSE (threw) << "allocation " << n;
            const std::vector<char> got (static_cast<const char*> (data.getData()),
                                         static_cast<const char*> (data.getData()) + data.getSize());
            EXPECT_TRUE (got.empty() || got == whole) << "allocation " << n;
        });

    EXPECT_GT (allocations, 10);
    EXPECT_EQ (hostState (processor), whole);
}

TEST (RestoreResources, AFailedAllocationAnywhereInLoadingAPresetLeavesTheStateWhole)
{
    vesmartest::TemporaryFolder folder;
    VesmarAudioProcessor source;
    source.parameters.getParameter ("dry_wet")->setValueNotifyingHost (0.9f);
    const auto presetFile = folder.get().getChildFile ("Only.vpst");
    ASSERT_TRUE (PresetLibrary::writePresetFile (*source.createStateTree (false).createXml(), presetFile));

    VesmarAudioProcessor processor;
    vesmartest::DismissingDesktop user;
    VesmarAudioProcessorEditor editor (processor);
    editor.setDesktop (user);
    editor.setPresetsDirectory (folder.get());

    const auto before = hostState (processor);
    editor.loadNextPreset();
    const auto after = hostState (processor);
    ASSERT_EQ (processor.currentPreset.getName(), "Only");

    BeforeOrAfter state { processor, before, after, [&]
    {
        restore (processor, before);
        processor.currentPreset.set ("INIT", {});
    } };

    state.putBack();
    bool threw = false;

    // The next arrow as the user presses it.
    auto* next = dynamic_cast<juce::Button*> (editor.getChildComponent (23));
    ASSERT_NE (next, nullptr);

    const auto allocations = failEachAllocationInTurn (
        [&] { threw = threwFrom ([&] { editor.buttonClicked (next); }); },
        [&] (long n)
        {
            EXPECT_FALSE (threw) << "allocation " << n;
            const auto name = processor.currentPreset.getName(), path = processor.currentPreset.getPath();
            const auto refused = state.check (n);

            EXPECT_EQ (name, refused ? "INIT" : "Only") << "allocation " << n;
            EXPECT_EQ (path, refused ? juce::String() : presetFile.getFullPathName()) << "allocation " << n;
        });

    std::printf ("  loading a preset makes %ld allocations; %d failures were refused whole\n", allocations, state.refusals);
    EXPECT_GT (allocations, 100);
}
