#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/StoredCapabilities.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TButtonTheme.h"

namespace kol {

// A capable graphic that only keeps its transform and colour values; blending
// and interpolation keep their defaults. Drawing is the subclass's.
class CapableGraphicStaticImpl : public StoredCapabilities<CapableGraphic> {
public:
    void SetBlending(int /*operation*/, int /*sourceFactor*/, int /*destinationFactor*/) override {}
    void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const override {
        WriteBlending({}, operation, sourceFactor, destinationFactor);
    }
    void SetInterpolation(bool /*on*/) override {}
    bool GetInterpolation() const override { return true; }

protected:
    CapableGraphicStaticImpl() : StoredCapabilities<CapableGraphic>({0.5f, 0.5f}) {}
};

// Gives the sprite the graphic's five scales, alphas and angles per
// component, its rotation centre, colour and colour mode.
void ApplyGraphicCapabilities(const CapableGraphic& from, CapableGraphic& to);

namespace impl {

// The look of a button-like control: a sprite over the theme's texture for
// the state, advancing its frames, cross-fading between normal and mouse over.
class TButtonAnimation : public CapableGraphicStaticImpl {
public:
    TButtonAnimation(const RefCounterPtr<TButtonTheme>& theme, const RefCounterPtr<Renderer>& renderer);

    // Nothing for the current state. A change between normal and mouse over
    // cross-fades; every other change switches at once.
    void SetState(int state);
    int GetState() const { return state_; }
    // The caller rebuilds after replacing the theme.
    void SetTheme(const RefCounterPtr<TButtonTheme>& theme) { theme_ = theme; }
    const RefCounterPtr<TButtonTheme>& GetTheme() const { return theme_; }
    // A new sprite for the state at the same frame position. With fade (and a
    // fading theme) the old sprite fades out from where a running fade was.
    void Rebuild(bool fade);
    void Update(float seconds);
    void Draw() override;
    // The theme's size at the placement's top-left.
    FloatRect GetBounds(bool withTranslations) const override;
    int GetHeight() const { return theme_->GetSize().height; }

    bool IsFading() const { return static_cast<bool>(previous_); }
    // The weight of the new look, 0 to 1.
    float GetFadeProgress() const { return fadeProgress_; }
    float GetTimeInState() const { return timeInState_; }
    void ResetTimeInState() { timeInState_ = 0.0f; }
    const Sprite& GetSprite() const { return *current_; }

private:
    RefCounterPtr<Renderer> renderer_;
    RefCounterPtr<TButtonTheme> theme_;
    int state_ = kButtonStateNormal;
    RefCounterPtr<Sprite> current_;
    RefCounterPtr<Sprite> previous_;
    float fadeProgress_ = 1.0f;
    float timeInState_ = 0.0f;
};

}  // namespace impl
}  // namespace kol
