/*
 * Tests Cell's save string, which is four comma-separated pieces read as generator, tile, symbol
 * and lock. Writing that string back gives the same text, and a copy for play keeps only those
 * pieces and the position. Also checks border cells and the flag bits.
 */
#include "game/rules/Cell.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Exception.h"

namespace Ombrion {
namespace {

TEST(CellTest, SaveStringRoundTrip) {
    struct Case {
        std::string text;
        bool generator;
        int32_t tile;
        SymbolCode symbol;
        int32_t lock;
    };
    // The cases cover a negative tile, a joker symbol, and text symbol 1, which must read as
    // Symbol::BuildingStone.
    const Case cases[] = {
        {"1,0,103,2", true, 0, 103, 2},
        {"0,2,401,0", false, 2, 401, 0},
        {"0,-17,0,0", false, -17, 0, 0},
        {"0,0,1,0", false, 0, Symbol::BuildingStone, 0},
    };
    for (const Case& c : cases) {
        const kol::RefCounterPtr<Cell> cell = Cell::FromSaveString(c.text, {4, 7});
        EXPECT_EQ(cell->GetPosition(), (CellPosition{4, 7}));
        EXPECT_EQ(cell->generator, c.generator) << c.text;
        EXPECT_EQ(cell->tile, c.tile) << c.text;
        EXPECT_EQ(cell->symbol, c.symbol) << c.text;
        EXPECT_EQ(cell->lock, c.lock) << c.text;
        // Fields outside the save string, busy and flags, start at zero.
        EXPECT_EQ(cell->busy, 0);
        EXPECT_EQ(cell->flags, 0);
        EXPECT_EQ(cell->ToSaveString(), c.text);
    }
}

TEST(CellTest, SaveStringPieceThatDoesNotParseReadsAsZero) {
    // A tile piece that fails to parse reads as 0 and is saved as 0, so this text does not
    // round-trip.
    const kol::RefCounterPtr<Cell> cell = Cell::FromSaveString("1,x,5,0", {0, 0});
    EXPECT_TRUE(cell->generator);
    EXPECT_EQ(cell->tile, 0);
    EXPECT_EQ(cell->symbol, 5);
    EXPECT_EQ(cell->ToSaveString(), "1,0,5,0");
}

TEST(CellTest, SaveStringWithoutExactlyFourPiecesIsRefused) {
    // Three or five pieces, the empty text and semicolon separators all throw the same
    // kol::Exception message.
    for (const std::string text : {"0,0,0", "0,0,0,0,0", "", "1;0;103;0"}) {
        try {
            Cell::FromSaveString(text, {0, 0});
            ADD_FAILURE() << "accepted " << text;
        } catch (const kol::Exception& e) {
            EXPECT_EQ(e.GetMessage(), "Invalid argument. Function Cell::Cell:SaveString.") << text;
        }
    }
}

TEST(CellTest, CopyForPlayKeepsWhatIsSavedAndClearsTheRest) {
    const kol::RefCounterPtr<Cell> source = Cell::FromSaveString("1,3,104,2", {5, 6});
    // Setting busy, regionMark and two flags shows that CopyForPlay carries none of them over.
    source->busy = 2;
    source->regionMark = 7;
    source->SetFlag(CellFlag::Matched);
    source->SetFlag(CellFlag::PendingJokerM5);

    const kol::RefCounterPtr<Cell> copy = Cell::CopyForPlay(*source);
    EXPECT_NE(copy.Get(), source.Get());
    EXPECT_EQ(copy->GetPosition(), (CellPosition{5, 6}));
    EXPECT_EQ(copy->ToSaveString(), "1,3,104,2");
    EXPECT_EQ(copy->busy, 0);
    EXPECT_EQ(copy->regionMark, 0);
    EXPECT_EQ(copy->flags, 0);
}

TEST(CellTest, BorderCellCarriesTheNegatedMask) {
    const kol::RefCounterPtr<Cell> border =
        Cell::MakeBorder({0, 3}, Cell::BorderRight | Cell::BorderUpperRight);
    // The tile holds the negated border mask, so Right | UpperRight gives -0x30. The cell is not
    // real and holds no symbol.
    EXPECT_EQ(border->tile, -0x30);
    EXPECT_FALSE(border->IsReal());
    EXPECT_FALSE(border->generator);
    EXPECT_EQ(border->symbol, Symbol::Empty);
}

TEST(CellTest, FlagsAreIndependentBits) {
    Cell cell({0, 0});
    cell.SetFlag(CellFlag::Matched);
    cell.SetFlag(CellFlag::PendingJokerM4);
    cell.ClearFlag(CellFlag::Matched);
    EXPECT_FALSE(cell.HasFlag(CellFlag::Matched));
    EXPECT_TRUE(cell.HasFlag(CellFlag::PendingJokerM4));
    EXPECT_FALSE(cell.HasFlag(CellFlag::Reachable));
    // Once Matched is cleared, only PendingJokerM4's bit is left, so flags reads 0x08.
    EXPECT_EQ(cell.flags, 0x08);
}

}  // namespace
}  // namespace Ombrion
