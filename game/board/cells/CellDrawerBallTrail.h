#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// The particle trail behind a moving ball of a minigame board: a copy of the
// board screen's emitter "SymbolMoveTrail" that emits while the ball moves.
class CellDrawerBallTrail : public CellDrawer {
public:
    CellDrawerBallTrail(const kol::RefCounterPtr<CellDrawerBall>& ball,
                        const kol::RefCounterPtr<FieldDrawContext>& context);

    // False without an emitter, and once the emitter has played and stopped.
    bool Update(float dt) override;
    void Draw() override;

    const kol::RefCounterPtr<kol::TParticleEmitter>& GetEmitter() const { return emitter_; }

private:
    bool IsBallMoving() const;

    kol::RefCounterPtr<CellDrawerBall> ball_;
    kol::RefCounterPtr<kol::TParticleEmitter> emitter_;
    bool started_ = false;
};

}  // namespace Ombrion
