/*
 * Runs the Crown tool. The constructor reads and checks the timing settings and starts the crown
 * effect on the target. Update counts the wait down and calls Strike once, and Strike hits the row
 * (and, when upgraded, the column) and launches the trails. Each trail moves at TrailSpeed cells
 * per second along its direction. It ends when it leaves the grid or its effect stops. Ended
 * trails stay in the list with a null effect and are skipped.
 */
#include "game/board/tools/ToolCrownDrawer.h"

#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"

namespace Ombrion {

namespace {

constexpr float kDefaultTrailsDelay = 0.4f;
constexpr float kDefaultTrailSpeed = 1.0f;
constexpr const char* kCrownName = "ToolCrown";
constexpr const char* kTrailName = "ToolCrownTrail";

kol::FloatPoint ToPoint(const CellPosition& cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y)};
}

}  // namespace

kol::RefCounterPtr<ToolCrownDrawer> ToolCrownDrawer::Create(
    const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded, const CellPosition& cell) {
    if (!IsToolTarget(context->GetField(), cell)) {
        return nullptr;
    }
    return kol::MakeRef<ToolCrownDrawer>(cell, context, upgraded);
}

ToolCrownDrawer::ToolCrownDrawer(const CellPosition& cell,
                                 const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded)
    : CellDrawer(context), cell_(cell), upgraded_(upgraded) {
    const kol::RefCounterPtr<kol::SettingsNode> settings = kol::GetSettings(kSettingsPath);
    trailsDelay_ = settings->GetFloat("TrailsDelay", kDefaultTrailsDelay);
    trailSpeed_ = settings->GetFloat("TrailSpeed", kDefaultTrailSpeed);
    // The test is written as !(speed > 0) so that NaN throws too, along with 0 and negative
    // values.
    if (!(trailSpeed_ > 0.0f)) {
        kol::ThrowException(std::string("The trails of the Crown never leave the board: \"TrailSpeed\" in ") +
                            kSettingsPath + " is " + std::to_string(trailSpeed_) + ", not positive");
    }
    timer_ = trailsDelay_;

    MatchResourceScreen& screen = context->GetScreen();
    screen.GetContext().GetSoundEngine().Play(ToolSoundName("tool_6_", upgraded_));
    crownEffect_ = CopyEmitter(screen, kCrownName);
    if (crownEffect_) {
        PlaceOnBoard(crownEffect_->GetEmitter().GetPlacement(), CellCentreOnScreen(ToPoint(cell_)));
        crownEffect_->GetEmitter().SetEmitting(true);
    }
}

bool ToolCrownDrawer::Update(float dt) {
    if (!struck_) {
        timer_ -= dt;
        // Once struck_ is set the countdown stops, so Strike runs only once. A delay of 0 or less
        // strikes on the first Update.
        if (timer_ <= 0.0f) {
            Strike();
        }
    }
    // The drawer waits for its strike even when the crown effect ends first:
    // a dropped tool always acts.
    bool alive = !struck_;
    if (crownEffect_) {
        crownEffect_->Update(dt);
        alive = crownEffect_->GetEmitter().IsPlaying() || alive;
    }
    for (Trail& trail : trails_) {
        if (trail.effect && UpdateTrail(trail, dt)) {
            alive = true;
        }
    }
    return alive;
}

void ToolCrownDrawer::Strike() {
    struck_ = true;
    MatchLogic& logic = GetContext()->GetMatchLogic();
    const Field& field = logic.GetField();
    for (int32_t x = 0; x < field.GetWidth(); ++x) {
        StrikeToolTarget(logic, {x, cell_.y});
    }
    if (upgraded_) {
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            // The row has already hit this cell, so the column skips it and no cell is struck
            // twice.
            if (y != cell_.y) {
                StrikeToolTarget(logic, {cell_.x, y});
            }
        }
    }
    StartTrail({-1.0f, 0.0f});
    StartTrail({1.0f, 0.0f});
    if (upgraded_) {
        StartTrail({0.0f, -1.0f});
        StartTrail({0.0f, 1.0f});
    }
}

void ToolCrownDrawer::StartTrail(const kol::FloatPoint& direction) {
    const kol::RefCounterPtr<kol::TParticleEmitter> effect =
        CopyEmitter(GetContext()->GetScreen(), kTrailName);
    if (effect) {
        effect->GetEmitter().SetEmitting(true);
        trails_.push_back({direction, ToPoint(cell_), effect});
    }
}

bool ToolCrownDrawer::UpdateTrail(Trail& trail, float dt) const {
    // With a speed of 1 and a dt of 0.5, a trail moves half a cell per update.
    trail.position.x += trail.direction.x * dt * trailSpeed_;
    trail.position.y += trail.direction.y * dt * trailSpeed_;
    const Field& field = GetContext()->GetField();
    // Positions are cell indices, so the grid spans 0 to width - 1. On a board 8 wide, a trail
    // heading right from x = 7 ends on its first update.
    if (trail.position.x < 0.0f || trail.position.x > static_cast<float>(field.GetWidth() - 1) ||
        trail.position.y < 0.0f || trail.position.y > static_cast<float>(field.GetHeight() - 1)) {
        // The trail stays in trails_ with a null effect, so Update and Draw skip it instead of
        // erasing it during the loop.
        trail.effect = nullptr;
        return false;
    }
    PlaceOnBoard(trail.effect->GetEmitter().GetPlacement(), CellCentreOnScreen(trail.position));
    trail.effect->Update(dt);
    if (!trail.effect->GetEmitter().IsPlaying()) {
        trail.effect = nullptr;
        return false;
    }
    return true;
}

void ToolCrownDrawer::Draw() {
    if (crownEffect_) {
        crownEffect_->Draw();
    }
    for (const Trail& trail : trails_) {
        if (trail.effect) {
            trail.effect->Draw();
        }
    }
}

kol::FloatPoint ToolCrownDrawer::CellCentreOnScreen(const kol::FloatPoint& cell) const {
    // Positions name the top-left corner of a cell; adding 0.5 to each gives the centre before the
    // point is mapped to the screen.
    return GetContext()->CellToScreen({cell.x + 0.5f, cell.y + 0.5f});
}

}  // namespace Ombrion
