#pragma once

#include <map>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

// Marks the cells that still have tiles when few are left: a copy of the
// screen's emitter "RemainingTiles" on every such cell. A cell's emitter goes
// when its last tile is hit; the drawer ends when no emitter is left, or when
// it is stopped.
class CellDrawerRemainingTiles : public CellDrawer, public MatchLogicEventSink {
public:
    // The layer its drawer lives in.
    static constexpr int kFieldLayer = 3;

    // Throws the T-object-not-found error when the screen has no "RemainingTiles".
    explicit CellDrawerRemainingTiles(const kol::RefCounterPtr<FieldDrawContext>& context);

    // False once no emitter is left.
    bool Update(float dt) override;
    void Draw() override;
    void OnTileHit(MatchLogic& logic, const CellPosition& position) override;

    const std::map<CellPosition, kol::RefCounterPtr<kol::TParticleEmitter>>& GetEmitters() const {
        return emitters_;
    }

private:
    void StopEffects() override { emitters_.clear(); }

    std::map<CellPosition, kol::RefCounterPtr<kol::TParticleEmitter>> emitters_;
    kol::EventSubscription logicSubscription_;
};

}  // namespace Ombrion
