#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/core/base/RefCounter.h"

namespace kol {

class EventSubscription;
class ExclusiveSinkGrab;

// An observer source over one sink interface. Sinks are not owned; they must
// unsubscribe before they go, which an EventSubscription does for them. A
// dispatch survives sinks that subscribe, unsubscribe or fire again from their
// handlers, and a source that is destroyed by one of its own handlers.
template <typename Sink>
class EventSourceT {
public:
    // The data shared between the source, running dispatches and
    // subscriptions, so that a dispatch or a subscription keeps it alive when
    // the source itself goes away.
    class EventSourceImplData : public RefCounter {
    public:
        explicit EventSourceImplData(bool threadSafe) {
            if (threadSafe) {
                lock = std::make_unique<std::recursive_mutex>();
            }
        }

        void Add(Sink* sink) {
            Guard guard(*this);
            if (!dispatching) {
                std::erase(sinks, nullptr);
            }
            if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) {
                sinks.push_back(sink);
            }
        }

        // Leaves an empty slot, so that a running dispatch keeps its place.
        void Remove(Sink* sink) {
            Guard guard(*this);
            auto found = std::find(sinks.begin(), sinks.end(), sink);
            if (found != sinks.end()) {
                *found = nullptr;
            }
        }

        void SetExclusive(Sink* sink) {
            Guard guard(*this);
            exclusiveSink = sink;
        }

        // Only when the sink still holds the source: a later grab by another stays.
        void ClearExclusive(Sink* sink) {
            Guard guard(*this);
            if (exclusiveSink == sink) {
                exclusiveSink = nullptr;
            }
        }

        std::vector<Sink*> sinks;
        bool muted = false;
        Sink* exclusiveSink = nullptr;
        bool dispatching = false;
        std::unique_ptr<std::recursive_mutex> lock;
    };

    explicit EventSourceT(bool threadSafe = false) : data_(new EventSourceImplData(threadSafe)) {}
    EventSourceT(const EventSourceT&) = delete;
    EventSourceT& operator=(const EventSourceT&) = delete;
    virtual ~EventSourceT() = default;

    void AddSink(Sink* sink) { data_->Add(sink); }
    void RemoveSink(Sink* sink) { data_->Remove(sink); }

    void SetMuted(bool muted) {
        Guard guard(*data_);
        data_->muted = muted;
    }

    bool IsMuted() const { return data_->muted; }

    // An owner that holds the source for the length of something (a drag, an
    // aim) takes it through an ExclusiveSinkGrab, which gives it back however
    // that ends.
    void SetExclusiveSink(Sink* sink) { data_->SetExclusive(sink); }

    // Clears the exclusive sink only when it is the given one.
    void ClearExclusiveSink(Sink* sink) { data_->ClearExclusive(sink); }

    // Calls one sink operation on the exclusive sink, or on every subscribed
    // sink in subscription order. The operation may be one that Sink inherits
    // from a narrower interface.
    // Results of the sink operations are ignored.
    template <typename Declaring, typename Result, typename... Params, typename... Args>
    requires std::is_base_of_v<Declaring, Sink>
    void Fire(Result (Declaring::*operation)(Params...), Args&&... args) {
        // Held until after the lock is left, so the last release can destroy
        // the data together with its lock.
        RefCounterPtr<EventSourceImplData> keepAlive;
        {
            Guard guard(*data_);
            EventSourceImplData& data = *data_;
            if (data.muted) {
                return;
            }
            keepAlive = data_;
            if (data.exclusiveSink != nullptr) {
                (data.exclusiveSink->*operation)(args...);
                return;
            }
            DispatchToAll(data, operation, args...);
        }
    }

protected:
    const std::vector<Sink*>& GetSinks() const { return data_->sinks; }

private:
    friend class EventSubscription;
    friend class ExclusiveSinkGrab;

    class Guard {
    public:
        explicit Guard(EventSourceImplData& data) : lock_(data.lock.get()) {
            if (lock_ != nullptr) {
                lock_->lock();
            }
        }
        ~Guard() {
            if (lock_ != nullptr) {
                lock_->unlock();
            }
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::recursive_mutex* lock_;
    };

    class DispatchFlag {
    public:
        explicit DispatchFlag(EventSourceImplData& data) : data_(data), outer_(data.dispatching) {
            data.dispatching = true;
        }
        ~DispatchFlag() { data_.dispatching = outer_; }
        DispatchFlag(const DispatchFlag&) = delete;
        DispatchFlag& operator=(const DispatchFlag&) = delete;

    private:
        EventSourceImplData& data_;
        bool outer_;
    };

    // Sinks added by a handler land behind the first n entries and wait for the
    // next event; the vector is read afresh each step since a handler may grow it.
    template <typename Operation, typename... Args>
    static void DispatchToAll(EventSourceImplData& data, Operation operation, Args&... args) {
        DispatchFlag flag(data);
        const size_t count = data.sinks.size();
        for (size_t i = 0; i < count; ++i) {
            Sink* sink = data.sinks[i];
            if (sink != nullptr) {
                (sink->*operation)(args...);
            }
        }
    }

    RefCounterPtr<EventSourceImplData> data_;
};

}  // namespace kol
