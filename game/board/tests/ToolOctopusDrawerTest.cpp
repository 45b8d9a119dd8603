/*
 * Checks ToolOctopusDrawer::Create, which acts at once on a target cell. It gathers the free cells
 * of the target's colour in column order, then either destroys a random half of them rounded down
 * or, when upgraded, strikes all of them. Random picks come from a ScriptedRandom hooked in as the
 * generator, and the bed records destroyed cells, held cells and sounds. A refused target yields a
 * null tool with no effect, and after creation the tool only has to leave the field at its first
 * update.
 */
#include "game/board/tools/ToolOctopusDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/ToolTestBed.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::Cells;
using testing::ToolTestBed;

// Seven symbols 100 among symbols 101; column by column they are (1, 2),
// (2, 4), (3, 1), (3, 3), (4, 5), (5, 3), (5, 5).
const testing::Board kSevenOfTheColour = {"oo.oo", ".oooo", "oo.o.", "o.ooo", "ooo.."};

// Turns a braced list into the vector type that GetTargets and the destroyed events are compared
// with.
std::vector<CellPosition> Positions(std::initializer_list<CellPosition> cells) {
    return cells;
}

// The normal tool keeps 3 of 7: the place j takes the cell j + draw mod (7 - j).
TEST(ToolOctopusDrawerTest, TheNormalToolDestroysARandomHalfOfTheTargetsColourRoundedDown) {
    // Trace of {6, 5, 4}: place 0 takes index 0 + 6 mod 7 = 6, (5, 5), which swaps with (1, 2).
    // Place 1 takes 1 + 5 mod 6 = 6, now (1, 2), which swaps with (2, 4). Place 2 takes 2 + 4 mod
    // 5 = 6, now (2, 4).
    const struct {
        std::vector<int> draws;
        std::vector<CellPosition> destroyed;
    } cases[] = {
        {{0, 0, 0}, Positions({{1, 2}, {2, 4}, {3, 1}})},
        {{6, 5, 4}, Positions({{5, 5}, {1, 2}, {2, 4}})},
        {{3, 9, 32767}, Positions({{3, 3}, {4, 5}, {2, 4}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.draws));
        ToolTestBed bed("Octopus", "", {}, {"tool_2_zen_normal", "tool_2_zen_upgrade"});
        bed.Board().SetBoard(kSevenOfTheColour);
        testing::ScriptedRandom random(c.draws);
        const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);

        const RefCounterPtr<ToolOctopusDrawer> tool =
            ToolOctopusDrawer::Create(bed.Board().Context(), false, {3, 3});
        ASSERT_TRUE(tool);
        // One draw per place, three for the three cells of seven.
        EXPECT_EQ(random.calls, 3);
        EXPECT_EQ(tool->GetTargets(), c.destroyed);
        EXPECT_EQ(bed.Board().Events().destroyedAt, c.destroyed);
        for (const CellPosition& cell : c.destroyed) {
            EXPECT_EQ(bed.Board().CellAt(cell).symbol, Symbol::Empty);
        }
        // The tool holds no cell once Create returns.
        EXPECT_TRUE(bed.Board().HeldCells().empty());
        EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{"tool_2_zen_normal"}));
    }
}

// Around the colour: a held 100 (2, 1) that is left out, a chained 100
// (3, 2) that loses its chain, a 100 on a tile (5, 3) that wears it.
TEST(ToolOctopusDrawerTest, TheUpgradedToolStrikesEveryFreeCellOfTheColourColumnByColumn) {
    // The held (2, 1) is neither a target nor released. The chained (3, 2) is a target but is only
    // unchained, not destroyed, while the tiled (5, 3) loses its tile and is destroyed.
    ToolTestBed bed("Octopus", "", {}, {"tool_2_zen_normal", "tool_2_zen_upgrade"});
    bed.Board().SetBoard({"oHo.o", ".oLoo", "oo.oT", "o.ooo", "oooo."});
    testing::ScriptedRandom random({});
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);

    const RefCounterPtr<ToolOctopusDrawer> tool =
        ToolOctopusDrawer::Create(bed.Board().Context(), true, {3, 3});
    ASSERT_TRUE(tool);
    // The upgraded tool takes every target, so it draws nothing.
    EXPECT_EQ(random.calls, 0);
    EXPECT_EQ(tool->GetTargets(), Positions({{1, 2}, {2, 4}, {3, 2}, {3, 3}, {4, 1}, {5, 3}, {5, 5}}));
    EXPECT_EQ(bed.Board().Events().destroyedAt, Positions({{1, 2}, {2, 4}, {3, 3}, {4, 1}, {5, 3}, {5, 5}}));
    EXPECT_EQ(bed.Board().CellAt({3, 2}).symbol, 100);
    EXPECT_EQ(bed.Board().CellAt({3, 2}).lock, 0);
    EXPECT_EQ(bed.Board().CellAt({5, 3}).tile, 0);
    EXPECT_EQ(bed.Board().CellAt({2, 1}).symbol, 100);
    EXPECT_EQ(bed.Board().HeldCells(), (Cells{{2, 1}}));
    // Only the bed's own hold remains; the tool adds none.
    EXPECT_EQ(bed.Board().Logic().GetHeldCellCount(), 1);
    EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{"tool_2_zen_upgrade"}));
}

TEST(ToolOctopusDrawerTest, ATargetOnABuildingStoneCollectsTheBuildingStones) {
    ToolTestBed bed("Octopus", "", {}, {"tool_2_zen_normal", "tool_2_zen_upgrade"});
    // The target (3, 3) is a building stone, so all four building stones are collected, none
    // counts as destroyed, and the plain symbols stay.
    bed.Board().SetBoard({"B...B", ".....", "..B..", ".....", "B...."});
    const RefCounterPtr<ToolOctopusDrawer> tool =
        ToolOctopusDrawer::Create(bed.Board().Context(), true, {3, 3});
    ASSERT_TRUE(tool);
    for (const CellPosition& cell :
         {CellPosition{1, 1}, CellPosition{5, 1}, CellPosition{3, 3}, CellPosition{1, 5}}) {
        EXPECT_EQ(bed.Board().CellAt(cell).symbol, Symbol::Empty);
    }
    EXPECT_TRUE(bed.Board().Events().destroyedAt.empty());
    EXPECT_EQ(bed.Board().CellAt({2, 2}).symbol, 100);
}

// A colour alone on the board: half of one is none, so the normal tool runs
// (and is charged) without destroying anything; the upgraded one takes it.
TEST(ToolOctopusDrawerTest, AColourAloneRunsTheNormalToolForNothing) {
    const struct {
        bool upgraded;
        SymbolCode left;
    } cases[] = {{false, 100}, {true, Symbol::Empty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upgraded ? "upgraded" : "normal");
        ToolTestBed bed("Octopus", "", {}, {"tool_2_zen_normal", "tool_2_zen_upgrade"});
        // The target (3, 3) is the only symbol of its colour; half of one rounds down to zero for
        // the normal tool.
        bed.Board().SetBoard({"ooooo", "ooooo", "oo.oo", "ooooo", "ooooo"});
        const RefCounterPtr<ToolOctopusDrawer> tool =
            ToolOctopusDrawer::Create(bed.Board().Context(), c.upgraded, {3, 3});
        EXPECT_TRUE(tool);
        EXPECT_EQ(bed.Board().CellAt({3, 3}).symbol, c.left);
        // The sound plays even when nothing is destroyed.
        EXPECT_EQ(bed.Sounds().size(), 1u);
        EXPECT_TRUE(bed.Board().HeldCells().empty());
    }
}

TEST(ToolOctopusDrawerTest, TheCreatorRefusesACellThatIsNoTarget) {
    const struct {
        const char* name;
        CellPosition cell;
    } cases[] = {
        {"the stone", {1, 1}},     {"an empty cell", {2, 1}},     {"a held cell", {3, 1}},
        {"a border cell", {0, 3}}, {"outside the grid", {3, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolTestBed bed("Octopus", "", {}, {"tool_2_zen_normal", "tool_2_zen_upgrade"});
        // The bed holds (3, 1) before each case, so an unchanged held set shows that a refused
        // Create holds nothing.
        bed.Board().SetBoard({"S_H..", ".....", ".....", ".....", "SSSSS"});
        EXPECT_FALSE(ToolOctopusDrawer::Create(bed.Board().Context(), true, c.cell));
        EXPECT_TRUE(bed.Board().Events().destroyedAt.empty());
        EXPECT_EQ(bed.Board().HeldCells(), (Cells{{3, 1}}));
        EXPECT_TRUE(bed.Sounds().empty());
    }
}

TEST(ToolOctopusDrawerTest, TheToolLeavesTheFieldAtItsFirstUpdate) {
    ToolTestBed bed("Octopus", "", {}, {"tool_2_zen_normal", "tool_2_zen_upgrade"});
    bed.Board().SetBoard(kSevenOfTheColour);
    const RefCounterPtr<ToolOctopusDrawer> tool =
        ToolOctopusDrawer::Create(bed.Board().Context(), true, {3, 3});
    ASSERT_TRUE(tool);
    bed.Board().Field().Add(tool, ToolOctopusDrawer::kFieldLayer);
    // A frame of zero length is enough for the tool to leave, and it leaves no cell held.
    bed.Board().Field().Update(0.0f);
    EXPECT_TRUE(bed.Board().Field().GetLayer(ToolOctopusDrawer::kFieldLayer).empty());
    EXPECT_EQ(bed.Board().Logic().GetHeldCellCount(), 0);
}

}  // namespace
}  // namespace Ombrion
