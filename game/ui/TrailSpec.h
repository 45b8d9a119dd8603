#pragma once

#include <string>
#include <utility>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"

namespace Ombrion {

// How one trail looks and sounds, given by value when the trail starts.
struct TrailSpec {
    TrailSpec(std::string emitterName, float zoomFactor, std::string startSound, std::string arrivalSound)
        : name(std::move(emitterName)),
          zoom(zoomFactor),
          sound(std::move(startSound)),
          secondSound(std::move(arrivalSound)) {}

    // The particle emitter of the screen's object tree that the trail copies.
    std::string name;
    // The copy's scale.
    float zoom;
    // The trail moves and its emitter runs at this many times the frame time.
    float secondFactor = 1.0f;
    // Played at the start, and stopped at the arrival or when the screen goes inactive.
    std::string sound;
    // Played at the arrival.
    std::string secondSound;
    // A graphic that moves with the trail until it arrives; none by default.
    kol::RefCounterPtr<kol::CapableGraphic> follower;
    // The bend of the path lies at a random share between these of the way
    // from the start toward the target.
    float startRangeMin = 0.0f;
    float startRangeMax = 1.0f;
};

}  // namespace Ombrion
