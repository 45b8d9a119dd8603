/*
 * Times and plays the panel's attention shake. IsDue counts down a wait that DrawDelay draws
 * between the two configured bounds; when it fires, the caller passes slots to Shake, which binds
 * one timeline to the images of a slot drawn at random.
 */
#include "game/modes/ToolShake.h"

#include <cstddef>

#include "engine/core/base/Random.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/modes/TimelineSpriteTool.h"

namespace Ombrion {

namespace {

constexpr const char* kShakeAnimation = "bonus_shake";
constexpr float kDefaultDelayMin = 0.0f;
constexpr float kDefaultDelayMax = 10.0f;

}  // namespace

ToolShake::ToolShake(const kol::SettingsNode& toolsSettings)
    : delayMin_(toolsSettings.GetFloat("Properties/ShakeDelayMin", kDefaultDelayMin)),
      delayMax_(toolsSettings.GetFloat("Properties/ShakeDelayMax", kDefaultDelayMax)),
      animations_(FieldDrawContext::kAnimationsName) {
    DrawDelay();
}

bool ToolShake::IsDue(float dt) {
    timer_ -= dt;
    if (timer_ > 0.0f) {
        return false;
    }
    // Any overshoot past zero is dropped: the next wait starts whole from this frame.
    DrawDelay();
    return true;
}

void ToolShake::DrawDelay() {
    // Example with the defaults: a draw of half of kMax gives a wait of 5 seconds.
    const float u = static_cast<float>(kol::Random()) / static_cast<float>(kol::RandomGenerator::kMax);
    timer_ = delayMin_ + (delayMax_ - delayMin_) * u;
}

void ToolShake::Shake(const std::vector<const ToolSlotView*>& candidates, float dt) {
    // Only a call with no candidates advances the playing shake, scaled by its speed factor.
    if (candidates.empty()) {
        if (animation_ && !animation_->IsFinished()) {
            animation_->Update(dt * animation_->GetSpeedFactor());
        }
        return;
    }
    const ToolSlotView& slot = *candidates[static_cast<size_t>(kol::Random()) % candidates.size()];
    const auto sprite = kol::MakeRef<TimelineSpriteTool>(slot.GetActive(), slot.GetInactive());
    if (animation_) {
        animation_ = animation_->Clone(sprite, nullptr);
    } else {
        kol::LoadTimelineAnimation(kShakeAnimation, sprite, animations_, nullptr, animation_);
    }
}

}  // namespace Ombrion
