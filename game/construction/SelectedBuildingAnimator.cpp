/*
 * Drives the highlight of one map building. The constructor reads the tuning from the screen's
 * properties, builds the overlay image, centres a detached clone of the mouseover effect on it and
 * adds both to the screen's objects. Each Update first lets AwaitEffect run the pause after the
 * effect, then advances the time and sets the overlay's opacity from AlphaAt. End and a fade-out
 * request both lead to finished_, after which Update reports false. The destructor takes both
 * objects out of the list again.
 */
#include "game/construction/SelectedBuildingAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/ObjectPlacement.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TObjectList.h"
#include "game/construction/PlacedImage.h"

namespace Ombrion {

SelectedBuildingAnimator::SelectedBuildingAnimator(kol::TScreen& mapScreen,
                                                   const kol::RefCounterPtr<GameState>& state, int32_t index)
    : mapScreen_(mapScreen), state_(state), index_(index) {
    const kol::RefCounterPtr<kol::SettingsNode> properties = mapScreen.GetPropertiesNode();
    averageAlpha_ = properties->GetFloat("HoverAlphaAvg", 0.35f);
    alphaSwing_ = properties->GetFloat("HoverAlphaDelta", 0.15f);
    swingSpeed_ = properties->GetFloat("HoverAlphaSpeed", 1.0f);
    fadeInTime_ = properties->GetFloat("FadeInTime", 1.0f);
    pulseTime_ = properties->GetFloat("AnimationTime", 1.0f);
    fadeOutTime_ = properties->GetFloat("FadeOutTime", 1.0f);
    effectInterval_ = properties->GetFloat("EffectInterval", 1.0f);

    // Layout names count from 1, so index 0 reads "Building_1" and its image source ends in
    // "1_built".
    const std::string number = std::to_string(index + 1);
    const kol::FloatPoint position =
        kol::ParseAnchoredVector(properties->GetString("BuildingPositions/Building_" + number + "{ff}"))
            .offset;
    const kol::RefCounterPtr<kol::SettingsNode> imageTemplate =
        mapScreen.GetDescription().node->GetChildRequired("BuildingTemplate");
    image_ = MakePlacedImage(mapScreen, imageTemplate,
                             imageTemplate->GetString("Source{ff}") + number + "_built", position);
    // The overlay starts invisible, and the updates raise it along the fade-in.
    image_->GetImageSprite().SetAlpha(0.0f, 0);

    kol::RefCounterPtr<kol::TParticleEmitter> pattern;
    if (!mapScreen.GetObjects().FindObjectRecursive("BuildingMouseover", pattern)) {
        kol::RaiseTObjectNotFound<kol::TParticleEmitter>("BuildingMouseover");
    }
    // The effect is copied so each highlight has its own emitter, and its parent link is cleared
    // before it joins the list on its own.
    effect_ = kol::MakeRef<kol::TParticleEmitter>(*pattern);
    effect_->SetParentLink(nullptr);
    // The effect sits at the middle of the overlay's bounds: left 100, right 300, top 50 and
    // bottom 150 put it at (200, 100).
    const kol::FloatRect bounds = image_->GetImageSprite().GetBounds(true);
    PlaceOnMap(effect_->GetEmitter().GetPlacement(),
               {(bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f});
    effect_->SetEnabled(true);
    effect_->Reset();

    mapScreen.GetObjects().InsertObjectsBefore({image_, effect_}, nullptr);
}

SelectedBuildingAnimator::~SelectedBuildingAnimator() {
    mapScreen_.GetObjects().Remove(*image_);
    mapScreen_.GetObjects().Remove(*effect_);
}

void SelectedBuildingAnimator::End() {
    effect_->SetEnabled(false);
    finished_ = true;
}

bool SelectedBuildingAnimator::Update(float seconds) {
    // While the pause runs, or when the pause has just ended the highlight, the opacity is left as
    // it is; the result says whether the highlight goes on.
    if (finished_ || !AwaitEffect(seconds)) {
        return !finished_;
    }
    elapsed_ += seconds;
    image_->GetImageSprite().SetAlpha(AlphaAt(elapsed_), 0);
    return true;
}

bool SelectedBuildingAnimator::AwaitEffect(float seconds) {
    // An emitter still enabled but no longer playing marks the effect's end; disabling it keeps
    // this branch from firing again during the pause.
    if (effect_->IsEnabled() && !effect_->GetEmitter().IsPlaying()) {
        effect_->SetEnabled(false);
        waiting_ = true;
        wait_ = effectInterval_;
    }
    if (!waiting_) {
        return true;
    }
    // With an interval of 1 and steps of 0.4 the wait goes 0.6, 0.2, then -0.2, so the third step
    // ends the pause; a wait of exactly 0 lasts one more step.
    wait_ -= seconds;
    if (wait_ >= 0.0f) {
        return false;
    }
    // The interval is over: the highlight ends when asked to, else the cycle
    // starts again.
    waiting_ = false;
    wait_ = 0.0f;
    if (fadeOutRequested_) {
        finished_ = true;
        return false;
    }
    effect_->SetEnabled(true);
    effect_->Reset();
    // The restart step sets no opacity; the next update fades the overlay in again from time zero.
    elapsed_ = 0.0f;
    return false;
}

// The opacity by time since the effect started: a linear rise to the average, a sum of three sines
// around it, a linear fall, and 0 after.
float SelectedBuildingAnimator::AlphaAt(float time) const {
    const float fadedIn = fadeInTime_;
    const float pulsed = fadedIn + pulseTime_;
    const float fadedOut = pulsed + fadeOutTime_;
    if (time <= fadedIn) {
        // A zero fade-in time jumps straight to the average instead of dividing by zero.
        return fadedIn > 0.0f ? time / fadedIn * averageAlpha_ : averageAlpha_;
    }
    if (time <= pulsed) {
        const float d = (time - fadedIn) * swingSpeed_;
        // The sines' weights add up to 2, so the opacity stays within the average ± 2 × swing:
        // with the defaults, between 0.05 and 0.65.
        return averageAlpha_ +
               alphaSwing_ * (std::sin(d / 2.0f) / 2.0f + std::sin(d) + std::sin(3.0f * d) / 2.0f);
    }
    if (time <= fadedOut) {
        const float falling = (1.0f - (time - pulsed) / fadeOutTime_) * averageAlpha_;
        // The minimum with the current opacity means the fade-out never rises above where the
        // pulse left it. With a zero fade-out time this branch is unreachable, since any time past
        // pulsed is then past fadedOut too.
        return std::min(image_->GetImageSprite().GetAlpha(0), falling);
    }
    return 0.0f;
}

}  // namespace Ombrion
