/*
 * Tests for the breakmany tool drawer. Create holds a diamond of cells around a target. The tool
 * then destroys the diamond ring by ring, where ring d is the cells at Manhattan distance d, each
 * ring after its wait from Delays. Effects follow their own waits from PEDelays, and sounds play
 * at the start and after each ring. The tool stays alive until its last ring strikes, even when
 * its effects end first. The tests build it through the tool test bed from setting keys, effect
 * templates and sound names. They run it either through Update, whose result says whether the tool
 * goes on, or through the field drawer until it leaves its layer.
 */
#include "game/board/tools/ToolBreakmanyDrawer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/ToolTestBed.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::Cells;
using testing::ToolTestBed;

// These are the effect templates for the normal and the upgraded tool; a case passes {} to run
// without effects.
const std::vector<std::string> kTemplates = {"ToolBreakmany", "ToolBreakmanyUp"};

// These are all the sounds the tool may start, and the bed records the name of each one played.
const std::vector<std::string> kSounds = {"tool_3_normal", "tool_3_upgrade", "dead_res1",
                                          "dead_res2",     "dead_res3",      "dead_res4"};

Cells AsSet(const std::vector<CellPosition>& cells) {
    return Cells(cells.begin(), cells.end());
}

// Runs the field drawer in frames of dt until the tool has left its layer;
// the number of frames, at most the limit.
int RunUntilGone(testing::SymbolBoardTestBed& board, float dt, int limit = 1000) {
    // Counts frames until the field drops the tool from kFieldLayer; a result below the limit
    // shows that the tool ended.
    int frames = 0;
    while (!board.Field().GetLayer(ToolBreakmanyDrawer::kFieldLayer).empty() && frames < limit) {
        board.Field().Update(dt);
        ++frames;
    }
    return frames;
}

// These are the rings around (3, 3) at distances 0, 1 and 2, which together make the diamond of
// size 3.
const Cells kRing0{{3, 3}};
const Cells kRing1{{2, 3}, {3, 2}, {3, 4}, {4, 3}};
const Cells kRing2{{1, 3}, {2, 2}, {2, 4}, {3, 1}, {3, 5}, {4, 2}, {4, 4}, {5, 3}};

Cells Union(std::initializer_list<Cells> parts) {
    Cells all;
    for (const Cells& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

TEST(ToolBreakmanyDrawerTest, TheDiamondOfTheSizeIsHeldFromTheStartAndDestroyedToTheLastCell) {
    const struct {
        const char* name;
        bool upgraded;
        Cells diamond;
    } cases[] = {
        {"size 1: the target alone", false, kRing0},
        {"upgraded size 2: the four neighbours", true, Union({kRing0, kRing1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Size 1 gives ring 0 only, and UpgradeSize 2 adds ring 1, so size n covers rings 0 to n -
        // 1.
        ToolTestBed bed("Breakmany", "<Size>1</Size><UpgradeSize>2</UpgradeSize>", kTemplates, kSounds);
        bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        const RefCounterPtr<ToolBreakmanyDrawer> tool =
            ToolBreakmanyDrawer::Create(bed.Board().Context(), c.upgraded, {3, 3});
        ASSERT_TRUE(tool);
        // Every diamond cell is held as soon as Create returns, before any update.
        EXPECT_EQ(bed.Board().HeldCells(), c.diamond);
        for (const CellPosition& cell : c.diamond) {
            EXPECT_EQ(bed.Board().CellAt(cell).busy, 1);
        }
        bed.Board().Field().Add(tool, ToolBreakmanyDrawer::kFieldLayer);

        EXPECT_LT(RunUntilGone(bed.Board(), 0.1f), 1000);
        EXPECT_EQ(AsSet(bed.Board().Events().destroyedAt), c.diamond);
        EXPECT_EQ(bed.Board().Events().destroyedAt.size(), c.diamond.size());
        EXPECT_TRUE(bed.Board().HeldCells().empty());
        EXPECT_EQ(bed.Board().Logic().GetHeldCellCount(), 0);
    }
}

// Rings go off after their waits (0, 0.2 and 0.2 s): a frame that overshoots
// a wait shortens the next one, and a frame strikes one ring at most.
TEST(ToolBreakmanyDrawerTest, RingsGoOffOneByOneAfterTheirWaitsWithTheOvershootCarriedOver) {
    const struct {
        float dt;
        // For each ring, the frame (from 1) that strikes it.
        std::vector<int> frames;
    } cases[] = {
        // Ring 2 is due at 0.4 s: the third frame (0.45 s) strikes it, not the fourth.
        {0.15f, {1, 2, 3}},
        {0.1f, {1, 2, 4}},
        {0.07f, {1, 3, 6}},
        {0.5f, {1, 2, 3}},
    };
    // With dt 0.07, frame 1 (0.07 s) strikes ring 0 at once. Ring 1 is due at 0.2 s and first
    // reached at frame 3 (0.21 s). Ring 2 is due at 0.4 s and reached at frame 6 (0.42 s). With dt
    // 0.5, one frame overshoots both later waits, but each frame strikes one ring, which gives 1,
    // 2, 3.
    for (const auto& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        // Size 3 uses the first three waits, so the fourth value, 9, is never reached.
        ToolTestBed bed("Breakmany", "<Size>3</Size><Delays>0, 0.2,0.2,9</Delays>", {}, kSounds);
        bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        const RefCounterPtr<ToolBreakmanyDrawer> tool =
            ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {3, 3});
        ASSERT_TRUE(tool);
        ASSERT_EQ(bed.Board().HeldCells(), Union({kRing0, kRing1, kRing2}));
        std::vector<int> struckAt;
        // The loop stops once all three rings are struck, or after 40 frames.
        for (int frame = 1; frame <= 40 && tool->GetRingsStruck() < 3; ++frame) {
            const size_t before = tool->GetRingsStruck();
            tool->Update(c.dt);
            if (tool->GetRingsStruck() != before) {
                struckAt.push_back(frame);
            }
        }
        EXPECT_EQ(struckAt, c.frames);
    }
}

TEST(ToolBreakmanyDrawerTest, EachRingIsStruckInItsOrderAndGivesItsCellsBack) {
    ToolTestBed bed("Breakmany", "<Size>3</Size><Delays>0,1,1</Delays>", {}, kSounds);
    bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
    const RefCounterPtr<ToolBreakmanyDrawer> tool =
        ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {3, 3});
    ASSERT_TRUE(tool);
    testing::BoardEvents& events = bed.Board().Events();

    // A zero-length update still strikes ring 0, whose wait is 0, and gives back that ring's hold.
    EXPECT_TRUE(tool->Update(0.0f));
    EXPECT_EQ(events.destroyedAt, (std::vector<CellPosition>{{3, 3}}));
    EXPECT_EQ(bed.Board().HeldCells(), Union({kRing1, kRing2}));

    EXPECT_TRUE(tool->Update(1.0f));
    // Ring 1's cells are destroyed in the order Ring gives them: by column, then by row.
    EXPECT_EQ(events.destroyedAt, (std::vector<CellPosition>{{3, 3}, {2, 3}, {3, 2}, {3, 4}, {4, 3}}));
    EXPECT_EQ(bed.Board().HeldCells(), kRing2);

    EXPECT_FALSE(tool->Update(1.0f)) << "no effects: the last ring ends the tool";
    const std::vector<CellPosition> ring2(events.destroyedAt.begin() + 5, events.destroyedAt.end());
    EXPECT_EQ(ring2,
              (std::vector<CellPosition>{{1, 3}, {2, 2}, {2, 4}, {3, 1}, {3, 5}, {4, 2}, {4, 4}, {5, 3}}));
    EXPECT_TRUE(bed.Board().HeldCells().empty());
}

// Around (3, 3): the stone (3, 1), a chain (2, 2), a tile (3, 2), a building
// stone (4, 2), an empty cell (1, 3), a cell another animation holds
// (2, 3) and the joker (5, 3).
TEST(ToolBreakmanyDrawerTest, TheRingsSpareStonesAndHeldCellsBreakChainsWearTilesAndCollectBuildingStones) {
    ToolTestBed bed("Breakmany", "<Size>3</Size>", {}, kSounds);
    bed.Board().SetBoard({"..S..", ".LTB.", "_H..4", ".....", "....."});
    const RefCounterPtr<ToolBreakmanyDrawer> tool =
        ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {3, 3});
    ASSERT_TRUE(tool);
    // busy is 2: the board's own hold on the 'H' cell plus the tool's hold.
    EXPECT_EQ(bed.Board().CellAt({2, 3}).busy, 2);
    bed.Board().Field().Add(tool, ToolBreakmanyDrawer::kFieldLayer);
    RunUntilGone(bed.Board(), 0.1f);

    const testing::SymbolBoardTestBed& board = bed.Board();
    // The stone stays, the chain breaks and leaves its symbol, the tile layer goes with its
    // symbol, and the building stone is emptied.
    EXPECT_EQ(board.CellAt({3, 1}).symbol, Symbol::Stone);
    EXPECT_EQ(board.CellAt({2, 2}).symbol, 100);
    EXPECT_EQ(board.CellAt({2, 2}).lock, 0);
    EXPECT_EQ(board.CellAt({3, 2}).symbol, Symbol::Empty);
    EXPECT_EQ(board.CellAt({3, 2}).tile, 0);
    EXPECT_EQ(board.CellAt({4, 2}).symbol, Symbol::Empty);
    EXPECT_EQ(board.CellAt({2, 3}).symbol, 100);
    EXPECT_EQ(board.CellAt({2, 3}).busy, 1) << "only the other animation's hold is left";
    EXPECT_EQ(board.CellAt({5, 3}).symbol, Symbol::Empty);
    // Only the ring cells with a plain symbol, a tile or the joker are reported destroyed. The
    // stone, the chain, the building stone, the empty cell and the held cell are absent.
    EXPECT_EQ(AsSet(bed.Board().Events().destroyedAt),
              (Cells{{3, 3}, {3, 2}, {4, 3}, {3, 4}, {2, 4}, {4, 4}, {3, 5}, {5, 3}}));
    EXPECT_EQ(std::multiset<SymbolCode>(bed.Board().Events().destroyedSymbols.begin(),
                                        bed.Board().Events().destroyedSymbols.end())
                  .count(Symbol::JokerM4),
              1u);
    EXPECT_EQ(bed.Board().HeldCells(), (Cells{{2, 3}}));
}

TEST(ToolBreakmanyDrawerTest, AtTheCornerTheCellsOutsideTheGridAndOnTheBorderAreGivenBackAndSkipped) {
    ToolTestBed bed("Breakmany", "<Size>3</Size>", {}, kSounds);
    bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
    const RefCounterPtr<ToolBreakmanyDrawer> tool =
        ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {1, 1});
    ASSERT_TRUE(tool);
    // The border frame is held too; (1, -1) and (-1, 1) lie outside the grid.
    EXPECT_EQ(
        bed.Board().HeldCells(),
        (Cells{{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {0, 2}, {2, 0}, {2, 2}, {3, 1}, {1, 3}}));
    bed.Board().Field().Add(tool, ToolBreakmanyDrawer::kFieldLayer);
    RunUntilGone(bed.Board(), 0.1f);
    // Only cells with both coordinates at least 1 are destroyed; the border holds are given back
    // without a strike.
    EXPECT_EQ(AsSet(bed.Board().Events().destroyedAt),
              (Cells{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 1}, {1, 3}}));
    EXPECT_TRUE(bed.Board().HeldCells().empty());
    EXPECT_EQ(bed.Board().Logic().GetHeldCellCount(), 0);
}

TEST(ToolBreakmanyDrawerTest, TheCreatorRefusesACellThatIsNoTarget) {
    const struct {
        const char* name;
        CellPosition cell;
    } cases[] = {
        {"the stone", {1, 1}},     {"an empty cell", {2, 1}},    {"a held cell", {3, 1}},
        {"a border cell", {0, 3}}, {"outside the grid", {9, 3}}, {"far outside", {-4, -7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolTestBed bed("Breakmany", "<Size>3</Size>", kTemplates, kSounds);
        // (3, 1) is held beforehand and remains the only held cell after each refusal.
        bed.Board().SetBoard({"S_H..", ".....", ".....", ".....", "....."});
        EXPECT_FALSE(ToolBreakmanyDrawer::Create(bed.Board().Context(), false, c.cell));
        EXPECT_EQ(bed.Board().HeldCells(), (Cells{{3, 1}}));
        // A refused tool starts no sound.
        EXPECT_TRUE(bed.Sounds().empty());
    }
}

// The tool's sound when it starts, and "dead_res" 1 to 4 (the draw modulo 4,
// plus 1) after each ring.
TEST(ToolBreakmanyDrawerTest, ItSoundsAtTheStartAndAfterEveryRing) {
    const struct {
        bool upgraded;
        std::vector<std::string> sounds;
    } cases[] = {
        {false, {"tool_3_normal", "dead_res2", "dead_res4"}},
        {true, {"tool_3_upgrade", "dead_res2", "dead_res4", "dead_res1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upgraded ? "upgraded" : "normal");
        ToolTestBed bed("Breakmany", "<Size>2</Size><UpgradeSize>3</UpgradeSize>", {}, kSounds);
        bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        // The draws 5, 7 and 32764 give 5 % 4 + 1 = 2, 7 % 4 + 1 = 4 and 32764 % 4 + 1 = 1, which
        // are the ring sounds in order.
        testing::ScriptedRandom random({5, 7, 32764});
        const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
        const RefCounterPtr<ToolBreakmanyDrawer> tool =
            ToolBreakmanyDrawer::Create(bed.Board().Context(), c.upgraded, {3, 3});
        ASSERT_TRUE(tool);
        EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{c.sounds[0]}));
        // Runs frames of 0.1 s until Update returns false: size 2 plays two ring sounds and size 3
        // plays three.
        while (tool->Update(0.1f)) {
        }
        EXPECT_EQ(bed.Sounds(), c.sounds);
    }
}

// Fault mended: the effects may fade, or be missing, before the last ring
// has gone off; the tool still strikes it and leaves no cell held.
TEST(ToolBreakmanyDrawerTest, TheToolLivesUntilItsLastRingWhenItsEffectsEndFirst) {
    const struct {
        const char* name;
        std::vector<std::string> templates;
    } cases[] = {
        {"the effects fade after 1.1 s", kTemplates},
        {"no effect template", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ring 1 waits 3 s, which is longer than the effects last.
        ToolTestBed bed("Breakmany", "<Size>2</Size><Delays>0,3</Delays>", c.templates, kSounds);
        bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        const RefCounterPtr<ToolBreakmanyDrawer> tool =
            ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {3, 3});
        ASSERT_TRUE(tool);
        bed.Board().Field().Add(tool, ToolBreakmanyDrawer::kFieldLayer);
        // Twenty-five frames reach 2.5 s, half a second short of ring 1.
        for (int frame = 0; frame < 25; ++frame) {
            bed.Board().Field().Update(0.1f);
        }
        EXPECT_TRUE(tool->GetEffects().empty());
        EXPECT_EQ(bed.Board().HeldCells(), kRing1) << "waiting for the ring at 3 s";
        EXPECT_EQ(bed.Board().Field().GetLayer(ToolBreakmanyDrawer::kFieldLayer).size(), 1u);

        // Ring 1 falls at 3 s, five frames later, well within the bound of 10.
        EXPECT_LT(RunUntilGone(bed.Board(), 0.1f), 10);
        EXPECT_EQ(AsSet(bed.Board().Events().destroyedAt), Union({kRing0, kRing1}));
        EXPECT_TRUE(bed.Board().HeldCells().empty());
        EXPECT_EQ(bed.Board().Logic().GetHeldCellCount(), 0);
    }
}

TEST(ToolBreakmanyDrawerTest, EffectRingsFollowTheirOwnWaitsWithOneEffectPerCellAtItsCentre) {
    // At upgraded size 2, both rings have a destruction wait of zero, while their effects wait 0.5
    // s each.
    ToolTestBed bed("Breakmany",
                    "<UpgradeSize>2</UpgradeSize><UpgradeDelays>0,0</UpgradeDelays>"
                    "<UpgradePEDelays>0.5,0.5</UpgradePEDelays>",
                    kTemplates, kSounds);
    bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
    const RefCounterPtr<ToolBreakmanyDrawer> tool =
        ToolBreakmanyDrawer::Create(bed.Board().Context(), true, {3, 3});
    ASSERT_TRUE(tool);

    // Each Update strikes at most one ring, so two calls strike both rings while only 0.6 s has
    // passed.
    EXPECT_TRUE(tool->Update(0.3f));
    EXPECT_TRUE(tool->Update(0.3f));
    EXPECT_EQ(tool->GetRingsStruck(), 2u) << "the destruction runs ahead of its effects";
    // By 0.6 s, only ring 0's effect has appeared, at the centre of (3, 3).
    ASSERT_EQ(tool->GetEffects().size(), 1u);
    EXPECT_EQ(tool->GetEffects()[0]->GetEmitter().GetPlacement().positions[0],
              bed.Board().Context()->CellToScreen({3.5f, 3.5f}));

    EXPECT_TRUE(tool->Update(0.3f));
    EXPECT_TRUE(tool->Update(0.3f));
    // By 1.2 s, ring 1's four effects have followed. Their order is not checked, so the positions
    // are compared as sets.
    ASSERT_EQ(tool->GetEffects().size(), 5u);
    std::set<std::pair<float, float>> places;
    for (size_t index = 1; index < 5; ++index) {
        const kol::FloatPoint place = tool->GetEffects()[index]->GetEmitter().GetPlacement().positions[0];
        places.insert({place.x, place.y});
    }
    std::set<std::pair<float, float>> expected;
    for (const CellPosition& cell : kRing1) {
        const kol::FloatPoint centre = bed.Board().Context()->CellToScreen(
            {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
        expected.insert({centre.x, centre.y});
    }
    EXPECT_EQ(places, expected);

    int frames = 0;
    // The tool lasts until its effects end, and Update then returns false with none left.
    while (tool->Update(0.1f) && frames < 100) {
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_TRUE(tool->GetEffects().empty());
}

// Strikes the tool from inside the rules' report of the destroyed symbol, as
// a listener may, and settles the board there.
class ReenterOnDestroy : public MatchLogicEventSink {
public:
    // Runs a nested Update with a large step from inside the destroy report, then settles and
    // records the cell.
    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override {
        answers.push_back(tool->Update(10.0f));
        logic.Settle();
        symbolsAfterSettle.push_back(logic.GetField().GetCell({destroyed.x, destroyed.y})->symbol);
    }

    // The listener does not own this pointer; the test sets it to the tool it subscribes for.
    ToolBreakmanyDrawer* tool = nullptr;
    std::vector<bool> answers;
    std::vector<SymbolCode> symbolsAfterSettle;
};

TEST(ToolBreakmanyDrawerTest, AnUpdateFromWithinAStrikeDoesNothingAndTheBoardDoesNotSettleMidStrike) {
    ToolTestBed bed("Breakmany", "<Size>2</Size><Delays>0,1</Delays>", {}, kSounds);
    bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
    const RefCounterPtr<ToolBreakmanyDrawer> tool =
        ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {3, 3});
    ASSERT_TRUE(tool);
    ReenterOnDestroy listener;
    listener.tool = tool.Get();
    const kol::EventSubscription subscription(bed.Board().Logic(), &listener);

    // Update(0) strikes ring 0, and that ring's destroy report runs the listener.
    EXPECT_TRUE(tool->Update(0.0f));
    EXPECT_EQ(tool->GetRingsStruck(), 1u);
    // The nested Update returns true but strikes nothing, even though 10 s would pass ring 1's
    // one-second wait.
    EXPECT_EQ(listener.answers, (std::vector<bool>{true}));
    // Settling inside the report leaves the destroyed cell Empty.
    EXPECT_EQ(listener.symbolsAfterSettle, (std::vector<SymbolCode>{Symbol::Empty}));
    // Ring 1 is still held and not struck.
    EXPECT_EQ(bed.Board().HeldCells(), kRing1);
}

TEST(ToolBreakmanyDrawerTest, SettingsThatCannotBeRunAreReportedWhenTheToolIsMade) {
    // Sizes 0, -2 and 65 are refused, and so are waits in Delays or PEDelays that are not numbers,
    // NaN or infinite.
    const char* const settings[] = {
        "<Size>0</Size>",
        "<Size>65</Size>",
        "<Size>-2</Size>",
        "<Size>2</Size><Delays>0,soon</Delays>",
        "<Size>2</Size><PEDelays>nan</PEDelays>",
        "<Size>2</Size><Delays>0,inf</Delays>",
    };
    for (const char* keys : settings) {
        SCOPED_TRACE(keys);
        ToolTestBed bed("Breakmany", keys, {}, kSounds);
        bed.Board().SetBoard({".....", ".....", ".....", ".....", "....."});
        // Create throws kol::Exception and must leave no cell held.
        EXPECT_THROW(ToolBreakmanyDrawer::Create(bed.Board().Context(), false, {3, 3}), kol::Exception);
        EXPECT_TRUE(bed.Board().HeldCells().empty());
    }
}

TEST(ToolBreakmanyDrawerTest, ARingHoldsTheCellsAtItsDistanceInOrderOfColumnsThenRows) {
    // Ring is static and does not clip to a grid: around (0, 0) it returns negative positions,
    // sorted by x and then by y.
    EXPECT_EQ(ToolBreakmanyDrawer::Ring({3, 3}, 0), (std::vector<CellPosition>{{3, 3}}));
    EXPECT_EQ(ToolBreakmanyDrawer::Ring({3, 3}, 1),
              (std::vector<CellPosition>{{2, 3}, {3, 2}, {3, 4}, {4, 3}}));
    EXPECT_EQ(
        ToolBreakmanyDrawer::Ring({0, 0}, 2),
        (std::vector<CellPosition>{{-2, 0}, {-1, -1}, {-1, 1}, {0, -2}, {0, 2}, {1, -1}, {1, 1}, {2, 0}}));
}

}  // namespace
}  // namespace Ombrion
