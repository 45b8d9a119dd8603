/*
 * Advances a sprite's frame position or rotation by each update's time step. The frame animator
 * moves frames through AdvanceSpriteFrame. When that call reports passing the start frame, the
 * animator draws a random pause, and Update hands time to Wait until the pause runs out. The
 * rotation animator stores the combined rotation in Start so that Reset can write it back.
 */
#include "engine/graphics/SpriteAnimator.h"

#include <cmath>

namespace kol::impl {

SpriteFrameAnimator::SpriteFrameAnimator(float speed, float startFrame, bool repeat, float minimumPause,
                                         float maximumPause)
    : speed_(speed),
      startFrame_(startFrame),
      repeat_(repeat),
      minimumPause_(minimumPause),
      maximumPause_(maximumPause) {}

void SpriteFrameAnimator::Reset(Sprite& sprite) {
    sprite.SetFramePosition(startFrame_);
    waiting_ = false;
}

bool SpriteFrameAnimator::Wait(float dt) {
    // Without repeat the pause never ends, so Update keeps returning early and IsFinished stays
    // true.
    if (!repeat_) {
        return true;
    }
    remainingPause_ -= dt;
    if (remainingPause_ > 0.0f) {
        return true;
    }
    waiting_ = false;
    return false;
}

void SpriteFrameAnimator::Update(Sprite& sprite, float dt) {
    if (waiting_ && Wait(dt)) {
        return;
    }
    bool passed = false;
    AdvanceSpriteFrame(sprite, &passed, speed_, dt, startFrame_);
    if (!passed) {
        return;
    }
    waiting_ = true;
    remainingPause_ = RandomFloat(minimumPause_, maximumPause_);
    if (!repeat_) {
        // Just below the start frame, so the sprite rests on the frame before it.
        sprite.SetFramePosition(startFrame_ - 0.00001f);
    }
}

void SpriteRotationAnimator::Start(Sprite& sprite) {
    // The combined rotation goes into component 0. fmod keeps the sign, so -390 becomes -30.
    angle_ = std::fmod(sprite.GetRotation(kCombinedComponent), 360.0f);
    sprite.SetRotation(angle_, 0);
}

void SpriteRotationAnimator::Update(Sprite& sprite, float dt) {
    sprite.SetRotation(std::fmod(sprite.GetRotation(0) + speed_ * dt, 360.0f), 0);
}

}  // namespace kol::impl
