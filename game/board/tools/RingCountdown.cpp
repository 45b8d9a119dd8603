/*
 * Counts down the current ring's wait; when it ends, the overshoot, as a negative remainder,
 * shortens the next ring's wait.
 */
#include "game/board/tools/RingCountdown.h"

namespace Ombrion {

std::optional<size_t> RingCountdown::Advance(float dt) {
    if (IsDone()) {
        return std::nullopt;
    }
    waits_[next_] -= dt;
    if (waits_[next_] > 0.0f) {
        return std::nullopt;
    }
    const size_t ring = next_++;
    if (!IsDone()) {
        waits_[next_] += waits_[ring];
    }
    return ring;
}

}  // namespace Ombrion
