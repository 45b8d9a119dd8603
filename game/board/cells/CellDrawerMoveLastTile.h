#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerLastTile.h"
#include "game/board/cells/CellDrawerOneCellMove.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

inline CellPosition MovedPosition(const CellDrawerLastTile& lastTile) {
    return lastTile.GetCellPosition();
}

// The last tile's graphic falling or sliding one cell as a ball moves (see
// CellDrawerOneCellMove).
class CellDrawerMoveLastTile : public CellDrawerOneCellMove<CellDrawerLastTile> {
public:
    // The layer its drawers live in, beside the last tile's.
    static constexpr int kFieldLayer = CellDrawerLastTile::kFieldLayer;

    CellDrawerMoveLastTile(const kol::RefCounterPtr<CellDrawerLastTile>& lastTile,
                           const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& target)
        : CellDrawerOneCellMove(lastTile, context, target) {}
};

}  // namespace Ombrion
