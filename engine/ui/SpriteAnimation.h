#pragma once

#include <memory>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimator.h"

namespace kol {

// Runs simple animations on one sprite: its frames at a rate with pauses
// between passes, a steady turn and a steady fade. Each animator is made on
// first request; as a graphic it stands for the sprite (depth, placement,
// bounds).
class SpriteAnimation : public Graphic {
public:
    explicit SpriteAnimation(const RefCounterPtr<Sprite>& sprite);

    // A new frame animator has rate 0 (no frame animation), repeats, and
    // does not pause.
    impl::SpriteFrameAnimator& GetFrameAnimator();
    impl::SpriteRotationAnimator& GetRotationAnimator();
    impl::SpriteTransparencyAnimator& GetTransparencyAnimator();
    // Every animator, in the order of their kinds.
    void Update(float seconds);
    // Every animator puts back the value it captured when it started.
    void Reset();
    // True when every animator is: the turn and the fade always are, the
    // frames when they do not run or have passed their last one without
    // repeating.
    bool IsFinished() const;

    Sprite& GetSprite() const { return *sprite_; }

    DrawStamp GetDepth() const override { return sprite_->GetDepth(); }
    const ObjectPlacement& GetPlacement() const override;
    ObjectPlacement& GetPlacement() override { return sprite_->GetPlacement(); }
    FloatRect GetBounds(bool withTranslations) const override { return sprite_->GetBounds(withTranslations); }

private:
    template <typename Animator>
    Animator& GetAnimator(size_t kind, std::unique_ptr<Animator> (*make)());

    RefCounterPtr<Sprite> sprite_;
    std::vector<std::unique_ptr<SpriteAnimator>> animators_;
};

}  // namespace kol
