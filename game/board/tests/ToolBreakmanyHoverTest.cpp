/*
 * Tests the Breakmany hover, which reads a size and a hover colour from the tool's settings and
 * whose Show tints the symbols of a diamond around the pointed cell, while Hide or a cell that is
 * no target leaves every symbol plain. TintPicture reads the board back as rows of characters, so
 * each case compares one small picture. Every case builds its own ToolTestBed before making the
 * hover, because each bed carries the settings that hover then reads.
 */
#include "game/board/tools/ToolBreakmanyHover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/render/PrimitiveState.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/tests/ToolTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::ToolTestBed;

// Red 0x20, green 0x40, blue 0x60, alpha 0x80.
constexpr const char* kSettings =
    "<Size>2</Size><UpgradeSize>3</UpgradeSize><HoverColor>20406080</HoverColor>";
// Must equal the HoverColor of kSettings channel for channel, since TintPicture marks a cell '*'
// only on this exact colour with additive mode.
constexpr kol::Color kTint{0x20, 0x40, 0x60, 0x80};

// The symbols of the board from y = 1, one character per cell from x = 1:
// '*' tinted (the hover colour added), '.' plain (white, modulated), '?'
// anything else, ' ' no symbol.
std::vector<std::string> TintPicture(const testing::SymbolBoardTestBed& board) {
    std::vector<std::string> rows;
    // Only the inner cells 1 to 5 are read; border cells such as x = 0 never appear in a picture.
    for (int32_t y = 1; y <= 5; ++y) {
        std::string row;
        for (int32_t x = 1; x <= 5; ++x) {
            RefCounterPtr<CellDrawerSymbol> symbol;
            // A cell without a symbol drawer, such as an empty cell '_', shows as a space, which
            // is how the next test's ".** ." row gets its gap.
            if (!FindCellDrawerAt(board.Field(), {x, y}, symbol)) {
                row += ' ';
                continue;
            }
            const RefCounterPtr<kol::CapableGraphic> image = symbol->GetSymbolImage();
            const kol::Color colour = image->GetColor();
            if (colour == kTint && image->GetColorMode() == kol::kColorAdd) {
                row += '*';
            } else if (colour == kol::Color{} && image->GetColorMode() == kol::kColorModulate) {
                row += '.';
            } else {
                row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Five rows of five plain symbols, the starting board of most cases.
const std::vector<std::string> kAllPlain{".....", ".....", ".....", ".....", "....."};

TEST(ToolBreakmanyHoverTest, TheSymbolsOfTheDiamondOfTheToolsSizeAreTinted) {
    // The diamond holds the cells whose |dx| + |dy| is below the size: size 2 at (3,3) gives 5
    // cells, size 3 gives 13, and at (1,5) the grid keeps only 6 of them.
    const struct {
        const char* name;
        bool upgraded;
        CellPosition cell;
        std::vector<std::string> picture;
    } cases[] = {
        {"size 2 in the middle", false, {3, 3}, {".....", "..*..", ".***.", "..*..", "....."}},
        {"upgraded size 3 in the middle", true, {3, 3}, {"..*..", ".***.", "*****", ".***.", "..*.."}},
        {"upgraded at the corner: the grid cuts the diamond",
         true,
         {1, 5},
         {".....", ".....", "*....", "**...", "***.."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bed per case, so no tint from an earlier case is left on the board.
        ToolTestBed bed("Breakmany", kSettings, {}, {});
        bed.Board().SetBoard(kAllPlain);
        const auto hover = kol::MakeRef<ToolBreakmanyHover>(c.upgraded);
        // Size 2 and UpgradeSize 3 come from kSettings.
        EXPECT_EQ(hover->GetSize(), c.upgraded ? 3 : 2);
        hover->Show(*bed.Board().Context(), c.cell);
        EXPECT_EQ(TintPicture(bed.Board()), c.picture);
    }
}

TEST(ToolBreakmanyHoverTest, TheTintFollowsThePointerAndHidingLeavesEverySymbolPlain) {
    ToolTestBed bed("Breakmany", kSettings, {}, {});
    bed.Board().SetBoard(kAllPlain);
    const auto hover = kol::MakeRef<ToolBreakmanyHover>(false);
    FieldDrawContext& context = *bed.Board().Context();

    hover->Show(context, {2, 2});
    EXPECT_EQ(TintPicture(bed.Board()),
              (std::vector<std::string>{".*...", "***..", ".*...", ".....", "....."}));
    // The second Show takes the tint off the first diamond before tinting the new one, so only one
    // diamond is ever tinted.
    hover->Show(context, {4, 4});
    EXPECT_EQ(TintPicture(bed.Board()),
              (std::vector<std::string>{".....", ".....", "...*.", "..***", "...*."}));
    hover->Hide(context);
    EXPECT_EQ(TintPicture(bed.Board()), kAllPlain);
}

// The stone and the symbols beside an empty cell are tinted like any other
// symbol in the diamond; a cell the tool cannot be dropped on tints nothing.
TEST(ToolBreakmanyHoverTest, ACellThatIsNoTargetTintsNothing) {
    const struct {
        const char* name;
        CellPosition cell;
    } cases[] = {
        {"the stone", {2, 2}},     {"an empty cell", {4, 2}},    {"a held cell", {3, 4}},
        {"a border cell", {0, 3}}, {"outside the grid", {9, 3}}, {"far outside", {-40000, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolTestBed bed("Breakmany", kSettings, {}, {});
        // The board has a stone at (2,2), an empty cell at (4,2) and a held cell at (3,4). Showing
        // at (3,2) first puts a tint on the board that the refused Show must clear.
        bed.Board().SetBoard({".....", ".S._.", ".....", "..H..", "....."});
        const auto hover = kol::MakeRef<ToolBreakmanyHover>(false);
        hover->Show(*bed.Board().Context(), {3, 2});
        EXPECT_EQ(TintPicture(bed.Board()),
                  (std::vector<std::string>{"..*..", ".** .", "..*..", ".....", "....."}));
        // Each refused cell clears the earlier diamond and tints nothing, even with a coordinate
        // far outside the grid.
        hover->Show(*bed.Board().Context(), c.cell);
        EXPECT_EQ(TintPicture(bed.Board()),
                  (std::vector<std::string>{".....", "... .", ".....", ".....", "....."}));
    }
}

TEST(ToolBreakmanyHoverTest, TheHoverReadsTheToolsOwnSizeRulesAndNoColourAddsNothing) {
    {
        // With no settings the size is 1 even for an upgraded hover, and the colour is zero in
        // every channel.
        ToolTestBed bed("Breakmany", "", {}, {});
        const auto hover = kol::MakeRef<ToolBreakmanyHover>(true);
        EXPECT_EQ(hover->GetSize(), 1);
        EXPECT_EQ(hover->GetHoverColour(), (kol::Color{0, 0, 0, 0}));
    }
    // Size 0 and UpgradeSize 65 are both out of range, so making the hover throws.
    for (const char* keys : {"<Size>0</Size>", "<UpgradeSize>65</UpgradeSize>"}) {
        SCOPED_TRACE(keys);
        ToolTestBed bed("Breakmany", keys, {}, {});
        // The upgraded flag follows the key, so each hover reads the very size that is out of
        // range.
        EXPECT_THROW(kol::MakeRef<ToolBreakmanyHover>(std::string(keys).find("Upgrade") != std::string::npos),
                     kol::Exception);
    }
}

}  // namespace
}  // namespace Ombrion
