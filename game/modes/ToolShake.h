#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/modes/ToolSlotView.h"

namespace Ombrion {

// Now and then one ready tool of the panel plays the board's animation
// "bonus_shake" to be noticed, after a random wait between
// "Properties/ShakeDelayMin" and "ShakeDelayMax" (seconds, 0 and 10 by
// default) of the tools panel. One shake plays at a time: a new one takes
// over the timeline of the one before, bound to its own slot.
class ToolShake {
public:
    // Draws the first wait from the engine's generator. Throws what the
    // animation library throws without the board's animations.
    explicit ToolShake(const kol::SettingsNode& toolsSettings);

    // Counts the wait down; true when a shake is due, and the next wait is drawn.
    bool IsDue(float dt);
    // Shakes one of the slots, drawn at random; with none, moves the shake
    // that plays on.
    void Shake(const std::vector<const ToolSlotView*>& candidates, float dt);

private:
    void DrawDelay();

    float delayMin_;
    float delayMax_;
    float timer_ = 0.0f;
    kol::AnimationLibrary animations_;
    kol::RefCounterPtr<kol::TimelineAnimation> animation_;
};

}  // namespace Ombrion
