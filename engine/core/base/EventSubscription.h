#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

namespace impl {

// One sink's place in a source, taken out when the link goes.
class EventSubscriptionLink {
public:
    EventSubscriptionLink() = default;
    EventSubscriptionLink(const EventSubscriptionLink&) = delete;
    EventSubscriptionLink& operator=(const EventSubscriptionLink&) = delete;
    virtual ~EventSubscriptionLink() = default;
};

// Holds the source's shared data rather than the source, so that it can take
// the sink out after the source has gone (a singleton destroyed by
// ResetFrameworkSingletons, an owner released first).
template <typename Sink>
class EventSinkLink : public EventSubscriptionLink {
public:
    using SharedData = typename EventSourceT<Sink>::EventSourceImplData;

    EventSinkLink(const RefCounterPtr<SharedData>& data, Sink* sink) : data_(data), sink_(sink) {
        data_->Add(sink_);
    }
    ~EventSinkLink() override { data_->Remove(sink_); }

private:
    RefCounterPtr<SharedData> data_;
    Sink* sink_;
};

// A link that owns its sink and deletes it once the sink has left the source.
template <typename Sink>
class OwnedEventSinkLink final : public EventSubscriptionLink {
public:
    using SharedData = typename EventSourceT<Sink>::EventSourceImplData;

    OwnedEventSinkLink(const RefCounterPtr<SharedData>& data, std::unique_ptr<Sink> sink)
        : sink_(std::move(sink)), link_(data, sink_.get()) {}

private:
    std::unique_ptr<Sink> sink_;
    EventSinkLink<Sink> link_;
};

}  // namespace impl

// A sink's subscription to an event source: the sink is added when the
// subscription is made and removed when the subscription goes or is reset,
// also when the source has gone before. A listener keeps one as a member for
// each source it listens to, declared after whatever its handlers use, so that
// the subscription goes first.
//
//   windowSubscription_ = EventSubscription(*window_, this);
//
// A sink is held once by a source: the first of two subscriptions of one sink
// to one source that goes removes it.
class EventSubscription {
public:
    EventSubscription() = default;

    template <typename Sink>
    EventSubscription(EventSourceT<Sink>& source, std::type_identity_t<Sink>* sink)
        : link_(std::make_unique<impl::EventSinkLink<Sink>>(source.data_, sink)) {}

    // Subscribes a sink that the subscription owns and deletes after removing
    // it: a forwarder that adapts the source's events to another interface.
    template <typename Sink>
    EventSubscription(EventSourceT<Sink>& source, std::unique_ptr<std::type_identity_t<Sink>> ownedSink)
        : link_(std::make_unique<impl::OwnedEventSinkLink<Sink>>(source.data_, std::move(ownedSink))) {}

    EventSubscription(EventSubscription&&) noexcept = default;
    // Removes the sink held so far.
    EventSubscription& operator=(EventSubscription&&) noexcept = default;
    ~EventSubscription() = default;

    // Removes the sink now; afterwards the subscription holds nothing.
    void Reset() { link_.reset(); }

private:
    std::unique_ptr<impl::EventSubscriptionLink> link_;
};

}  // namespace kol
