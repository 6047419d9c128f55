#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport
{

/** Lets racing threads run for at least `minimum`, and on until
    `enoughHappened` says that each has had a fair number of turns (a slow
    machine gets more time rather than a weaker test). */
inline void letThreadsRace (std::chrono::milliseconds minimum, const std::function<bool()>& enoughHappened)
{
    const auto until = std::chrono::steady_clock::now() + minimum;

    while (std::chrono::steady_clock::now() < until || ! enoughHappened())
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
}

} // namespace testsupport
