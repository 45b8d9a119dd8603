#pragma once

#include <atomic>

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
// reference asks the routine to stop without waiting for it; the shut-down of
// the run-time environment asks every thread still running to stop and joins it.
class Thread : public RefCounter {
public:
    // Shared by the thread object and the running thread; the last of the two
    // references frees it together with its reference to the routine.
    class ThreadData : public RefCounter, public ThreadPredicate {
    public:
        explicit ThreadData(ThreadRoutine* routine) : routine_(routine) {}

        bool IsStopRequested() const override { return stopRequested_.load(); }
        void RequestStop() { stopRequested_.store(true); }
        ThreadRoutine& GetRoutine() const { return *routine_; }

    private:
        RefCounterPtr<ThreadRoutine> routine_;
        std::atomic<bool> stopRequested_{false};
    };

    explicit Thread(ThreadRoutine* routine);
    ~Thread() override;

private:
    RefCounterPtr<ThreadData> data_;
};

}  // namespace kol
