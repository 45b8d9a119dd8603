/*
 * Animates the map's world view between the whole map and a zoom onto a target. ZoomTo and ZoomOut
 * set the direction. Update advances the progress at the eased speed from GetSpeed, and Apply
 * writes the zoom and offset to the screen's world view. Arrive stops the animation and tells the
 * sinks. A profiler check is added when an animation starts on the active screen, and removed on
 * arrival, on an immediate zoom-out or with the animator.
 */
#include "game/construction/ViewAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Exception.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/platform/WorldView.h"
#include "engine/render/Renderer.h"

namespace Ombrion {

namespace {

kol::FloatPoint Centre(const kol::FloatRect& rect) {
    return {(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f};
}

// The value moved into [low, high]; low wins when the range is empty.
float ClampLowFirst(float value, float low, float high) {
    // For example, 5 in the range [10, 8] gives 10.
    return std::max(low, std::min(value, high));
}

}  // namespace

ViewAnimator::ViewAnimator(kol::TScreen& screen)
    : screen_(screen),
      zoom_(screen.GetPropertiesNode()->GetFloat("Zoom{ff}", 2.0f)),
      zoomTime_(screen.GetPropertiesNode()->GetFloat("ZoomAnimationTime", 1.0f)) {
    // The zoom must be positive because Apply raises it to the power of the progress. A zoom time
    // of exactly 0 is allowed and makes Update cover the whole way in one step.
    if (!std::isfinite(zoom_) || zoom_ <= 0.0f) {
        kol::ThrowException("The map's zoom of " + screen.GetSettingsPath() + " is not a positive number.");
    }
    if (!std::isfinite(zoomTime_) || zoomTime_ < 0.0f) {
        kol::ThrowException("The map's zoom time of " + screen.GetSettingsPath() +
                            " is not a number of seconds.");
    }
}

ViewAnimator::~ViewAnimator() {
    EndPerformanceCheck();
}

void ViewAnimator::ZoomTo(const kol::FloatPoint& point) {
    const kol::WorldView& view = screen_.GetWorldProjection()->GetWorldView();
    const kol::FloatRect world = view.GetWorldRect();
    const kol::FloatRect visible = view.GetVisibleRect();
    // The whole map's visible size, shrunk by the full zoom.
    const float width = (visible.right - visible.left) * view.GetZoom() / zoom_;
    const float height = (visible.bottom - visible.top) * view.GetZoom() / zoom_;
    // A world 1000 wide, a visible width of 1000 at zoom 1 and a zoom of 2 give a width of 500, so
    // the target's x is held within 250 to 750.
    target_.x = ClampLowFirst(point.x, world.left + width / 2.0f, world.right - width / 2.0f);
    target_.y = ClampLowFirst(point.y, world.top + height / 2.0f, world.bottom - height / 2.0f);
    direction_ = 1;
    // The check starts only for a zoom-in from fully out; a zoom-in asked for mid-way changes only
    // the direction.
    if (screen_.IsActive() && progress_ == 0.0f) {
        StartPerformanceCheck();
    }
}

void ViewAnimator::ZoomOut(bool immediate) {
    // From mid-way or fully in, an animated zoom-out only reverses the direction; OnZoomedOut then
    // comes from Arrive.
    if (progress_ > 0.0f && !immediate) {
        direction_ = -1;
        if (screen_.IsActive()) {
            screen_.GetContext().GetSoundEngine().Play("zoomout");
            StartPerformanceCheck();
        }
        return;
    }
    // A zoom-in asked for but not yet under way stops too: the view is out.
    direction_ = 0;
    // An immediate zoom-out snaps the view to the whole map here; otherwise the progress is
    // already 0 and the view needs no write.
    if (immediate) {
        progress_ = 0.0f;
        EndPerformanceCheck();
        Apply();
    }
    Fire(&ViewAnimatorEventSink::OnZoomedOut, *this);
}

// The easing applies near each way's end: 0 going out, 1 going in. With a zoom time of 1 the speed
// is 1 per second and the slowest is 0.01. Zooming out at progress 0.1 blends halfway to 0.505,
// and zooming in at 0.9 gives 0.505 too.
float ViewAnimator::GetSpeed() const {
    const float speed = 1.0f / zoomTime_;
    const float slowest = speed * kSlowestSpeedShare;
    if (direction_ < 0 && progress_ <= kEasedShare) {
        const float blend = progress_ / kEasedShare;
        return (1.0f - blend) * slowest + blend * speed;
    }
    if (direction_ > 0 && progress_ >= 1.0f - kEasedShare) {
        const float blend = (progress_ - (1.0f - kEasedShare)) / kEasedShare;
        return (1.0f - blend) * speed + blend * slowest;
    }
    return speed;
}

void ViewAnimator::Update(float seconds) {
    if (direction_ == 0) {
        return;
    }
    // No zoom time: the whole way in one step.
    const float step = zoomTime_ > 0.0f ? seconds * GetSpeed() : 1.0f;
    progress_ += static_cast<float>(direction_) * step;
    const float end = direction_ > 0 ? 1.0f : 0.0f;
    // Multiplying both sides by the direction makes one test cover both ways: progress of at least
    // 1 zooming in, at most 0 zooming out. Any overshoot is clamped to the end.
    const bool arrived = static_cast<float>(direction_) * progress_ >= static_cast<float>(direction_) * end;
    if (arrived) {
        progress_ = end;
    }
    // Apply runs before Arrive so that the sinks see the view at its end.
    Apply();
    if (arrived) {
        Arrive();
    }
}

void ViewAnimator::Arrive() {
    // The direction is cleared before the events fire, so a handler may start a new zoom without
    // it being overwritten.
    const int32_t direction = direction_;
    direction_ = 0;
    EndPerformanceCheck();
    if (direction > 0) {
        Fire(&ViewAnimatorEventSink::OnZoomedIn, *this);
    } else {
        Fire(&ViewAnimatorEventSink::OnZoomedOut, *this);
    }
}

void ViewAnimator::Apply() {
    kol::WorldView& view = screen_.GetWorldProjection()->GetWorldView();
    const kol::FloatPoint worldCentre = Centre(view.GetWorldRect());
    // The centre moves linearly while the zoom grows geometrically. Progress 0.5 puts the centre
    // halfway to the target, with a zoom of 2^0.5 ≈ 1.41 for a full zoom of 2.
    const kol::FloatPoint centre{(1.0f - progress_) * worldCentre.x + progress_ * target_.x,
                                 (1.0f - progress_) * worldCentre.y + progress_ * target_.y};
    view.SetZoom(std::pow(zoom_, progress_));
    // The view's own centre is the world's: the offset moves it onto the
    // zoom's centre.
    view.SetOffset(centre.x - worldCentre.x, centre.y - worldCentre.y);
}

void ViewAnimator::StartPerformanceCheck() {
    // With a zoom time of 1 the check's period is 0.95 seconds.
    const double period = static_cast<double>(kCheckPeriodShare * zoomTime_);
    screen_.GetContext().GetRenderer()->GetProfiler().AddCheck(
        kol::MakeRef<kol::PerformanceCheck>("", period));
    checkStarted_ = true;
}

void ViewAnimator::EndPerformanceCheck() {
    // The guard lets Arrive, ZoomOut and the destructor all call this while the profiler loses the
    // check only once.
    if (!checkStarted_) {
        return;
    }
    screen_.GetContext().GetRenderer()->GetProfiler().RemoveCheck();
    checkStarted_ = false;
}

}  // namespace Ombrion
