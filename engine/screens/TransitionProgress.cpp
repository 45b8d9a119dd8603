#include "engine/screens/TransitionProgress.h"

#include <algorithm>

namespace kol {

TransitionProgress::TransitionProgress(bool opening, float duration)
    : direction_(opening ? 1.0f : -1.0f), duration_(duration), value_(opening ? 0.0f : 1.0f) {}

void TransitionProgress::Step(float delta) {
    if (duration_ <= 0.0f) {
        // Held at its start the screen would stay unseen (or fully seen when
        // closing) for the two steps; it shows where it is going instead.
        value_ = direction_ > 0.0f ? 1.0f : 0.0f;
        ++stepsAtEnd_;
        return;
    }
    if (HasReachedEnd()) {
        ++stepsAtEnd_;
        return;
    }
    value_ = std::clamp(value_ + delta * direction_ / duration_, 0.0f, 1.0f);
}

bool TransitionProgress::HasReachedEnd() const {
    return direction_ > 0.0f ? value_ >= 1.0f : value_ <= 0.0f;
}

}  // namespace kol
