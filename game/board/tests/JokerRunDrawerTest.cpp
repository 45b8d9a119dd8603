#include "game/board/CellDrawerJokerRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Random.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/board/CellDrawerBall.h"
#include "game/board/CellDrawerBallAnimation.h"
#include "game/board/FieldDrawer.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardTestBed.h"
#include "game/rules/MatchLogicEventSink.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;
using Cells = std::set<CellPosition>;

// A line of the board from y = 1: "." plain symbol 100, "_" empty, "S" the
// stone 403, "4" and "5" the jokers, "B" a building stone, "L" a chained 100,
// "H" a 100 held by another animation, "M" a 100 marked as matched, "T" a 100
// on a tile.
using Board = std::vector<std::string>;

// The rules' events that a joker run causes.
class RunEvents : public MatchLogicEventSink {
public:
    void OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& destroyed) override {
        destroyedAt.push_back({destroyed.x, destroyed.y});
        destroyedSymbols.push_back(destroyed.symbol);
    }
    void OnJokerRunHit(MatchLogic& /*logic*/, SymbolCode symbol) override { hits.push_back(symbol); }

    std::vector<CellPosition> destroyedAt;
    std::vector<SymbolCode> destroyedSymbols;
    std::vector<SymbolCode> hits;
};

// Holds a cell like another animation and gives it back in the field
// drawer's next update.
class OtherAnimation : public CellDrawer {
public:
    OtherAnimation(const RefCounterPtr<FieldDrawContext>& context, const CellPosition& cell)
        : CellDrawer(context), cell_(HoldCell(cell)) {}
    bool Update(float /*dt*/) override {
        if (cell_) {
            ReleaseCell(*cell_);
        }
        return false;
    }

private:
    RefCounterPtr<Cell> cell_;
};

// "fx/trail.ptc": one emitter "Trail" that emits for a second, its particles
// living a tenth of a second.
void WriteTrailEffect(const kol::testing::DataFolder& data) {
    host::particles::PtcFolder root;
    root.entries = {kol::testing::EmitterEntry(
        "Trail",
        kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.1f, {255, 255, 255, 255}), 1.0f))};
    data.WriteGameData("fx/trail.ptc", host::particles::WritePtcFile(root));
}

// A board of 5 x 5 real cells (1 to 5 in each direction) whose symbols the
// test writes, on a screen with the images of the symbols 100, 101, the
// bonus symbol 300 (the last in play), the jokers and the stone, and the
// changes' animations of four frames of 0.125 s.
class JokerRunTestBed {
public:
    explicit JokerRunTestBed(const std::string& properties = "", const std::string& screenKeys = "") {
        board_.WriteAtlas(testing::BoardTestBed::kSymbolAtlas, {{"symbol_1", 4},
                                                                {"symbol_2", 3},
                                                                {"bonus_1", 6},
                                                                {"symbol_joker_1", 7},
                                                                {"symbol_joker_2", 8},
                                                                {"stone", 9}});
        const kol::testing::DataFolder& data = board_.GetBed().GetEnvironment().GetData();
        data.WriteGameData("xml/animations.xml", std::string("<Animations><Match><ScreenName>") +
                                                     FieldDrawContext::kAnimationsName + "</ScreenName>" +
                                                     testing::FadeAnimation("joker_M5_disappear", 4) +
                                                     testing::FadeAnimation("joker_M5_appear", 4) +
                                                     "</Match></Animations>");
        WriteTrailEffect(data);
        kol::ResourceLoader::GetInstance()->ClearCache();
        board_.WriteMatchScreen("<CellSize>40,30</CellSize>" + properties,
                                "<Ids>1</Ids><Source>gfx/board/borders</Source>", screenKeys);
        parts_ = std::make_unique<testing::BoardParts>(board_, testing::MakeMatchLogic(5, 5));
        subscription_ = kol::EventSubscription(*parts_->logic, &events_);
    }

    // Writes the board and puts a ball on every symbol of 100 or more.
    void SetBoard(const Board& rows) {
        for (int32_t y = 1; y <= 5; ++y) {
            for (int32_t x = 1; x <= 5; ++x) {
                SetCell({x, y}, rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]);
            }
        }
    }

    Cell& CellAt(const CellPosition& position) const {
        return *parts_->logic->GetField().GetCellAt(position);
    }
    // The cells held by anyone.
    Cells HeldCells() const {
        Cells held;
        for (int32_t y = 0; y < parts_->logic->GetField().GetHeight(); ++y) {
            for (int32_t x = 0; x < parts_->logic->GetField().GetWidth(); ++x) {
                if (const Cell* cell = parts_->logic->GetField().GetCell({x, y}); cell && cell->IsHeld()) {
                    held.insert({x, y});
                }
            }
        }
        return held;
    }
    static Cells Targets(const CellDrawerJokerRun& run) {
        Cells targets;
        for (const CellDrawerJokerRun::Trail& trail : run.GetTrails()) {
            targets.insert(trail.target->GetPosition());
        }
        return targets;
    }

    const RefCounterPtr<FieldDrawContext>& Context() const { return parts_->context; }
    FieldDrawer& Field() const { return *parts_->drawer; }
    MatchLogic& Logic() const { return *parts_->logic; }
    RunEvents& Events() { return events_; }

private:
    void SetCell(const CellPosition& position, char code) {
        Cell& cell = CellAt(position);
        cell.symbol = 100;
        cell.lock = 0;
        cell.tile = 0;
        cell.flags = 0;
        switch (code) {
            case '_':
                cell.symbol = Symbol::Empty;
                break;
            case 'S':
                cell.symbol = Symbol::Stone;
                break;
            case '4':
                cell.symbol = Symbol::JokerM4;
                break;
            case '5':
                cell.symbol = Symbol::JokerM5;
                break;
            case 'B':
                cell.symbol = Symbol::BuildingStone;
                break;
            case 'L':
                cell.lock = 1;
                break;
            case 'H':
                parts_->logic->HoldCell(position);
                break;
            case 'M':
                cell.SetFlag(CellFlag::Matched);
                break;
            case 'T':
                cell.tile = 1;
                break;
            default:
                break;
        }
        if (IsSymbol(cell.symbol)) {
            parts_->drawer->Add(MakeRef<CellDrawerBall>(position, parts_->context, cell.symbol),
                                CellDrawerSymbol::kFieldLayer);
        }
    }

    testing::BoardTestBed board_;
    std::unique_ptr<testing::BoardParts> parts_;
    RunEvents events_;
    kol::EventSubscription subscription_;
};

// Every cell of the set lies among the allowed ones, and the set has the size.
void ExpectTargetsAmong(const Cells& targets, const Cells& allowed, size_t count) {
    EXPECT_EQ(targets.size(), count);
    for (const CellPosition& target : targets) {
        EXPECT_TRUE(allowed.count(target) == 1) << target.x << "," << target.y;
    }
}

enum class JokerKind { M4, M5 };

RefCounterPtr<CellDrawerJokerRun> MakeRun(JokerKind kind, const RefCounterPtr<FieldDrawContext>& context,
                                          const CellPosition& joker) {
    if (kind == JokerKind::M4) {
        return MakeRef<CellDrawerM4JokerRun>(context, joker);
    }
    return MakeRef<CellDrawerM5JokerRun>(context, joker);
}

TEST(JokerRunDrawerTest, TheRunsChooseTheirTargetsAmongTheFreeNeighboursWithTheirLimits) {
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
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            kol::SeedRandom(seed);
            JokerRunTestBed bed;
            bed.SetBoard(c.board);
            const Cells heldBefore = bed.HeldCells();
            const RefCounterPtr<CellDrawerJokerRun> run = MakeRun(c.kind, bed.Context(), c.joker);
            const Cells targets = JokerRunTestBed::Targets(*run);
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
                EXPECT_FALSE(run->Update(0.0f)) << "no trail time: every trail arrives at once";
                EXPECT_EQ(bed.HeldCells(), heldBefore);
            }
        }
    }
}

TEST(JokerRunDrawerTest, TheTargetsAreTakenInRandomOrder) {
    std::set<std::vector<CellPosition>> orders;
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
    bed.SetBoard({"_____", "_____", "__4._", "_5.__", "_____"});
    bed.CellAt({4, 3}).tile = 1;
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    EXPECT_FLOAT_EQ(run->GetTrailTime(), 0.5f);
    bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
    EXPECT_EQ(JokerRunTestBed::Targets(*run), (Cells{{4, 3}, {2, 4}, {3, 4}}));

    bed.Field().Update(0.25f);
    EXPECT_TRUE(bed.Events().destroyedAt.empty());
    EXPECT_EQ(bed.HeldCells(), (Cells{{4, 3}, {2, 4}, {3, 4}}));

    bed.Field().Update(0.25f);
    EXPECT_EQ(std::set<CellPosition>(bed.Events().destroyedAt.begin(), bed.Events().destroyedAt.end()),
              (Cells{{4, 3}, {2, 4}, {3, 4}}));
    EXPECT_EQ(bed.Events().destroyedAt.size(), 3u);
    // The other joker's destruction is what starts its own run on the screen.
    std::vector<SymbolCode> hits = bed.Events().hits;
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<SymbolCode>{100, 100, Symbol::JokerM5}));
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, Symbol::Empty);
    EXPECT_EQ(bed.CellAt({4, 3}).tile, 0);
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
    EXPECT_TRUE(bed.Field().GetLayer(CellDrawerJokerRun::kFieldLayer).empty());
}

TEST(JokerRunDrawerTest, AnM4TrailReachingACellAnotherAnimationHoldsCountsTheHitButLeavesTheSymbol) {
    JokerRunTestBed bed;
    bed.SetBoard({"_____", "_____", "__4._", "_____", "_____"});
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
    bed.Logic().HoldCell({4, 3});
    ASSERT_EQ(bed.CellAt({4, 3}).busy, 2);

    bed.Field().Update(0.1f);
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, 100);
    EXPECT_TRUE(bed.Events().destroyedAt.empty());
    EXPECT_EQ(bed.Events().hits, (std::vector<SymbolCode>{100}));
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
        EXPECT_EQ(bed.Events().hits.size(), 1u);
    }
}

TEST(JokerRunDrawerTest, ATrailFliesOnTheStraightLineFromCentreToCentreAndFadesAfterItArrives) {
    JokerRunTestBed bed("<M4Joker><TrailTime>1</TrailTime></M4Joker>",
                        "<TParticleEmitter><M4JokerTrail><Enabled>false</Enabled><Source>fx/trail.ptc"
                        "</Source><EmitterName>Trail</EmitterName></M4JokerTrail></TParticleEmitter>");
    bed.SetBoard({"_____", "_____", "__4__", "___._", "_____"});
    const auto run = MakeRef<CellDrawerM4JokerRun>(bed.Context(), CellPosition{3, 3});
    ASSERT_EQ(run->GetTrails().size(), 1u);
    const RefCounterPtr<kol::TParticleEmitter> trail = run->GetTrails()[0].emitter;
    ASSERT_TRUE(trail);
    kol::ParticleEmitter& emitter = trail->GetEmitter();

    EXPECT_TRUE(run->Update(0.25f));
    EXPECT_EQ(emitter.GetPlacement().positions[0], bed.Context()->CellToScreen({3.75f, 3.75f}));
    EXPECT_TRUE(emitter.IsEmitting());
    EXPECT_TRUE(run->Update(0.7f));
    EXPECT_TRUE(emitter.IsEmitting());
    EXPECT_EQ(bed.CellAt({4, 4}).symbol, 100);
    // Arrived: the particles of the last tenth of a second are still alive.
    EXPECT_TRUE(run->Update(0.05f));
    EXPECT_EQ(emitter.GetPlacement().positions[0], bed.Context()->CellToScreen({4.5f, 4.5f}));
    EXPECT_FALSE(emitter.IsEmitting());
    EXPECT_EQ(bed.CellAt({4, 4}).symbol, Symbol::Empty);
    EXPECT_FALSE(bed.CellAt({4, 4}).IsHeld());

    int frames = 0;
    while (run->Update(0.05f) && frames < 100) {
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(bed.Events().hits.size(), 1u);
}

TEST(JokerRunDrawerTest, AnM5RunTurnsItsTargetsIntoTheBonusSymbolAndHoldsThemUntilTheNewBallsAppear) {
    kol::SeedRandom(3);
    JokerRunTestBed bed;
    bed.SetBoard({"_____", "_____", "_.5._", "__4__", "_____"});
    const auto run = MakeRef<CellDrawerM5JokerRun>(bed.Context(), CellPosition{3, 3});
    bed.Field().Add(run, CellDrawerJokerRun::kFieldLayer);
    const Cells targets{{2, 3}, {4, 3}};
    ASSERT_EQ(JokerRunTestBed::Targets(*run), targets);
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
        EXPECT_EQ(bed.CellAt(target).busy, 1);
    }
    EXPECT_EQ(bed.CellAt({3, 4}).symbol, Symbol::JokerM4);
    bed.Field().Update(0.25f);
    EXPECT_EQ(bed.HeldCells(), targets);
    EXPECT_FALSE(bed.Field().GetLayer(CellDrawerJokerRun::kFieldLayer).empty());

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
    const FieldDrawer::Layer& helpers = bed.Field().GetLayer(0);
    EXPECT_EQ(std::count_if(helpers.begin(), helpers.end(),
                            [](const RefCounterPtr<CellDrawer>& drawer) {
                                return dynamic_cast<const CellDrawerBallAnimation*>(drawer.Get()) != nullptr;
                            }),
              2);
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
    bed.Field().Remove(*ball);
    const auto run = MakeRef<CellDrawerM5JokerRun>(bed.Context(), CellPosition{3, 3});
    ASSERT_EQ(run->GetTrails().size(), 1u);

    EXPECT_FALSE(run->Update(0.0f));
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, 100);
    EXPECT_TRUE(bed.HeldCells().empty());
}

TEST(JokerRunDrawerTest, ARunDroppedInTheMiddleGivesBackEveryCellItHolds) {
    for (const JokerKind kind : {JokerKind::M4, JokerKind::M5}) {
        SCOPED_TRACE(kind == JokerKind::M4 ? "M4" : "M5");
        JokerRunTestBed bed("<M4Joker><TrailTime>1</TrailTime></M4Joker>");
        bed.SetBoard({"_____", "_....", "_....", "_.._.", "_____"});
        bed.CellAt({3, 3}).symbol = kind == JokerKind::M4 ? Symbol::JokerM4 : Symbol::JokerM5;
        RefCounterPtr<CellDrawerJokerRun> run = MakeRun(kind, bed.Context(), {3, 3});
        run->Update(0.0f);
        EXPECT_FALSE(bed.HeldCells().empty());
        run = nullptr;
        EXPECT_TRUE(bed.HeldCells().empty());
        EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
    }
}

}  // namespace
}  // namespace Ombrion
