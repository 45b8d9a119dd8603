/*
 * Cell predicates for the how-to-play checks: an exact tile layer count, an exact chain count, or
 * a bonus symbol code; none of the three reads the field argument.
 */
#include "game/modes/TutorialCellTests.h"

#include "game/rules/Cell.h"

namespace Ombrion {

bool CellTestTutorialTile::Test(const Cell& cell, const Field& /*field*/) const {
    return cell.tile == layers_;
}

bool CellTestTutorialChain::Test(const Cell& cell, const Field& /*field*/) const {
    return cell.lock == chains_;
}

bool CellTestTutorialBonus::Test(const Cell& cell, const Field& /*field*/) const {
    return IsBonusSymbol(cell.symbol);
}

bool IsBonusSymbol(SymbolCode symbol) {
    return symbol >= 300 && symbol <= 399;
}

}  // namespace Ombrion
