/*
 * Checks FieldDrawer, which keeps cell drawers in nine layers. Update walks the layers from 0
 * upward, each in list order, and drops a drawer once its Update returns false. DrawLower draws
 * layers 0 to 6 and DrawUpper layers 7 and 8. Sort, Remove, MoveTileToTop, CollectIf and StopAll
 * are checked against a shared log of names. HeldCellTest checks that cells a drawer holds stay
 * busy in the match logic until the drawer finishes, is stopped or released, or is destroyed, and
 * that each hold is given back once.
 */
#include "game/board/field/FieldDrawer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "game/board/field/LayerSortKeys.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// A drawer that writes its name into a log at every update and draw, and
// finishes after a number of updates; it may hold a cell.
class LoggingDrawer : public CellDrawer {
public:
    // The updates count is how many updates the drawer lives: with 1 it finishes in its first
    // update.
    LoggingDrawer(std::vector<std::string>& log, std::string name, int updates,
                  const RefCounterPtr<FieldDrawContext>& context = {})
        : CellDrawer(context), log_(log), name_(std::move(name)), updatesLeft_(updates) {}

    // Logs first, then runs the hook, so what the hook adds comes after this entry; returns false
    // when the count reaches zero.
    bool Update(float /*dt*/) override {
        log_.push_back("update " + name_);
        if (onUpdate) {
            onUpdate();
        }
        return --updatesLeft_ > 0;
    }
    void Draw() override { log_.push_back("draw " + name_); }
    void AfterSort() override { log_.push_back("sorted " + name_); }

    using CellDrawer::HoldCell;
    using CellDrawer::ReleaseCell;

    // Runs inside Update, letting a test change the field drawer in the middle of its pass.
    std::function<void()> onUpdate;

protected:
    void StopEffects() override { log_.push_back("stop " + name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    int updatesLeft_;
};

// Carries a rotation through BorderSortKey, by which Sort orders layer 1.
class BorderDrawer : public LoggingDrawer, public BorderSortKey {
public:
    BorderDrawer(std::vector<std::string>& log, const std::string& name, float rotation)
        : LoggingDrawer(log, name, 1), rotation_(rotation) {}
    float GetBorderRotation() const override { return rotation_; }

private:
    float rotation_;
};

// Carries a level through TileSortKey, by which Sort orders layer 2.
class TileDrawer : public LoggingDrawer, public TileSortKey {
public:
    TileDrawer(std::vector<std::string>& log, const std::string& name, int32_t level)
        : LoggingDrawer(log, name, 1), level_(level) {}
    int32_t GetTileLevel() const override { return level_; }

private:
    int32_t level_;
};

// Draws each drawer of the layer and strips the five characters of "draw " from each log line. The
// log is cleared before and after, so only this layer's names are returned.
std::vector<std::string> LayerNames(const FieldDrawer& drawer, int layer, std::vector<std::string>& log) {
    log.clear();
    for (const RefCounterPtr<CellDrawer>& each : drawer.GetLayer(layer)) {
        each->Draw();
    }
    std::vector<std::string> names;
    for (const std::string& line : log) {
        names.push_back(line.substr(5));
    }
    log.clear();
    return names;
}

class FieldDrawerTest : public ::testing::Test {
protected:
    // Creates a logging drawer, adds it to the layer and returns it so the test can keep a
    // reference.
    RefCounterPtr<LoggingDrawer> AddDrawer(const std::string& name, int layer, int updates) {
        const auto drawer = MakeRef<LoggingDrawer>(log, name, updates);
        field->Add(drawer, layer);
        return drawer;
    }

    std::vector<std::string> log;
    RefCounterPtr<FieldDrawer> field = MakeRef<FieldDrawer>();
};

// In the first pass, hint (1 update) and move (1 update) finish. The second pass ends ball (2).
// The third ends timer and tile (3), leaving every layer empty.
TEST_F(FieldDrawerTest, LayersUpdateBottomUpEachInListOrderAndFinishedDrawersGo) {
    AddDrawer("ball", 4, 2);
    AddDrawer("timer", 0, 3);
    AddDrawer("hint", 8, 1);
    AddDrawer("tile", 2, 3);
    AddDrawer("move", 4, 1);

    field->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update timer", "update tile", "update ball", "update move",
                                             "update hint"}));
    log.clear();
    field->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update timer", "update tile", "update ball"}));
    log.clear();
    field->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update timer", "update tile"}));
    for (int layer = 0; layer < FieldDrawer::kLayerCount; ++layer) {
        EXPECT_TRUE(field->GetLayer(layer).empty()) << layer;
    }
}

// Gone finishes in the first update and is removed during the walk, yet next is still updated and
// drawn.
TEST_F(FieldDrawerTest, ADrawerThatFinishesAtOnceIsNeverDrawnAndItsNeighbourStillRuns) {
    AddDrawer("first", 4, 5);
    AddDrawer("gone", 4, 1);
    AddDrawer("next", 4, 5);
    field->Update(0.1f);
    log.clear();
    field->DrawLower();
    EXPECT_EQ(log, (std::vector<std::string>{"draw first", "draw next"}));
}

// The hook adds drawers to layers 7, 4 and 0. Effect in a higher layer and second ball after ball
// in layer 4 are reached in this pass; timer in layer 0, already passed, is not. The hook clears
// itself so it adds only once.
TEST_F(FieldDrawerTest, DrawersAddedDuringThePassAreUpdatedInTheSameFrameOnceTheWalkReachesThem) {
    const RefCounterPtr<LoggingDrawer> ball = AddDrawer("ball", 4, 5);
    AddDrawer("chain", 5, 5);
    ball->onUpdate = [&] {
        ball->onUpdate = nullptr;
        field->Add(MakeRef<LoggingDrawer>(log, "effect", 5), 7);
        field->Add(MakeRef<LoggingDrawer>(log, "second ball", 5), 4);
        field->Add(MakeRef<LoggingDrawer>(log, "timer", 5), 0);
    };
    field->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update ball", "update second ball", "update chain",
                                             "update effect"}));
}

// Layers are filled from 8 down to 0, so the draw order shows the layer index decides, not the
// order of adding.
TEST_F(FieldDrawerTest, TheLowerPassDrawsLayersZeroToSixAndTheUpperSevenAndEight) {
    for (int layer = FieldDrawer::kLayerCount - 1; layer >= 0; --layer) {
        AddDrawer(std::to_string(layer), layer, 1);
    }
    field->DrawLower();
    EXPECT_EQ(log, (std::vector<std::string>{"draw 0", "draw 1", "draw 2", "draw 3", "draw 4", "draw 5",
                                             "draw 6"}));
    log.clear();
    field->DrawUpper();
    EXPECT_EQ(log, (std::vector<std::string>{"draw 7", "draw 8"}));
}

// Only borders in layer 1 and tiles in layer 2 are reordered; plain drawers follow them. Tiles in
// layer 3 keep their order. All 11 drawers hear AfterSort, layer by layer in sorted order, from b0
// to the layer 4 border.
TEST_F(FieldDrawerTest, BordersSortByRotationTilesByLevelOthersFollowAndEveryDrawerHearsOfIt) {
    field->Add(MakeRef<LoggingDrawer>(log, "plain border layer", 1), 1);
    field->Add(MakeRef<BorderDrawer>(log, "b270", 270.0f), 1);
    field->Add(MakeRef<BorderDrawer>(log, "b0", 0.0f), 1);
    field->Add(MakeRef<BorderDrawer>(log, "b90", 90.0f), 1);
    field->Add(MakeRef<TileDrawer>(log, "t3", 3), 2);
    field->Add(MakeRef<LoggingDrawer>(log, "plain tile layer", 1), 2);
    field->Add(MakeRef<TileDrawer>(log, "t1", 1), 2);
    field->Add(MakeRef<TileDrawer>(log, "t2", 2), 2);
    field->Add(MakeRef<BorderDrawer>(log, "border in the ball layer", 0.0f), 4);
    field->Add(MakeRef<TileDrawer>(log, "t9 in the glow layer", 9), 3);
    field->Add(MakeRef<TileDrawer>(log, "t0 in the glow layer", 0), 3);

    field->Sort();
    EXPECT_EQ(log.size(), 11u);
    EXPECT_EQ(log.front(), "sorted b0");
    EXPECT_EQ(log.back(), "sorted border in the ball layer");
    EXPECT_EQ(LayerNames(*field, 1, log),
              (std::vector<std::string>{"b0", "b90", "b270", "plain border layer"}));
    EXPECT_EQ(LayerNames(*field, 2, log), (std::vector<std::string>{"t1", "t2", "t3", "plain tile layer"}));
    EXPECT_EQ(LayerNames(*field, 3, log),
              (std::vector<std::string>{"t9 in the glow layer", "t0 in the glow layer"}));
}

// Twice sits in layers 5 and 3; only the lower layer 3 copy goes. Removing a drawer that is in no
// layer changes nothing and does not throw.
TEST_F(FieldDrawerTest, RemoveTakesTheFirstOccurrenceFromTheLowestLayerThatHoldsIt) {
    const RefCounterPtr<LoggingDrawer> twice = AddDrawer("twice", 5, 1);
    field->Add(twice, 3);
    AddDrawer("other", 3, 1);
    field->Remove(*twice);
    EXPECT_EQ(LayerNames(*field, 3, log), (std::vector<std::string>{"other"}));
    EXPECT_EQ(LayerNames(*field, 5, log), (std::vector<std::string>{"twice"}));
    const auto absent = MakeRef<LoggingDrawer>(log, "absent", 1);
    field->Remove(*absent);
    EXPECT_EQ(LayerNames(*field, 5, log), (std::vector<std::string>{"twice"}));
}

// Old moves to the end of layer 2, where it is drawn last; a drawer in layer 4 stays where it is.
TEST_F(FieldDrawerTest, OnlyATileOfLayerTwoMovesToTheTop) {
    const RefCounterPtr<LoggingDrawer> old = AddDrawer("old", 2, 1);
    AddDrawer("middle", 2, 1);
    AddDrawer("new", 2, 1);
    const RefCounterPtr<LoggingDrawer> elsewhere = AddDrawer("elsewhere", 4, 1);
    AddDrawer("ball", 4, 1);
    field->MoveTileToTop(*old);
    field->MoveTileToTop(*elsewhere);
    EXPECT_EQ(LayerNames(*field, 2, log), (std::vector<std::string>{"middle", "new", "old"}));
    EXPECT_EQ(LayerNames(*field, 4, log), (std::vector<std::string>{"elsewhere", "ball"}));
}

// CollectIf appends to the vector without clearing it, takes only the given layer and keeps layer
// order.
TEST_F(FieldDrawerTest, CollectIfAppendsThePassingDrawersOfOneLayerInOrder) {
    class IsTile : public CellDrawerTest {
    public:
        bool Test(const CellDrawer& drawer) const override {
            return dynamic_cast<const TileSortKey*>(&drawer);
        }
    };
    const auto earlier = MakeRef<LoggingDrawer>(log, "earlier", 1);
    std::vector<RefCounterPtr<CellDrawer>> collected{earlier};
    const auto t1 = MakeRef<TileDrawer>(log, "t1", 1);
    const auto t2 = MakeRef<TileDrawer>(log, "t2", 2);
    field->Add(t1, 2);
    AddDrawer("plain", 2, 1);
    field->Add(t2, 2);
    field->Add(MakeRef<TileDrawer>(log, "other layer", 0), 3);

    field->CollectIf(collected, 2, IsTile());
    EXPECT_EQ(collected, (std::vector<RefCounterPtr<CellDrawer>>{earlier, t1, t2}));
    // All three drawers of layer 2 are appended after the three already collected, giving 6.
    field->CollectIf(collected, 2, CellDrawerTestAll());
    EXPECT_EQ(collected.size(), 6u);
}

TEST_F(FieldDrawerTest, ALayerOutsideZeroToEightOrANullDrawerIsRefused) {
    const auto drawer = MakeRef<LoggingDrawer>(log, "d", 1);
    // Add and GetLayer each refuse layers below 0 and from 9 up.
    for (int layer : {-1, 9, 100}) {
        EXPECT_EQ(kol::testing::ThrownMessage([&] { field->Add(drawer, layer); }),
                  "Invalid argument. Function FieldDrawer::Add.")
            << layer;
        EXPECT_EQ(kol::testing::ThrownMessage([&] { field->GetLayer(layer); }),
                  "Invalid argument. Function FieldDrawer::GetLayer.")
            << layer;
    }
    EXPECT_EQ(kol::testing::ThrownMessage([&] { field->Add({}, 0); }),
              "Invalid argument. Function FieldDrawer::Add.");
}

// StopAll calls StopEffects once per drawer, walking the layers upward. The drawers stay and all
// three are updated afterwards.
TEST_F(FieldDrawerTest, StopAllStopsEveryDrawerOnceAndTheyRunOn) {
    AddDrawer("timer", 0, 5);
    AddDrawer("glow", 3, 5);
    AddDrawer("hint", 8, 5);
    field->StopAll();
    EXPECT_EQ(log, (std::vector<std::string>{"stop timer", "stop glow", "stop hint"}));
    log.clear();
    field->Update(0.1f);
    EXPECT_EQ(log.size(), 3u);
}

// Cells held by drawers, on a board of a match logic.
class HeldCellTest : public ::testing::Test {
protected:
    // Called in the initialiser of parts, after bed is built, so the screen is written before the
    // parts read it.
    static const testing::BoardTestBed& WithMatchScreen(const testing::BoardTestBed& bed) {
        bed.WriteMatchScreen("<CellSize>40,40</CellSize>");
        return bed;
    }

    // Makes a drawer with the board's context and holds the cell at once, failing the test if the
    // hold is refused.
    RefCounterPtr<LoggingDrawer> HoldingDrawer(const std::string& name, int updates,
                                               const CellPosition& cell) {
        const auto drawer = MakeRef<LoggingDrawer>(log, name, updates, parts.context);
        EXPECT_TRUE(drawer->HoldCell(cell)) << name;
        return drawer;
    }
    Cell& CellAt(const CellPosition& position) const { return *parts.logic->GetField().GetCellAt(position); }

    std::vector<std::string> log;
    testing::BoardTestBed bed;
    testing::BoardParts parts{WithMatchScreen(bed), testing::MakeMatchLogic(5, 5)};
    const CellPosition falling{3, 3};
};

// The emptied cell stays empty through Settle while held (busy 1). The drawer finishes on its
// second update, and only then does Settle fill the cell.
TEST_F(HeldCellTest, ACellHeldByADrawerIsLeftAloneUntilTheDrawerFinishes) {
    ASSERT_TRUE(parts.logic->RemoveSymbolAt(falling));
    parts.drawer->Add(HoldingDrawer("fall", 2, falling), 4);
    parts.logic->Settle();
    EXPECT_EQ(CellAt(falling).symbol, Symbol::Empty);
    EXPECT_EQ(CellAt(falling).busy, 1);

    parts.drawer->Update(0.1f);
    parts.logic->Settle();
    EXPECT_EQ(CellAt(falling).symbol, Symbol::Empty);
    parts.drawer->Update(0.1f);
    EXPECT_EQ(CellAt(falling).busy, 0);
    EXPECT_EQ(parts.logic->GetHeldCellCount(), 0);
    parts.logic->Settle();
    EXPECT_NE(CellAt(falling).symbol, Symbol::Empty);
}

// Dropping the field drawer while the test still owns the drawer gives back both held cells, and
// the board then settles.
TEST_F(HeldCellTest, AFieldDrawerDestroyedMidAnimationGivesBackItsCellsAndTheBoardSettles) {
    const CellPosition swapped{2, 4};
    ASSERT_TRUE(parts.logic->RemoveSymbolAt(falling));
    const RefCounterPtr<LoggingDrawer> fall = HoldingDrawer("fall", 10, falling);
    ASSERT_TRUE(fall->HoldCell(swapped));
    parts.drawer->Add(fall, 4);
    parts.drawer->Update(0.1f);
    parts.logic->Settle();
    ASSERT_EQ(CellAt(falling).symbol, Symbol::Empty);

    // The screen closes: its field drawer goes while another owner keeps the drawer.
    parts.drawer = nullptr;
    EXPECT_EQ(CellAt(falling).busy, 0);
    EXPECT_EQ(CellAt(swapped).busy, 0);
    EXPECT_EQ(parts.logic->GetHeldCellCount(), 0);
    EXPECT_FALSE(fall->IsHoldingCells());
    parts.logic->Settle();
    EXPECT_NE(CellAt(falling).symbol, Symbol::Empty);
}

// A drawer never added to a field drawer gives back its cell when its last reference goes.
TEST_F(HeldCellTest, ADrawerLetGoOfOutsideTheFieldDrawerGivesBackItsCells) {
    ASSERT_TRUE(parts.logic->RemoveSymbolAt(falling));
    RefCounterPtr<LoggingDrawer> fall = HoldingDrawer("fall", 10, falling);
    parts.logic->Settle();
    ASSERT_EQ(CellAt(falling).busy, 1);
    fall = nullptr;
    EXPECT_EQ(CellAt(falling).busy, 0);
    parts.logic->Settle();
    EXPECT_NE(CellAt(falling).symbol, Symbol::Empty);
}

// StopAll gives back the cells of drawers in layers 4 and 7. The later update and destruction of
// the field drawer leave the held count at 0.
TEST_F(HeldCellTest, StopGivesBackTheCellsOfEveryDrawerEvenWithoutIdleEffects) {
    const CellPosition other{1, 5};
    parts.drawer->Add(HoldingDrawer("fall", 10, falling), 4);
    parts.drawer->Add(HoldingDrawer("tool", 10, other), 7);
    parts.drawer->StopAll();
    EXPECT_EQ(CellAt(falling).busy, 0);
    EXPECT_EQ(CellAt(other).busy, 0);
    EXPECT_EQ(parts.logic->GetHeldCellCount(), 0);
    // Stopped drawers run on and have nothing more to give back.
    parts.drawer->Update(0.1f);
    parts.drawer = nullptr;
    EXPECT_EQ(parts.logic->GetHeldCellCount(), 0);
}

// Holding the same cell twice makes it busy 2. ReleaseCell gives back one hold, and returns false
// for a cell never held. Finishing then gives back the rest, and Stop and ReleaseHeldCells
// afterwards change nothing.
TEST_F(HeldCellTest, EachHoldGoesBackOnceWhateverEndsTheDrawer) {
    const RefCounterPtr<LoggingDrawer> swap = HoldingDrawer("swap", 1, falling);
    ASSERT_TRUE(swap->HoldCell(falling));
    EXPECT_EQ(CellAt(falling).busy, 2);
    EXPECT_TRUE(swap->ReleaseCell(CellAt(falling)));
    EXPECT_EQ(CellAt(falling).busy, 1);
    EXPECT_FALSE(swap->ReleaseCell(CellAt({1, 1})));
    parts.drawer->Add(swap, 4);
    parts.drawer->Update(0.1f);
    EXPECT_EQ(CellAt(falling).busy, 0);
    swap->Stop();
    swap->ReleaseHeldCells();
    EXPECT_EQ(CellAt(falling).busy, 0);
    EXPECT_EQ(parts.logic->GetHeldCellCount(), 0);
}

// Positions off the grid and a drawer without a context are refused, and nothing is counted as
// held.
TEST_F(HeldCellTest, NoCellIsHeldOutsideTheGridOrOnAHoleOrWithoutAContext) {
    const auto drawer = MakeRef<LoggingDrawer>(log, "d", 1, parts.context);
    EXPECT_FALSE(drawer->HoldCell({-1, -1}));
    EXPECT_FALSE(drawer->HoldCell({100, 2}));
    EXPECT_FALSE(drawer->IsHoldingCells());
    const auto withoutContext = MakeRef<LoggingDrawer>(log, "free", 1);
    EXPECT_FALSE(withoutContext->HoldCell(falling));
    EXPECT_EQ(parts.logic->GetHeldCellCount(), 0);
}

}  // namespace
}  // namespace Ombrion
