#include "engine/core/base/ThreadRegistry.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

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
    static ThreadRegistry registry;
    return registry;
}

ThreadRegistry::~ThreadRegistry() {
    StopAndJoinAll();
}

void ThreadRegistry::Start(RefCounterPtr<Thread::ThreadData> data) {
    std::list<Entry> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended = TakeEntries([](const Entry& entry) { return entry.running == nullptr; });
        // Created under the lock, so the thread cannot report its end before
        // its entry exists.
        Entry& entry = entries_.emplace_back();
        entry.running = data.Get();
        try {
            entry.thread = std::thread(&ThreadRegistry::RunThread, this, std::move(data));
        } catch (...) {
            entries_.pop_back();
            throw;
        }
    }
    for (Entry& entry : ended) {
        entry.thread.join();
    }
}

void ThreadRegistry::StopAndJoinAll() {
    for (;;) {
        std::list<Entry> stopping;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (Entry& entry : entries_) {
                if (entry.running != nullptr) {
                    entry.running->RequestStop();
                }
            }
            stopping = TakeEntries([](const Entry&) { return true; });
        }
        if (stopping.empty()) {
            return;
        }
        for (Entry& entry : stopping) {
            entry.thread.join();
        }
    }
}

void ThreadRegistry::RunThread(RefCounterPtr<Thread::ThreadData> data) {
    RaiseThreadPriority();
    data->GetRoutine().Run(*data);
    MarkFinished(data.Get());
    // Leaving releases the thread's reference; the join waits for that too.
}

void ThreadRegistry::MarkFinished(const Thread::ThreadData* data) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.running == data) {
            entry.running = nullptr;
            return;
        }
    }
}

template <typename Predicate>
std::list<ThreadRegistry::Entry> ThreadRegistry::TakeEntries(Predicate matches) {
    const std::thread::id self = std::this_thread::get_id();
    std::list<Entry> taken;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto current = it++;
        if (current->thread.get_id() != self && matches(*current)) {
            taken.splice(taken.end(), entries_, current);
        }
    }
    return taken;
}

}  // namespace kol::impl
