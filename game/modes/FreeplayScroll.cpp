#include "game/modes/FreeplayScroll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Ombrion {

FreeplayScroll::FreeplayScroll(const FreeplayGrid& grid, float columnStep, float bulletStep, float slideTime)
    : grid_(grid), columnStep_(columnStep), bulletStep_(bulletStep), slideTime_(slideTime) {}

float FreeplayScroll::SignOf(float value) {
    if (value > kDeadZone) {
        return 1.0f;
    }
    return value < -kDeadZone ? -1.0f : 0.0f;
}

// A jump of at most a page from rest slides a whole page's width in the
// slide time, and so does the short way back of a drag; a longer way keeps
// the time and runs faster.
void FreeplayScroll::ScrollBy(int32_t delta) {
    const int32_t old = position_;
    position_ = grid_.ClampPosition(position_ + delta);
    const int32_t moved = position_ - old;
    const bool quick = pageOffset_ == 0.0f && std::abs(moved) <= grid_.GetColumnsShown();
    pageOffset_ += static_cast<float>(moved) * columnStep_;
    direction_ = -SignOf(pageOffset_);
    const float pageWidth = static_cast<float>(grid_.GetColumnsShown()) * columnStep_;
    const float distance =
        quick || std::abs(pageOffset_) < columnStep_ * 0.5f ? pageWidth : std::abs(pageOffset_);
    speed_ = slideTime_ > 0.0f ? distance / slideTime_ : 0.0f;
    if (slideTime_ <= 0.0f) {
        pageOffset_ = 0.0f;
    }
    PlaceMarker();
}

void FreeplayScroll::Advance(float seconds, bool dragging) {
    if (pageOffset_ == 0.0f || dragging) {
        return;
    }
    pageOffset_ += speed_ * direction_ * seconds;
    if (SignOf(pageOffset_) == direction_) {
        pageOffset_ = 0.0f;
    }
}

void FreeplayScroll::DragMarker(float dx) {
    const float step = GetMarkerStep();
    const float travel = static_cast<float>(grid_.GetPositionCount() - 1) * step;
    markerX_ = std::clamp(dx + step * static_cast<float>(position_), 0.0f, travel);
    pageOffset_ = (static_cast<float>(position_) - markerX_ / step) * columnStep_;
}

void FreeplayScroll::DropMarker() {
    const auto nearestPage = static_cast<int32_t>(std::lround(markerX_ / bulletStep_));
    ScrollBy(nearestPage * grid_.GetColumnsShown() - position_);
}

}  // namespace Ombrion
