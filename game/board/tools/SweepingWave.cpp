/*
 * Moves one wave image and its two emitters along a straight run from the start to the end
 * position. Update waits out the delay, then advances the progress t_ by speed_ per second and
 * calls Place, which derives the position, the sideways sway, the scale and the opacity from t_.
 * The image is anchored at its bottom centre, so its foot rides the path, the bottom emitter sits
 * there, and the top emitter is raised by the image's scaled height.
 */
#include "game/board/tools/SweepingWave.h"

#include <cmath>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/PlacementSettings.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"

namespace Ombrion {

namespace {

// With NumFluctuations n, the sway and the scale swing go through n full cycles over the run from
// t 0 to 1.
constexpr float kTwoPi = 6.28318f;
// The wave swells and fades in before the first third and out after the second.
constexpr float kFirstThird = 0.33f;
constexpr float kSecondThird = 0.66f;

// The anchored position of the setting as a point of the screen's world.
kol::FloatPoint ReadScreenPoint(const kol::Screen& screen, const kol::SettingsNode& settings,
                                const std::string& key) {
    const kol::AnchoredVector vector = kol::ParseAnchoredVector(settings.GetStringRequired(key));
    kol::FloatPoint point = vector.offset;
    kol::impl::ScreenPositionCensor(screen).Censor(vector.horizontalAnchor, vector.verticalAnchor, point);
    return point;
}

// The copy's base position is reset to the board origin and the offset goes into its first
// translation, so Place can overwrite positions[0] every frame while the offset stays.
kol::RefCounterPtr<kol::TParticleEmitter> CopyRequiredEmitter(const MatchResourceScreen& screen,
                                                              const std::string& name,
                                                              const kol::FloatPoint& offset) {
    RequireEmitter(screen, name);
    kol::RefCounterPtr<kol::TParticleEmitter> emitter = CopyEmitter(screen, name);
    kol::ObjectPlacement& placement = emitter->GetEmitter().GetPlacement();
    PlaceOnBoard(placement, {});
    placement.translations[0] = offset;
    emitter->GetEmitter().SetEmitting(true);
    return emitter;
}

}  // namespace

SweepingWave::SweepingWave(MatchResourceScreen& screen, kol::SettingsNode& tool, kol::SettingsNode& wave)
    : start_(ReadScreenPoint(screen, tool, "StartPos")),
      end_(ReadScreenPoint(screen, tool, "EndPos")),
      speed_(tool.GetFloat("SpeedMultiplier", 0.3f)),
      scaling_(wave.GetFloat("Scaling", 1.0f)),
      delay_(wave.GetFloat("Delay", 0.0f)),
      startPhase_(wave.GetFloat("StartPhase", 0.0f)),
      alpha_(wave.GetFloat("Alpha", 1.0f)),
      fluctuations_(wave.GetFloat("NumFluctuations", 0.0f)),
      fluctuationOffset_(kol::ScaleByGraphicsSet(wave.GetFloat("FluctuationOffset", 0.0f))),
      fluctuationScaling_(wave.GetFloat("FluctuationScaling", 0.0f)) {
    // Only the offsets of the emitter vectors are kept; unlike StartPos and EndPos, their anchors
    // are not applied.
    const kol::FloatPoint topOffset =
        kol::ParseAnchoredVector(wave.GetStringRequired("TopEmitterOffset")).offset;
    const kol::FloatPoint bottomOffset =
        kol::ParseAnchoredVector(wave.GetStringRequired("BottomEmitterOffset")).offset;
    image_ = kol::MakeRef<kol::TPackedImage>(screen, screen.GetDescription().node->GetChildRequired("Wave"),
                                             nullptr);
    image_->SetEnabled(true);
    topEmitter_ = CopyRequiredEmitter(screen, "ToolWave1", topOffset);
    bottomEmitter_ = CopyRequiredEmitter(screen, "ToolWave2", bottomOffset);
    // Placed once here so the wave stands at its start before the first update, though fully
    // transparent, since FadeAt(0) is 0.
    Place();
}

bool SweepingWave::Update(float dt) {
    // While delay_ is not negative the wave stands still; with Delay 0 the first call only pushes
    // delay_ below zero, so movement starts on the next call and the overshoot of the delay is not
    // added to t_.
    if (delay_ >= 0.0f) {
        delay_ -= dt;
        return true;
    }
    // At a SpeedMultiplier of 0.3 the run from t 0 to 1 takes about 3.3 seconds.
    t_ += speed_ * dt;
    Place();
    topEmitter_->Update(dt);
    bottomEmitter_->Update(dt);
    // The frame that takes t_ past 1 returns false after placing the wave just beyond its end.
    return t_ <= 1.0f;
}

void SweepingWave::Place() {
    // Example: at t 0.125 with 2 fluctuations and phase 0 the sine is sin(pi / 2) = 1, shifting x
    // by the full FluctuationOffset; y gets no sway.
    const float x = start_.x + t_ * (end_.x - start_.x) +
                    std::sin(fluctuations_ * kTwoPi * t_ + startPhase_) * fluctuationOffset_;
    const float y = start_.y + t_ * (end_.y - start_.y);
    const float scale = ScaleAt(t_);
    kol::SpriteBase& sprite = *image_->GetSprite();
    sprite.SetAlpha(alpha_ * FadeAt(t_), 0);
    sprite.SetScale(scale, scale, 0);
    kol::ObjectPlacement& placement = sprite.GetPlacement();
    PlaceOnBoard(placement, {x, y});
    placement.center = {0.5f, 1.0f};
    topEmitter_->GetEmitter().GetPlacement().positions[0] = {
        x, y - static_cast<float>(sprite.GetHeight()) * scale};
    bottomEmitter_->GetEmitter().GetPlacement().positions[0] = {x, y};
    topEmitter_->GetEmitter().SetScale(scale);
    bottomEmitter_->GetEmitter().SetScale(scale);
}

float SweepingWave::ScaleAt(float t) const {
    float envelope = 1.0f;
    if (t < kFirstThird) {
        // The envelope is 0.2 at t 0 and about 0.99 at t 0.33, is 1 in the middle, and falls from
        // about 1.02 at t 0.66 to 0.2 at t 1; the sway term shares the phase of the sideways sway.
        envelope = t * 2.4f + 0.2f;
    } else if (t > kSecondThird) {
        envelope = (1.0f - t) * 2.4f + 0.2f;
    }
    return std::sin(t * fluctuations_ * kTwoPi + startPhase_) * fluctuationScaling_ + scaling_ * envelope;
}

float SweepingWave::FadeAt(float t) {
    if (t < kFirstThird) {
        // The opacity is 0 at t 0, about 0.99 at t 0.33 and 1 in the middle, then falls from about
        // 1.02 at t 0.66 to 0 at t 1.
        return t * 3.0f;
    }
    if (t > kSecondThird) {
        return (1.0f - t) * 3.0f;
    }
    return 1.0f;
}

void SweepingWave::Draw() {
    image_->Draw();
    topEmitter_->Draw();
    bottomEmitter_->Draw();
}

}  // namespace Ombrion
