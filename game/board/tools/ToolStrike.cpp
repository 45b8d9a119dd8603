/*
 * Decides which cells a destroying tool may hit and carries out one hit through MatchLogic,
 * destroying the symbol and collecting a building stone under one settle guard.
 */
#include "game/board/tools/ToolStrike.h"

#include "game/rules/CellTest.h"

namespace Ombrion {

bool IsToolTarget(const Field& field, const CellPosition& position) {
    const Cell* cell = field.FindCellIf(position, CellTestTile());
    return cell != nullptr && !cell->IsHeld() && cell->symbol != Symbol::Empty &&
           cell->symbol != Symbol::Stone;
}

bool StrikeToolTarget(MatchLogic& logic, const CellPosition& position) {
    if (!IsToolTarget(logic.GetField(), position)) {
        return false;
    }
    const MatchLogic::SettleGuard guard(logic);
    logic.DestroySymbol(*logic.GetField().GetCell(position));
    logic.CollectBuildingStone(position);
    return true;
}

std::string ToolSoundName(const std::string& prefix, bool upgraded) {
    // For example, prefix "tool_7_" with upgraded false gives "tool_7_normal".
    return prefix + (upgraded ? "upgrade" : "normal");
}

}  // namespace Ombrion
