#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace Ombrion::testing {

// How long a step of a whole-program test waits for what it leads to: a
// minute, three with CI set, where sanitized programs share a loaded machine.
std::chrono::seconds GetStepTimeout();

// Waits until the condition holds, checking every 50 ms; false after the timeout.
bool WaitUntil(std::chrono::milliseconds timeout, const auto& condition) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// What the waits below throw when their condition does not come in time: it
// ends the test, and its message says what was awaited and for how long.
class WaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Says what did not come within the timeout, as WaitTimeout's message.
std::string DescribeTimeout(const std::string& what, std::chrono::milliseconds timeout);

// Waits until the condition holds as WaitUntil does; throws WaitTimeout naming
// what was awaited when it does not hold within the timeout.
void WaitFor(const std::string& what, std::chrono::milliseconds timeout, const auto& condition) {
    if (!WaitUntil(timeout, condition)) {
        throw WaitTimeout(DescribeTimeout(what, timeout));
    }
}

}  // namespace Ombrion::testing
