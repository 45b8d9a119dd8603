#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/CellDrawer.h"
#include "game/board/CellDrawerLastTile.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The last tile's graphic falling or sliding one cell in "BallMoveTime", as a
// ball moves: it belongs to the target at once, the target stays held until
// it arrives, and the time its arrival leaves over starts the next move.
class CellDrawerMoveLastTile : public CellDrawer {
public:
    // The layer its drawers live in, beside the last tile's.
    static constexpr int kFieldLayer = CellDrawerLastTile::kFieldLayer;

    CellDrawerMoveLastTile(const kol::RefCounterPtr<CellDrawerLastTile>& lastTile,
                           const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& target);

    // False once arrived.
    bool Update(float dt) override;

    bool HasArrived() const { return arrived_; }

private:
    void Advance(float dt);

    kol::RefCounterPtr<CellDrawerLastTile> lastTile_;
    kol::RefCounterPtr<Cell> target_;
    CellPosition start_;
    float seconds_;
    float progress_ = 0.0f;
    bool arrived_ = false;
};

}  // namespace Ombrion
