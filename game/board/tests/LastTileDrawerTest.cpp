/*
 * Checks the drawer that shows a cell's last tile. It plays a named animation on the tile's
 * graphic at the cell centre, leaves its field layer once the animation has ended and reports that
 * once through the match screen's OnLastTileShown event, naming itself and its cell. A move drawer
 * added on the same field retargets the last tile to a neighbouring cell at once, keeps that cell
 * busy and slides the draw offset back to zero over the 0.25 s ball move time. The fixture builds
 * the drawers through AddLastTile and MoveOn and records every shown event through a subscribed
 * ShownRecorder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "game/board/cells/CellDrawerLastTile.h"
#include "game/board/cells/CellDrawerMoveLastTile.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardDrawerTestSupport.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// What OnLastTileShown reported, and what a listener does meanwhile.
class ShownRecorder : public MatchScreenEventSink {
public:
    // Sender and cell are recorded before whileShown runs, so a listener that calls back into the
    // drawer sees this event already counted.
    void OnLastTileShown(CellDrawer& sender, const CellPosition& cell) override {
        senders.push_back(&sender);
        cells.push_back(cell);
        if (whileShown) {
            whileShown();
        }
    }

    std::vector<const CellDrawer*> senders;
    std::vector<CellPosition> cells;
    // Run from inside the event so a test can act while the drawer is still reporting; when empty,
    // nothing more is done.
    std::function<void()> whileShown;
};

class LastTileDrawerTest : public ::testing::Test {
protected:
    // Uses look 0 of symbol 100 as the tile graphic; the returned reference keeps the tile alive
    // for inspection after the field has dropped it.
    RefCounterPtr<CellDrawerLastTile> AddLastTile(const CellPosition& cell, const std::string& animation) {
        // The plain symbol: an even width keeps its centre on the cell's.
        BallImages images;
        bed.Context()->GetScreen().GetBallImages(100, images);
        const auto lastTile = MakeRef<CellDrawerLastTile>(bed.Context(), cell, images[0], animation);
        bed.Field().Add(lastTile, CellDrawerLastTile::kFieldLayer);
        return lastTile;
    }
    // Building the move is what retargets the tile: the move test checks the new cell straight
    // after this call, before any update.
    RefCounterPtr<CellDrawerMoveLastTile> MoveOn(const RefCounterPtr<CellDrawerLastTile>& lastTile,
                                                 const CellPosition& target) {
        const auto move = MakeRef<CellDrawerMoveLastTile>(lastTile, bed.Context(), target);
        bed.Field().Add(move, CellDrawerMoveLastTile::kFieldLayer);
        return move;
    }
    // Only the last tile's own layer is counted; zero means the field has dropped the tile, which
    // is how the tests see that it has ended.
    size_t LayerSize() const { return bed.Field().GetLayer(CellDrawerLastTile::kFieldLayer).size(); }

    // The move time sets how long a one-cell move takes, and the centre position places the field
    // on screen for CellToScreen.
    testing::BallTestBed bed{
        "<BallMoveTime>0.25</BallMoveTime><FieldCenterPosition>500,350</FieldCenterPosition>"};
    ShownRecorder shown;
    // Declared after shown, so the recorder exists before the subscription is made and outlives
    // it, members being destroyed in reverse order.
    kol::EventSubscription subscription{bed.Context()->GetScreen().GetMatchScreenEvents(), &shown};
};

TEST_F(LastTileDrawerTest, TheLastTileIsShownOnceItsAnimationHasEnded) {
    // Frames of 0.1 s; the animations last 0.25 s and 0.5 s.
    const struct {
        const char* animation;
        int framesRunning;
    } cases[] = {{"no_such_animation", 0}, {"symbol_destroy", 2}, {"symbol_destroy_4", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        // The recorder is shared by all cases, so it is emptied before each.
        shown.senders.clear();
        shown.cells.clear();
        const RefCounterPtr<CellDrawerLastTile> lastTile = AddLastTile({3, 2}, c.animation);
        int running = 0;
        while (LayerSize() > 0) {
            bed.Field().Update(0.1f);
            if (LayerSize() > 0) {
                ++running;
                // No event may go out while the tile is still on the field.
                EXPECT_TRUE(shown.cells.empty()) << running;
            }
            // Ten running frames bound the loop, so a tile that never leaves fails instead of
            // hanging.
            ASSERT_LE(running, 10) << "the last tile never ends";
        }
        EXPECT_EQ(running, c.framesRunning);
        // Exactly one event, and its sender is the last tile itself.
        EXPECT_EQ(shown.senders, (std::vector<const CellDrawer*>{lastTile.Get()}));
        EXPECT_EQ(shown.cells, (std::vector<CellPosition>{{3, 2}}));
    }
}

TEST_F(LastTileDrawerTest, AnUpdateWhileTheShownEventGoesOutNeitherEndsNorReportsAgain) {
    const RefCounterPtr<CellDrawerLastTile> lastTile = AddLastTile({3, 2}, "no_such_animation");
    std::vector<bool> nested;
    // The listener updates the tile again from inside the event and keeps what that nested update
    // returns.
    shown.whileShown = [&] { nested.push_back(lastTile->Update(0.1f)); };
    // With an unknown animation this first update ends the tile, so the event goes out inside it;
    // the outer call returns false, the nested one true, and only one cell is recorded.
    EXPECT_FALSE(lastTile->Update(0.1f));
    EXPECT_EQ(nested, (std::vector<bool>{true}));
    EXPECT_EQ(shown.cells.size(), 1u);
}

TEST_F(LastTileDrawerTest, TheAnimationPlaysOnTheGraphicDrawnAtItsCellsCentre) {
    const RefCounterPtr<CellDrawerLastTile> lastTile = AddLastTile({3, 2}, "symbol_destroy_4");
    bed.Field().Update(0.25f);
    // 0.25 s is halfway through the 0.5 s symbol_destroy_4, and the combined alpha is expected at
    // 0.5 there.
    EXPECT_NEAR(lastTile->GetGraphic().GetAlpha(kol::kCombinedComponent), 0.5f, 1e-4f);
    const auto quads = testing::RecordDrawnQuads(bed.Board().GetBed(), [&] { bed.Field().DrawLower(); });
    ASSERT_EQ(quads.size(), 1u);
    // Cell (3,2) has its centre at (3.5, 2.5) in cell units.
    EXPECT_EQ(testing::QuadCentre(quads[0]), bed.Context()->CellToScreen({3.5f, 2.5f}));
}

TEST_F(LastTileDrawerTest, AMoveGivesTheLastTileItsTargetAtOnceAndHoldsTheTargetUntilItArrives) {
    const struct {
        CellPosition target;
        kol::FloatPoint startOffset;
    } cases[] = {{{3, 3}, {0.0f, -1.0f}}, {{2, 2}, {1.0f, 0.0f}}, {{4, 2}, {-1.0f, 0.0f}}};
    for (const auto& c : cases) {
        // Traces the target as one number, 33 for (3,3).
        SCOPED_TRACE(c.target.x * 10 + c.target.y);
        const RefCounterPtr<CellDrawerLastTile> lastTile = AddLastTile({3, 2}, "symbol_destroy_6");
        const RefCounterPtr<CellDrawerMoveLastTile> move = MoveOn(lastTile, c.target);
        // The position changes on construction, before any update.
        EXPECT_EQ(lastTile->GetCellPosition(), c.target);
        EXPECT_EQ(lastTile->GetDrawOffset(), c.startOffset);
        // The target cell is held for the move and the cell left behind is free.
        EXPECT_EQ(bed.CellAt(c.target).busy, 1);
        EXPECT_EQ(bed.CellAt({3, 2}).busy, 0);

        // Half the 0.25 s move time halves the offset.
        bed.Field().Update(0.125f);
        EXPECT_EQ(lastTile->GetDrawOffset(), (kol::FloatPoint{c.startOffset.x / 2, c.startOffset.y / 2}));
        EXPECT_EQ(bed.CellAt(c.target).busy, 1);
        // Drawn where the move has brought it in this frame, after the last tile's own update.
        const auto quads = testing::RecordDrawnQuads(bed.Board().GetBed(), [&] { bed.Field().DrawLower(); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(testing::QuadCentre(quads[0]),
                  bed.Context()->CellToScreen(
                      {c.target.x + 0.5f + c.startOffset.x / 2, c.target.y + 0.5f + c.startOffset.y / 2}));

        // The second half completes the move: the offset is zero and the target cell is freed.
        bed.Field().Update(0.125f);
        EXPECT_TRUE(move->HasArrived());
        EXPECT_EQ(lastTile->GetDrawOffset(), (kol::FloatPoint{}));
        EXPECT_EQ(bed.CellAt(c.target).busy, 0);
        EXPECT_EQ(LayerSize(), 1u) << "the move ends, the last tile stays";
        // Removed so the next case starts with an empty layer.
        bed.Field().Remove(*lastTile);
    }
}

TEST_F(LastTileDrawerTest, AFallOverTwoCellsPassesTheLeftoverTimeOn) {
    const RefCounterPtr<CellDrawerLastTile> lastTile = AddLastTile({3, 1}, "symbol_destroy_6");
    RefCounterPtr<CellDrawerMoveLastTile> move = MoveOn(lastTile, {3, 2});
    // 0.3 s: the first cell is reached after 0.25 s, 0.05 s are left over.
    bed.Field().Update(0.3f);
    ASSERT_TRUE(move->HasArrived());
    // 0.3 s minus the 0.25 s move leaves 0.05 s, kept on the tile for the next move.
    EXPECT_NEAR(lastTile->GetLeftoverTime(), 0.05f, 1e-5f);
    // The next move starts with that leftover: -1 + 0.05 / 0.25 = -0.8 instead of -1.
    move = MoveOn(lastTile, {3, 3});
    EXPECT_NEAR(lastTile->GetDrawOffset().y, -0.8f, 1e-4f);
    EXPECT_EQ(bed.CellAt({3, 3}).busy, 1);
    // 0.2 s plus the 0.05 s carried over makes the full 0.25 s, so this move arrives too.
    bed.Field().Update(0.2f);
    EXPECT_TRUE(move->HasArrived());
    EXPECT_EQ(bed.CellAt({3, 3}).busy, 0);
    // Neither the cell passed through nor the end cell stays busy.
    EXPECT_EQ(bed.CellAt({3, 2}).busy, 0);
}

TEST_F(LastTileDrawerTest, TheShownEventNamesTheCellTheLastTileWasMovedTo) {
    const RefCounterPtr<CellDrawerLastTile> lastTile = AddLastTile({3, 1}, "symbol_destroy");
    MoveOn(lastTile, {3, 2});
    // At most five frames of 0.1 s; the loop stops as soon as the layer is empty.
    for (int frame = 0; frame < 5 && LayerSize() > 0; ++frame) {
        bed.Field().Update(0.1f);
    }
    // The cell named is the one the tile was moved to, not the one it was created on.
    EXPECT_EQ(shown.cells, (std::vector<CellPosition>{{3, 2}}));
}

}  // namespace
}  // namespace Ombrion
