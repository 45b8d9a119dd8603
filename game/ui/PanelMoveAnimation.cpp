/*
 * Slides a panel between its layout place and an offset outside it. The constructor reads the move
 * settings and places the panel fully out. Each step, driven by UpdateAll or Advance, moves the
 * position toward the chosen end, clamps it there and writes the position times the size into the
 * panel's slide offset.
 */
#include "game/ui/PanelMoveAnimation.h"

#include <string>

#include "engine/core/base/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FloatPair.h"

namespace Ombrion {

namespace {

// The pair starts as the default, so the parse only has to overwrite what it reads.
kol::FloatPoint ReadFloatPair(const kol::SettingsNode& settings, const std::string& key,
                              const kol::FloatPoint& defaultValue) {
    kol::FloatPoint pair = defaultValue;
    kol::ParseFloatPair(settings.GetString(key), pair);
    return pair;
}

}  // namespace

PanelMoveAnimation::PanelMoveAnimation(const kol::RefCounterPtr<kol::TObject>& panel,
                                       const kol::RefCounterPtr<kol::SettingsNode>& settings)
    : panel_(panel) {
    // Checked before anything else because PlacePanel, called at the end, writes into the
    // graphic's placement.
    if (panel_->GetGraphic() == nullptr) {
        kol::ThrowException("A moving panel needs a graphic: " + panel_->GetSettingsPath() + ".");
    }
    // Settings given by the caller win over the panel's own.
    const kol::RefCounterPtr<kol::SettingsNode>& node = settings ? settings : panel_->GetSettings();
    const kol::RefCounterPtr<kol::SettingsNode> move = node->GetChildRequired("Move");
    startSpeed_ = move->GetFloat("StartSpeed", 1.0f);
    size_ = ReadFloatPair(*move, "Size", {0.0f, 0.0f});
    // The position starts at -1, so with a size of 0,300 the panel starts offset by 0,-300.
    PlacePanel();
}

// Still animations are skipped before their screen is reached. Each moving one steps by the clock
// of its own panel's screen.
void PanelMoveAnimation::UpdateAll(const std::vector<kol::RefCounterPtr<PanelMoveAnimation>>& animations) {
    for (const kol::RefCounterPtr<PanelMoveAnimation>& animation : animations) {
        if (animation->direction_ == Direction::Still) {
            continue;
        }
        const kol::Screen& screen = animation->panel_->GetScreen();
        animation->Advance(screen.GetContext().GetRenderer()->GetDefaultClock()->delta);
    }
}

void PanelMoveAnimation::Advance(float seconds) {
    if (direction_ == Direction::Still) {
        return;
    }
    // Out is -1 and In is 1, so the direction itself is the sign of the step.
    const float sign = static_cast<float>(direction_);
    position_ += seconds * GetSpeed() * sign;
    // Overshoot stops the move at its end. For example, at -0.02 moving in at speed 1, a step of
    // 0.05 s reaches 0.03, which is set to 0 and the panel goes still.
    if (direction_ == Direction::In && position_ >= 0.0f) {
        position_ = 0.0f;
        direction_ = Direction::Still;
    } else if (direction_ == Direction::Out && position_ <= -1.0f) {
        position_ = -1.0f;
        direction_ = Direction::Still;
    }
    PlacePanel();
}

// The way runs from 0 (fully out) to 1 (fully in). Only a move in past 0.85 of the way eases. At
// way 0.925 the eased share is 0.5, giving 0.5 × start + 0.5 × 0.01 × start = 0.505 of the start
// speed. Moves out keep the start speed throughout.
float PanelMoveAnimation::GetSpeed() const {
    const float way = position_ + 1.0f;
    if (direction_ != Direction::In || way <= kEaseStart) {
        return startSpeed_;
    }
    const float eased = (way - kEaseStart) / (1.0f - kEaseStart);
    return (1.0f - eased) * startSpeed_ + eased * startSpeed_ * kEndSpeedShare;
}

void PanelMoveAnimation::PlacePanel() {
    // At position -1 the offset is minus nothing but the size itself, and at 0 it is 0,0.
    panel_->GetGraphic()->GetPlacement().positions[kMoveOffset] = {position_ * size_.x, position_ * size_.y};
}

}  // namespace Ombrion
