/*
 * Drives a button's look. SetState decides whether a change cross-fades, and Rebuild swaps in a
 * sprite over the theme's texture for the state at the old frame position. Update copies placement
 * and capabilities into both sprites and advances the frames and the fade. Draw blends the
 * outgoing sprite with the current one while a fade runs.
 */
#include "engine/ui/TButtonAnimation.h"

namespace kol {

void ApplyGraphicCapabilities(const CapableGraphic& from, CapableGraphic& to) {
    for (int index = 0; index < kCapabilityComponentCount; ++index) {
        const FloatPoint scale = from.GetScale(index);
        to.SetScale(scale.x, scale.y, index);
        to.SetAlpha(from.GetAlpha(index), index);
        to.SetRotation(from.GetRotation(index), index);
    }
    const FloatPoint center = from.GetRotationCenter();
    to.SetRotationCenter(center.x, center.y);
    to.SetColor(from.GetColor(), from.GetColorMode());
}

namespace impl {

namespace {

bool IsFadedChange(int from, int to) {
    return (from == kButtonStateNormal && to == kButtonStateMouseOver) ||
           (from == kButtonStateMouseOver && to == kButtonStateNormal);
}

}  // namespace

TButtonAnimation::TButtonAnimation(const RefCounterPtr<TButtonTheme>& theme,
                                   const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer), theme_(theme) {
    // current_ is still null here, so the first sprite starts at frame position 0 with no fade.
    Rebuild(false);
}

void TButtonAnimation::SetState(int state) {
    if (state == state_) {
        return;
    }
    // Checked before state_ is overwritten, because the decision depends on the old state.
    const bool fade = IsFadedChange(state_, state);
    state_ = state;
    timeInState_ = 0.0f;
    Rebuild(fade);
}

void TButtonAnimation::Rebuild(bool fade) {
    const float framePosition = current_ ? current_->GetFramePosition() : 0.0f;
    if (fade && theme_->IsFading() && current_) {
        previous_ = current_;
        // Inverting the progress continues a reversed fade from where it stood: a hover fade 0.3
        // along becomes 0.7 along on the way back. After a finished fade the progress is 1, so the
        // new fade starts at 0.
        fadeProgress_ = 1.0f - fadeProgress_;
    } else {
        previous_.Reset();
    }
    current_ = MakeRef<Sprite>(renderer_, theme_->GetTexture(state_));
    current_->GetPlacement() = GetPlacement();
    current_->SetFramePosition(framePosition);
}

void TButtonAnimation::Update(float seconds) {
    for (Sprite* sprite : {current_.Get(), previous_.Get()}) {
        if (sprite != nullptr) {
            sprite->GetPlacement() = GetPlacement();
            ApplyGraphicCapabilities(*this, *sprite);
        }
    }
    const float before = current_->GetFramePosition();
    AdvanceSpriteFrame(*current_, nullptr, theme_->GetFrameRate(), seconds, 0.0f);
    // A non-looping theme must not wrap. If advancing moved the position backwards, the old
    // position is restored, which holds the last frame reached.
    if (!theme_->IsLooping() && current_->GetFramePosition() < before) {
        current_->SetFramePosition(before);
    }
    if (previous_) {
        // The outgoing sprite follows the current frame, so the blend never mixes two animation
        // phases.
        previous_->SetFramePosition(current_->GetFramePosition());
        // A full fade takes kFadeTime seconds. After that the old sprite is dropped and Draw uses
        // the current one alone.
        fadeProgress_ += seconds / TButtonTheme::kFadeTime;
        if (fadeProgress_ >= 1.0f) {
            previous_.Reset();
        }
    }
    timeInState_ += seconds;
}

void TButtonAnimation::Draw() {
    if (previous_) {
        previous_->DrawBlended(*current_, 1.0f - fadeProgress_);
    } else {
        current_->Draw();
    }
    RecordDraw(*renderer_);
}

FloatRect TButtonAnimation::GetBounds(bool withTranslations) const {
    const IntSize size = theme_->GetSize();
    const auto width = static_cast<float>(size.width);
    const auto height = static_cast<float>(size.height);
    const FloatPoint topLeft = GetPlacement().GetTopLeft(width, height, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
}

}  // namespace impl
}  // namespace kol
