#pragma once

#include <cstdint>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/PerformanceCheck.h"
#include "engine/stdscreens/TScreen.h"
#include "game/construction/ViewAnimatorEventSink.h"

namespace Ombrion {

// The map's zoom onto a building and back: it writes the screen's world
// projection, whose zoom is Zoom to the power of the progress (0 the whole
// map, 1 fully in) and whose view centre moves from the world's centre to the
// target along with it. The screen's properties give "Zoom{ff}" (default 2)
// and "ZoomAnimationTime" (seconds of a whole way, default 1). The last fifth
// of either way slows down to a hundredth of the speed. While an animation
// runs on the active screen, a performance check watches its frames.
class ViewAnimator : public kol::RefCounter, public kol::EventSourceT<ViewAnimatorEventSink> {
public:
    // The share of either way over which the speed falls, and the speed's
    // share at its end.
    static constexpr float kEasedShare = 0.2f;
    static constexpr float kSlowestSpeedShare = 0.01f;
    // The performance check's period as a share of the zoom time.
    static constexpr float kCheckPeriodShare = 0.95f;

    // The screen outlives the animator.
    explicit ViewAnimator(kol::TScreen& screen);
    ~ViewAnimator() override;
    ViewAnimator(const ViewAnimator&) = delete;
    ViewAnimator& operator=(const ViewAnimator&) = delete;

    // Zooms in onto the point, moved so that the fully zoomed view stays
    // inside the world.
    void ZoomTo(const kol::FloatPoint& point);
    // Zooms out; at once with immediate, or when the view is out already.
    // OnZoomedOut fires unless an animation has started.
    void ZoomOut(bool immediate);
    void Update(float seconds);

    float GetZoom() const { return zoom_; }
    float GetZoomTime() const { return zoomTime_; }
    // 1 zooming in, -1 zooming out, 0 still.
    int32_t GetDirection() const { return direction_; }
    // 0 fully out, 1 fully in.
    float GetProgress() const { return progress_; }
    const kol::FloatPoint& GetTarget() const { return target_; }

private:
    float GetSpeed() const;
    void Arrive();
    void Apply();
    void StartPerformanceCheck();
    void EndPerformanceCheck();

    kol::TScreen& screen_;
    float zoom_;
    float zoomTime_;
    int32_t direction_ = 0;
    float progress_ = 0.0f;
    kol::FloatPoint target_;
    // Set while the animator has a check on the profiler, so that it takes
    // away only the check it added.
    bool checkStarted_ = false;
};

}  // namespace Ombrion
