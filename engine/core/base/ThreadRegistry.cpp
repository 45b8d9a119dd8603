/*
 * Tracks every worker thread from its start until some caller has joined it. Start adds an entry
 * under mutex_, the thread clears its entry's running pointer in MarkFinished when its routine
 * returns, and only the caller that claimed an entry by setting joining joins and erases it.
 * Claiming happens under the lock and joining happens with it released, so other callers wait on
 * joined_ and look again after each join. std::list keeps claimed iterators valid while entries
 * are added or erased during the unlocked join.
 */
#include "engine/core/base/ThreadRegistry.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/base/SignalStack.h"

namespace kol::impl {

namespace {

// Worker threads run one step above normal priority where the system allows
// it; without the right to raise priority they run at normal priority.
void RaiseThreadPriority() {
    const pid_t thread = gettid();
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, thread, nice - 1);
    }
}

}  // namespace

ThreadRegistry& ThreadRegistry::GetInstance() {
    // A function-local static, built on first use; its destructor stops and joins every thread
    // left at exit.
    static ThreadRegistry registry;
    return registry;
}

ThreadRegistry::~ThreadRegistry() {
    StopAndJoinAll();
}

uint64_t ThreadRegistry::Start(RefCounterPtr<Thread::ThreadData> data) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Ended threads are claimed now but joined only after the new thread is launched, so finished
    // threads do not pile up.
    const std::vector<EntryList::iterator> ended =
        ClaimEntries([](const Entry& entry) { return entry.running == nullptr; });
    // Created under the lock, so the thread cannot report its end before
    // its entry exists.
    Entry& entry = entries_.emplace_back();
    entry.number = ++lastNumber_;
    // The raw pointer stays valid while running is set, since RunThread holds its reference until
    // after MarkFinished clears it.
    entry.running = data.Get();
    try {
        entry.thread = std::thread(&ThreadRegistry::RunThread, this, std::move(data), entry.number);
    } catch (...) {
        // If std::thread throws, the new entry goes, but the claimed entries are still joined so
        // that their joining flags are not left set.
        entries_.pop_back();
        JoinClaimed(ended, lock);
        throw;
    }
    entry.id = entry.thread.get_id();
    // Copied while locked, since once JoinClaimed unlocks, another caller may join this number and
    // erase the entry.
    const uint64_t number = entry.number;
    JoinClaimed(ended, lock);
    return number;
}

void ThreadRegistry::Join(uint64_t number) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [number](const Entry& entry) { return entry.number == number; });
        // Not found means the thread was already joined and erased. A thread cannot wait on its
        // own join.
        if (found == entries_.end() || found->id == std::this_thread::get_id()) {
            return;
        }
        if (!found->joining) {
            found->joining = true;
            JoinClaimed({found}, lock);
            return;
        }
        // Another caller is joining it; after its notify the search runs again and finds nothing
        // once the entry is erased.
        joined_.wait(lock);
    }
}

void ThreadRegistry::StopAndJoinAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        for (Entry& entry : entries_) {
            if (entry.running != nullptr) {
                // The stop is asked again on every round, so threads that routines start meanwhile
                // are asked too.
                entry.running->RequestStop();
            }
        }
        const std::vector<EntryList::iterator> stopping = ClaimEntries([](const Entry&) { return true; });
        if (!stopping.empty()) {
            JoinClaimed(stopping, lock);
        } else if (HasOtherThreads()) {
            joined_.wait(lock);
        } else {
            // Only the caller's own entry, or none, is left.
            return;
        }
    }
}

void ThreadRegistry::RunThread(RefCounterPtr<Thread::ThreadData> data, uint64_t number) {
    RaiseThreadPriority();
    // A fault on a worker reaches the engine's fault handlers even after a stack overflow.
    const ScopedSignalStack signalStack;
    data->GetRoutine().Run(*data);
    // Marked before the reference in data is released, so a stopping caller never uses the data
    // after it is freed.
    MarkFinished(number);
    // Leaving releases the thread's reference; the join waits for that too.
}

void ThreadRegistry::MarkFinished(uint64_t number) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.number == number) {
            entry.running = nullptr;
            return;
        }
    }
}

template <typename Predicate>
std::vector<ThreadRegistry::EntryList::iterator> ThreadRegistry::ClaimEntries(Predicate matches) {
    const std::thread::id self = std::this_thread::get_id();
    std::vector<EntryList::iterator> claimed;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Entries joined elsewhere and the caller's own are skipped.
        if (!it->joining && it->id != self && matches(*it)) {
            it->joining = true;
            claimed.push_back(it);
        }
    }
    return claimed;
}

void ThreadRegistry::JoinClaimed(const std::vector<EntryList::iterator>& claimed,
                                 std::unique_lock<std::mutex>& lock) {
    if (claimed.empty()) {
        return;
    }
    // Unlocked because running threads need mutex_ in MarkFinished before they can end.
    lock.unlock();
    for (const EntryList::iterator& entry : claimed) {
        entry->thread.join();
    }
    lock.lock();
    for (const EntryList::iterator& entry : claimed) {
        // Only the claimer erases a claimed entry, so these iterators are still valid here.
        entries_.erase(entry);
    }
    // Wakes callers waiting in Join and StopAndJoinAll so they look again.
    joined_.notify_all();
}

bool ThreadRegistry::HasOtherThreads() const {
    const std::thread::id self = std::this_thread::get_id();
    return std::any_of(entries_.begin(), entries_.end(),
                       [self](const Entry& entry) { return entry.id != self; });
}

}  // namespace kol::impl
