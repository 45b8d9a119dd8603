#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace Ombrion {

// The waits before the rings of a tool go off, one ring after another: the
// first wait runs from the start, each further one from the ring before.
// The time a wait overshoots in a frame is taken off the next wait, so that
// the rings keep their rhythm whatever the frame rate.
class RingCountdown {
public:
    RingCountdown() = default;
    explicit RingCountdown(std::vector<float> waits) : waits_(std::move(waits)) {}

    // Runs the clock by dt seconds: the ring whose wait has ended, at most one
    // per call, or none.
    std::optional<size_t> Advance(float dt);

    bool IsDone() const { return next_ >= waits_.size(); }
    size_t GetRingsDone() const { return next_; }

private:
    std::vector<float> waits_;
    size_t next_ = 0;
};

}  // namespace Ombrion
