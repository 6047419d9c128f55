#include "processor/crash/CrashHandlerInstallation.h"

#include "processor/crash/CrashLog.h"
#include "processor/crash/CrashLogPreparation.h"
#include "processor/crash/CrashSignalHandler.h"

#include <array>
#include <csignal>
#include <mutex>

#if ! JUCE_WINDOWS
namespace
{
    /** The signals that the framework's crash handler catches. */
    constexpr std::array<int, 6> fatalSignals { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };

    bool sameHandler (const struct sigaction& a, const struct sigaction& b) noexcept
    {
        if ((a.sa_flags & SA_SIGINFO) != (b.sa_flags & SA_SIGINFO))
            return false;

        return (a.sa_flags & SA_SIGINFO) != 0 ? a.sa_sigaction == b.sa_sigaction
                                              : a.sa_handler == b.sa_handler;
    }

    /** The process-wide record of installations: how many, what was there before
        the first, and what the framework put in place. */
    class Installations
    {
    public:
        void add()
        {
            const std::lock_guard<std::mutex> guard (lock);

            // What the handler writes is made before it can be called, and
            // the log is cut here because the handler never cuts it.
            CrashLogPreparation::prepareAndPublish();
            CrashLog::trimToLimit();

            if (count++ == 0)
                for (size_t i = 0; i < fatalSignals.size(); ++i)
                    sigaction (fatalSignals[i], nullptr, &previous[i]);

            juce::SystemStats::setApplicationCrashHandler (CrashSignalHandler::handleCrash);

            for (size_t i = 0; i < fatalSignals.size(); ++i)
                sigaction (fatalSignals[i], nullptr, &installed[i]);
        }

        void remove()
        {
            const std::lock_guard<std::mutex> guard (lock);

            if (count > 0 && --count == 0)
                restore();
        }

        int size()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return count;
        }

        /** The library is being unloaded while instances still exist (a host
            that never closed them): take our handlers out all the same. */
        void removeAll()
        {
            const std::lock_guard<std::mutex> guard (lock);

            if (count > 0)
                restore();
        }

    private:
        std::mutex lock;
        int count = 0;
        std::array<struct sigaction, fatalSignals.size()> previous {}, installed {};

        void restore() noexcept
        {
            for (size_t i = 0; i < fatalSignals.size(); ++i)
            {
                struct sigaction current {};
                sigaction (fatalSignals[i], nullptr, &current);

                if (sameHandler (current, installed[i]))
                    sigaction (fatalSignals[i], &previous[i], nullptr);
            }

            count = 0;
        }
    };

    // Never destroyed, so that an instance destroyed during the library's own
    // teardown still finds it.
    Installations& installations()
    {
        static auto* instance = new Installations();
        return *instance;
    }

    struct RemoveAllAtUnload
    {
        ~RemoveAllAtUnload()    { installations().removeAll(); }
    };

    const RemoveAllAtUnload removeAllAtUnload;
}

CrashHandlerInstallation::CrashHandlerInstallation()    { installations().add(); }
CrashHandlerInstallation::~CrashHandlerInstallation()   { installations().remove(); }
int CrashHandlerInstallation::getNumInstallations()     { return installations().size(); }

#else

// On Windows the framework installs a process-wide unhandled-exception filter;
// this build targets POSIX systems only, where the handler is a set of signals.
CrashHandlerInstallation::CrashHandlerInstallation()    { juce::SystemStats::setApplicationCrashHandler (CrashSignalHandler::handleCrash); }
CrashHandlerInstallation::~CrashHandlerInstallation()   {}
int CrashHandlerInstallation::getNumInstallations()     { return 0; }

#endif
