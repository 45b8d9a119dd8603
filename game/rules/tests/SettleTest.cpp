/*
 * Tests of how MatchLogic settles a board: finding and removing lines, counting combos, holding
 * cells, firing jokers, refilling from generators, placing the pending stone and breaking a board
 * with no move. SettleTest boards are painted from rows of letters on board_6x6.xml, and the
 * random draws are scripted. SettleCascadeTest builds its own logic from a level file with a
 * seeded generator. Each test reads back the recorded events as strings, the painted picture, or
 * cell fields such as tile, lock and busy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/rules/testing/MatchLogicFixture.h"

namespace Ombrion {
namespace {

using testing::LoadPlayingField;
using testing::Paint;
using testing::Picture;
using testing::RecordingSink;
using testing::ScriptedRandom;
using testing::Select;
using Events = std::vector<std::string>;
using Rows = std::vector<std::string>;

// Boards of board_6x6.xml, which has no generators: what is removed is not
// refilled, so every event can be foretold.
class SettleTest : public testing::MatchLogicFixture {
protected:
    // The scripted draws are set before the fixture builds the board, so the logic sees this
    // sequence from its first draw; with no draws given, the sequence is empty.
    void Build(const Rows& picture, const std::vector<int>& draws = {}) {
        random = ScriptedRandom(draws);
        MatchLogicFixture::Build("board_6x6.xml", picture);
    }
};

// The last row keeps a move (swap (3, 6) with (4, 6)), so that no dead board is broken.
TEST_F(SettleTest, LineThroughAChainedCellWearsTheChainAndTheTilesOfTheOthers) {
    Build({
        "aAAoB#",
        "BCDBCD",
        "CDBCDB",
        "BCDBCD",
        "CDBCDB",
        "BBDBCC",
    });
    // The chained cell (1, 1) keeps its tile of 2, because the line's hit wears its chain and not
    // the tile. The tile of 1 at (2, 1) is worn to 0 by its symbol's removal.
    field->GetCell({1, 1})->tile = 2;
    field->GetCell({2, 1})->tile = 1;
    logic->Settle();
    // The stone at (4, 1) lies just past the line's end, so it is collected before the removal.
    // The chained (1, 1) reports a chain hit and no destroyed symbol.
    EXPECT_EQ(sink.events, (Events{
                               "BuildingStoneCollected 4, 1",
                               "MatchesRemoved combo 0 (1, 1)-(3, 1):100",
                               "ChainHit 1, 1",
                               "SymbolDestroyed 100 at 2, 1 combo 0",
                               "TileHit 2, 1",
                               "SymbolDestroyed 100 at 3, 1 combo 0",
                           }));
    // The chained A stays and is shown without its chain; (2, 1) to (4, 1) stay empty, since
    // nothing refills them.
    EXPECT_EQ(Picture(*field)[0], "A...B#");
    EXPECT_EQ(field->GetCell({1, 1})->tile, 2);
    EXPECT_EQ(field->GetCell({2, 1})->tile, 0);
    EXPECT_FALSE(logic->NeedsSettle());
}

// Only a stone on the line's own axis, just past an unchained end, is collected; a stone beside
// the middle, alongside the line or past a chained end stays.
TEST_F(SettleTest, BuildingStonesBesideALinesEndsAreCollectedBeforeTheRemoval) {
    struct Case {
        const char* name;
        Rows picture;
        Events collected;
    };
    const Case cases[] = {
        {"after the end", {"AAAo.#", "......"}, {"BuildingStoneCollected 4, 1"}},
        {"before the start", {"oAAA.#", "......"}, {"BuildingStoneCollected 1, 1"}},
        {"below a column", {".A...#", ".A....", ".A....", ".o...."}, {"BuildingStoneCollected 2, 4"}},
        {"above the middle", {".o...#", "AAA..."}, {}},
        {"alongside the line", {"AAA..#", ".o...."}, {}},
        {"chained end keeps it", {"AAao.#", "......"}, {}},
    };
    for (const Case& c : cases) {
        Build(c.picture);
        sink.events.clear();
        // A single search pass is true here because every case holds a line.
        EXPECT_TRUE(logic->SearchPass(false)) << c.name;
        EXPECT_EQ(Select(sink.events, "BuildingStoneCollected"), c.collected) << c.name;
        // The collected events must come first, so the event right after them has to be the
        // removal; rfind with 0 checks the prefix.
        const size_t removed = c.collected.size();
        ASSERT_GT(sink.events.size(), removed) << c.name;
        EXPECT_EQ(sink.events[removed].rfind("MatchesRemoved", 0), 0u) << c.name;
    }
}

// Removing (1, 3)-(3, 3) lets the first column fall into a line of D.
const Rows kCascade{
    "CBDCB#", "DCBDCB", "AAABDC", "DBCCBD", "DCBBCB", "BDCDBC",
};

// Removing (1, 3)-(3, 3) drops C and D of column 1 by one row, so D fills (1, 3), (1, 4) and (1,
// 5). That second removal counts combo 1, and its destroyed symbols carry the same combo number.
TEST_F(SettleTest, EachRemovalOfACascadeCountsOneComboMore) {
    Build(kCascade);
    logic->Settle();
    EXPECT_EQ(Select(sink.events, "MatchesRemoved"), (Events{
                                                         "MatchesRemoved combo 0 (1, 3)-(3, 3):100",
                                                         "MatchesRemoved combo 1 (1, 3)-(1, 5):103",
                                                     }));
    EXPECT_EQ(Select(sink.events, "SymbolDestroyed 103 at 1, 4"),
              Events{"SymbolDestroyed 103 at 1, 4 combo 1"});
    // The count is reset once the board is at rest and no cell is held.
    EXPECT_EQ(logic->GetComboCount(), 0);
    EXPECT_FALSE(testing::HasLine(*field));
}

// The hold on (6, 6), a cell away from the cascade, keeps the count at 2 through a further settle;
// only the release lets it fall back to 0.
TEST_F(SettleTest, ComboCountGoesBackToZeroOnlyOnceNoCellIsHeld) {
    Build(kCascade);
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({6, 6});
    logic->Settle();
    EXPECT_EQ(logic->GetComboCount(), 2);
    logic->Settle();
    EXPECT_EQ(logic->GetComboCount(), 2);
    logic->ReleaseCell(held.Get());
    logic->Settle();
    EXPECT_EQ(logic->GetComboCount(), 0);
}

// Swapping (3, 4) with (3, 3) puts A in (3, 3), making a line with the chained A at (1, 3).
TEST_F(SettleTest, SettleDoesNothingWhileTheGuardIsUp) {
    Build({"ABCDA#", "BCDABC", "aACDBD", "DBACDA", "ACCDAB", "BDDABC"});
    struct SettleInHandler : MatchLogicEventSink {
        // This handler settles from inside the swap's event. The picture checked next still shows
        // the line, so that settle removed nothing.
        void OnSwapDone(MatchLogic& logic, const SwapResult&) override { logic.Settle(); }
    } handler;
    logic->AddSink(&handler);
    EXPECT_TRUE(logic->TrySwap({3, 4}, {3, 3}));
    EXPECT_EQ(Picture(*field)[2], "aAADBD");
    {
        // While the guard lives, settling is a no-op; once it leaves scope, the next settle
        // removes the line with combo 0.
        const MatchLogic::SettleGuard guard(*logic);
        logic->Settle();
        EXPECT_EQ(Picture(*field)[2], "aAADBD");
    }
    logic->Settle();
    EXPECT_EQ(Select(sink.events, "MatchesRemoved"), Events{"MatchesRemoved combo 0 (1, 3)-(3, 3):100"});
    // After the chain hit, the symbol at (1, 3) stays as A.
    EXPECT_EQ(Picture(*field)[2][0], 'A');
}

// (2, 3) lies below a chain; the draw picks the side it slides in from.
TEST_F(SettleTest, EmptyCellBelowAChainIsFilledDiagonallyFromTheSideTheDrawPicks) {
    // (2, 2) is chained, so nothing falls straight into the empty (2, 3). Draw 0 takes (1, 2) from
    // the left, draw 1 takes (3, 2) from the right, and that column's top then falls by one.
    const Rows picture{"ABCDA#", "BcDABC", "C.ABCD", "DABCDA", "ABCDAB", "BCDABC"};
    struct Case {
        int draw;
        Events moves;
    };
    const Case cases[] = {
        {0, {"SymbolMoved (1, 2)>(2, 3)", "SymbolMoved (1, 1)>(1, 2)"}},
        {1, {"SymbolMoved (3, 2)>(2, 3)", "SymbolMoved (3, 1)>(3, 2)"}},
    };
    for (const Case& c : cases) {
        Build(picture, {c.draw});
        // A held cell keeps settling from breaking a dead board (see the last test), so only the
        // slides are recorded.
        const kol::RefCounterPtr<Cell> held = logic->HoldCell({6, 6});
        logic->Settle();
        EXPECT_EQ(sink.events, c.moves) << c.draw;
        sink.events.clear();
    }
}

TEST_F(SettleTest, StoneFallingIntoTheLowestRealCellIsReportedAtOnce) {
    // The stone S at (2, 5) falls into the empty bottom cell (2, 6), and its arrival is reported
    // right after the move.
    Build({"ABCDA#", "BCDABC", "CDABCD", "DABCDA", "ASCDAB", "B.DABC"});
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({6, 6});
    logic->Settle();
    ASSERT_GE(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0], "SymbolMoved (2, 5)>(2, 6)");
    EXPECT_EQ(sink.events[1], "StoneReachedBottom 2, 6");
}

// The generator (4, 6) has no real cell below: it cannot drop the stone, so
// it strikes a column's top symbol instead and keeps the request for the
// generator (1, 1), which can drop it.
TEST_F(SettleTest, GeneratorAtTheBottomStrikesAColumnTopForTheStone) {
    // Draws: the side for (4, 6), the column top (third of six), the new symbol.
    Build({"ABCDA#", "BCDABC", "CDABCD", "DABCDA", "bcdabc", "CDA.CD"}, {0, 2, 1});
    // Draw 2 picks the third column, so the top symbol at (3, 1), a C of code 102, is struck. Draw
    // 1 then fills (4, 6) with B, giving the bottom row CDABCD.
    field->GetCell({1, 1})->generator = true;
    field->GetCell({4, 6})->generator = true;
    // A stone is requested; no stone appears here, and the request stays pending but not blocked,
    // because (1, 1) has a real cell below.
    logic->SetStonePending(true);
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({6, 6});
    logic->Settle();
    EXPECT_EQ(sink.events, (Events{"SymbolDestroyed 102 at 3, 1", "SymbolAppeared 4, 6"}));
    EXPECT_TRUE(logic->IsStonePending());
    EXPECT_FALSE(logic->IsStoneBlocked());
    EXPECT_EQ(Picture(*field)[5], "CDABCD");
}

// With no generator that has a real cell below, a strike would make way for
// nothing: the generator only refills, and the stone is blocked for good.
TEST_F(SettleTest, GeneratorAtTheBottomOfABoardWhereNoneCanDropTheStoneOnlyRefills) {
    // The only generator is (4, 6), so the strike is skipped. The generator's refill is the only
    // event, the stone becomes blocked, and nothing is left to settle.
    Build({"ABCDA#", "BCDABC", "CDABCD", "DABCDA", "bcdabc", "CDA.CD"}, {0, 2, 1});
    field->GetCell({4, 6})->generator = true;
    logic->SetStonePending(true);
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({6, 6});
    logic->Settle();
    EXPECT_EQ(sink.events, Events{"SymbolAppeared 4, 6"});
    EXPECT_TRUE(logic->IsStonePending());
    EXPECT_TRUE(logic->IsStoneBlocked());
    EXPECT_FALSE(logic->NeedsSettle());
}

TEST_F(SettleTest, GeneratorAtTheBottomWithNoColumnTopToStrikeJustRefills) {
    // Every cell above the bottom row is empty, so there is no column top to strike.
    Build({".....#", "......", "......", "......", "......", "BCD.CD"});
    field->GetCell({4, 6})->generator = true;
    logic->SetStonePending(true);
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({6, 6});
    logic->Settle();
    EXPECT_EQ(sink.events, Events{"SymbolAppeared 4, 6"});
    EXPECT_TRUE(logic->IsStonePending());
}

// The letter painted for the joker, its symbol code, and the events it is expected to fire after
// the swap.
struct JokerCase {
    char joker;
    SymbolCode symbol;
    Events fired;
};

// Swapping (2, 2) with (3, 2) makes no line; the last row keeps a move.
const Rows kJokerBoard{"ABCDA#", "BJDABC", "CDABCD", "DABCDA", "ABCDAB", "BBDBCC"};

// The swap is accepted though it makes no line, because one side is a joker.
TEST_F(SettleTest, SwappedJokerFiresOnceTheBoardRestsAndGetsItsHoldBack) {
    const JokerCase cases[] = {
        {'J', Symbol::JokerM4, {"SymbolDestroyed 401 at 3, 2", "TileHit 3, 2"}},
        {'K', Symbol::JokerM5, {"SymbolDestroyed 402 at 3, 2"}},
    };
    for (const JokerCase& c : cases) {
        Rows picture = kJokerBoard;
        picture[1][1] = c.joker;
        Build(picture);
        EXPECT_TRUE(logic->TrySwap({2, 2}, {3, 2}));
        // A tile is set under the joker's new cell after the swap: J's firing wears it and reports
        // TileHit, while K's firing reports no tile hit.
        field->GetCell({3, 2})->tile = 1;
        sink.events.clear();
        logic->Settle();
        EXPECT_EQ(sink.events, c.fired) << c.joker;
        // The hold the swap put on (3, 2) is given back and the list of swapped jokers is emptied.
        EXPECT_EQ(field->GetCell({3, 2})->busy, 0);
        EXPECT_TRUE(logic->GetSwappedJokers().empty());
    }
}

TEST_F(SettleTest, SwappedJokersWaitForEveryMatchedCell) {
    Build(kJokerBoard);
    EXPECT_TRUE(logic->TrySwap({2, 2}, {3, 2}));
    // A matched cell anywhere keeps swapped jokers waiting: nothing fires, and (3, 2) stays held
    // with a count of 1.
    field->GetCell({5, 5})->SetFlag(CellFlag::Matched);
    sink.events.clear();
    logic->Settle();
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(field->GetCell({3, 2})->busy, 1);

    field->GetCell({5, 5})->ClearFlag(CellFlag::Matched);
    logic->ReleaseCell(nullptr);
    logic->Settle();
    EXPECT_EQ(sink.events, Events{"SymbolDestroyed 401 at 3, 2"});
}

// A tool may replace a swapped joker before it fires: nothing fires, but the
// hold the swap put on the cell goes back all the same.
TEST_F(SettleTest, SwappedJokerReplacedMeanwhileStillGetsItsHoldBack) {
    Build(kJokerBoard);
    EXPECT_TRUE(logic->TrySwap({2, 2}, {3, 2}));
    Cell* cell = field->GetCell({3, 2});
    // Code 102 replaces the joker before it can fire.
    cell->symbol = 102;
    sink.events.clear();
    logic->Settle();
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(cell->busy, 0);
    EXPECT_TRUE(logic->GetSwappedJokers().empty());
    // With its hold given back, the cell can be moved again.
    EXPECT_TRUE(logic->IsMovableAt({3, 2}));
}

TEST_F(SettleTest, StartingJokerOnAHeldCellWaitsForTheRelease) {
    Build(kJokerBoard);
    CellPositionSet& waiting = field->GetStartingJokers();
    // (4, 4) holds a C, not a joker, so it leaves the list without an event, while the joker on
    // the held (2, 2) stays listed.
    waiting = {{2, 2}, {4, 4}};
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({2, 2});
    logic->Settle();
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(waiting, (CellPositionSet{{2, 2}}));

    logic->ReleaseCell(held.Get());
    logic->Settle();
    EXPECT_EQ(Select(sink.events, "SymbolDestroyed"), Events{"SymbolDestroyed 401 at 2, 2"});
    EXPECT_TRUE(waiting.empty());
}

// The grid is 8 by 7: (9, 1) and (-7, 3) lie outside it, where counting
// slots row by row would reach the joker at (1, 2).
TEST_F(SettleTest, StartingJokerOutsideTheGridIsDroppedWithoutTouchingTheBoard) {
    Rows picture = kJokerBoard;
    // K is painted at (1, 2), the cell that a row-by-row count from an out-of-grid position would
    // land on; it must stay a JokerM5.
    picture[1][0] = 'K';
    Build(picture);
    CellPositionSet& waiting = field->GetStartingJokers();
    // The four positions outside the grid are dropped, and only (2, 2) fires.
    waiting = {{9, 1}, {-7, 3}, {3, -1}, {3, 7}, {2, 2}};
    logic->Settle();
    EXPECT_EQ(Select(sink.events, "SymbolDestroyed"), Events{"SymbolDestroyed 401 at 2, 2"});
    EXPECT_EQ(field->GetCell({1, 2})->symbol, Symbol::JokerM5);
    EXPECT_TRUE(waiting.empty());
}

TEST_F(SettleTest, StrikesLeaveHeldEmptyAndBuildingStoneCellsAlone) {
    // (2, 1) holds a chained b whose lock is raised to 3, (3, 1) is held, (5, 1) is emptied, (4,
    // 1) holds a stone and (6, 1) is #.
    Build({"AbCoA#", "BCDABC", "CDABCD", "DABCDA", "ABCDAB", "BBDBCC"});
    Cell* chained = field->GetCell({2, 1});
    chained->lock = 3;
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({3, 1});
    Cell* empty = field->GetCell({5, 1});
    empty->symbol = Symbol::Empty;
    sink.events.clear();

    // Destroying a held cell, an empty cell or a stone does nothing, and removing at a held, empty
    // or # position answers false.
    logic->DestroySymbol(*held);
    logic->DestroySymbol(*empty);
    logic->DestroySymbol(*field->GetCell({4, 1}));
    EXPECT_EQ(sink.events, Events{});
    EXPECT_FALSE(logic->RemoveSymbolAt({3, 1}));
    EXPECT_FALSE(logic->RemoveSymbolAt({5, 1}));
    EXPECT_FALSE(logic->RemoveSymbolAt({6, 1}));
    EXPECT_EQ(sink.events, Events{});

    // A strike on a chained cell only wears its lock, from 3 to 2.
    logic->DestroySymbol(*chained);
    EXPECT_EQ(sink.events, Events{"ChainHit 2, 1"});
    EXPECT_EQ(chained->lock, 2);
    sink.events.clear();
    // Removing at a chained cell hits the chain until it is gone, two hits from a lock of 2, then
    // removes the symbol. Removing at a stone collects it.
    EXPECT_TRUE(logic->RemoveSymbolAt({2, 1}));
    EXPECT_TRUE(logic->RemoveSymbolAt({4, 1}));
    EXPECT_EQ(sink.events, (Events{"ChainHit 2, 1", "ChainHit 2, 1", "SymbolRemoved 2, 1",
                                   "BuildingStoneCollected 4, 1"}));
    // The held C at (3, 1) survives every strike.
    EXPECT_EQ(Picture(*field)[0], "A.C..#");
}

TEST_F(SettleTest, ReleaseWithoutAHoldNeverDrivesTheCountsBelowZero) {
    Build(kJokerBoard);
    Cell* cell = field->GetCell({4, 4});
    // Releasing a cell that was never held leaves its busy count and the held count at 0; so do a
    // second release and a release of all cells.
    logic->ReleaseCell(cell);
    EXPECT_EQ(cell->busy, 0);
    EXPECT_EQ(logic->GetHeldCellCount(), 0);

    const kol::RefCounterPtr<Cell> held = logic->HoldCell({4, 4});
    logic->ReleaseCell(held.Get());
    logic->ReleaseCell(held.Get());
    logic->ReleaseAllCells();
    EXPECT_EQ(cell->busy, 0);
    EXPECT_EQ(logic->GetHeldCellCount(), 0);
    EXPECT_TRUE(logic->IsMovableAt({4, 4}));

    const kol::RefCounterPtr<Cell> again = logic->HoldCell({4, 4});
    EXPECT_EQ(logic->GetHeldCellCount(), 1);
    EXPECT_FALSE(logic->IsMovableAt({4, 4}));
}

// Generators along the top row; a held cell above an empty one keeps every
// generator in its row and above from dropping the stone in that step.
TEST(SettleCascadeTest, StoneAppearsAtAGeneratorOnlyWhenNothingIsOnItsWay) {
    // (3, 1) and (5, 4) are empty, and the held (5, 3) sits right above (5, 4).
    kol::RandomGenerator random(21);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    RecordingSink sink;
    logic->AddSink(&sink);
    Paint(*field, {"BC.BC#", "CDBCDB", "BCDBCD", "CDBC.B", "BCDBCD", "CDBCDB"});
    logic->SetStonePending(true);
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({5, 3});

    logic->Settle();
    // In the first settle the generator (3, 1) refills with a symbol, not the stone, and (5, 4)
    // stays empty under the held cell.
    EXPECT_EQ(Select(sink.events, "SymbolAppeared 3, 1"), Events{"SymbolAppeared 3, 1"});
    EXPECT_EQ(Select(sink.events, "StoneAppeared"), Events{});
    EXPECT_EQ(field->GetCell({5, 4})->symbol, Symbol::Empty);
    EXPECT_TRUE(logic->IsStonePending());

    sink.events.clear();
    logic->ReleaseCell(held.Get());
    logic->Settle();
    const Events appeared = Select(sink.events, "StoneAppeared");
    ASSERT_EQ(appeared.size(), 1u);
    // After the release the stone appears at the generator (5, 1).
    EXPECT_EQ(appeared[0], "StoneAppeared 5, 1");
    EXPECT_FALSE(logic->IsStonePending());
}

// Holds the cell of every destroyed symbol, as the match screen does while
// the ball vanishes, until the next wave gives them back.
class VanishingSink : public RecordingSink {
public:
    // The event is recorded first, then the destroyed cell is held, so every wave ends with held
    // cells until ReleaseHeld gives them back.
    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override {
        RecordingSink::OnSymbolDestroyed(logic, destroyed);
        held_.push_back(logic.HoldCell({destroyed.x, destroyed.y}));
    }
    void ReleaseHeld(MatchLogic& logic) {
        for (const kol::RefCounterPtr<Cell>& cell : held_) {
            logic.ReleaseCell(cell.Get());
        }
        held_.clear();
    }

private:
    // The holds taken since the last ReleaseHeld.
    std::vector<kol::RefCounterPtr<Cell>> held_;
};

// The only generator stands over a hole. Once the last tile is gone, waves of
// settling as the match screen runs them come to rest: the generator refills,
// strikes nothing for the stone, and the stone stays blocked.
TEST(SettleCascadeTest, ABoardWhoseStoneCanNeverDropComesToRest) {
    // The cap turns a board that never comes to rest into a failure instead of an endless loop.
    constexpr int32_t kMaxWaves = 1000;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        kol::RandomGenerator random(seed);
        const kol::RefCounterPtr<Field> field = LoadPlayingField("level_no_stone_way.xml");
        const kol::RefCounterPtr<MatchLogic> logic(
            new MatchLogic(field, true, true, testing::kTestTuning, random));
        VanishingSink sink;
        const kol::EventSubscription subscription(*logic, &sink);
        // Swapping (2, 2) with (2, 3) puts B at (2, 3), completing the line BBB along the bottom
        // row; the tile of (3, 3) is cleared first.
        Paint(*field, {"##A", "#B#", "BAB"});
        field->GetCell({3, 3})->tile = 0;
        logic->SetStonePending(true);
        ASSERT_TRUE(logic->TrySwap({2, 2}, {2, 3}));

        int32_t waves = 0;
        // One wave is one settle followed by giving back the sink's holds; waves go on while
        // settling is needed or any cell is still held.
        while (waves < kMaxWaves && (logic->NeedsSettle() || logic->GetHeldCellCount() > 0)) {
            logic->Settle();
            sink.ReleaseHeld(*logic);
            ++waves;
        }
        EXPECT_LT(waves, kMaxWaves) << seed;
        EXPECT_TRUE(logic->IsStoneBlocked()) << seed;
        EXPECT_EQ(Select(sink.events, "StoneAppeared"), Events{}) << seed;
    }
}

// No move is left: one symbol is struck (wearing its tile), the cascade
// refills, and so on until a move exists.
TEST(SettleCascadeTest, DeadBoardIsBrokenAndRefilledUntilAMoveExists) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        kol::RandomGenerator random(seed);
        const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
        const kol::RefCounterPtr<MatchLogic> logic(
            new MatchLogic(field, true, true, testing::kTestTuning, random));
        RecordingSink sink;
        logic->AddSink(&sink);
        Rows dead;
        for (int32_t y = 0; y < 6; ++y) {
            std::string row;
            for (int32_t x = 0; x < 6; ++x) {
                // Each letter is 'A' + (x + 2y) % 4 with # at the top right. Row 0 reads A B C D A
                // #, and row 1 reads C D A B C D, so neighbours never match in a row or a column.
                row += x == 5 && y == 0 ? '#' : static_cast<char>('A' + (x + 2 * y) % 4);
            }
            dead.push_back(row);
        }
        Paint(*field, dead);
        // Tiles along the bottom row make a strike on a bottom symbol visible as a worn tile.
        for (int32_t x = 1; x <= 6; ++x) {
            field->GetCell({x, 6})->tile = 1;
        }
        ASSERT_FALSE(testing::HasMove(*field));
        logic->Settle();
        EXPECT_TRUE(testing::HasMove(*field)) << seed;
        EXPECT_FALSE(testing::HasLine(*field)) << seed;
        ASSERT_FALSE(sink.events.empty());
        EXPECT_EQ(sink.events[0].rfind("SymbolDestroyed", 0), 0u) << sink.events[0];
        // The first event is the strike on the dead board, which carries no combo number.
        EXPECT_EQ(sink.events[0].find("combo"), std::string::npos) << sink.events[0];
    }
}

// A saved list with a trailing comma ends with the empty code. A generator
// that draws it writes nothing and reports no change, so settling ends with
// the generator still empty instead of refilling it for ever.
TEST(SettleCascadeTest, GeneratorDrawingTheEmptyCodeOfASavedListWritesNothing) {
    // Every draw picks the fifth code.
    struct FifthCode : kol::RandomGenerator {
        int Next() override { return 4; }
    } random;
    const kol::RefCounterPtr<kol::XmlNode> saved = kol::XmlFactory::CreateDocument("Field");
    LoadPlayingField("cascade_6x6.xml")->SaveToXml(*saved);
    // The trailing comma leaves the empty code fifth in the list of five, so the scripted Next of
    // 4 always draws it.
    saved->SetString("Balls", "100,101,102,103,");
    const kol::RefCounterPtr<Field> field = Field::LoadFromXml(*saved);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    RecordingSink sink;
    logic->AddSink(&sink);
    const Rows picture{".BCDA#", "BCDABC", "CDABCD", "DABCDA", "ABCDAB", "BBDBCC"};
    Paint(*field, picture);
    ASSERT_TRUE(field->GetCell({1, 1})->generator);
    // The board already has a move, so settling has no dead board to break.
    ASSERT_TRUE(testing::HasMove(*field));

    logic->Settle();
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(Picture(*field), picture);
    // Drawing the empty code writes nothing and reports no change, so nothing is left to settle
    // even though (1, 1) stays empty.
    EXPECT_FALSE(logic->NeedsSettle());
}

TEST(SettleCascadeTest, DeadBoardIsLeftAloneWhileACellIsHeld) {
    kol::RandomGenerator random(5);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    RecordingSink sink;
    logic->AddSink(&sink);
    const Rows dead{"ABCDA#", "CDABCD", "ABCDAB", "CDABCD", "ABCDAB", "CDABCD"};
    Paint(*field, dead);
    // While (1, 1) is held, the dead board is neither struck nor changed.
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({1, 1});
    logic->Settle();
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(Picture(*field), dead);
}

}  // namespace
}  // namespace Ombrion
