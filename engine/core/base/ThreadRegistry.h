#pragma once

#include <list>
#include <mutex>
#include <thread>

#include "engine/core/base/Thread.h"

namespace kol::impl {

// Keeps every worker thread until it is joined, so that no thread outlives the
// singletons it uses. Threads that have ended are joined when the next one
// starts; the shut-down stops and joins the rest.
class ThreadRegistry {
public:
    static ThreadRegistry& GetInstance();

    ThreadRegistry() = default;
    ThreadRegistry(const ThreadRegistry&) = delete;
    ThreadRegistry& operator=(const ThreadRegistry&) = delete;
    ~ThreadRegistry();

    // Starts a thread that runs the data's routine with the data as its predicate.
    void Start(RefCounterPtr<Thread::ThreadData> data);
    // Asks every running thread to stop and waits until all have ended,
    // including threads that their routines start meanwhile.
    void StopAndJoinAll();

private:
    struct Entry {
        std::thread thread;
        // The data of a routine that still runs; null once it has returned.
        Thread::ThreadData* running = nullptr;
    };

    void RunThread(RefCounterPtr<Thread::ThreadData> data);
    void MarkFinished(const Thread::ThreadData* data);
    // Moves out the entries that match, leaving the calling thread's own entry.
    template <typename Predicate>
    std::list<Entry> TakeEntries(Predicate matches);

    std::mutex mutex_;
    std::list<Entry> entries_;
};

}  // namespace kol::impl
