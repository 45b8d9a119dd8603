#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/base/RefCounter.h"

namespace kol {

// Tells a running routine whether it has been asked to stop.
class ThreadPredicate {
public:
    virtual ~ThreadPredicate() = default;
    virtual bool IsStopRequested() const = 0;
};

// The body of a worker thread. Run looks at the predicate between units of work
// and returns soon after it answers true.
class ThreadRoutine : public RefCounter {
public:
    virtual void Run(const ThreadPredicate& stop) = 0;
};

// A worker thread running a routine. It starts at once. Letting go of the last
// reference asks the routine to stop without waiting for it, so the routine and
// what it holds may then be released on the worker; an owner that must release
// them on its own thread calls StopAndJoin first. The shut-down of the run-time
// environment asks every thread still running to stop and joins it.
class Thread : public RefCounter {
public:
    // Shared by the thread object and the running thread; the last of the two
    // references frees it together with its reference to the routine.
    class ThreadData : public RefCounter, public ThreadPredicate {
    public:
        explicit ThreadData(const RefCounterPtr<ThreadRoutine>& routine) : routine_(routine) {}

        bool IsStopRequested() const override { return stopRequested_.load(); }
        void RequestStop() { stopRequested_.store(true); }
        ThreadRoutine& GetRoutine() const { return *routine_; }

    private:
        RefCounterPtr<ThreadRoutine> routine_;
        std::atomic<bool> stopRequested_{false};
    };

    explicit Thread(const RefCounterPtr<ThreadRoutine>& routine);
    ~Thread() override;

    // Asks the routine to stop and waits until its thread has ended and let go
    // of its references: afterwards the owner's references are the last ones.
    // Returns at once when the thread has been joined already; called on the
    // thread itself it only asks.
    void StopAndJoin();

private:
    RefCounterPtr<ThreadData> data_;
    // The registry's number for the thread.
    uint64_t number_;
};

}  // namespace kol
