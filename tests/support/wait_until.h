#pragma once

#include <chrono>
#include <thread>

// Waiting for what another thread or process does, without a sleep of a
// guessed length: the test goes on as soon as the awaited state is there.
namespace lum::test {

// Calls `step` (running events, reading what has arrived) until `done` holds
// or a generous deadline passes, which only a broken component reaches.
// False when the deadline passed.
template <class Done, class Step>
bool WaitUntil(Done done, Step step,
               std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace lum::test
