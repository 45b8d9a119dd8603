/*
 * Chooses an idle particle emitter from a ball's symbol and attaches it to that ball. A copy of
 * the screen's emitter is made and reset in the constructor. Each update places it on the ball's
 * drawn centre and lets it emit only while the ball is neither removed nor detached. The drawer
 * ends when the emitter stops playing, or at once when there is none.
 */
#include "game/board/cells/CellDrawerParticleEffect.h"

#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

namespace {

// The minigame's crystal.
constexpr SymbolCode kMinigameSymbol = 400;

const char* EffectNameOf(SymbolCode symbol) {
    if (symbol == kMinigameSymbol) {
        return "MinigameSymbol";
    }
    if (symbol == Symbol::JokerM4) {
        return "M4JokerSymbol";
    }
    if (symbol == Symbol::JokerM5) {
        return "M5JokerSymbol";
    }
    // Any other symbol has no effect, so the constructor leaves the emitter null.
    return symbol == Symbol::Stone ? "StoneSymbol" : nullptr;
}

}  // namespace

CellDrawerParticleEffect::CellDrawerParticleEffect(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                   const kol::RefCounterPtr<CellDrawerBall>& ball)
    : CellDrawer(context), ball_(ball) {
    const char* name = EffectNameOf(ball_->GetSymbol());
    if (name == nullptr) {
        return;
    }
    // A copy, so that several balls can carry the same effect independently.
    emitter_ = CopyEmitter(context->GetScreen(), name);
    if (emitter_) {
        emitter_->Reset();
    }
}

bool CellDrawerParticleEffect::Update(float dt) {
    if (!emitter_) {
        return false;
    }
    const CellPosition& cell = ball_->GetBallPosition();
    const kol::FloatPoint& offset = ball_->GetDrawOffset();
    // The draw offset makes the effect follow a sliding ball: cell (3, 5) with offset (0, -0.4) is
    // placed at (3.5, 5.1).
    PlaceOnBoard(emitter_->GetEmitter().GetPlacement(),
                 GetContext()->CellToScreen({static_cast<float>(cell.x) + offset.x + 0.5f,
                                             static_cast<float>(cell.y) + offset.y + 0.5f}));
    // Emission stops when the ball leaves, but particles already out play on until IsPlaying turns
    // false.
    emitter_->GetEmitter().SetEmitting(!ball_->IsRemoved() && !ball_->IsDetached());
    emitter_->Update(dt);
    return emitter_->GetEmitter().IsPlaying();
}

void CellDrawerParticleEffect::Draw() {
    if (emitter_) {
        emitter_->Draw();
    }
}

}  // namespace Ombrion
