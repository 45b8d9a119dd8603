#pragma once

#include <cstdint>

namespace Ombrion {

class ConstructionScreen;

// What the construction map tells the screen over it. Every handler does
// nothing by default.
class ConstructionScreenEventSink {
public:
    // A building that was just built or upgraded has finished its animations.
    virtual void OnBuildingAnimationFinished(ConstructionScreen& /*screen*/) {}
    // A press picked the building of the index, or -1 for none.
    virtual void OnBuildingPicked(ConstructionScreen& /*screen*/, int32_t /*index*/) {}

protected:
    ~ConstructionScreenEventSink() = default;
};

}  // namespace Ombrion
