/*
 * Moves an object along a path of relative steps at constant speed by shifting the first
 * translation of its placement. Step heads for target_ and spends dt. When time remains at the
 * target, NextTarget moves index_ by direction_ and adds that step, negated when going backward,
 * to the position reached. When the index leaves the path, EndOfPath applies the mode. velocity_
 * is cached along with the position and speed it was computed for. Zeroing velocitySpeed_ forces a
 * recomputation, since speed_ is never near zero once Step passes its first check.
 */
#include "engine/graphics/AnimateTraveling.h"

#include <algorithm>
#include <cmath>

namespace kol {

namespace {

constexpr float kTolerance = kDefaultTolerance;

float Sign(float value) {
    return static_cast<float>(SignWithTolerance(value, kTolerance));
}

// Gives value the sign of reference; used because speed over norm is never negative.
float WithSignOf(float value, float reference) {
    return (value < 0.0f) != (reference < 0.0f) ? -value : value;
}

}  // namespace

AnimateTraveling::AnimateTraveling(const FloatPoint& start, int mode, float speed,
                                   const std::vector<FloatPoint>& path)
    : mode_(mode), start_(start), path_(path), speed_(speed), target_(start) {}

// The base is default-constructed rather than copied, while all travel progress is copied.
AnimateTraveling::AnimateTraveling(const AnimateTraveling& other)
    : RefCounter(),
      mode_(other.mode_),
      start_(other.start_),
      path_(other.path_),
      speed_(other.speed_),
      direction_(other.direction_),
      index_(other.index_),
      target_(other.target_),
      velocity_(other.velocity_),
      velocityPosition_(other.velocityPosition_),
      velocitySpeed_(other.velocitySpeed_),
      ended_(other.ended_),
      backLegDone_(other.backLegDone_) {}

// Each pass of the loop asks the callback, then travels towards the current
// target for what is left of dt; when time remains, the next path entry
// becomes the target.
bool AnimateTraveling::Step(ObjectPlacement& placement, float dt, TravelingTargetCallback* callback) {
    // Nothing to travel reads as still running.
    if (path_.empty() || IsNearZero(speed_, kTolerance)) {
        return true;
    }
    if (ended_) {
        return false;
    }
    for (;;) {
        const bool targetChanged =
            callback != nullptr && callback->AdjustTarget(*this, index_, direction_, target_);
        const FloatPoint position = SumPlacementOffsets(placement.translations);
        // Recomputes when the callback moved the target, when the object moved since the last
        // computation, or when the speed changed.
        if (targetChanged || VectorsDiffer(position, velocityPosition_) || speed_ != velocitySpeed_) {
            velocity_ = GetVelocity({target_.x - position.x, target_.y - position.y}, speed_);
            velocityPosition_ = position;
            velocitySpeed_ = speed_;
        }
        FloatPoint moved = position;
        if (std::fabs(velocity_.x) >= kTolerance || std::fabs(velocity_.y) >= kTolerance) {
            // Either axis gives the same time, since velocity points at the target. Example: from
            // (0,0) to (6,8) at speed 10, velocity is (6,8) and the time is 1.
            const float timeToTarget = std::fabs(velocity_.x) >= kTolerance
                                           ? (target_.x - position.x) / velocity_.x
                                           : (target_.y - position.y) / velocity_.y;
            // A time of zero or less means the target is reached; dt is then kept for the next
            // target.
            const float span = std::min(dt, timeToTarget);
            if (span > 0.0f) {
                moved = {position.x + velocity_.x * span, position.y + velocity_.y * span};
                // Records the new position so the next pass does not recompute the velocity for
                // this step's own move.
                velocityPosition_ = moved;
                // The first translation takes the move, so the sum of all of them is the new position.
                placement.translations[0].x += moved.x - position.x;
                placement.translations[0].y += moved.y - position.y;
                dt -= span;
            }
        }
        if (!(dt > 0.0f)) {
            return true;
        }
        if (!NextTarget(moved)) {
            return EndOfPath();
        }
    }
}

// Advances the index; false when it leaves the path.
bool AnimateTraveling::NextTarget(const FloatPoint& position) {
    index_ += direction_;
    if (index_ < 0 || index_ >= static_cast<int>(path_.size())) {
        return false;
    }
    const FloatPoint& step = path_[static_cast<size_t>(index_)];
    const float direction = static_cast<float>(direction_);
    // Going back from (10,0) to step (5,2) targets (5,-2).
    target_ = {position.x + direction * step.x, position.y + direction * step.y};
    velocitySpeed_ = 0.0f;
    return true;
}

bool AnimateTraveling::EndOfPath() {
    switch (mode_) {
        case kTravelStop:
            ended_ = true;
            return false;
        // Index -1 and target start_ send the object back to start_ before path_[0].
        case kTravelCycle:
            direction_ = 1;
            index_ = -1;
            target_ = start_;
            velocitySpeed_ = 0.0f;
            ended_ = false;
            return true;
        case kTravelTwoWay:
            // The second end finishes and clears the flag.
            if (backLegDone_) {
                ended_ = true;
                backLegDone_ = false;
                return false;
            }
            direction_ = -direction_;
            backLegDone_ = true;
            ended_ = false;
            return true;
        case kTravelTwoWayCycle:
            direction_ = -direction_;
            ended_ = false;
            return true;
        default:
            return false;
    }
}

FloatPoint AnimateTraveling::GetVelocity(const FloatPoint& difference, float speed) {
    if (std::fabs(difference.x) < kTolerance) {
        return {0.0f, Sign(difference.y) * speed};
    }
    if (std::fabs(difference.y) < kTolerance) {
        return {Sign(difference.x) * speed, 0.0f};
    }
    // Example: difference (-3,4) at speed 10 has slope -4/3 and norm 5/3. That gives magnitudes 6
    // and 8, signed as (-6,8).
    const float slope = difference.y / difference.x;
    const float norm = std::sqrt(slope * slope + 1.0f);
    return {WithSignOf(speed / norm, difference.x), WithSignOf(speed * slope / norm, difference.y)};
}

}  // namespace kol
