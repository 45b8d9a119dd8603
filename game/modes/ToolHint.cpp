/*
 * Counts down a tool's hint delay: Await starts the wait, Update counts only time in play and
 * returns the tool's kind once the wait ends.
 */
#include "game/modes/ToolHint.h"

namespace Ombrion {

void ToolHint::Await(int32_t kind) {
    kind_ = kind;
    timer_ = kDelay;
}

int32_t ToolHint::Update(float dt, bool playing) {
    // After the hint has fired, or before any Await, nothing waits.
    if (timer_ <= 0.0f) {
        return -1;
    }
    if (!playing) {
        // A pause restarts the full delay instead of holding it.
        timer_ = kDelay;
        return -1;
    }
    timer_ -= dt;
    // This fires once, because the next call returns at the first check; after Forget, kind_ is
    // -1, so the result is -1.
    return timer_ <= 0.0f ? kind_ : -1;
}

}  // namespace Ombrion
