// Which process calls a thread is inside: only its own, innermost first, and
// none once they have returned; and what was asked for from inside one.

#include <gtest/gtest.h>

#include "plugin/ProcessCallScope.h"

#include <thread>

TEST (ProcessCallScope, AThreadIsInsideOnlyTheCallsItMakesWhileTheyRun)
{
    int first = 0, second = 0;
    EXPECT_EQ (ProcessCallScope::ofThisThread (&first), nullptr);

    {
        ProcessCallScope outer (&first);
        EXPECT_EQ (ProcessCallScope::ofThisThread (&first), &outer);
        EXPECT_EQ (ProcessCallScope::ofThisThread (&second), nullptr);

        {
            // A host processing the second plug-in from inside the first's call.
            ProcessCallScope other (&second);
            ProcessCallScope inner (&first);
            EXPECT_EQ (ProcessCallScope::ofThisThread (&first), &inner);
            EXPECT_EQ (ProcessCallScope::ofThisThread (&second), &other);
        }

        EXPECT_EQ (ProcessCallScope::ofThisThread (&first), &outer);
        EXPECT_EQ (ProcessCallScope::ofThisThread (&second), nullptr);

        // Another thread is inside none of them.
        const ProcessCallScope* seenElsewhere = &outer;
        std::thread ([&] { seenElsewhere = ProcessCallScope::ofThisThread (&first); }).join();
        EXPECT_EQ (seenElsewhere, nullptr);
    }

    EXPECT_EQ (ProcessCallScope::ofThisThread (&first), nullptr);
}

TEST (ProcessCallScope, KeepsTheLastSwitchAskedForAndAClose)
{
    int owner = 0;
    ProcessCallScope call (&owner);
    EXPECT_EQ (call.getRequests().switchTo, ProcessCallScope::Requests::Switch::none);
    EXPECT_FALSE (call.getRequests().close);

    call.requestSwitch (false);
    call.requestSwitch (true);
    EXPECT_EQ (call.getRequests().switchTo, ProcessCallScope::Requests::Switch::on);
    EXPECT_FALSE (call.getRequests().close);

    call.requestClose();
    EXPECT_TRUE (call.getRequests().close);
}
