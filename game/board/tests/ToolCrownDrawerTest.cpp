#include "game/board/tools/ToolCrownDrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/ToolTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::ToolTestBed;

const std::vector<std::string> kSounds = {"tool_6_normal", "tool_6_upgrade"};
const std::vector<std::string> kEffects = {"ToolCrown", "ToolCrownTrail"};

class ToolCrownDrawerTest : public ::testing::Test {
protected:
    void MakeBed(const std::string& settings = "", const std::vector<std::string>& effects = kEffects) {
        // One test bed at a time: the old one goes before the new one is made.
        bed_.reset();
        bed_ = std::make_unique<ToolTestBed>("Crown", settings, effects, kSounds);
    }
    testing::SymbolBoardTestBed& Board() const { return bed_->Board(); }
    testing::ToolEvents& Events() const { return bed_->Events(); }
    // Drops the tool on the cell; the drawer joins the field drawer's tool layer.
    RefCounterPtr<ToolCrownDrawer> Drop(const CellPosition& cell, bool upgraded) const {
        RefCounterPtr<ToolCrownDrawer> crown = ToolCrownDrawer::Create(Board().Context(), upgraded, cell);
        if (crown) {
            Board().Field().Add(crown, ToolCrownDrawer::kFieldLayer);
        }
        return crown;
    }

    std::unique_ptr<ToolTestBed> bed_;
};

TEST_F(ToolCrownDrawerTest, TheCrownIsRefusedOnACellItCannotHit) {
    MakeBed();
    Board().SetBoard({".....", ".S_HL", ".....", ".....", "....."});
    const struct {
        const char* name;
        CellPosition cell;
        bool accepted;
    } cases[] = {
        {"a plain symbol", {1, 2}, true},     {"a chained symbol", {5, 2}, true},
        {"the stone 403", {2, 2}, false},     {"an empty cell", {3, 2}, false},
        {"a held cell", {4, 2}, false},       {"a border cell", {0, 2}, false},
        {"outside the grid", {-1, 2}, false}, {"beyond the grid", {7, 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolCrownDrawer::Create(Board().Context(), false, c.cell) != nullptr, c.accepted);
    }
    // Only the accepted drops made a sound.
    EXPECT_EQ(Events().sounds, (std::vector<std::string>{"tool_6_normal", "tool_6_normal"}));
}

// Which cells a strike destroys, in order: the row from the left, then
// (upgraded) the column from the top without the target a second time.
TEST_F(ToolCrownDrawerTest, TheStrikeHitsEveryHittableCellOfTheRowAndTheUpgradedColumnOnce) {
    const struct {
        const char* name;
        bool upgraded;
        CellPosition cell;
        testing::Board board;
        std::vector<CellPosition> destroyed;
    } cases[] = {
        {"a plain row",
         false,
         {3, 3},
         {".....", ".....", ".....", ".....", "....."},
         {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"stones, empty and held cells are left",
         false,
         {1, 3},
         {".....", ".....", ".S_H.", ".....", "....."},
         {{1, 3}, {5, 3}}},
        {"both jokers go",
         false,
         {2, 3},
         {"_____", "_____", "4._5_", "_____", "_____"},
         {{1, 3}, {2, 3}, {4, 3}}},
        {"the upgraded crown adds the column",
         true,
         {3, 3},
         {"__.__", "__._.", ".S.._", "__H__", "._.__"},
         {{1, 3}, {3, 3}, {4, 3}, {3, 1}, {3, 2}, {3, 5}}},
        {"a crown on the top row beside a stone",
         true,
         {4, 1},
         {"....S", "_____", "_____", "___._", "___._"},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 4}, {4, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed("<TrailsDelay>0</TrailsDelay>");
        Board().SetBoard(c.board);
        const int32_t heldBefore = Board().Logic().GetHeldCellCount();
        ASSERT_TRUE(Drop(c.cell, c.upgraded));
        Board().Field().Update(0.01f);
        EXPECT_EQ(Board().Events().destroyedAt, c.destroyed);
        // The crown holds no cell, and the held cells stay held.
        EXPECT_EQ(Board().Logic().GetHeldCellCount(), heldBefore);
    }
}

// What a hit does to a cell of the row: the chain takes the hit, a tile loses
// a layer under a symbol but not under the joker 402, a building stone is collected.
TEST_F(ToolCrownDrawerTest, AHitBreaksAChainWearsATileAndCollectsABuildingStone) {
    MakeBed("<TrailsDelay>0</TrailsDelay>");
    Board().SetBoard({".....", ".....", "LTB5.", ".....", "....."});
    Board().CellAt({4, 3}).tile = 1;
    ASSERT_TRUE(Drop({5, 3}, false));
    Board().Field().Update(0.01f);

    const struct {
        const char* name;
        CellPosition cell;
        SymbolCode symbol;
        int32_t lock;
        int32_t tile;
    } cases[] = {
        {"the chain goes, the symbol stays", {1, 3}, 100, 0, 0},
        {"the symbol goes with a layer of its tile", {2, 3}, Symbol::Empty, 0, 0},
        {"the building stone is collected", {3, 3}, Symbol::Empty, 0, 0},
        {"the joker 402 goes, its tile stays", {4, 3}, Symbol::Empty, 0, 1},
        {"the target goes", {5, 3}, Symbol::Empty, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cell& cell = Board().CellAt(c.cell);
        EXPECT_EQ(cell.symbol, c.symbol);
        EXPECT_EQ(cell.lock, c.lock);
        EXPECT_EQ(cell.tile, c.tile);
    }
    EXPECT_EQ(Events().collected, (std::vector<CellPosition>{{3, 3}}));
    EXPECT_EQ(Board().Events().destroyedAt, (std::vector<CellPosition>{{2, 3}, {4, 3}, {5, 3}}));
}

TEST_F(ToolCrownDrawerTest, TheBoardDoesNotSettleInTheMiddleOfTheStrike) {
    MakeBed("<TrailsDelay>0</TrailsDelay>");
    Board().SetBoard({".....", ".....", "..._.", ".....", "....."});
    testing::SettleOnDestroy settler;
    const kol::EventSubscription subscription(Board().Logic(), &settler);
    ASSERT_TRUE(Drop({1, 3}, false));
    Board().Field().Update(0.01f);
    EXPECT_EQ(settler.symbolsAfterSettle, std::vector<SymbolCode>(4, Symbol::Empty));
}

// The strike comes with the update that reaches the delay; the sound plays at the drop.
TEST_F(ToolCrownDrawerTest, TheCrownStrikesWhenItsDelayHasPassed) {
    const struct {
        const char* name;
        std::string settings;
        std::vector<float> stepsBefore;
        float strikingStep;
    } cases[] = {
        {"the default 0.4 s", "", {0.2f, 0.1f}, 0.1f},
        {"a set delay of 1 s", "<TrailsDelay>1</TrailsDelay>", {0.5f, 0.25f}, 0.25f},
        {"no delay", "<TrailsDelay>0</TrailsDelay>", {}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed(c.settings);
        Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        const RefCounterPtr<ToolCrownDrawer> crown = Drop({2, 2}, true);
        ASSERT_TRUE(crown);
        EXPECT_EQ(Events().sounds, (std::vector<std::string>{"tool_6_upgrade"}));
        for (const float step : c.stepsBefore) {
            Board().Field().Update(step);
        }
        EXPECT_FALSE(crown->HasStruck());
        EXPECT_TRUE(Board().Events().destroyedAt.empty());
        Board().Field().Update(c.strikingStep);
        EXPECT_TRUE(crown->HasStruck());
        EXPECT_EQ(Board().Events().destroyedAt.size(), 9u);
    }
}

TEST_F(ToolCrownDrawerTest, TheTrailsRunFromTheTargetToTheEndsOfTheRowAndColumn) {
    MakeBed("<TrailsDelay>0</TrailsDelay><TrailSpeed>4</TrailSpeed>");
    Board().SetBoard({".....", ".....", ".....", ".....", "....."});
    const RefCounterPtr<ToolCrownDrawer> crown = Drop({2, 3}, true);
    ASSERT_TRUE(crown);
    const RefCounterPtr<FieldDrawContext>& context = Board().Context();
    EXPECT_EQ(crown->GetCrownEffect()->GetEmitter().GetPlacement().positions[0],
              context->CellToScreen({2.5f, 3.5f}));

    Board().Field().Update(0.125f);
    const std::vector<ToolCrownDrawer::Trail>& trails = crown->GetTrails();
    ASSERT_EQ(trails.size(), 4u);
    // Left, right, up, down; each half a cell from the target, placed at the
    // centre of the cell it has reached.
    const kol::FloatPoint directions[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    const kol::FloatPoint expected[] = {{1.5f, 3.0f}, {2.5f, 3.0f}, {2.0f, 2.5f}, {2.0f, 3.5f}};
    for (size_t index = 0; index < trails.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(trails[index].direction, directions[index]);
        EXPECT_EQ(trails[index].position, expected[index]);
        ASSERT_TRUE(trails[index].effect);
        EXPECT_EQ(trails[index].effect->GetEmitter().GetPlacement().positions[0],
                  context->CellToScreen({expected[index].x + 0.5f, expected[index].y + 0.5f}));
    }

    // The grid is 7 wide and 6 high with its frame: a trail ends on the update
    // that takes it below 0 or beyond the last column or row.
    Board().Field().Update(0.375f);
    EXPECT_FLOAT_EQ(trails[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(trails[3].position.y, 5.0f);
    EXPECT_TRUE(trails[0].effect);
    EXPECT_TRUE(trails[3].effect);
    Board().Field().Update(0.125f);
    EXPECT_FALSE(trails[0].effect);
    EXPECT_FALSE(trails[3].effect);
    EXPECT_TRUE(trails[1].effect);
    EXPECT_TRUE(trails[2].effect);
    Board().Field().Update(0.25f);
    EXPECT_FALSE(trails[2].effect);
    EXPECT_TRUE(trails[1].effect);
    Board().Field().Update(0.0625f);
    EXPECT_FLOAT_EQ(trails[1].position.x, 5.75f);
    EXPECT_TRUE(trails[1].effect);
    Board().Field().Update(0.125f);
    EXPECT_FALSE(trails[1].effect);
    // The crown effect still plays.
    EXPECT_EQ(Board().Field().GetLayer(ToolCrownDrawer::kFieldLayer).size(), 1u);
}

TEST_F(ToolCrownDrawerTest, TheNormalCrownSendsTwoTrailsAlongItsRow) {
    MakeBed("<TrailsDelay>0</TrailsDelay>");
    Board().SetBoard({".....", ".....", ".....", ".....", "....."});
    const RefCounterPtr<ToolCrownDrawer> crown = Drop({2, 3}, false);
    ASSERT_TRUE(crown);
    Board().Field().Update(0.0f);
    ASSERT_EQ(crown->GetTrails().size(), 2u);
    EXPECT_EQ(crown->GetTrails()[0].direction, (kol::FloatPoint{-1.0f, 0.0f}));
    EXPECT_EQ(crown->GetTrails()[1].direction, (kol::FloatPoint{1.0f, 0.0f}));
}

// The drawer lives until its effects are over, but never ends before it has
// struck: a crown effect shorter than the delay does not swallow the tool.
TEST_F(ToolCrownDrawerTest, TheDrawerEndsOnceItHasStruckAndItsEffectsAreOver) {
    const struct {
        const char* name;
        std::string settings;
        std::vector<std::string> effects;
        // Seconds of updates of 0.25 s the drawer lives.
        float life;
    } cases[] = {
        // The crown effect emits for 1 s and its particles live 0.1 s more;
        // the trails, struck at 0.5 s, leave the board 0.5 s later.
        {"the crown effect outlives the trails", "<TrailsDelay>0.5</TrailsDelay><TrailSpeed>8</TrailSpeed>",
         kEffects, 1.25f},
        // Struck at 0.5 s, the slow trails are still on the board when their
        // own effects end a second later.
        {"the trails outlive the crown effect", "<TrailsDelay>0.5</TrailsDelay><TrailSpeed>2</TrailSpeed>",
         kEffects, 1.5f},
        // The strike at 2 s, after the crown effect has gone.
        {"a delay longer than the crown effect",
         "<TrailsDelay>2</TrailsDelay><TrailSpeed>8</TrailSpeed>",
         {"ToolCrown"},
         2.0f},
        {"without any effect", "<TrailsDelay>2</TrailsDelay>", {}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed(c.settings, c.effects);
        Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        const RefCounterPtr<ToolCrownDrawer> crown = Drop({3, 3}, true);
        ASSERT_TRUE(crown);
        float lived = 0.0f;
        while (!Board().Field().GetLayer(ToolCrownDrawer::kFieldLayer).empty() && lived < 10.0f) {
            Board().Field().Update(0.25f);
            lived += 0.25f;
        }
        EXPECT_TRUE(crown->HasStruck());
        EXPECT_EQ(Board().Events().destroyedAt.size(), 9u);
        EXPECT_FLOAT_EQ(lived, c.life);
    }
}

TEST_F(ToolCrownDrawerTest, ATrailSpeedThatWouldKeepTheTrailsOnTheBoardIsRefused) {
    for (const char* speed : {"0", "-1"}) {
        SCOPED_TRACE(speed);
        MakeBed(std::string("<TrailSpeed>") + speed + "</TrailSpeed>");
        Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        EXPECT_THROW(ToolCrownDrawer::Create(Board().Context(), false, {3, 3}), kol::Exception);
        EXPECT_EQ(Board().CellAt({3, 3}).symbol, 100);
    }
}

}  // namespace
}  // namespace Ombrion
