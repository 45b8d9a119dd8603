#pragma once

#include "engine/graphics/Sprite.h"

namespace kol {

// Changes one property of a sprite over time.
class SpriteAnimator {
public:
    virtual ~SpriteAnimator() = default;
    // Captures the starting value from the sprite.
    virtual void Start(Sprite& sprite) = 0;
    // Puts the captured value back.
    virtual void Reset(Sprite& sprite) = 0;
    virtual bool IsFinished() const = 0;
    virtual void Update(Sprite& sprite, float dt) = 0;
};

namespace impl {

// Runs through the frame strip at a speed in frames per second. After each
// run it pauses for a random time between the two pauses; without repeat it
// stops after one run, resting on the frame before the start frame.
class SpriteFrameAnimator : public SpriteAnimator {
public:
    SpriteFrameAnimator(float speed, float startFrame, bool repeat, float minimumPause, float maximumPause);

    void Start(Sprite& sprite) override { startFrame_ = sprite.GetFramePosition(); }
    void Reset(Sprite& sprite) override;
    bool IsFinished() const override { return speed_ == 0.0f || (!repeat_ && waiting_); }
    void Update(Sprite& sprite, float dt) override;

    void SetSpeed(float speed) { speed_ = speed; }
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    void SetPauses(float minimumPause, float maximumPause) {
        minimumPause_ = minimumPause;
        maximumPause_ = maximumPause;
    }

private:
    // True while the pause lasts.
    bool Wait(float dt);

    float speed_;
    float startFrame_;
    bool waiting_ = false;
    bool repeat_;
    float minimumPause_;
    float maximumPause_;
    float remainingPause_ = 0.0f;
};

// Turns the sprite's rotation component 0 at a speed in degrees per second.
class SpriteRotationAnimator : public SpriteAnimator {
public:
    explicit SpriteRotationAnimator(float speed) : speed_(speed) {}

    void Start(Sprite& sprite) override;
    void Reset(Sprite& sprite) override { sprite.SetRotation(angle_, 0); }
    bool IsFinished() const override { return true; }
    void Update(Sprite& sprite, float dt) override;

    void SetSpeed(float speed) { speed_ = speed; }

private:
    float speed_;
    float angle_ = 0.0f;
};

// Changes the sprite's alpha component 0 at a speed in alpha units per second.
class SpriteTransparencyAnimator : public SpriteAnimator {
public:
    explicit SpriteTransparencyAnimator(float speed) : speed_(speed) {}

    void Start(Sprite& sprite) override { alpha_ = sprite.GetAlpha(kCombinedComponent); }
    void Reset(Sprite& sprite) override { sprite.SetAlpha(alpha_, 0); }
    bool IsFinished() const override { return true; }
    void Update(Sprite& sprite, float dt) override { sprite.SetAlpha(sprite.GetAlpha(0) + speed_ * dt, 0); }

    void SetSpeed(float speed) { speed_ = speed; }

private:
    float speed_;
    float alpha_ = 1.0f;
};

}  // namespace impl
}  // namespace kol
