/*
 * Keeps a particle trail on a ball drawer. Each update places a copy of the screen's
 * "SymbolMoveTrail" emitter at the ball's cell plus its draw offset, and turns emitting on only
 * while that offset is not zero. The drawer ends once the emitter has played and then stopped.
 * Without that object no emitter is made, and the first update ends the drawer.
 */
#include "game/board/cells/CellDrawerBallTrail.h"

#include <cmath>

#include "engine/ui/TObjectList.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

// An offset under this many cells on both axes counts as standing still.
constexpr float kMovingOffset = 0.00001f;

}  // namespace

CellDrawerBallTrail::CellDrawerBallTrail(const kol::RefCounterPtr<CellDrawerBall>& ball,
                                         const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context), ball_(ball) {
    kol::RefCounterPtr<kol::TParticleEmitter> trail;
    if (context->GetScreen().GetObjects().FindObject("SymbolMoveTrail", trail)) {
        emitter_ = kol::MakeRef<kol::TParticleEmitter>(*trail);
    }
}

bool CellDrawerBallTrail::IsBallMoving() const {
    const kol::FloatPoint& offset = ball_->GetDrawOffset();
    return std::fabs(offset.x) >= kMovingOffset || std::fabs(offset.y) >= kMovingOffset;
}

bool CellDrawerBallTrail::Update(float dt) {
    if (!emitter_) {
        return false;
    }
    kol::ParticleEmitter& emitter = emitter_->GetEmitter();
    kol::ObjectPlacement& placement = emitter.GetPlacement();
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    const CellPosition& cell = ball_->GetBallPosition();
    const kol::FloatPoint& offset = ball_->GetDrawOffset();
    placement.positions[0] = GetContext()->CellToScreen(
        {static_cast<float>(cell.x) + offset.x, static_cast<float>(cell.y) + offset.y});
    emitter.SetEmitting(IsBallMoving());
    emitter.Update(dt);
    // Latches once the emitter has played at least once.
    started_ = started_ || emitter.IsPlaying();
    // Before the emitter first plays, a resting ball keeps the drawer alive; only a start followed
    // by a stop ends it.
    return !(started_ && !emitter.IsPlaying());
}

void CellDrawerBallTrail::Draw() {
    if (emitter_) {
        emitter_->Draw();
    }
}

}  // namespace Ombrion
