/*
 * Rewrites every real cell of one symbol to another at once. It clears each such cell's Matched
 * flag and hands the cell to SymbolChanges, which plays the disappear and appear animations. The
 * drawer lasts while any change is still playing.
 */
#include "game/board/cells/CellDrawerReplaceSymbols.h"

#include "game/board/field/FieldDrawContext.h"
#include "game/rules/CellTest.h"

namespace Ombrion {

CellDrawerReplaceSymbols::CellDrawerReplaceSymbols(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                   SymbolCode oldSymbol, SymbolCode newSymbol)
    : CellDrawer(context), changes_(context, "bonus_swallow_disappear", "bonus_swallow_appear") {
    const Field& field = context->GetField();
    const CellTestTile realCell;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            // Only cells passing CellTestTile are returned.
            Cell* cell = field.FindCellIf({x, y}, realCell);
            if (cell == nullptr || cell->symbol != oldSymbol) {
                continue;
            }
            cell->symbol = newSymbol;
            // The flag is cleared on every rewritten cell along with the symbol change.
            cell->ClearFlag(CellFlag::Matched);
            changes_.Start(*cell, newSymbol);
        }
    }
}

bool CellDrawerReplaceSymbols::Update(float dt) {
    changes_.Update(dt);
    return !changes_.IsEmpty();
}

}  // namespace Ombrion
