/*
 * Builds an image sprite and a SpriteAnimation that drives its rotation, alpha and frames from the
 * settings, plus an optional TSound from a "Sound" child. Update advances the animation and then
 * keeps the sound in step: it stops once the animation finishes and is otherwise asked to play
 * again. Reset returns the animation to its start and stops the sound.
 */
#include "engine/ui/TSpriteAni.h"

#include "engine/ui/FloatPair.h"
#include "engine/ui/RangeSetting.h"

namespace kol {

namespace {

// "a,b" as the range of the pause; one number, or b 0, is a fixed pause, and
// the bounds may come in either order.
FloatRange ReadLoopDelay(const SettingsNode& settings) {
    // "5,2" gives a pause from 2 to 5 seconds, and "3" or "3,0" gives a fixed 3.
    const FloatPoint bounds = ParseFloatPairOr(settings.GetString("LoopDelay"), 0.0f);
    if (bounds.y == 0.0f) {
        return {bounds.x, bounds.x};
    }
    if (bounds.y < bounds.x) {
        return {bounds.y, bounds.x};
    }
    return {bounds.x, bounds.y};
}

}  // namespace

TSpriteAni::TSpriteAni(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TSprite(screen, settings, parent) {
    sprite_ = CreateImageSprite(screen, *settings, picture_, sourceImage_);
    RefCounterPtr<SettingsNode> soundSettings;
    if (settings->GetChild("Sound", false, soundSettings)) {
        sound_ = MakeRef<TSound>(screen, soundSettings);
        // This starts only if the screen is active; Update asks again each frame.
        sound_->Play(true);
    }
    animation_ = MakeRef<SpriteAnimation>(sprite_);
    StartAnimators(*settings);
    // The destructor clears this link only while it still points here.
    sprite_->GetPlacement().anchorProvider = this;
}

TSpriteAni::~TSpriteAni() {
    if (sprite_->GetPlacement().anchorProvider == this) {
        sprite_->GetPlacement().anchorProvider = nullptr;
    }
}

void TSpriteAni::StartAnimators(const SettingsNode& settings) {
    impl::SpriteRotationAnimator& rotation = animation_->GetRotationAnimator();
    rotation.SetSpeed(settings.GetFloat("RotateSpeed", 0.0f));
    // Each animator gets its speed before Start.
    rotation.Start(*sprite_);
    impl::SpriteTransparencyAnimator& transparency = animation_->GetTransparencyAnimator();
    transparency.SetSpeed(settings.GetFloat("AlphaSpeed", 0.0f));
    transparency.Start(*sprite_);
    impl::SpriteFrameAnimator& frames = animation_->GetFrameAnimator();
    frames.SetSpeed(settings.GetFloat("FrameRate{ff}", 0.0f));
    frames.Start(*sprite_);
    const FloatRange pause = ReadLoopDelay(settings);
    // The pause and repeat settings are applied after the frame animator has started.
    frames.SetPauses(pause.minimum, pause.maximum);
    frames.SetRepeat(settings.GetBool("Loop", true));
}

void TSpriteAni::Reload() {
    ReloadImageSprite(GetScreen(), *GetSettings(), picture_, *sprite_);
}

RefCounterPtr<TObject> TSpriteAni::Clone() {
    return MakeRef<TSpriteAni>(GetScreen(), GetSettings(), GetParentLink());
}

void TSpriteAni::Reset() {
    // The animation goes back to its start before the sound is stopped.
    animation_->Reset();
    if (sound_) {
        sound_->Stop();
    }
}

void TSpriteAni::Update(float seconds) {
    animation_->Update(seconds);
    if (!sound_) {
        return;
    }
    if (animation_->IsFinished()) {
        sound_->Stop();
    } else {
        // Play refuses while the sound is playing or the screen is inactive, so calling it every
        // frame only restarts the sound after it ended or once the screen is active again.
        sound_->Play(true);
    }
}

}  // namespace kol
