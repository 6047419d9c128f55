// Every call that the crash handler can make is one that a signal handler may
// make. Read out of the built plug-in library: starting at the framework's
// signal handler, every function it reaches is disassembled, every call and
// jump followed into the library's own functions, and every call that leaves
// the library must be on the list below, each with the reason it is safe.
//
// The plain build only: the sanitizers add calls into their runtimes to the
// code they build, which is not the code that ships.

#include "tests/host/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    /** The calls that may leave the library from inside the handler. */
    const std::map<std::string, std::string>& allowedCalls()
    {
        static const std::string posix = "on POSIX's list of async-signal-safe functions";
        static const std::string posixLargeFile = "the large-file name of a function " + posix;
        static const std::map<std::string, std::string> calls {
            { "open", posix }, { "open64", posixLargeFile },
            { "write", posix },
            { "close", posix },
            { "mkdir", posix },
            { "stat", posix }, { "stat64", posixLargeFile },
            { "lstat", posix }, { "lstat64", posixLargeFile },
            { "fstat", posix }, { "fstat64", posixLargeFile },
            { "clock_gettime", posix },
            { "alarm", posix },
            { "sigaction", posix },
            { "sigemptyset", posix },
            { "sigaddset", posix },
            { "pthread_sigmask", posix },
            { "pthread_self", posix },
            { "raise", posix },
            { "pause", posix },
            { "kill", posix },
            { "getpid", posix },
            { "memcpy", posix + " (the compiler's block copies)" },
            { "memset", posix + " (the compiler's block fills)" },
            { "memmove", posix + " (the compiler's block copies)" },
            { "__errno_location", "where errno lives; POSIX has signal handlers read errno" },
            { "backtrace", "glibc: unsafe only in its first call, which loads libgcc_s and is made when "
                           "the handler is installed; later calls walk the stack without allocating" },
            { "backtrace_symbols_fd", "glibc: async-signal-safe, writes each frame straight to the file "
                                      "without allocating (unlike backtrace_symbols)" },
        };

        return calls;
    }

    /** The framework's signal handler, and the function that the installation
        hands the framework (it calls it through its one function pointer). */
    constexpr auto frameworkSignalHandler = "juce::handleCrash(int)";
    constexpr auto frameworkHandlerPointer = "<juce::globalCrashHandler>";
    constexpr auto installedHandler = "CrashSignalHandler::handleCrash(void*)";

    struct Branch
    {
        bool indirect = false;
        std::string target;         // a function, or a name ending in "@plt"
        std::string instruction;
    };

    /** The calls and jumps of one function of the library, demangled; empty
        when the library has no function of that name. */
    std::vector<Branch> branchesOf (const std::string& function, bool& found)
    {
        const auto run = vesmarhosttest::runChild (VESMAR_OBJDUMP,
                                                   { "--disassemble", "--demangle", "--no-show-raw-insn",
                                                     "--disassemble=" + function, VESMAR_PLUGIN_LIBRARY },
                                                   ".", std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "/");
        found = run.out.find ("<" + function + ">:") != std::string::npos;

        static const std::regex branch (R"(^\s*[0-9a-f]+:\s+(?:(?:bnd|notrack)\s+)*(?:call|j[a-z]+)\s+(.*)$)");
        static const std::regex direct (R"(^[0-9a-f]+ <(.*?)(\+0x[0-9a-f]+)?>$)");

        std::vector<Branch> branches;
        std::istringstream lines (run.out);

        for (std::string line; std::getline (lines, line);)
        {
            std::smatch instruction, target;

            if (! std::regex_match (line, instruction, branch))
                continue;

            const auto operands = instruction[1].str();

            if (std::regex_match (operands, target, direct))
                branches.push_back ({ false, target[1].str(), line });
            else
                branches.push_back ({ true, {}, line });
        }

        return branches;
    }
}

TEST (CrashHandler, EveryCallItCanMakeIsOneASignalHandlerMayMake)
{
    std::set<std::string> visited, calls;
    std::deque<std::string> toVisit { frameworkSignalHandler };

    while (! toVisit.empty())
    {
        const auto function = toVisit.front();
        toVisit.pop_front();

        if (! visited.insert (function).second)
            continue;

        bool found = false;
        const auto branches = branchesOf (function, found);
        ASSERT_TRUE (found) << "no function " << function << " in " << VESMAR_PLUGIN_LIBRARY;

        for (const auto& branch : branches)
        {
            if (branch.indirect)
            {
                // The framework's call through its handler pointer leads to
                // the installed handler; nothing else may go where a reading
                // of the code cannot follow.
                ASSERT_TRUE (function == frameworkSignalHandler
                             && branch.instruction.find (frameworkHandlerPointer) != std::string::npos)
                    << "an indirect call or jump in " << function << ":\n" << branch.instruction;

                toVisit.push_back (installedHandler);
            }
            else if (branch.target.size() > 4 && branch.target.compare (branch.target.size() - 4, 4, "@plt") == 0)
            {
                calls.insert (branch.target.substr (0, branch.target.size() - 4));
            }
            else if (branch.target != function)
            {
                toVisit.push_back (branch.target);
            }
        }
    }

    for (const auto& call : calls)
    {
        const auto allowed = allowedCalls().find (call);

        if (allowed == allowedCalls().end())
            ADD_FAILURE() << "the crash handler calls " << call << ", which is not known to be async-signal-safe";
        else
            std::cout << "[ calls    ] " << call << ": " << allowed->second << std::endl;
    }

    std::cout << "[ reads    ] " << visited.size() << " functions of the library:";

    for (const auto& function : visited)
        std::cout << "\n    " << function;

    std::cout << std::endl;

    // The walk did reach the handler's writing and the framework's ending.
    for (const auto* expected : { "write", "backtrace_symbols_fd", "alarm", "kill" })
        EXPECT_EQ (calls.count (expected), 1u) << expected;
}
