#pragma once

namespace Ombrion {

class ViewAnimator;

// What the map's zoom tells its screen. Every handler does nothing by default.
class ViewAnimatorEventSink {
public:
    // The view has arrived fully zoomed in on its target.
    virtual void OnZoomedIn(ViewAnimator& /*animator*/) {}
    // The view shows the whole map again.
    virtual void OnZoomedOut(ViewAnimator& /*animator*/) {}

protected:
    ~ViewAnimatorEventSink() = default;
};

}  // namespace Ombrion
