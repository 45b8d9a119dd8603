/*
 * Implements the cell predicates by delegating to Cell's own queries. None of them reads the field
 * argument.
 */
#include "game/rules/CellTest.h"

#include "game/rules/Cell.h"

namespace Ombrion {

bool CellTestTile::Test(const Cell& cell, const Field&) const {
    return cell.IsReal();
}

bool CellTestMovable::Test(const Cell& cell, const Field&) const {
    return cell.IsMovable();
}

bool CellTestEmptySymbol::Test(const Cell& cell, const Field&) const {
    return cell.IsFreeAndEmpty();
}

bool CellTestSymbol::Test(const Cell& cell, const Field&) const {
    return IsSymbol(cell.symbol);
}

bool CellTestJokerPlace::Test(const Cell& cell, const Field&) const {
    // Unlike CellTestMovable, this ignores holds and whether a symbol is present, so an empty or
    // held cell qualifies as long as it has no chain.
    return cell.IsReal() && cell.lock == 0;
}

}  // namespace Ombrion
