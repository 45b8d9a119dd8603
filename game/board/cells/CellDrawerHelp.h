#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

// The hint: a copy of the screen's emitter "Help" on the common edge of the
// two cells of a possible swap. It runs while the emitter is shown; the
// first symbol destroyed anywhere hides it, so the hint ends at the next update.
class CellDrawerHelp : public CellDrawer, public MatchLogicEventSink {
public:
    static constexpr int kFieldLayer = 8;
    static constexpr const char* kEmitterName = "Help";

    // Throws the T-object-not-found error when the screen has no "Help".
    CellDrawerHelp(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& cellA,
                   const CellPosition& cellB);

    bool Update(float dt) override;
    void Draw() override;
    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override;

    kol::TParticleEmitter& GetEmitter() const { return *emitter_; }

private:
    kol::RefCounterPtr<kol::TParticleEmitter> emitter_;
    CellPosition cellA_;
    CellPosition cellB_;
    kol::EventSubscription logicSubscription_;
};

}  // namespace Ombrion
