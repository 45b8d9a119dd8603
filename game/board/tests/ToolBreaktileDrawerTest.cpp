/*
 * Tests the Breaktile drawer. Create either refuses a cell, returning null and doing nothing, or
 * strikes at once. A strike destroys the target, and when upgraded also its hittable left and
 * right neighbours, plays the matching sound and starts one shaking blast wave on each symbol
 * around the hit cells. The fixture's Drop adds an accepted drawer to the field's tool layer,
 * where field updates run the waves and the particle effect until the drawer leaves that layer.
 * MakeBed rebuilds the bed for each case with a chosen list of effects.
 */
#include "game/board/tools/ToolBreaktileDrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/cells/CellDrawerBallAnimation.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/ToolTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::Cells;
using testing::ToolTestBed;

// Index 0 is the normal sound and index 1 the upgraded one, as the strike test expects for each
// flag.
const std::vector<std::string> kSounds = {"tool_1_normal", "tool_1_upgrade"};
// The normal and the upgraded effect ids; the last test drops one or both to see how long the
// drawer lives without them.
const std::vector<std::string> kEffects = {"ToolBreaktile", "ToolBreaktileUp"};

class ToolBreaktileDrawerTest : public ::testing::Test {
protected:
    void MakeBed(const std::vector<std::string>& effects = kEffects) {
        // One test bed at a time: the old one goes before the new one is made.
        bed_.reset();
        bed_ = std::make_unique<ToolTestBed>("Breaktile", "", effects, kSounds);
    }
    testing::SymbolBoardTestBed& Board() const { return bed_->Board(); }
    testing::ToolEvents& Events() const { return bed_->Events(); }
    // Drops the tool on the cell; the drawer joins the field drawer's tool layer.
    RefCounterPtr<ToolBreaktileDrawer> Drop(const CellPosition& cell, bool upgraded) const {
        RefCounterPtr<ToolBreaktileDrawer> breaktile =
            ToolBreaktileDrawer::Create(Board().Context(), upgraded, cell);
        // Create gives null on a refused cell, and then nothing joins the field.
        if (breaktile) {
            Board().Field().Add(breaktile, ToolBreaktileDrawer::kFieldLayer);
        }
        return breaktile;
    }
    // The cells of the blast waves, each wave counted.
    std::vector<CellPosition> BlastWaves() const {
        std::vector<CellPosition> cells;
        // Blast waves are ball animation drawers on layer 0. One counts only while it still holds
        // an animation, so a finished wave drops out of the list.
        for (const RefCounterPtr<CellDrawer>& drawer : Board().Field().GetLayer(0)) {
            const auto* wave = dynamic_cast<const CellDrawerBallAnimation*>(drawer.Get());
            if (wave != nullptr && wave->GetAnimation()) {
                cells.push_back(wave->GetCellPosition());
            }
        }
        return cells;
    }

    std::unique_ptr<ToolTestBed> bed_;
};

TEST_F(ToolBreaktileDrawerTest, TheBreaktileIsRefusedOnACellItCannotHitAndDoesNothingThen) {
    MakeBed();
    // Stone at (2,2), empty cell at (3,2), held cell at (4,2); (0,2) is the border and (9,9) lies
    // outside the grid.
    Board().SetBoard({".....", ".S_H.", ".....", ".....", "....."});
    for (const CellPosition& cell : {CellPosition{2, 2}, CellPosition{3, 2}, CellPosition{4, 2},
                                     CellPosition{0, 2}, CellPosition{9, 9}}) {
        SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
        // Even the upgraded tool is refused on each of these cells.
        EXPECT_FALSE(ToolBreaktileDrawer::Create(Board().Context(), true, cell));
    }
    EXPECT_TRUE(Board().Events().destroyedAt.empty());
    EXPECT_TRUE(Events().sounds.empty());
    EXPECT_TRUE(BlastWaves().empty());
}

// The strike comes with the drop: the target alone, or upgraded the target
// with its left and right neighbours when they can be hit.
TEST_F(ToolBreaktileDrawerTest, TheBreaktileHitsItsTargetsAtOnce) {
    // A target that gets hit need not be destroyed. In the chain case (4,3) is a target, but only
    // its chain breaks, so it is missing from destroyed. Stones, held and empty cells never become
    // targets.
    const struct {
        const char* name;
        bool upgraded;
        CellPosition cell;
        testing::Board board;
        std::vector<CellPosition> targets;
        std::vector<CellPosition> destroyed;
    } cases[] = {
        {"the target alone",
         false,
         {3, 3},
         {".....", ".....", ".....", ".....", "....."},
         {{3, 3}},
         {{3, 3}}},
        {"upgraded: three in the row",
         true,
         {3, 3},
         {".....", ".....", ".....", ".....", "....."},
         {{2, 3}, {3, 3}, {4, 3}},
         {{2, 3}, {3, 3}, {4, 3}}},
        {"upgraded at the left edge",
         true,
         {1, 3},
         {".....", ".....", ".....", ".....", "....."},
         {{1, 3}, {2, 3}},
         {{1, 3}, {2, 3}}},
        {"upgraded beside a stone and a held cell",
         true,
         {3, 3},
         {".....", ".....", ".S.H.", ".....", "....."},
         {{3, 3}},
         {{3, 3}}},
        {"upgraded beside an empty cell and a chain",
         true,
         {3, 3},
         {".....", ".....", "._.L.", ".....", "....."},
         {{3, 3}, {4, 3}},
         {{3, 3}}},
        {"a joker", false, {3, 3}, {".....", ".....", "..5..", ".....", "....."}, {{3, 3}}, {{3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed();
        Board().SetBoard(c.board);
        const RefCounterPtr<ToolBreaktileDrawer> breaktile = Drop(c.cell, c.upgraded);
        ASSERT_TRUE(breaktile);
        // The targets are the cells that can be hit, in the order left, centre, right.
        EXPECT_EQ(breaktile->GetTargets(), c.targets);
        EXPECT_EQ(Board().Events().destroyedAt, c.destroyed);
        EXPECT_EQ(Events().sounds,
                  (std::vector<std::string>{c.upgraded ? "tool_1_upgrade" : "tool_1_normal"}));
    }
}

TEST_F(ToolBreaktileDrawerTest, AHitBreaksAChainWearsATileAndCollectsABuildingStone) {
    const struct {
        const char* name;
        char code;
        SymbolCode symbol;
        int32_t lock;
        int32_t tile;
        size_t collected;
    } cases[] = {
        {"the chain goes, the symbol stays", 'L', 100, 0, 0, 0},
        {"the symbol goes with a layer of its tile", 'T', Symbol::Empty, 0, 0, 0},
        {"the building stone is collected", 'B', Symbol::Empty, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed();
        // Puts the code under test at (3,3), the cell the tool is dropped on.
        Board().SetBoard({".....", ".....", std::string("..") + c.code + "..", ".....", "....."});
        ASSERT_TRUE(Drop({3, 3}, false));
        const Cell& cell = Board().CellAt({3, 3});
        EXPECT_EQ(cell.symbol, c.symbol);
        EXPECT_EQ(cell.lock, c.lock);
        EXPECT_EQ(cell.tile, c.tile);
        EXPECT_EQ(Events().collected.size(), c.collected);
    }
}

// Every symbol around a hit cell shakes once, held while it shakes; the
// tool's own targets and cells without a symbol do not.
TEST_F(ToolBreaktileDrawerTest, TheSymbolsAroundTheHitCellsShakeOnce) {
    // In the second case the drop at (1,2) has eight neighbours. The border column, the empty
    // (2,1) and the empty (1,3) have no symbol, which leaves (1,1), (2,2) and (2,3).
    const struct {
        const char* name;
        bool upgraded;
        CellPosition cell;
        testing::Board board;
        Cells shaken;
    } cases[] = {
        {"all eight around",
         false,
         {3, 3},
         {".....", ".....", ".....", ".....", "....."},
         {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        {"empty cells and the frame have no symbol",
         false,
         {1, 2},
         {"._...", ".....", "_....", ".....", "....."},
         {{1, 1}, {2, 2}, {2, 3}}},
        {"upgraded: around the three, the targets left out",
         true,
         {3, 3},
         {".....", ".....", ".....", ".....", "....."},
         {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {1, 3}, {5, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
        {"upgraded: a stone beside the target is no target and shakes",
         true,
         {3, 3},
         {".....", ".....", ".S...", ".....", "....."},
         {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed();
        Board().SetBoard(c.board);
        ASSERT_TRUE(Drop(c.cell, c.upgraded));
        const std::vector<CellPosition> waves = BlastWaves();
        // Compared as a set, so the order of the waves does not matter.
        EXPECT_EQ(Cells(waves.begin(), waves.end()), c.shaken);
        // A cell beside two targets must still get only one wave; the size check catches a
        // duplicate that the set would hide.
        EXPECT_EQ(waves.size(), c.shaken.size()) << "one wave per symbol";
        // Each shaken cell is held while its wave runs.
        EXPECT_EQ(Board().HeldCells(), c.shaken);
        // The waves end after their four frames and give their cells back.
        for (int frame = 0; frame < 5; ++frame) {
            // Five updates, one more than the wave's four frames, so every wave has passed its end
            // before the check.
            Board().Field().Update(0.125f);
        }
        EXPECT_TRUE(BlastWaves().empty());
        EXPECT_TRUE(Board().HeldCells().empty());
    }
}

TEST_F(ToolBreaktileDrawerTest, TheEffectPlaysOnTheTargetAndTheDrawerEndsWithIt) {
    const struct {
        const char* name;
        std::vector<std::string> effects;
        bool upgraded;
        // Updates of 0.25 s the drawer lives.
        int updates;
    } cases[] = {
        // The effect emits for a second, its particles live 0.1 s more.
        {"the normal effect", kEffects, false, 5},
        {"the upgraded effect", kEffects, true, 5},
        {"the upgraded effect missing", {"ToolBreaktile"}, true, 1},
        {"no effect", {}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed(c.effects);
        Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        const RefCounterPtr<ToolBreaktileDrawer> breaktile = Drop({2, 3}, c.upgraded);
        ASSERT_TRUE(breaktile);
        // Dropped at (2,3), the upgraded strike destroys (1,3), (2,3) and (3,3).
        EXPECT_EQ(Board().Events().destroyedAt.size(), c.upgraded ? 3u : 1u);
        // Without the effect id for this flag there is no effect, and the checks on it are
        // skipped.
        if (const RefCounterPtr<kol::TParticleEmitter>& effect = breaktile->GetEffect()) {
            EXPECT_EQ(effect->GetId(), c.upgraded ? "ToolBreaktileUp" : "ToolBreaktile");
            // The effect sits at the centre of the target: cell (2,3) plus half a cell on each
            // axis gives (2.5, 3.5).
            EXPECT_EQ(effect->GetEmitter().GetPlacement().positions[0],
                      Board().Context()->CellToScreen({2.5f, 3.5f}));
        }
        int updates = 0;
        // The limit of 40 updates ends the loop even if the drawer never leaves its layer.
        while (!Board().Field().GetLayer(ToolBreaktileDrawer::kFieldLayer).empty() && updates < 40) {
            Board().Field().Update(0.25f);
            ++updates;
        }
        // With the effect, 1.1 s of life needs five updates of 0.25 s, because after four the
        // total of 1.0 s is not enough. Without the effect the drawer leaves on the first update.
        EXPECT_EQ(updates, c.updates);
    }
}

}  // namespace
}  // namespace Ombrion
