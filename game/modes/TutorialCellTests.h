#pragma once

#include <cstdint>

#include "game/rules/CellTest.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// A real cell with exactly that many tile layers left.
class CellTestTutorialTile : public CellTest {
public:
    explicit CellTestTutorialTile(int32_t layers) : layers_(layers) {}
    bool Test(const Cell& cell, const Field& field) const override;

private:
    int32_t layers_;
};

// A cell under exactly that many chains.
class CellTestTutorialChain : public CellTest {
public:
    explicit CellTestTutorialChain(int32_t chains) : chains_(chains) {}
    bool Test(const Cell& cell, const Field& field) const override;

private:
    int32_t chains_;
};

// A cell that holds a bonus symbol.
class CellTestTutorialBonus : public CellTest {
public:
    bool Test(const Cell& cell, const Field& field) const override;
};

// Bonus symbols take the codes 300 to 399.
bool IsBonusSymbol(SymbolCode symbol);

}  // namespace Ombrion
