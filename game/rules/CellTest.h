#pragma once

namespace Ombrion {

class Cell;
class Field;

// A predicate through which the field and the match logic select cells. The
// field is passed for tests that need it.
class CellTest {
public:
    virtual ~CellTest() = default;
    virtual bool Test(const Cell& cell, const Field& field) const = 0;
};

// A real cell, not a border cell.
class CellTestTile : public CellTest {
public:
    bool Test(const Cell& cell, const Field& field) const override;
};

// The same test as CellTestTile, under the name the game modes use.
class CellTestFixed : public CellTestTile {};

// A symbol that may be swapped: not held, not chained.
class CellTestMovable : public CellTest {
public:
    bool Test(const Cell& cell, const Field& field) const override;
};

// A real, empty cell that is not held.
class CellTestEmptySymbol : public CellTest {
public:
    bool Test(const Cell& cell, const Field& field) const override;
};

class CellTestSymbol : public CellTest {
public:
    bool Test(const Cell& cell, const Field& field) const override;
};

// A real cell without chains, where a joker may be put.
class CellTestJokerPlace : public CellTest {
public:
    bool Test(const Cell& cell, const Field& field) const override;
};

}  // namespace Ombrion
