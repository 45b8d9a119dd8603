#include "game/construction/ChooserScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Geometry.h"

namespace Ombrion {

namespace {

// How much faster the slide runs per entry of distance.
constexpr float kSpeedPerEntry = 4.0f;

}  // namespace

ChooserScroll::ChooserScroll(int32_t entryCount, int32_t shownCount, float slideSpeed)
    : entryCount_(std::max(entryCount, 0)), shownCount_(std::max(shownCount, 0)), slideSpeed_(slideSpeed) {}

void ChooserScroll::ScrollBy(int32_t entries) {
    const float lowest = -static_cast<float>(std::max(entryCount_ - shownCount_, 0));
    target_ = std::clamp(target_ + static_cast<float>(entries), lowest, 0.0f);
}

// Measured against the view the strip is heading for, so that a selection in
// the middle of a slide still ends in view.
void ChooserScroll::Reveal(int32_t index) {
    const int32_t first = GetTargetFirst();
    if (index < first) {
        target_ += static_cast<float>(first - index);
    } else if (index >= first + shownCount_) {
        target_ += static_cast<float>(first + shownCount_ - index - 1);
    }
}

bool ChooserScroll::Advance(float seconds) {
    const float distance = std::fabs(position_ - target_);
    if (distance < kTolerance) {
        return false;
    }
    const float speed = (distance * kSpeedPerEntry + 1.0f) * slideSpeed_;
    position_ = kol::StepTowards(position_, target_, speed, seconds);
    if (std::fabs(position_ - target_) < kTolerance) {
        position_ = target_;
        firstVisible_ = GetTargetFirst();
    }
    return true;
}

bool ChooserScroll::IsAtTop() const {
    return std::fabs(target_) < kTolerance;
}

bool ChooserScroll::IsAtBottom() const {
    return static_cast<float>(shownCount_) - target_ >= static_cast<float>(entryCount_) - kTolerance;
}

int32_t ChooserScroll::GetTargetFirst() const {
    return static_cast<int32_t>(std::lround(-target_));
}

}  // namespace Ombrion
