/*
 * Tests the joker runs. An M4 or M5 joker picks neighbouring cells as targets, holds each one and
 * sends a trail to it. On arrival, M4 destroys the target's symbol, while M5 turns the target into
 * the bonus symbol and swaps in new balls. SymbolBoardTestBed builds a 5 × 5 board from strings,
 * one character per cell, with x as the column and y as the row, both counted from 1 at the top
 * left. The tests check the chosen targets under several seeds, the busy counts and held cells,
 * and the destroy and hit events the logic reports. They also cover other animations holding the
 * same cells, layer order within a frame, trail motion, and dropping a run midway.
 */
#include "game/board/cells/CellDrawerJokerRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Random.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallAnimation.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/SymbolBoardTestBed.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;
using testing::Board;
using testing::Cells;
using JokerRunTestBed = testing::SymbolBoardTestBed;

// The trails' target positions go into a set, so order is lost. The ordering test reads GetTrails
// directly instead.
Cells Targets(const CellDrawerJokerRun& run) {
    Cells targets;
    for (const CellDrawerJokerRun::Trail& trail : run.GetTrails()) {
        targets.insert(trail.target->GetPosition());
    }
    return targets;
}

// Holds a cell like another animation and gives it back in the field
// drawer's next update.
class OtherAnimation : public CellDrawer {
public:
    // Holding the cell in the constructor adds one to its busy count. The hold lasts until the
    // first update, and that update returns false so the field drops the drawer.
    OtherAnimation(const RefCounterPtr<FieldDrawContext>& context, const CellPosition& cell)
        : CellDrawer(context), cell_(HoldCell(cell)) {}
    bool Update(float /*dt*/) override {
        if (cell_) {
            ReleaseCell(*cell_);
        }
        return false;
    }

private:
    // Update checks this before releasing, so a null result from HoldCell releases nothing.
    RefCounterPtr<Cell> cell_;
};

// Every cell of the set lies among the allowed ones, and the set has the size.
void ExpectTargetsAmong(const Cells& targets, const Cells& allowed, size_t count) {
    // Together with the always list in the cases, this lets a random choice be checked without
    // fixing which cells it picks.
    EXPECT_EQ(targets.size(), count);
    for (const CellPosition& target : targets) {
        EXPECT_TRUE(allowed.count(target) == 1) << target.x << "," << target.y;
    }
}

enum class JokerKind { M4, M5 };

// Both kinds are returned through the base type, so the cases can share one body.
RefCounterPtr<CellDrawerJokerRun> MakeRun(JokerKind kind, const RefCounterPtr<FieldDrawContext>& context,
                                          const CellPosition& joker) {
    if (kind == JokerKind::M4) {
        return MakeRef<CellDrawerM4JokerRun>(context, joker);
    }
    return MakeRef<CellDrawerM5JokerRun>(context, joker);
}

TEST(JokerRunDrawerTest, TheRunsChooseTheirTargetsAmongTheFreeNeighboursWithTheirLimits) {
    // In the first case the joker is at (3,3). Row 2 ".S_L." puts the stone at (2,2), an empty
    // cell at (3,2) and a chain at (4,2). Row 3 puts the held cell at (2,3) and the other joker at
    // (4,3). Row 4 puts the matched cell at (3,4).
    const struct {
        const char* name;
        JokerKind kind;
        CellPosition joker;
        Board board;
        Cells allowed;
        size_t count;
        // Cells that every choice takes.
        Cells always;
    } cases[] = {
        // Around (3, 3): the stone, an empty cell, a chain, a held cell, a
        // matched cell and the other joker; the plain cells are (2, 4), (4, 4).
        {"M4 may take the other joker",
         JokerKind::M4,
         {3, 3},
         {".....", ".S_L.", ".H45.", "..M..", "....."},
         {{4, 3}, {2, 4}, {4, 4}},
         3,
         {{4, 3}, {2, 4}, {4, 4}}},
        {"M5 takes no joker",
         JokerKind::M5,
         {3, 3},
         {".....", ".S_L.", ".H54.", "..M..", "....."},
         {{2, 4}, {4, 4}},
         2,
         {{2, 4}, {4, 4}}},
        {"M4 takes all eight",
         JokerKind::M4,
         {3, 3},
         {".....", ".....", "..4..", ".....", "....."},
         {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}},
         8,
         {}},
        {"a corner has three neighbours",
         JokerKind::M4,
         {1, 1},
         {"4....", ".....", ".....", ".....", "....."},
         {{2, 1}, {1, 2}, {2, 2}},
         3,
         {{2, 1}, {1, 2}, {2, 2}}},
        {"M5 takes cells without tiles first",
         JokerKind::M5,
         {3, 3},
         {".....", ".T.T.", "..5..", ".T.T.", "....."},
         {{3, 2}, {2, 3}, {4, 3}, {3, 4}, {2, 2}, {4, 2}, {2, 4}, {4, 4}},
         6,
         {{3, 2}, {2, 3}, {4, 3}, {3, 4}}},
        {"M4 collects a building stone beside it",
         JokerKind::M4,
         {3, 3},
         {"_____", "_SSS_", "_S4B_", "_SSS_", "_____"},
         {{4, 3}},
         1,
         {{4, 3}}},
        {"a joker shut in starts no trail",
         JokerKind::M4,
         {3, 3},
         {".....", ".LHL.", ".S4_.", ".MSL.", "....."},
         {},
         0,
         {}},
    };
    // Each case runs under five seeds, so a wrong pick that some seed would make shows up, and
    // always must hold under every seed.
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            kol::SeedRandom(seed);
            JokerRunTestBed bed;
            bed.SetBoard(c.board);
            // The snapshot already holds cells such as the H cell, so only the run's own holds are
            // compared below.
            const Cells heldBefore = bed.HeldCells();
            const RefCounterPtr<CellDrawerJokerRun> run = MakeRun(c.kind, bed.Context(), c.joker);
            const Cells targets = Targets(*run);
            ExpectTargetsAmong(targets, c.allowed, c.count);
            for (const CellPosition& cell : c.always) {
                EXPECT_EQ(targets.count(cell), 1u) << cell.x << "," << cell.y;
            }
            // Each target is held once by the run, until its trail arrives.
            for (const CellPosition& target : targets) {
                EXPECT_EQ(bed.CellAt(target).busy, 1);
            }
            Cells expectedHeld = heldBefore;
            expectedHeld.insert(targets.begin(), targets.end());
            EXPECT_EQ(bed.HeldCells(), expectedHeld);
            if (c.kind == JokerKind::M4) {
                // With no TrailTime set, one zero-length update lands every trail, and the run
                // then gives back all its holds. M5 is left out because it keeps its targets until
                // new balls appear.
                EXPECT_FALSE(run->Update(0.0f)) << "no trail time: every trail arrives at once";
                EXPECT_EQ(bed.HeldCells(), heldBefore);
            }
        }
    }
}

TEST(JokerRunDrawerTest, TheTargetsAreTakenInRandomOrder) {
    std::set<std::vector<CellPosition>> orders;
    // Twelve seeds over eight targets must give at least two orders, which shows the order comes
    // from the random generator.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        kol::SeedRandom(seed);
        JokerRunTestBed bed;
        bed.SetBoard({".....", ".....", "..4..", ".....", "....."});
        const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
        std::vector<CellPosition> order;
        for (const CellDrawerJokerRun::Trail& trail : run->GetTrails()) {
            order.push_back(trail.target->GetPosition());
        }
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST(JokerRunDrawerTest, AnM4RunDestroysItsTargetsWhenTheTrailsArriveAndCountsEachHit) {
    kol::SeedRandom(1);
    JokerRunTestBed bed("<M4Joker><TrailTime>0.5</TrailTime></M4Joker>");
    // The targets are the plain cell (4,3), the M5 joker at (2,4) and the plain cell (3,4). The
    // other neighbours have no symbol.
    bed.SetBoard({"_____", "_____", "__4._", "_5.__", "_____"});
    bed.CellAt({4, 3}).tile = 1;
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    EXPECT_FLOAT_EQ(run->GetTrailTime(), 0.5f);
    bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
    EXPECT_EQ(Targets(*run), (Cells{{4, 3}, {2, 4}, {3, 4}}));

    // After 0.25 s of a 0.5 s trail time no trail has arrived, and the run still holds its
    // targets.
    bed.Field().Update(0.25f);
    EXPECT_TRUE(bed.Events().destroyedAt.empty());
    EXPECT_EQ(bed.HeldCells(), (Cells{{4, 3}, {2, 4}, {3, 4}}));

    // The second 0.25 s reaches the 0.5 s trail time, so all three targets are destroyed in the
    // same update.
    bed.Field().Update(0.25f);
    EXPECT_EQ(std::set<CellPosition>(bed.Events().destroyedAt.begin(), bed.Events().destroyedAt.end()),
              (Cells{{4, 3}, {2, 4}, {3, 4}}));
    EXPECT_EQ(bed.Events().destroyedAt.size(), 3u);
    // The other joker's destruction is what starts its own run on the screen.
    std::vector<SymbolCode> hits = bed.Events().hits;
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<SymbolCode>{100, 100, Symbol::JokerM5}));
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, Symbol::Empty);
    // The tile set on (4,3) is cleared along with its symbol.
    EXPECT_EQ(bed.CellAt({4, 3}).tile, 0);
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
    // An empty layer shows the run ended once its trails arrived, and the field removed it.
    EXPECT_TRUE(bed.Field().GetLayer(CellDrawerJokerRun::kFieldLayer).empty());
}

TEST(JokerRunDrawerTest, AnM4RunCollectsABuildingStoneAndKeepsTheBoardFromSettlingWhileItStrikes) {
    JokerRunTestBed bed;
    bed.SetBoard({".....", ".....", ".B4..", ".....", "....."});
    // Only the stone and one symbol are free to be hit.
    for (const CellPosition& busy : {CellPosition{2, 2}, CellPosition{3, 2}, CellPosition{4, 2},
                                     CellPosition{2, 4}, CellPosition{3, 4}, CellPosition{4, 4}}) {
        // A lock of 1 on six of the eight neighbours leaves only the stone at (2,3) and the plain
        // cell at (4,3) for the run.
        bed.CellAt(busy).lock = 1;
    }
    testing::SettleOnDestroy settler;
    // The subscription keeps the settler listening to the logic's events for the rest of this
    // test.
    const kol::EventSubscription subscription(bed.Logic(), &settler);
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    ASSERT_EQ(Targets(*run), (Cells{{2, 3}, {4, 3}}));

    EXPECT_FALSE(run->Update(0.0f));
    EXPECT_EQ(bed.CellAt({2, 3}).symbol, Symbol::Empty);
    EXPECT_EQ(settler.symbolsAfterSettle, (std::vector<SymbolCode>{Symbol::Empty}));
    std::vector<SymbolCode> hits = bed.Events().hits;
    std::sort(hits.begin(), hits.end());
    // The stone is counted as a hit of its own symbol, beside the plain ball's 100.
    EXPECT_EQ(hits, (std::vector<SymbolCode>{Symbol::BuildingStone, 100}));
}

TEST(JokerRunDrawerTest, AnM4TrailReachingACellAnotherAnimationHoldsCountsTheHitButLeavesTheSymbol) {
    JokerRunTestBed bed;
    bed.SetBoard({"_____", "_____", "__4._", "_____", "_____"});
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
    // The logic's own hold adds to the run's hold, giving a busy count of 2.
    bed.Logic().HoldCell({4, 3});
    ASSERT_EQ(bed.CellAt({4, 3}).busy, 2);

    bed.Field().Update(0.1f);
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, 100);
    EXPECT_TRUE(bed.Events().destroyedAt.empty());
    EXPECT_EQ(bed.Events().hits, (std::vector<SymbolCode>{100}));
    // When the trail arrives while another hold remains, the run records the hit but does not
    // destroy the symbol. It removes only its own hold, so 2 drops to 1.
    EXPECT_EQ(bed.CellAt({4, 3}).busy, 1);
}

// The busy count of a target returns to its value before the run, and its
// symbol goes once, whether the other animation on the cell lets go of it
// before the trail arrives in the same frame (a lower layer) or after it (a
// higher layer).
TEST(JokerRunDrawerTest, ATargetReleasedByAnotherAnimationInTheSameFrameIsHitOnceAndLeftAsItWas) {
    const struct {
        const char* name;
        int otherLayer;
        size_t destroyed;
    } cases[] = {{"released before the arrival", 0, 1}, {"released after the arrival", 8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JokerRunTestBed bed;
        bed.SetBoard({"_____", "_____", "__4._", "_____", "_____"});
        const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
        bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
        bed.Field().Add(MakeRef<OtherAnimation>(bed.Context(), CellPosition{4, 3}), c.otherLayer);
        ASSERT_EQ(bed.CellAt({4, 3}).busy, 2);

        bed.Field().Update(0.1f);
        bed.Field().Update(0.1f);
        EXPECT_EQ(bed.CellAt({4, 3}).busy, 0);
        EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
        EXPECT_EQ(bed.Events().destroyedAt.size(), c.destroyed);
        // In both orders the hit is counted exactly once.
        EXPECT_EQ(bed.Events().hits.size(), 1u);
    }
}

TEST(JokerRunDrawerTest, ATrailFliesOnTheStraightLineFromCentreToCentreAndFadesAfterItArrives) {
    JokerRunTestBed bed("<M4Joker><TrailTime>1</TrailTime></M4Joker>",
                        "<TParticleEmitter><M4JokerTrail><Enabled>false</Enabled><Source>fx/trail.ptc"
                        "</Source><EmitterName>Trail</EmitterName></M4JokerTrail></TParticleEmitter>");
    // (4,4) is the only neighbour with a symbol, so the run has a single trail, running diagonally
    // from (3,3) to (4,4).
    bed.SetBoard({"_____", "_____", "__4__", "___._", "_____"});
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    ASSERT_EQ(run->GetTrails().size(), 1u);
    const RefCounterPtr<kol::TParticleEmitter> trail = run->GetTrails()[0].emitter;
    ASSERT_TRUE(trail);
    kol::ParticleEmitter& emitter = trail->GetEmitter();

    EXPECT_TRUE(run->Update(0.25f));
    // A quarter of the 1 s trail time moves the head from the centre (3.5, 3.5) by 0.25 × (1, 1)
    // to (3.75, 3.75).
    EXPECT_EQ(emitter.GetPlacement().positions[0], bed.Context()->CellToScreen({3.75f, 3.75f}));
    EXPECT_TRUE(emitter.IsEmitting());
    EXPECT_TRUE(run->Update(0.7f));
    EXPECT_TRUE(emitter.IsEmitting());
    // At 0.95 s the trail is still in flight, so the symbol is untouched.
    EXPECT_EQ(bed.CellAt({4, 4}).symbol, 100);
    // Arrived: the particles of the last tenth of a second are still alive.
    EXPECT_TRUE(run->Update(0.05f));
    EXPECT_EQ(emitter.GetPlacement().positions[0], bed.Context()->CellToScreen({4.5f, 4.5f}));
    EXPECT_FALSE(emitter.IsEmitting());
    EXPECT_EQ(bed.CellAt({4, 4}).symbol, Symbol::Empty);
    EXPECT_FALSE(bed.CellAt({4, 4}).IsHeld());

    int frames = 0;
    // After arrival, Update keeps returning true while particles are alive. The 100-frame cap
    // keeps a run that never ends from hanging the test.
    while (run->Update(0.05f) && frames < 100) {
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(bed.Events().hits.size(), 1u);
}

TEST(JokerRunDrawerTest, AnM5RunTurnsItsTargetsIntoTheBonusSymbolAndHoldsThemUntilTheNewBallsAppear) {
    // Seed 3 fixes the random choices. An M5 run skips the M4 joker at (3,4), so (2,3) and (4,3)
    // are the only targets.
    kol::SeedRandom(3);
    JokerRunTestBed bed;
    bed.SetBoard({"_____", "_____", "_.5._", "__4__", "_____"});
    const auto run = MakeRef<CellDrawerM5JokerRun>(bed.Context(), CellPosition{3, 3});
    bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
    const Cells targets{{2, 3}, {4, 3}};
    ASSERT_EQ(Targets(*run), targets);
    std::vector<RefCounterPtr<CellDrawerBall>> oldBalls;
    for (const CellPosition& target : targets) {
        RefCounterPtr<CellDrawerBall> ball;
        ASSERT_TRUE(FindBallDrawer(bed.Field(), target, ball));
        oldBalls.push_back(ball);
    }

    // The trails arrive; the disappear animations take 0.5 s.
    bed.Field().Update(0.0f);
    for (const CellPosition& target : targets) {
        EXPECT_EQ(bed.CellAt(target).symbol, testing::kBonusSymbol);
        // The symbol changes as soon as the trail arrives, but the cell stays held by the run
        // while the old ball disappears.
        EXPECT_EQ(bed.CellAt(target).busy, 1);
    }
    EXPECT_EQ(bed.CellAt({3, 4}).symbol, Symbol::JokerM4);
    bed.Field().Update(0.25f);
    EXPECT_EQ(bed.HeldCells(), targets);
    EXPECT_FALSE(bed.Field().GetLayer(CellDrawerJokerRun::kFieldLayer).empty());

    // The 0.55 s in total passes the 0.5 s disappear animation, so the run ends and marks the old
    // balls removed.
    bed.Field().Update(0.3f);
    EXPECT_TRUE(bed.Field().GetLayer(CellDrawerJokerRun::kFieldLayer).empty());
    for (const RefCounterPtr<CellDrawerBall>& ball : oldBalls) {
        EXPECT_TRUE(ball->IsRemoved());
    }
    // The old balls leave the field at its next update.
    bed.Field().Update(0.0f);
    // The new balls appear, their cells held by the appear animations.
    for (const CellPosition& target : targets) {
        RefCounterPtr<CellDrawerBall> ball;
        ASSERT_TRUE(FindBallDrawer(bed.Field(), target, ball));
        EXPECT_EQ(ball->GetSymbol(), testing::kBonusSymbol);
        EXPECT_EQ(bed.CellAt(target).busy, 1);
    }
    // The new balls' appear animations sit in layer 0. Each one holds its cell until it finishes,
    // so the busy count stays at 1 after the run has gone.
    const FieldDrawer::Layer& helpers = bed.Field().GetLayer(0);
    EXPECT_EQ(std::count_if(helpers.begin(), helpers.end(),
                            [](const RefCounterPtr<CellDrawer>& drawer) {
                                return dynamic_cast<const CellDrawerBallAnimation*>(drawer.Get()) != nullptr;
                            }),
              2);
    // One second of updates lets the appear animations finish and release the cells.
    for (int frame = 0; frame < 10; ++frame) {
        bed.Field().Update(0.1f);
    }
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
}

TEST(JokerRunDrawerTest, AnM5TargetWithoutABallImageKeepsItsSymbolAndIsNotHeld) {
    JokerRunTestBed bed;
    bed.SetBoard({"_____", "_____", "__5._", "_____", "_____"});
    // The ball goes: the cell's symbol is still there, but nothing shows it.
    RefCounterPtr<CellDrawerBall> ball;
    ASSERT_TRUE(FindBallDrawer(bed.Field(), {4, 3}, ball));
    // Removing the ball drawer leaves the cell's symbol in the logic while nothing on screen shows
    // it.
    bed.Field().Remove(*ball);
    const auto run = MakeRef<CellDrawerM5JokerRun>(bed.Context(), CellPosition{3, 3});
    ASSERT_EQ(run->GetTrails().size(), 1u);

    // With no ball to replace, the run changes nothing, holds nothing after the update, and ends
    // at once.
    EXPECT_FALSE(run->Update(0.0f));
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, 100);
    EXPECT_TRUE(bed.HeldCells().empty());
}

TEST(JokerRunDrawerTest, AnM5RunOnABoardWithoutSymbolsInPlayLeavesTheSymbolsAsTheyAre) {
    JokerRunTestBed bed;
    bed.SetBoard({"_____", "_____", "__5._", "_____", "_____"});
    // With no symbols in play the run has nothing to turn the target into, so the cell keeps 100.
    bed.Logic().GetField().SetSymbols({});
    const auto run = MakeRef<CellDrawerM5JokerRun>(bed.Context(), CellPosition{3, 3});
    ASSERT_EQ(run->GetTrails().size(), 1u);

    EXPECT_FALSE(run->Update(0.0f));
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, 100);
    EXPECT_TRUE(bed.HeldCells().empty());
}

TEST(JokerRunDrawerTest, ARunDroppedInTheMiddleGivesBackEveryCellItHolds) {
    for (const JokerKind kind : {JokerKind::M4, JokerKind::M5}) {
        SCOPED_TRACE(kind == JokerKind::M4 ? "M4" : "M5");
        // A 1 s trail time keeps the M4 trails in flight after a zero-length update, so the run
        // still holds cells when it is dropped.
        JokerRunTestBed bed("<M4Joker><TrailTime>1</TrailTime></M4Joker>");
        bed.SetBoard({"_____", "_....", "_....", "_.._.", "_____"});
        // The joker's symbol is set on the board so that the run starts from a real joker of its
        // kind.
        bed.CellAt({3, 3}).symbol = kind == JokerKind::M4 ? Symbol::JokerM4 : Symbol::JokerM5;
        RefCounterPtr<CellDrawerJokerRun> run = MakeRun(kind, bed.Context(), {3, 3});
        run->Update(0.0f);
        EXPECT_FALSE(bed.HeldCells().empty());
        // Dropping the last reference destroys the run, and its destruction alone must give back
        // every hold, in the logic's held-cell count as well.
        run = nullptr;
        EXPECT_TRUE(bed.HeldCells().empty());
        EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
    }
}

}  // namespace
}  // namespace Ombrion
