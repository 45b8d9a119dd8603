#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/platform/MouseInputEvent.h"

namespace kol {

class TouchInputEventSource;

// One finger on the screen: where it is, who claimed it, and which finger it is.
struct TouchInputEvent : MouseInputEvent {
    std::int32_t touchId = 0;
};

using TouchList = std::vector<TouchInputEvent>;

// A listener of touch input. Every event has an empty default.
class TouchInputEventSink {
public:
    virtual ~TouchInputEventSink() = default;

    virtual void OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {}
    virtual void OnTouchEnd(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {}
    virtual void OnTouchMove(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {}
    virtual void OnTouchCancel(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {}
    // An object under the finger claims the touch here.
    virtual void OnTouchHitTest(TouchInputEventSource* /*sender*/, TouchInputEvent& /*touch*/) {}
};

// Decides which touch events a relay passes on. Each question answers IsInputAccepted
// unless a filter asks otherwise.
class TouchInputEventFilter {
public:
    virtual ~TouchInputEventFilter() = default;

    virtual bool IsInputAccepted() const { return true; }
    virtual bool IsTouchBeginAccepted(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
        return IsInputAccepted();
    }
    virtual bool IsTouchEndAccepted(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
        return IsInputAccepted();
    }
    virtual bool IsTouchMoveAccepted(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
        return IsInputAccepted();
    }
    virtual bool IsTouchCancelAccepted(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
        return IsInputAccepted();
    }
    virtual bool IsTouchHitTestAccepted(TouchInputEventSource* /*sender*/, const TouchInputEvent& /*touch*/) {
        return IsInputAccepted();
    }
};

// The touch screen of a window. A desktop has none, so a window's source never fires;
// it exists so that the same listeners serve every platform.
class TouchInputEventSource : public EventSourceT<TouchInputEventSink> {};

// Forwards the touch events it hears to its own listeners, unless its filter refuses one.
class TouchInputEventRelay : public TouchInputEventSink, public EventSourceT<TouchInputEventSink> {
public:
    // The filter is not owned; null passes everything.
    void SetFilter(TouchInputEventFilter* filter) { filter_ = filter; }

    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override {
        if (filter_ == nullptr || filter_->IsTouchBeginAccepted(sender, touches)) {
            Fire(&TouchInputEventSink::OnTouchBegin, sender, touches);
        }
    }
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override {
        if (filter_ == nullptr || filter_->IsTouchEndAccepted(sender, touches)) {
            Fire(&TouchInputEventSink::OnTouchEnd, sender, touches);
        }
    }
    void OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) override {
        if (filter_ == nullptr || filter_->IsTouchMoveAccepted(sender, touches)) {
            Fire(&TouchInputEventSink::OnTouchMove, sender, touches);
        }
    }
    void OnTouchCancel(TouchInputEventSource* sender, const TouchList& touches) override {
        if (filter_ == nullptr || filter_->IsTouchCancelAccepted(sender, touches)) {
            Fire(&TouchInputEventSink::OnTouchCancel, sender, touches);
        }
    }
    void OnTouchHitTest(TouchInputEventSource* sender, TouchInputEvent& touch) override {
        if (filter_ == nullptr || filter_->IsTouchHitTestAccepted(sender, touch)) {
            Fire(&TouchInputEventSink::OnTouchHitTest, sender, touch);
        }
    }

private:
    TouchInputEventFilter* filter_ = nullptr;
};

}  // namespace kol
