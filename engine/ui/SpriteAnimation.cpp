/*
 * Keeps a sprite's animators in a vector indexed by kind and makes each one on first request.
 * Update, Reset and IsFinished walk every slot and skip the empty ones, and the graphic calls pass
 * straight through to the sprite.
 */
#include "engine/ui/SpriteAnimation.h"

#include <utility>

namespace kol {

namespace {

// The places of the animators, by kind.
constexpr size_t kFrameKind = 0;
// Slots 1 and 2 are never filled here, so they stay null and are skipped.
constexpr size_t kRotationKind = 3;
constexpr size_t kTransparencyKind = 4;

std::unique_ptr<impl::SpriteFrameAnimator> MakeFrameAnimator() {
    return std::make_unique<impl::SpriteFrameAnimator>(0.0f, 0.0f, true, 0.0f, 0.0f);
}

std::unique_ptr<impl::SpriteRotationAnimator> MakeRotationAnimator() {
    return std::make_unique<impl::SpriteRotationAnimator>(0.0f);
}

std::unique_ptr<impl::SpriteTransparencyAnimator> MakeTransparencyAnimator() {
    return std::make_unique<impl::SpriteTransparencyAnimator>(0.0f);
}

}  // namespace

SpriteAnimation::SpriteAnimation(const RefCounterPtr<Sprite>& sprite) : sprite_(sprite) {}

template <typename Animator>
Animator& SpriteAnimation::GetAnimator(size_t kind, std::unique_ptr<Animator> (*make)()) {
    if (animators_.size() <= kind) {
        // Grows with null slots, so asking for rotation first gives four slots with only slot 3
        // filled.
        animators_.resize(kind + 1);
    }
    if (!animators_[kind]) {
        animators_[kind] = make();
    }
    // The cast holds because each slot is filled only by its own kind's maker.
    return static_cast<Animator&>(*animators_[kind]);
}

impl::SpriteFrameAnimator& SpriteAnimation::GetFrameAnimator() {
    return GetAnimator(kFrameKind, &MakeFrameAnimator);
}

impl::SpriteRotationAnimator& SpriteAnimation::GetRotationAnimator() {
    return GetAnimator(kRotationKind, &MakeRotationAnimator);
}

impl::SpriteTransparencyAnimator& SpriteAnimation::GetTransparencyAnimator() {
    return GetAnimator(kTransparencyKind, &MakeTransparencyAnimator);
}

void SpriteAnimation::Update(float seconds) {
    for (const std::unique_ptr<SpriteAnimator>& animator : animators_) {
        if (animator) {
            animator->Update(*sprite_, seconds);
        }
    }
}

void SpriteAnimation::Reset() {
    for (const std::unique_ptr<SpriteAnimator>& animator : animators_) {
        if (animator) {
            animator->Reset(*sprite_);
        }
    }
}

bool SpriteAnimation::IsFinished() const {
    for (const std::unique_ptr<SpriteAnimator>& animator : animators_) {
        if (animator && !animator->IsFinished()) {
            return false;
        }
    }
    // With no animators at all, the result is true.
    return true;
}

const ObjectPlacement& SpriteAnimation::GetPlacement() const {
    // std::as_const selects the sprite's const overload.
    return std::as_const(*sprite_).GetPlacement();
}

}  // namespace kol
