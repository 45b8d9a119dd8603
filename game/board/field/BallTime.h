#pragma once

#include <string>

namespace Ombrion {

class FieldDrawContext;

// Seconds of a ball animation from the board screen's "Properties" (default
// 1). A time that is not above 0 reads as 0: the animation ends at once.
float ReadBallTime(const FieldDrawContext& context, const std::string& key);

// The share of an animation of the seconds that dt covers; the whole
// animation when it takes no time.
inline float ProgressStep(float dt, float seconds) {
    return seconds > 0.0f ? dt / seconds : 1.0f;
}

}  // namespace Ombrion
