#pragma once

#include <csignal>
#include <memory>

namespace kol {

// An alternate signal stack for the calling thread while the object lives, so
// that a fault handler still runs when the thread's own stack has overflowed.
// The thread's previous alternate stack, if any, comes back when it goes.
// Made and destroyed on the same thread.
class ScopedSignalStack {
public:
    ScopedSignalStack();
    ~ScopedSignalStack();
    ScopedSignalStack(const ScopedSignalStack&) = delete;
    ScopedSignalStack& operator=(const ScopedSignalStack&) = delete;

    // The stack's size in bytes.
    static std::size_t GetSize();

private:
    std::unique_ptr<char[]> memory_;
    stack_t previous_{};
    bool installed_ = false;
};

}  // namespace kol
