#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/CellDrawer.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// The idle particle effect that stays on a special symbol while it lies on
// the board: a copy of the screen's emitter "MinigameSymbol" (400),
// "M4JokerSymbol" (401), "M5JokerSymbol" (402) or "StoneSymbol" (403) on the
// centre of the ball's cell. It emits while the ball belongs to a cell and
// runs until its emitter stops playing; without an emitter, or once stopped,
// it ends at its next update.
class CellDrawerParticleEffect : public CellDrawer {
public:
    // ball is the drawer of the symbol's ball, followed through its cell position.
    CellDrawerParticleEffect(const kol::RefCounterPtr<FieldDrawContext>& context,
                             const kol::RefCounterPtr<CellDrawer>& ball, SymbolCode symbol);

    bool Update(float dt) override;
    void Draw() override;

    // Null for a symbol without an effect, or once stopped.
    kol::TParticleEmitter* GetEmitter() const { return emitter_.Get(); }

private:
    void StopEffects() override { emitter_ = nullptr; }

    kol::RefCounterPtr<CellDrawer> ball_;
    kol::RefCounterPtr<kol::TParticleEmitter> emitter_;
};

}  // namespace Ombrion
