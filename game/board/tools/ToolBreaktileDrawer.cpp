/*
 * Runs the Breaktile tool, which does all of its work in the constructor. It collects the target
 * cell, or for the upgrade the target and its left and right neighbours, keeping those that are
 * tool targets, and strikes them at once. Strike plays the sound, starts the effect and shakes the
 * symbols around each hit cell. After that, Update only plays the effect out, and the drawer ends
 * at once when it has none.
 */
#include "game/board/tools/ToolBreaktileDrawer.h"

#include <algorithm>

#include "engine/media/CadiSoundEngine.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallAnimation.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"

namespace Ombrion {

namespace {

// The layer of the animations played on symbols.
constexpr int kBlastWaveLayer = 0;

}  // namespace

kol::RefCounterPtr<ToolBreaktileDrawer> ToolBreaktileDrawer::Create(
    const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded, const CellPosition& cell) {
    if (!IsToolTarget(context->GetField(), cell)) {
        return nullptr;
    }
    return kol::MakeRef<ToolBreaktileDrawer>(cell, context, upgraded);
}

ToolBreaktileDrawer::ToolBreaktileDrawer(const CellPosition& cell,
                                         const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded)
    : CellDrawer(context), cell_(cell), upgraded_(upgraded) {
    // A reach of 1 gives dx of -1, 0 and 1, so targets_ is filled from left to right. Neighbours
    // that are no tool target are left out.
    const int32_t reach = upgraded_ ? 1 : 0;
    for (int32_t dx = -reach; dx <= reach; ++dx) {
        const CellPosition position{cell_.x + dx, cell_.y};
        if (IsToolTarget(context->GetField(), position)) {
            targets_.push_back(position);
        }
    }
    // Create already checks the centre cell, so an empty list only happens when the constructor is
    // called directly. Then nothing strikes, effect_ stays null and Update returns false on its
    // first call.
    if (!targets_.empty()) {
        Strike();
    }
}

void ToolBreaktileDrawer::Strike() {
    MatchResourceScreen& screen = GetContext()->GetScreen();
    screen.GetContext().GetSoundEngine().Play(ToolSoundName("tool_1_", upgraded_));
    effect_ = CopyEmitter(screen, upgraded_ ? "ToolBreaktileUp" : "ToolBreaktile");
    if (effect_) {
        PlaceEffect();
        effect_->GetEmitter().SetEmitting(true);
    }
    // One list is shared by all targets, so a symbol next to two hit cells shakes only once.
    std::vector<CellPosition> shaken;
    for (const CellPosition& target : targets_) {
        // Waves start only around cells for which StrikeToolTarget reports true.
        if (StrikeToolTarget(GetContext()->GetMatchLogic(), target)) {
            StartBlastWaves(target, shaken);
        }
    }
}

// The symbols around a hit cell shake, except the tool's other targets and
// those already shaken by this strike.
void ToolBreaktileDrawer::StartBlastWaves(const CellPosition& hit, std::vector<CellPosition>& shaken) const {
    FieldDrawer& field = GetContext()->GetFieldDrawer();
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const CellPosition neighbour{hit.x + dx, hit.y + dy};
            // Skips the hit cell itself and the tool's other targets, since those are struck
            // rather than shaken.
            if ((dx == 0 && dy == 0) || IsTarget(neighbour) ||
                std::find(shaken.begin(), shaken.end(), neighbour) != shaken.end()) {
                continue;
            }
            kol::RefCounterPtr<CellDrawerBall> ball;
            if (FindBallDrawer(field, neighbour, ball)) {
                field.Add(
                    kol::MakeRef<CellDrawerBallAnimation>(*ball, GetContext(), kBlastWaveAnimation, true),
                    kBlastWaveLayer);
                shaken.push_back(neighbour);
            }
        }
    }
}

bool ToolBreaktileDrawer::IsTarget(const CellPosition& position) const {
    return std::find(targets_.begin(), targets_.end(), position) != targets_.end();
}

bool ToolBreaktileDrawer::Update(float dt) {
    if (!effect_) {
        return false;
    }
    // The effect is placed again on every frame so that it follows the cell's current screen
    // position.
    PlaceEffect();
    effect_->Update(dt);
    return effect_->GetEmitter().IsPlaying();
}

void ToolBreaktileDrawer::PlaceEffect() const {
    PlaceOnBoard(
        effect_->GetEmitter().GetPlacement(),
        GetContext()->CellToScreen({static_cast<float>(cell_.x) + 0.5f, static_cast<float>(cell_.y) + 0.5f}));
}

void ToolBreaktileDrawer::Draw() {
    if (effect_) {
        effect_->Draw();
    }
}

}  // namespace Ombrion
