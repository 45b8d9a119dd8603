#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/base/Thread.h"

namespace kol::impl {

// Keeps every worker thread until it is joined, so that no thread outlives the
// singletons it uses. Threads that have ended are joined when the next one
// starts; an owner may join its own thread; the shut-down stops and joins the
// rest. A thread is joined by one caller; others that want it wait for that join.
class ThreadRegistry {
public:
    static ThreadRegistry& GetInstance();

    ThreadRegistry() = default;
    ThreadRegistry(const ThreadRegistry&) = delete;
    ThreadRegistry& operator=(const ThreadRegistry&) = delete;
    ~ThreadRegistry();

    // Starts a thread that runs the data's routine with the data as its
    // predicate. The answer is the number that names the thread to Join.
    uint64_t Start(RefCounterPtr<Thread::ThreadData> data);
    // Waits until the numbered thread has been joined; nothing when it is the
    // calling thread or has been joined before.
    void Join(uint64_t number);
    // Asks every running thread to stop and waits until all have ended,
    // including threads that their routines start meanwhile.
    void StopAndJoinAll();

private:
    struct Entry {
        uint64_t number = 0;
        std::thread::id id;
        std::thread thread;
        // The data of a routine that still runs; null once it has returned.
        Thread::ThreadData* running = nullptr;
        // A caller joins the thread with the lock released; the entry goes after the join.
        bool joining = false;
    };
    using EntryList = std::list<Entry>;

    void RunThread(RefCounterPtr<Thread::ThreadData> data, uint64_t number);
    void MarkFinished(uint64_t number);
    // Marks the matching entries that nobody joins yet as joined by the
    // caller, leaving the calling thread's own entry.
    template <typename Predicate>
    std::vector<EntryList::iterator> ClaimEntries(Predicate matches);
    // Joins claimed entries with the lock released, then removes them.
    void JoinClaimed(const std::vector<EntryList::iterator>& claimed, std::unique_lock<std::mutex>& lock);
    bool HasOtherThreads() const;

    std::mutex mutex_;
    std::condition_variable joined_;
    EntryList entries_;
    uint64_t lastNumber_ = 0;
};

}  // namespace kol::impl
