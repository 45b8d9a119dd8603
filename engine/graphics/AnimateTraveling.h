#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/ObjectPlacement.h"

namespace kol {

class AnimateTraveling;

// Asked on every step before the object moves; answers whether it changed the target.
class TravelingTargetCallback {
public:
    virtual ~TravelingTargetCallback() = default;
    virtual bool AdjustTarget(AnimateTraveling& animation, int index, int direction, FloatPoint& target) = 0;
};

// What the traveling animation does at the end of its path.
inline constexpr int kTravelStop = 0;
inline constexpr int kTravelCycle = 1;
inline constexpr int kTravelTwoWay = 2;
inline constexpr int kTravelTwoWayCycle = 3;

// Moves an object's placement along a path of relative steps at a constant
// speed, by its first translation offset.
class AnimateTraveling : public RefCounter {
public:
    AnimateTraveling(const FloatPoint& start, int mode, float speed, const std::vector<FloatPoint>& path);
    AnimateTraveling(const AnimateTraveling& other);

    // Moves the object on by dt seconds; false once the animation has ended.
    bool Step(ObjectPlacement& placement, float dt, TravelingTargetCallback* callback = nullptr);

private:
    bool NextTarget(const FloatPoint& position);
    bool EndOfPath();
    static FloatPoint GetVelocity(const FloatPoint& difference, float speed);

    int mode_;
    FloatPoint start_;
    std::vector<FloatPoint> path_;
    float speed_;
    int direction_ = 1;
    int index_ = -1;
    FloatPoint target_;
    FloatPoint velocity_;
    FloatPoint velocityPosition_;
    float velocitySpeed_ = 0.0f;
    bool ended_ = false;
    bool backLegDone_ = false;
};

}  // namespace kol
