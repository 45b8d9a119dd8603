#include "engine/core/base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/core/base/CriticalSectionGuard.h"
#include "engine/core/base/ThreadRegistry.h"
#include "engine/core/base/ThreadSyncEvent.h"

namespace kol {
namespace {

using namespace std::chrono_literals;

// Long enough that only a fault makes a wait run out.
constexpr auto kPatience = 10s;

// What a routine did, kept outside the routine so it can be read after the
// routine is gone.
struct RoutineReport {
    RefCounterPtr<ThreadSyncEvent> started = MakeRef<ThreadSyncEvent>();
    RefCounterPtr<ThreadSyncEvent> sawStop = MakeRef<ThreadSyncEvent>();
    std::atomic<bool> returned = false;
    std::atomic<bool> destroyed = false;
    std::atomic<std::thread::id> destroyedOn;
};

// Works in small steps until it is asked to stop, or returns at once; it may
// take a while to finish after it saw the stop.
class ReportingRoutine : public ThreadRoutine {
public:
    ReportingRoutine(RoutineReport& report, bool runUntilStopped,
                     std::chrono::milliseconds finishing = std::chrono::milliseconds(0))
        : report_(report), runUntilStopped_(runUntilStopped), finishing_(finishing) {}
    ~ReportingRoutine() override {
        report_.destroyedOn = std::this_thread::get_id();
        report_.destroyed = true;
    }

    void Run(const ThreadPredicate& stop) override {
        report_.started->Set();
        while (runUntilStopped_ && !stop.IsStopRequested()) {
            std::this_thread::sleep_for(1ms);
        }
        if (stop.IsStopRequested()) {
            report_.sawStop->Set();
        }
        std::this_thread::sleep_for(finishing_);
        report_.returned = true;
    }

private:
    RoutineReport& report_;
    bool runUntilStopped_;
    std::chrono::milliseconds finishing_;
};

void JoinAllThreads() {
    impl::ThreadRegistry::GetInstance().StopAndJoinAll();
}

TEST(Thread, ReleasedWhileRunningSeesTheStopRequestAndIsJoined) {
    RoutineReport report;
    RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<ReportingRoutine>(report, true));
    ASSERT_TRUE(report.started->Wait(kPatience));

    thread.Reset();
    EXPECT_TRUE(report.sawStop->Wait(kPatience));

    JoinAllThreads();
    EXPECT_TRUE(report.returned);
    EXPECT_TRUE(report.destroyed);
}

TEST(Thread, ShutdownStopsAndJoinsAThreadItsOwnerStillHolds) {
    RoutineReport report;
    RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<ReportingRoutine>(report, true));
    ASSERT_TRUE(report.started->Wait(kPatience));

    JoinAllThreads();
    EXPECT_TRUE(report.returned);
    EXPECT_TRUE(report.sawStop->Wait(0ms));
    EXPECT_FALSE(report.destroyed);

    thread.Reset();
    EXPECT_TRUE(report.destroyed);
}

TEST(Thread, RoutineThatEndsOnItsOwnIsFreedByTheOwnersLaterRelease) {
    RoutineReport report;
    RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<ReportingRoutine>(report, false));
    ASSERT_TRUE(report.started->Wait(kPatience));
    while (!report.returned) {
        std::this_thread::sleep_for(1ms);
    }
    JoinAllThreads();
    EXPECT_FALSE(report.sawStop->Wait(0ms));
    EXPECT_FALSE(report.destroyed);

    thread.Reset();
    EXPECT_TRUE(report.destroyed);
}

// The owner's join outwaits a routine that is slow to finish, so that the
// owner's release is the last one, on the owner's thread.
TEST(Thread, StopAndJoinLeavesTheRoutineToTheOwnersRelease) {
    RoutineReport report;
    RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<ReportingRoutine>(report, true, 50ms));
    ASSERT_TRUE(report.started->Wait(kPatience));

    thread->StopAndJoin();
    EXPECT_TRUE(report.returned);
    EXPECT_FALSE(report.destroyed);

    thread.Reset();
    EXPECT_TRUE(report.destroyed);
    EXPECT_EQ(report.destroyedOn.load(), std::this_thread::get_id());
}

// While the shut-down joins the thread on another thread, the owner's join
// waits for that join to end.
TEST(Thread, StopAndJoinWaitsForTheShutdownThatJoinsTheSameThread) {
    RoutineReport report;
    RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<ReportingRoutine>(report, true, 100ms));
    ASSERT_TRUE(report.started->Wait(kPatience));
    std::thread shutdown(JoinAllThreads);
    // The shut-down asks for the stop and takes the thread in one locked step.
    ASSERT_TRUE(report.sawStop->Wait(kPatience));

    thread->StopAndJoin();
    EXPECT_TRUE(report.returned);
    thread.Reset();
    EXPECT_EQ(report.destroyedOn.load(), std::this_thread::get_id());
    shutdown.join();
}

// A thread that was joined before (by the shut-down, by the start of a later
// thread, or by an earlier call) is not waited for again, nor is a later
// thread that the system may have given the same identity.
TEST(Thread, StopAndJoinOfAThreadJoinedBeforeReturnsAtOnce) {
    const struct {
        const char* joinedBy;
        void (*join)(Thread& thread);
    } cases[] = {
        {"the shut-down", [](Thread&) { JoinAllThreads(); }},
        {"the start of the next thread", [](Thread&) {}},
        {"its owner", [](Thread& thread) { thread.StopAndJoin(); }},
    };
    for (const auto& c : cases) {
        RoutineReport ended;
        RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<ReportingRoutine>(ended, false));
        while (!ended.returned) {
            std::this_thread::sleep_for(1ms);
        }
        c.join(*thread);
        RoutineReport running;
        RefCounterPtr<Thread> later = MakeRef<Thread>(MakeRef<ReportingRoutine>(running, true));

        std::future<void> join = std::async(std::launch::async, [&] { thread->StopAndJoin(); });
        EXPECT_EQ(join.wait_for(kPatience), std::future_status::ready) << c.joinedBy;
        EXPECT_FALSE(running.returned) << c.joinedBy;
        later->StopAndJoin();
        join.wait();
    }
}

// Starts another worker once it is asked to stop.
class SpawningRoutine : public ThreadRoutine {
public:
    explicit SpawningRoutine(RoutineReport& child) : child_(child) {}

    void Run(const ThreadPredicate& stop) override {
        while (!stop.IsStopRequested()) {
            std::this_thread::sleep_for(1ms);
        }
        RefCounterPtr<Thread> late = MakeRef<Thread>(MakeRef<ReportingRoutine>(child_, true));
    }

private:
    RoutineReport& child_;
};

TEST(Thread, ThreadStartedDuringTheShutdownIsJoinedToo) {
    RoutineReport child;
    RefCounterPtr<Thread> thread = MakeRef<Thread>(MakeRef<SpawningRoutine>(child));

    JoinAllThreads();
    EXPECT_TRUE(child.returned);
    EXPECT_TRUE(child.destroyed);
}

TEST(ThreadSyncEvent, StaysSetForEveryWaitUntilReset) {
    RefCounterPtr<ThreadSyncEvent> event = MakeRef<ThreadSyncEvent>();
    EXPECT_FALSE(event->Wait(0ms));

    event->Set();
    EXPECT_TRUE(event->Wait(0ms));
    EXPECT_TRUE(event->Wait(0ms));

    event->Reset();
    EXPECT_FALSE(event->Wait(1ms));
}

TEST(ThreadSyncEvent, SetOnAnotherThreadWakesTheWaiter) {
    RefCounterPtr<ThreadSyncEvent> event = MakeRef<ThreadSyncEvent>();
    std::thread setter([event] {
        std::this_thread::sleep_for(10ms);
        event->Set();
    });
    EXPECT_TRUE(event->Wait(kPatience));
    setter.join();
}

bool IsFreeForAnotherThread(std::recursive_mutex& lock) {
    bool free = false;
    std::thread other([&] {
        free = lock.try_lock();
        if (free) {
            lock.unlock();
        }
    });
    other.join();
    return free;
}

TEST(CriticalSectionGuard, HoldsTheLockUntilReleasedOrLeftByAnException) {
    std::recursive_mutex lock;
    {
        CriticalSectionGuard guard(&lock);
        EXPECT_FALSE(IsFreeForAnotherThread(lock));
        guard.Release();
        EXPECT_TRUE(IsFreeForAnotherThread(lock));
    }
    EXPECT_TRUE(IsFreeForAnotherThread(lock));

    try {
        CriticalSectionGuard guard(&lock);
        CriticalSectionGuard again(&lock);
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(IsFreeForAnotherThread(lock));
}

}  // namespace
}  // namespace kol
