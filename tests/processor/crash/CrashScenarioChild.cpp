// A host process that crashes: the plug-in is open and its audio thread runs,
// then the process fails in the way the first argument names. Run by
// CrashScenarioTest with HOME pointing at a scratch folder.
//
// Just before the crash it writes "crash-at NANOSECONDS" (CLOCK_MONOTONIC) on
// standard output, so that the parent can tell how long the process took to
// end. Nothing here allocates once the allocator may be locked.
//
// This program also brings its own backtrace(): the handler walks the stack
// right after it has written the log's header, so a scenario can make the
// handler itself fault or stall at that very point. The plug-in library as
// it ships calls the C library's own.

#include "processor/VesmarAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <malloc.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace
{
    /** What the stack walk does when the handler calls it. */
    enum class StackWalk { asTheLibraryDoes, segmentationFault, stall };
    std::atomic<StackWalk> stackWalk { StackWalk::asTheLibraryDoes };

    using BacktraceFunction = int (*) (void**, int);

    /** The C library's backtrace(), looked up before any crash: dlsym may
        allocate, which a signal handler must not. */
    BacktraceFunction libraryBacktrace()
    {
        static const auto function = reinterpret_cast<BacktraceFunction> (dlsym (RTLD_NEXT, "backtrace"));
        return function;
    }
    void writeCrashMoment() noexcept
    {
        struct timespec now {};
        clock_gettime (CLOCK_MONOTONIC, &now);

        char line[64] = "crash-at ";
        auto* end = std::to_chars (line + 9, line + sizeof (line) - 1,
                                   (long long) now.tv_sec * 1000000000LL + now.tv_nsec).ptr;
        *end++ = '\n';
        [[maybe_unused]] const auto written = write (STDOUT_FILENO, line, (size_t) (end - line));
    }

    [[noreturn]] void segmentationFault() noexcept
    {
        *static_cast<volatile int*> (nullptr) = 0;
        std::abort();
    }

    /** The host's audio thread: blocks through the plug-in until the end. */
    class AudioThread
    {
    public:
        explicit AudioThread (VesmarAudioProcessor& processor)
            : thread ([this, &processor]
                      {
                          juce::AudioBuffer<float> buffer (2, 256);
                          juce::MidiBuffer midi;

                          for (;;)
                          {
                              for (int ch = 0; ch < 2; ++ch)
                                  for (int i = 0; i < 256; ++i)
                                      buffer.setSample (ch, i, 0.25f * (float) ((i * 7 + ch) % 17 - 8) / 8.0f);

                              processor.processBlock (buffer, midi);
                              blocks.fetch_add (1);
                          }
                      })
        {
            while (blocks.load() == 0)
                std::this_thread::yield();
        }

        ~AudioThread()  { thread.detach(); }

    private:
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };

    /** glibc's malloc_stats() holds the main arena's lock while it prints on
        standard error; with standard error a full pipe it stays there. */
    void lockTheAllocatorInAnotherThread()
    {
        int ends[2];

        if (pipe2 (ends, O_NONBLOCK) != 0)
            std::abort();

        static char filler[4096];

        while (write (ends[1], filler, sizeof (filler)) > 0)
        {
        }

        fcntl (ends[1], F_SETFL, 0);
        dup2 (ends[1], STDERR_FILENO);

        static std::atomic<pid_t> holder { 0 };

        std::thread ([]
                     {
                         holder = gettid();
                         malloc_stats();
                     }).detach();

        while (holder.load() == 0)
            std::this_thread::yield();

        // Until the holder sleeps, in its write to the pipe: nothing else in
        // it can sleep. Read with plain calls: the allocator may be locked.
        char path[64] = "/proc/self/task/";
        *std::to_chars (path + 16, path + sizeof (path) - 1, holder.load()).ptr = 0;
        std::strcat (path, "/stat");

        for (;;)
        {
            char status[512] {};
            const auto file = open (path, O_RDONLY);
            const auto length = read (file, status, sizeof (status) - 1);
            close (file);

            // The state follows the command name's closing parenthesis.
            const std::string_view text (status, length > 0 ? (size_t) length : 0);
            const auto state = text.rfind (") ");

            if (state != std::string_view::npos && state + 2 < text.size() && text[state + 2] == 'S')
                return;

            std::this_thread::yield();
        }
    }

    /** Two threads that fault at the same moment. */
    [[noreturn]] void crashTwoThreadsAtOnce()
    {
        static std::atomic<int> waiting { 0 };
        static std::atomic<bool> go { false };

        for (int i = 0; i < 2; ++i)
            std::thread ([]
                         {
                             ++waiting;

                             while (! go.load())
                             {
                             }

                             segmentationFault();
                         }).detach();

        while (waiting.load() < 2)
            std::this_thread::yield();

        writeCrashMoment();
        go = true;

        for (;;)
            pause();
    }

    void blockAlarmsWithAHandlerOfTheHosts()
    {
        struct sigaction action {};
        action.sa_handler = [] (int) {};
        sigemptyset (&action.sa_mask);
        sigaction (SIGALRM, &action, nullptr);

        sigset_t alarms;
        sigemptyset (&alarms);
        sigaddset (&alarms, SIGALRM);
        pthread_sigmask (SIG_BLOCK, &alarms, nullptr);
    }
}

extern "C" int backtrace (void** frames, int size)
{
    switch (stackWalk.load())
    {
        case StackWalk::segmentationFault:  segmentationFault();
        case StackWalk::stall:              for (;;) pause();
        case StackWalk::asTheLibraryDoes:   break;
    }

    const auto function = libraryBacktrace();
    return function != nullptr ? function (frames, size) : 0;
}

int main (int argc, char** argv)
{
    const std::string_view scenario (argc > 1 ? argv[1] : "");

    if (libraryBacktrace() == nullptr)
        return 3;

    // Every thread started from here on inherits the blocked alarm.
    if (scenario == "stalled-handler")
        blockAlarmsWithAHandlerOfTheHosts();

    juce::ScopedJuceInitialiser_GUI framework;
    VesmarAudioProcessor plugin;
    plugin.prepareToPlay (48000.0, 256);
    AudioThread audio (plugin);

    if (scenario == "segmentation-fault")
    {
        writeCrashMoment();
        segmentationFault();
    }

    if (scenario == "double-free")
    {
        // Too big for the per-thread cache: glibc checks it under the arena's lock.
        auto* volatile block = std::malloc (4096);
        std::free (block);
        writeCrashMoment();
        std::free (block);
    }

    if (scenario == "segmentation-fault-while-the-allocator-is-locked")
    {
        lockTheAllocatorInAnotherThread();
        writeCrashMoment();
        segmentationFault();
    }

    if (scenario == "fault-inside-the-handler")
    {
        // Aborting first, so that the fault inside is a signal not yet blocked.
        stackWalk = StackWalk::segmentationFault;
        writeCrashMoment();
        std::abort();
    }

    if (scenario == "stalled-handler")
    {
        stackWalk = StackWalk::stall;
        writeCrashMoment();
        segmentationFault();
    }

    if (scenario == "two-threads-at-once")
        crashTwoThreadsAtOnce();

    return 2;
}
