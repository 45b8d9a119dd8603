#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// The idle particle effect that stays on a special symbol while it lies on
// the board: a copy of the screen's emitter "MinigameSymbol" (400),
// "M4JokerSymbol" (401), "M5JokerSymbol" (402) or "StoneSymbol" (403) on the
// ball's drawn centre, so that it follows a falling or swapped symbol. It
// emits while the ball is neither removed nor detached and runs until its
// emitter stops playing; without an emitter, or once stopped, it ends at its
// next update.
class CellDrawerParticleEffect : public CellDrawer {
public:
    // The ball's symbol chooses the emitter.
    CellDrawerParticleEffect(const kol::RefCounterPtr<FieldDrawContext>& context,
                             const kol::RefCounterPtr<CellDrawerBall>& ball);

    bool Update(float dt) override;
    void Draw() override;

    // Null for a symbol without an effect, or once stopped.
    kol::TParticleEmitter* GetEmitter() const { return emitter_.Get(); }

private:
    void StopEffects() override { emitter_ = nullptr; }

    kol::RefCounterPtr<CellDrawerBall> ball_;
    kol::RefCounterPtr<kol::TParticleEmitter> emitter_;
};

}  // namespace Ombrion
