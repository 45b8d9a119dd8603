#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

namespace impl {

// Holds the source's shared data, as a subscription does, so that the grab
// can be given back after the source has gone.
template <typename Sink>
class ExclusiveSinkLink final : public EventSubscriptionLink {
public:
    using SharedData = typename EventSourceT<Sink>::EventSourceImplData;

    ExclusiveSinkLink(const RefCounterPtr<SharedData>& data, Sink* sink) : data_(data), sink_(sink) {
        data_->SetExclusive(sink_);
    }
    ~ExclusiveSinkLink() override { data_->ClearExclusive(sink_); }

private:
    RefCounterPtr<SharedData> data_;
    Sink* sink_;
};

}  // namespace impl

// A sink's exclusive hold on a source: while the grab lasts, the source gives
// every event to that sink alone. The grab is taken when it is made and given
// back when it goes or is reset, unless another sink has taken the source
// since, whose hold stays. An owner that takes the window's input for the
// length of a drag keeps one as a member, so that no way out of the drag
// forgets to give the input back.
//
//   mouseGrab_ = ExclusiveSinkGrab(window.GetMouseRelay(), &GetMouseRelay());
class ExclusiveSinkGrab {
public:
    ExclusiveSinkGrab() = default;

    template <typename Sink>
    ExclusiveSinkGrab(EventSourceT<Sink>& source, std::type_identity_t<Sink>* sink)
        : link_(std::make_unique<impl::ExclusiveSinkLink<Sink>>(source.data_, sink)) {}

    ExclusiveSinkGrab(ExclusiveSinkGrab&&) noexcept = default;
    // Gives back the grab held so far.
    ExclusiveSinkGrab& operator=(ExclusiveSinkGrab&&) noexcept = default;
    ~ExclusiveSinkGrab() = default;

    // Gives the grab back now; afterwards the grab holds nothing.
    void Reset() { link_.reset(); }

private:
    std::unique_ptr<impl::EventSubscriptionLink> link_;
};

}  // namespace kol
