/*
 * Checks the framework singleton accessor, finder and sweep against a process-wide list of
 * holders. Probe types note each construction and destruction in a shared Journal. Their char tags
 * make each test's types distinct, so the first call in a test builds a fresh object even after
 * other tests have run. Helper walks of the holder list count holders or find one by its object,
 * and LockIsFreeForOtherThreads inspects impl::GetFrameworkLock from outside the calling thread.
 * Tests compare counts with values taken at their start, because holders and per-type counters
 * persist across repeated runs in one process.
 */
#include "engine/core/base/FrameworkSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/base/testing/LiveSingletons.h"

namespace kol {
namespace {

using testing::CountLiveSingletons;

// What the probe singletons did, in order.
class Journal {
public:
    // Locks so that entries added from different threads cannot interleave inside the vector.
    static void Add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(entry);
    }
    // Returns the entries and empties the journal in one locked step, so a test can discard
    // earlier entries by calling it and ignoring the result.
    static std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(entries_, {});
    }

private:
    static inline std::mutex mutex_;
    static inline std::vector<std::string> entries_;
};

// A singleton that notes its construction and destruction. Each test uses its
// own tags, so that no other test has created them before.
template <char... Tag>
class Probe : public FrameworkSingleton {
public:
    // Built from the tag characters, so Probe<'d', 'e', 'p'> is named "dep" and journals "+dep"
    // and "-dep".
    static inline const std::string kName{Tag...};
    // Counts per tag type for the whole process; tests compare its value before and after, because
    // an earlier run of the same test may already have raised it.
    static inline int constructed = 0;

    Probe() {
        ++constructed;
        Journal::Add("+" + kName);
    }
    ~Probe() override { Journal::Add("-" + kName); }
};

// Asks for another singleton while it is being built.
template <typename Dependency, char... Tag>
class DependentProbe : public Probe<Tag...> {
public:
    // The Probe base constructor runs first, so this object's "+" entry is journaled before its
    // dependency's.
    DependentProbe() { GetFrameworkSingleton<Dependency>(); }
};

// Fails to build while failNext is set.
class FailingProbe : public FrameworkSingleton {
public:
    // Static and left false by the retry test, so a test that needs the failure sets it again
    // first.
    static inline bool failNext = true;
    FailingProbe() {
        if (failNext) {
            throw std::runtime_error("not now");
        }
    }
};

// Counts every linked holder, whether its object is live or swept.
size_t CountHolders() {
    size_t count = 0;
    for (auto* holder = FrameworkSingletonHolder::GetListHead(); holder != nullptr;
         holder = holder->GetNext()) {
        ++count;
    }
    return count;
}

// Holders are linked on the first use in the process and stay linked after a
// sweep, so tests that run again find them in the list already.
size_t CountHoldersOf(const FrameworkSingleton* object) {
    size_t count = 0;
    for (auto* holder = FrameworkSingletonHolder::GetListHead(); holder != nullptr;
         holder = holder->GetNext()) {
        count += holder->GetObject() == object ? 1 : 0;
    }
    return count;
}

// Returns the first holder whose object is the given one, or null when no holder has it.
const FrameworkSingletonHolder* FindHolder(const FrameworkSingleton* object) {
    for (auto* holder = FrameworkSingletonHolder::GetListHead(); holder != nullptr;
         holder = holder->GetNext()) {
        if (holder->GetObject() == object) {
            return holder;
        }
    }
    return nullptr;
}

// Tries the lock from a new thread, so a lock held by the calling thread also counts as taken; a
// successful try is undone at once, leaving the lock as it was.
bool LockIsFreeForOtherThreads() {
    bool free = false;
    std::thread other([&free] {
        free = impl::GetFrameworkLock().try_lock();
        if (free) {
            impl::GetFrameworkLock().unlock();
        }
    });
    other.join();
    return free;
}

TEST(FrameworkSingleton, AccessorReturnsOneObjectAndLinksItsHolderOnce) {
    const size_t holdersBefore = CountHolders();
    const int constructedBefore = Probe<'a'>::constructed;
    auto* first = GetFrameworkSingleton<Probe<'a'>>();
    auto* second = GetFrameworkSingleton<Probe<'a'>>();

    EXPECT_EQ(first, second);
    EXPECT_EQ(Probe<'a'>::constructed - constructedBefore, 1);
    // At most one more, not exactly one, because the holder may already be linked from an earlier
    // run in this process.
    EXPECT_LE(CountHolders(), holdersBefore + 1);
    // Exactly one holder for the object shows that the second call did not link it again.
    EXPECT_EQ(CountHoldersOf(first), 1u);
}

TEST(FrameworkSingleton, SweepDestroysNewestFirstAndDependenciesAfterTheirUsers) {
    using Dependency = Probe<'d', 'e', 'p'>;
    using User = DependentProbe<Dependency, 'u', 's', 'e', 'r'>;
    // Discards entries left by earlier tests.
    Journal::Take();
    GetFrameworkSingleton<Probe<'o', 'l', 'd'>>();
    GetFrameworkSingleton<User>();
    GetFrameworkSingleton<Probe<'n', 'e', 'w'>>();

    // Dependency finishes building inside User's constructor, before User does, so the list read
    // from the newest goes new, user, dep, and only then reaches old.
    const FrameworkSingletonHolder* newest = FindHolder(GetFrameworkSingleton<Probe<'n', 'e', 'w'>>());
    ASSERT_NE(newest, nullptr);
    ASSERT_NE(newest->GetNext(), nullptr);
    EXPECT_EQ(newest->GetNext()->GetObject(), GetFrameworkSingleton<User>());
    EXPECT_EQ(newest->GetNext()->GetNext()->GetObject(), GetFrameworkSingleton<Dependency>());
    // The list is doubly linked: the second holder points back to the newest one.
    EXPECT_EQ(newest->GetNext()->GetPrevious(), newest);

    ResetFrameworkSingletons();
    // Each "+" appears in build order, with +dep inside +user; each "-" comes newest first, so dep
    // outlives the user that asked for it.
    const std::vector<std::string> expected = {"+old", "+user", "+dep", "+new",
                                               "-new", "-user", "-dep", "-old"};
    EXPECT_EQ(Journal::Take(), expected);
}

TEST(FrameworkSingleton, SweptHoldersStayLinkedAndTheAccessorMakesAFreshObject) {
    using Swept = Probe<'s', 'w'>;
    const int constructedBefore = Swept::constructed;
    GetFrameworkSingleton<Swept>();
    const size_t holders = CountHolders();

    ResetFrameworkSingletons();
    // The sweep destroys objects but keeps their holders linked, so the holder count does not
    // change.
    EXPECT_EQ(CountHolders(), holders);
    EXPECT_EQ(CountLiveSingletons(), 0u);

    GetFrameworkSingleton<Swept>();
    // Two constructions, one before the sweep and one after, both through the same holder.
    EXPECT_EQ(Swept::constructed - constructedBefore, 2);
    EXPECT_EQ(CountHolders(), holders);
    EXPECT_EQ(CountLiveSingletons(), 1u);
}

TEST(FrameworkSingleton, TheFinderAnswersTheLiveObjectAndNeverMakesOne) {
    using Found = Probe<'f', 'n', 'd'>;
    const int constructedBefore = Found::constructed;
    // Asking the finder first must not build the object, so constructed stays where it was.
    EXPECT_EQ(FindFrameworkSingleton<Found>(), nullptr);
    EXPECT_EQ(Found::constructed, constructedBefore);

    auto* made = GetFrameworkSingleton<Found>();
    EXPECT_EQ(FindFrameworkSingleton<Found>(), made);

    ResetFrameworkSingletons();
    // After the sweep the holder still exists but has no object, so the finder returns null again.
    EXPECT_EQ(FindFrameworkSingleton<Found>(), nullptr);
    EXPECT_EQ(Found::constructed - constructedBefore, 1);
}

TEST(FrameworkSingleton, ThrowingConstructorLeavesTheAccessorRetryable) {
    FailingProbe::failNext = true;
    const size_t holdersBefore = CountHolders();
    const size_t liveBefore = CountLiveSingletons();

    // The exception reaches the caller, no holder is linked, nothing more counts as live, and the
    // framework lock is released.
    EXPECT_THROW(GetFrameworkSingleton<FailingProbe>(), std::runtime_error);
    EXPECT_EQ(CountHolders(), holdersBefore);
    EXPECT_EQ(CountLiveSingletons(), liveBefore);
    EXPECT_TRUE(LockIsFreeForOtherThreads());

    FailingProbe::failNext = false;
    // Once failNext is cleared, the same accessor builds the object, so a failed attempt leaves
    // nothing that blocks a retry.
    FailingProbe* made = GetFrameworkSingleton<FailingProbe>();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(CountHoldersOf(made), 1u);
    EXPECT_EQ(CountLiveSingletons(), liveBefore + 1);
}

// Slow to build, so that the threads below really meet in the accessor.
class SlowProbe : public FrameworkSingleton {
public:
    // Atomic because whichever thread wins the race runs the constructor.
    static inline std::atomic<int> constructed = 0;
    SlowProbe() {
        // The 20 ms pause keeps the first builder inside the constructor while the other threads
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++constructed;
    }
};

TEST(FrameworkSingleton, ThreadsAskingAtOnceShareOneObject) {
    const int constructedBefore = SlowProbe::constructed;
    // Each thread writes only its own slot, so no element is written by two threads.
    std::vector<SlowProbe*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = GetFrameworkSingleton<SlowProbe>(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Exactly one construction among eight callers, and every caller sees the same address.
    EXPECT_EQ(SlowProbe::constructed - constructedBefore, 1);
    for (SlowProbe* object : seen) {
        EXPECT_EQ(object, seen.front());
    }
}

// Waits in its constructor, holding the framework lock, until it is released.
class BlockingProbe : public FrameworkSingleton {
public:
    static inline std::atomic<bool> release{false};
    BlockingProbe() {
        while (!release.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(FrameworkSingleton, ExistingObjectIsReachedWhileAnotherIsBeingMade) {
    using Existing = Probe<'e', 'x'>;
    // Reset before use because it stays true after a run.
    BlockingProbe::release = false;
    Existing* existing = GetFrameworkSingleton<Existing>();
    std::thread maker([] { GetFrameworkSingleton<BlockingProbe>(); });
    // Waits until the maker thread holds the framework lock inside the accessor, so the asker
    // below really runs while construction is in progress.
    while (LockIsFreeForOtherThreads()) {
        std::this_thread::yield();
    }

    std::atomic<Existing*> reached{nullptr};
    std::thread asker([&reached] { reached = GetFrameworkSingleton<Existing>(); });
    // The wait is bounded, so a failure shows up as a false expectation instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reached.load() == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool reachedWhileBlocked = reached.load() != nullptr;
    // Released before either thread is joined, whether or not the asker got through, so maker can
    // finish and the test can end.
    BlockingProbe::release = true;
    maker.join();
    asker.join();

    // True only if getting an already built object did not wait for the lock that maker holds.
    EXPECT_TRUE(reachedWhileBlocked);
    EXPECT_EQ(reached.load(), existing);
}

// Reports each destruction on standard error, so a child process can show it.
class ExitProbe : public FrameworkSingleton {
public:
    ~ExitProbe() override {
        // The static count spans both objects, so the output tells which destruction is which.
        static int destroyed = 0;
        std::fprintf(stderr, "exit probe destroyed %d\n", ++destroyed);
    }
};

TEST(FrameworkSingletonDeathTest, ObjectMadeAfterTheSweepIsDeletedAtExit) {
    // The threadsafe style runs the death test in a freshly started copy of the test program,
    // which matters because earlier tests started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sweep destroys the first object, which prints 1; the second, built after the sweep, is
    // deleted at exit and prints 2.
    EXPECT_EXIT(
        {
            GetFrameworkSingleton<ExitProbe>();
            ResetFrameworkSingletons();
            GetFrameworkSingleton<ExitProbe>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "exit probe destroyed 1\nexit probe destroyed 2\n");
}

// A singleton whose constructor asks for ExitDependency and whose destructor
// still needs it.
class ExitDependency : public FrameworkSingleton {
public:
    ~ExitDependency() override { std::fprintf(stderr, "dependency destroyed\n"); }
    // Read by ExitUser's destructor; it prints as 1 while the dependency has not yet been
    // destroyed.
    bool alive = true;
};

class ExitUser : public FrameworkSingleton {
public:
    // Keeps a raw pointer to the dependency, which is valid only while that singleton lives.
    ExitUser() : dependency_(GetFrameworkSingleton<ExitDependency>()) {}
    ~ExitUser() override {
        std::fprintf(stderr, "user destroyed, dependency alive %d\n", dependency_->alive);
    }

private:
    ExitDependency* dependency_;
};

TEST(FrameworkSingletonDeathTest, ObjectsLeftAtExitGoNewestFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The anchored pattern requires exactly these two lines in this order: the user, made last,
    // goes first and still sees its dependency alive.
    EXPECT_EXIT(
        {
            GetFrameworkSingleton<ExitUser>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^user destroyed, dependency alive 1\ndependency destroyed\n$");
}

}  // namespace
}  // namespace kol
