/*
 * Tests two cell drawers. The minigame marker holds every board cell while its sprite slides to
 * its place, and lets them go once it arrives, is stopped, is dropped or cannot move. The symbol
 * replacement rewrites every cell of one symbol to another and holds those cells through the
 * disappear animation and the new ball's appearance. The marker tests build a fresh
 * SymbolBoardTestBed per case from MarkerObjects' screen data. The replace tests read the held
 * cells and the ball animation drawers in the field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallAnimation.h"
#include "game/board/cells/CellDrawerMinigameMarker.h"
#include "game/board/cells/CellDrawerReplaceSymbols.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/SymbolBoardTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;
using testing::Cells;
using testing::SymbolBoardTestBed;

// The marker sprite "gfx/board/marker" with the given translation and
// speeds, and the marker emitter of the trail effect.
std::string MarkerObjects(const std::string& translation, const std::string& speeds) {
    // The translation is the marker's starting offset from its place. The speeds are spliced in as
    // raw XML so that a case can leave them out. The emitter section is written with Enabled
    // false, and the tests check that it is shown only once the marker is in place.
    return "<TSpriteAni><MinigameMarker><Source>gfx/board/marker</Source><Translation>" + translation +
           "</Translation>" + speeds +
           "</MinigameMarker></TSpriteAni><TParticleEmitter><MinigameMarker><Enabled>false</Enabled>"
           "<Source>fx/trail.ptc</Source><EmitterName>Trail</EmitterName></MinigameMarker></"
           "TParticleEmitter>";
}

class MinigameMarkerTest : public ::testing::Test {
protected:
    // Ignores its argument and finds the sprite named MinigameMarker among the screen's objects.
    // The y of its summed translations is how far it still is from its place, e.g. -150 when it is
    // halfway from -300.
    float Offset(const CellDrawerMinigameMarker& /*marker*/) const {
        RefCounterPtr<kol::TSpriteBase> sprite;
        EXPECT_TRUE(bed_->Context()->GetScreen().GetObjects().FindObjectRecursive("MinigameMarker", sprite));
        return kol::SumPlacementOffsets(sprite->GetSprite()->GetPlacement().translations).y;
    }
    void MakeBed(const std::string& objects) {
        // The old bed is destroyed before the new one is built, so two beds never exist at once.
        bed_.reset();
        // The writer adds a 20 x 10 picture at the marker's source path before the screen is made
        // from the data.
        bed_ = std::make_unique<SymbolBoardTestBed>("", objects, [](const kol::testing::DataFolder& data) {
            kol::testing::WriteDataPicture(data, "gfx/board/marker",
                                           kol::testing::MakeFilledPicture(20, 10, {200, 200, 0, 255}));
        });
    }
    size_t HeldCount() const { return bed_->HeldCells().size(); }
    // Counts every cell of the field, not only the real 5 x 5; HeldCount is compared with it
    // because the marker holds them all.
    size_t GridSize() const {
        const Field& field = bed_->Logic().GetField();
        return static_cast<size_t>(field.GetWidth() * field.GetHeight());
    }

    std::unique_ptr<SymbolBoardTestBed> bed_;
};

TEST_F(MinigameMarkerTest, TheMarkerSlidesIntoPlaceWhileTheBoardIsHeldThenShowsItsEffect) {
    MakeBed(MarkerObjects("0,-300", "<MoveInSpeed>600</MoveInSpeed><MoveOutSpeed>300</MoveOutSpeed>"));
    const auto marker = MakeRef<CellDrawerMinigameMarker>(bed_->Context());
    EXPECT_EQ(HeldCount(), GridSize());

    // At 600 per second, 0.25 s covers 150 of the 300, so the board is still held and the emitter
    // hidden.
    EXPECT_TRUE(marker->Update(0.25f));
    EXPECT_FLOAT_EQ(Offset(*marker), -150.0f);
    EXPECT_EQ(HeldCount(), GridSize());
    EXPECT_FALSE(marker->IsEmitterShown());

    // In total 0.55 s would cover 330, so the offset stops at 0. The marker is then in place and
    // neither the bed nor the logic has a held cell.
    EXPECT_TRUE(marker->Update(0.3f));
    EXPECT_FLOAT_EQ(Offset(*marker), 0.0f);
    EXPECT_TRUE(marker->IsInPlace());
    EXPECT_TRUE(marker->IsEmitterShown());
    EXPECT_EQ(HeldCount(), 0u);
    EXPECT_EQ(bed_->Logic().GetHeldCellCount(), 0);

    // At the middle of the board's width, 2.5 cells down.
    RefCounterPtr<kol::TSpriteBase> sprite;
    ASSERT_TRUE(bed_->Context()->GetScreen().GetObjects().FindObjectRecursive("MinigameMarker", sprite));
    const float width = static_cast<float>(bed_->Logic().GetField().GetWidth());
    EXPECT_EQ(sprite->GetSprite()->GetPlacement().positions[0],
              bed_->Context()->CellToScreen({width * 0.5f, 2.5f}));

    // Stopped at the end of the level, it slides back to where it started.
    marker->Stop();
    EXPECT_FALSE(marker->IsEmitterShown());
    // Moving out at 300 per second, 0.5 s brings the marker to -150. One more second would pass
    // -300, so it stops there and stays on later updates, while Update keeps returning true.
    EXPECT_TRUE(marker->Update(0.5f));
    EXPECT_FLOAT_EQ(Offset(*marker), -150.0f);
    EXPECT_TRUE(marker->Update(1.0f));
    EXPECT_FLOAT_EQ(Offset(*marker), -300.0f);
    EXPECT_TRUE(marker->Update(1.0f));
    EXPECT_FLOAT_EQ(Offset(*marker), -300.0f);
    // Stopping does not take the board again once it has been released.
    EXPECT_EQ(HeldCount(), 0u);
}

// Screen data under which the marker never reaches its place by moving must
// not hold the board for good.
TEST_F(MinigameMarkerTest, AMarkerThatCannotMoveInReleasesTheBoardAtItsFirstUpdate) {
    const struct {
        const char* name;
        std::string objects;
    } cases[] = {
        {"no speed", MarkerObjects("0,-300", "")},
        {"a speed below 0", MarkerObjects("0,-300", "<MoveInSpeed>-10</MoveInSpeed>")},
        {"starting in place", MarkerObjects("0,0", "<MoveInSpeed>600</MoveInSpeed>")},
        {"starting below its place", MarkerObjects("0,40", "<MoveInSpeed>600</MoveInSpeed>")},
    };
    // In each case the marker cannot close the gap: it has no speed, a negative speed, no offset,
    // or a positive offset. One update of 0.1 s then counts it as in place and releases every
    // cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBed(c.objects);
        const auto marker = MakeRef<CellDrawerMinigameMarker>(bed_->Context());
        EXPECT_EQ(HeldCount(), GridSize());
        EXPECT_TRUE(marker->Update(0.1f));
        EXPECT_TRUE(marker->IsInPlace());
        EXPECT_EQ(HeldCount(), 0u);
    }
}

TEST_F(MinigameMarkerTest, WithoutTheMarkerSpriteTheDrawerEndsAndGivesTheBoardBack) {
    MakeBed("");
    const auto marker = MakeRef<CellDrawerMinigameMarker>(bed_->Context());
    // With no screen objects the sprite is missing, so the first update returns false and no cell
    // stays held.
    EXPECT_FALSE(marker->Update(0.1f));
    EXPECT_EQ(HeldCount(), 0u);
}

TEST_F(MinigameMarkerTest, AMarkerDroppedOrStoppedBeforeItArrivesGivesTheBoardBack) {
    MakeBed(MarkerObjects("0,-300", "<MoveInSpeed>600</MoveInSpeed>"));
    auto marker = MakeRef<CellDrawerMinigameMarker>(bed_->Context());
    // 0.1 s at 600 covers only 60 of the 300, so in both halves of the test the marker is still on
    // its way.
    marker->Update(0.1f);
    // Dropping the last reference destroys the drawer, and its held cells are released by then.
    marker = nullptr;
    EXPECT_EQ(HeldCount(), 0u);

    marker = MakeRef<CellDrawerMinigameMarker>(bed_->Context());
    marker->Update(0.1f);
    // Stop before arrival also releases the board and keeps the emitter hidden.
    marker->Stop();
    EXPECT_EQ(HeldCount(), 0u);
    EXPECT_FALSE(marker->IsEmitterShown());
}

// Counts the drawers in layer 0 that are CellDrawerBallAnimation, found by dynamic_cast. The
// replace test uses the count to see when the new balls' appear animations are running.
size_t CountBallAnimations(const FieldDrawer& field) {
    const FieldDrawer::Layer& layer = field.GetLayer(0);
    return static_cast<size_t>(
        std::count_if(layer.begin(), layer.end(), [](const RefCounterPtr<CellDrawer>& drawer) {
            return dynamic_cast<const CellDrawerBallAnimation*>(drawer.Get()) != nullptr;
        }));
}

TEST(ReplaceSymbolsTest, EverySymbolOfTheKindChangesAtOnceAndItsCellIsHeldUntilTheNewBallAppears) {
    SymbolBoardTestBed bed;
    // The 100s sit at (2, 2) chained, at (4, 3) marked as matched and at (5, 5). The joker at (3,
    // 3) is not of the replaced kind.
    bed.SetBoard({"_____", "_L___", "__4M_", "_____", "____."});
    // (2, 3) already holds the target 101, so it is not among the changed cells.
    bed.CellAt({2, 3}).symbol = 101;
    const Cells changed{{2, 2}, {4, 3}, {5, 5}};
    // The symbols change in the constructor, before any update, as the checks just after it show.
    // Adding the drawer to the field lets Field().Update drive it.
    const auto replace = MakeRef<CellDrawerReplaceSymbols>(bed.Context(), 100, 101);
    bed.Field().Add(replace, CellDrawerReplaceSymbols::kFieldLayer);
    for (const CellPosition& cell : changed) {
        EXPECT_EQ(bed.CellAt(cell).symbol, 101);
        EXPECT_FALSE(bed.CellAt(cell).HasFlag(CellFlag::Matched));
    }
    EXPECT_EQ(bed.CellAt({2, 2}).lock, 1);
    EXPECT_EQ(bed.CellAt({3, 3}).symbol, Symbol::JokerM4);
    EXPECT_EQ(bed.HeldCells(), changed);

    // The disappear animations take 0.5 s; then the new balls appear.
    bed.Field().Update(0.25f);
    EXPECT_EQ(bed.HeldCells(), changed);
    EXPECT_EQ(CountBallAnimations(bed.Field()), 0u);
    // 0.25 + 0.3 = 0.55 s passes the 0.5 s of the disappear animations. The extra update of 0 s
    // advances the field once more without time before the new ball animations are counted.
    bed.Field().Update(0.3f);
    bed.Field().Update(0.0f);
    EXPECT_EQ(CountBallAnimations(bed.Field()), changed.size());
    for (const CellPosition& cell : changed) {
        RefCounterPtr<CellDrawerBall> ball;
        ASSERT_TRUE(FindBallDrawer(bed.Field(), cell, ball));
        EXPECT_EQ(ball->GetSymbol(), 101);
    }
    EXPECT_EQ(bed.HeldCells(), changed);
    // Ten frames of 0.1 s cover the bed's appear animations of four frames of 0.125 s (0.5 s),
    // after which neither the bed nor the logic holds a cell.
    for (int frame = 0; frame < 10; ++frame) {
        bed.Field().Update(0.1f);
    }
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
}

TEST(ReplaceSymbolsTest, ASymbolNotOnTheBoardChangesNothingAndTheDrawerEndsAtOnce) {
    SymbolBoardTestBed bed;
    bed.SetBoard({".....", ".....", ".....", ".....", "....."});
    const auto replace = MakeRef<CellDrawerReplaceSymbols>(bed.Context(), 102, 101);
    // The board holds only 100, so a replacement of 102 finds no cell, and its first update
    // returns false with nothing changed or held.
    EXPECT_FALSE(replace->Update(0.0f));
    EXPECT_EQ(bed.CellAt({3, 3}).symbol, 100);
    EXPECT_TRUE(bed.HeldCells().empty());
}

TEST(ReplaceSymbolsTest, ACellWhoseBallHasNoImageChangesUnseenAndIsNotHeld) {
    SymbolBoardTestBed bed;
    bed.SetBoard({"_____", "_____", "__.__", "_____", "_____"});
    RefCounterPtr<CellDrawerBall> ball;
    ASSERT_TRUE(FindBallDrawer(bed.Field(), {3, 3}, ball));
    // With the ball drawer of (3, 3) removed, the cell still changes to 101 but is never held, and
    // the drawer ends at its first update.
    bed.Field().Remove(*ball);
    const auto replace = MakeRef<CellDrawerReplaceSymbols>(bed.Context(), 100, 101);
    EXPECT_EQ(bed.CellAt({3, 3}).symbol, 101);
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_FALSE(replace->Update(0.0f));
}

TEST(ReplaceSymbolsTest, AReplacementDroppedInTheMiddleGivesBackItsCells) {
    SymbolBoardTestBed bed;
    bed.SetBoard({"_____", "_____", "__.._", "_____", "_____"});
    auto replace = MakeRef<CellDrawerReplaceSymbols>(bed.Context(), 100, 101);
    replace->Update(0.1f);
    EXPECT_EQ(bed.HeldCells(), (Cells{{3, 3}, {4, 3}}));
    // The two cells are still held mid-animation, and dropping the drawer's last reference
    // releases them.
    replace = nullptr;
    EXPECT_TRUE(bed.HeldCells().empty());
}

}  // namespace
}  // namespace Ombrion
