/*
 * Checks how FieldDrawContext maps between cell coordinates and screen points on 5 by 5 boards.
 * The mapping is derived from the field centre, cell size, frame width and empty border cells, and
 * can be shifted by SetFieldCenter, whose horizontal part is held back at the screen margin.
 * Further tests cover the minigame values for empty cells, window pixels passed through the
 * screen's world projection, and refusal of bad cell sizes or a missing animation entry.
 * RoundPoint is checked on its own. Each fixture test writes a match screen before building its
 * parts.
 */
#include "game/board/field/FieldDrawContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;

// Boards of 5 x 5 real cells: the grid is 7 columns (a border column at each
// side) by 6 rows (a border row at the top).
class FieldDrawContextTest : public ::testing::Test {
protected:
    // Writes the match screen with the given properties and screen keys, then builds parts on a 5
    // by 5 logic, a minigame one when asked.
    testing::BoardParts MakeParts(const std::string& properties, bool minigame = false,
                                  const std::string& screenKeys = "") {
        bed.WriteMatchScreen(properties, "<Ids>1</Ids><Source>gfx/board/borders</Source>", screenKeys);
        return testing::BoardParts(bed, testing::MakeMatchLogic(5, 5, minigame));
    }

    testing::BoardTestBed bed;
};

struct CellToScreenCase {
    FloatPoint cell;
    FloatPoint screen;
};

struct ScreenToCellCase {
    FloatPoint screen;
    CellPosition cell;
};

// The whole 7 by 6 grid of 40-pixel cells is 280 by 240, so the origin is 512 - 140 = 372 and 384
// - 120 = 264. Cell point (3.5, 3) then lands on the centre.
TEST_F(FieldDrawContextTest, SquareCellsOfAWholeBoardLieCentredOnTheFieldCentre) {
    const testing::BoardParts parts =
        MakeParts("<FieldCenterPosition>512,384</FieldCenterPosition><CellSize>40</CellSize>");
    const FieldDrawContext& context = *parts.context;
    EXPECT_EQ(context.GetCellSize(), (FloatPoint{40.0f, 40.0f}));
    EXPECT_EQ(context.GetFieldOrigin(), (FloatPoint{372.0f, 264.0f}));
    EXPECT_EQ(context.GetFieldOffset(), (FloatPoint{0.0f, 0.0f}));

    // A cell point maps to origin + offset + point * size, linearly, so points outside the grid
    // work too: (-1, -0.5) gives 372 - 40 = 332 and 264 - 20 = 244.
    const std::vector<CellToScreenCase> toScreen{
        {{0.0f, 0.0f}, {372.0f, 264.0f}},   {{1.0f, 0.0f}, {412.0f, 264.0f}},
        {{0.0f, 1.0f}, {372.0f, 304.0f}},   {{3.5f, 3.0f}, {512.0f, 384.0f}},
        {{6.0f, 5.0f}, {612.0f, 464.0f}},   {{7.0f, 6.0f}, {652.0f, 504.0f}},
        {{-1.0f, -0.5f}, {332.0f, 244.0f}},
    };
    for (const CellToScreenCase& c : toScreen) {
        EXPECT_EQ(context.CellToScreen(c.cell), c.screen) << c.cell.x << ", " << c.cell.y;
    }
    // ScreenToCell floors the cell units, so 371.5 gives column -1. Screen (0,0) gives (-372/40,
    // -264/40) = (-9.3, -6.6), floored to (-10, -7). Values far out are held at the int32 limits.
    const std::vector<ScreenToCellCase> toCell{
        {{372.0f, 264.0f}, {0, 0}},  {{371.5f, 264.0f}, {-1, 0}},
        {{372.0f, 263.5f}, {0, -1}}, {{411.9f, 303.9f}, {0, 0}},
        {{412.0f, 304.0f}, {1, 1}},  {{512.0f, 384.0f}, {3, 3}},
        {{651.9f, 503.9f}, {6, 5}},  {{652.0f, 504.0f}, {7, 6}},
        {{0.0f, 0.0f}, {-10, -7}},   {{1e30f, -1e30f}, {2147483647, -2147483647 - 1}},
    };
    for (const ScreenToCellCase& c : toCell) {
        EXPECT_EQ(context.ScreenToCell(c.screen), c.cell) << c.screen.x << ", " << c.screen.y;
    }
}

// With 48 by 36 cells and a 6-pixel frame the visible block is 252 by 192. The origin is 500 - 126
// = 374 and 300 - 96 = 204, the frame's outer corner. MinigameEmptyCellsLeft is ignored on a
// normal board.
TEST_F(FieldDrawContextTest, OblongCellsWithEmptyCellsAndAFrameCentreTheVisibleCells) {
    // Visible: columns 1 to 5 and rows 1 to 5 of the grid, 240 x 180 pixels.
    testing::BoardParts parts = MakeParts(
        "<FieldCenterPosition>500,300</FieldCenterPosition><CellSize>48,36</CellSize><FrameWidth>6</"
        "FrameWidth>"
        "<EmptyCellsLeft>1</EmptyCellsLeft><EmptyCellsRight>1</EmptyCellsRight><EmptyCellsTop>1</"
        "EmptyCellsTop>"
        "<MinigameEmptyCellsLeft>3</MinigameEmptyCellsLeft>");
    FieldDrawContext& context = *parts.context;
    EXPECT_EQ(context.GetEmptyCells().left, 1);
    EXPECT_EQ(context.GetEmptyCells().right, 1);
    EXPECT_EQ(context.GetEmptyCells().top, 1);
    EXPECT_EQ(context.GetEmptyCells().bottom, 0);
    EXPECT_EQ(context.GetFrameWidth(), 6.0f);
    EXPECT_EQ(context.GetFieldOrigin(), (FloatPoint{374.0f, 204.0f}));

    // A zero shift gives offset (-42, -30): one skipped cell less the frame. Cell (1,1) then
    // starts at 374 - 42 + 48 = 380 and 204 - 30 + 36 = 210, just inside the frame.
    context.SetFieldCenter({0.0f, 0.0f});
    EXPECT_EQ(context.GetFieldOffset(), (FloatPoint{-42.0f, -30.0f}));
    const std::vector<CellToScreenCase> toScreen{
        {{1.0f, 1.0f}, {380.0f, 210.0f}}, {{0.0f, 0.0f}, {332.0f, 174.0f}}, {{3.5f, 3.5f}, {500.0f, 300.0f}},
        {{6.0f, 6.0f}, {620.0f, 390.0f}}, {{2.0f, 1.5f}, {428.0f, 228.0f}},
    };
    for (const CellToScreenCase& c : toScreen) {
        EXPECT_EQ(context.CellToScreen(c.cell), c.screen) << c.cell.x << ", " << c.cell.y;
    }
    // Flooring with offset origin (332, 174): 427.9 - 332 = 95.9 is under two 48-pixel cells and
    // 245.9 - 174 = 71.9 is under two 36-pixel cells, so (1,1); the next pixel gives (2,2).
    const std::vector<ScreenToCellCase> toCell{
        {{380.0f, 210.0f}, {1, 1}}, {{379.5f, 210.0f}, {0, 1}}, {{331.5f, 173.5f}, {-1, -1}},
        {{500.0f, 300.0f}, {3, 3}}, {{619.9f, 389.9f}, {5, 5}}, {{620.0f, 390.0f}, {6, 6}},
        {{427.9f, 245.9f}, {1, 1}}, {{428.0f, 246.0f}, {2, 2}},
    };
    for (const ScreenToCellCase& c : toCell) {
        EXPECT_EQ(context.ScreenToCell(c.screen), c.cell) << c.screen.x << ", " << c.screen.y;
    }
}

// Each case sets the shift on the same context, so the offset is recomputed from the shift alone,
// not added to the last one.
TEST_F(FieldDrawContextTest, TheHorizontalShiftStopsAtTheMarginUnlessItGoesBeyondTheOverlap) {
    // The visible field is 5 x 48 + 2 x 6 = 252 pixels wide on a screen of
    // 1000: the margin beside the centred board is 374.
    testing::BoardParts parts = MakeParts(
        "<FieldCenterPosition>500,300</FieldCenterPosition><CellSize>48,36</CellSize><FrameWidth>6</"
        "FrameWidth>"
        "<MaxUIOverlap>30</MaxUIOverlap><EmptyCellsLeft>1</EmptyCellsLeft><EmptyCellsRight>1</"
        "EmptyCellsRight>"
        "<EmptyCellsTop>1</EmptyCellsTop>");
    FieldDrawContext& context = *parts.context;
    struct Case {
        FloatPoint shift;
        FloatPoint offset;  // the shift kept, less the skipped column and row and the frame (42, 30)
    };
    // The shift is rounded first: 100.5 becomes 101 and 59 = 101 - 42, while 50.4 becomes 50. A
    // shift from 374 up to 404 (margin plus MaxUIOverlap 30) is held at 374, giving 332. From 405
    // on, the shift is kept whole. Vertical and negative shifts are not held back in these cases.
    const std::vector<Case> cases{
        {{100.0f, 0.0f}, {58.0f, -30.0f}},    {{100.5f, 50.4f}, {59.0f, 20.0f}},
        {{374.0f, 0.0f}, {332.0f, -30.0f}},   {{390.0f, 0.0f}, {332.0f, -30.0f}},
        {{404.0f, 0.0f}, {332.0f, -30.0f}},   {{405.0f, 0.0f}, {333.0f, -30.0f}},
        {{500.0f, 900.0f}, {428.0f, 870.0f}}, {{-600.0f, -40.0f}, {-642.0f, -70.0f}},
        {{-0.5f, -0.5f}, {-42.0f, -30.0f}},
    };
    for (const Case& c : cases) {
        context.SetFieldCenter(c.shift);
        EXPECT_EQ(context.GetFieldOffset(), c.offset) << c.shift.x << ", " << c.shift.y;
    }
    context.SetFieldCenter({405.0f, 0.0f});
    // Origin 374, plus the kept offset 333, plus one 48-pixel cell for column 1.
    EXPECT_EQ(context.CellToScreen({1.0f, 1.0f}), (FloatPoint{374.0f + 333.0f + 48.0f, 210.0f}));
}

// The minigame flag goes to the match logic, and the context takes the Minigame values in place of
// the ordinary ones.
TEST_F(FieldDrawContextTest, AMinigameBoardTakesItsOwnEmptyCellsAndLiesHalfACellHigher) {
    const testing::BoardParts parts = MakeParts(
        "<FieldCenterPosition>512,384</FieldCenterPosition><CellSize>40</CellSize>"
        "<EmptyCellsLeft>2</EmptyCellsLeft><MinigameEmptyCellsLeft>1</MinigameEmptyCellsLeft>"
        "<MinigameEmptyCellsTop>1</MinigameEmptyCellsTop>",
        true);
    const FieldDrawContext& context = *parts.context;
    // Left is 1 although EmptyCellsLeft says 2.
    EXPECT_EQ(context.GetEmptyCells().left, 1);
    EXPECT_EQ(context.GetEmptyCells().top, 1);
    EXPECT_EQ(context.GetEmptyCells().right, 0);
    // Six visible columns and five rows: 240 x 200, then 20 higher.
    EXPECT_EQ(context.GetFieldOrigin(), (FloatPoint{392.0f, 264.0f}));
}

// The projection makes the world 2000 by 1500, so world and window points differ, as the ASSERT_NE
// confirms.
TEST_F(FieldDrawContextTest, WindowPixelsMapThroughTheScreensProjection) {
    const testing::BoardParts parts =
        MakeParts("<FieldCenterPosition>1000,750</FieldCenterPosition><CellSize>100</CellSize>", false,
                  "<WorldProjection><Width>2000</Width><Height>1500</Height></WorldProjection>");
    const FieldDrawContext& context = *parts.context;
    const kol::WorldMapping mapping =
        parts.screen->GetWorldProjection()->GetMapping(*bed.GetBed().GetContext().GetWindow());
    ASSERT_NE(mapping.world, mapping.window);
    // Each cell's centre goes out through the projection and must come back to the same cell
    // through WindowToCell.
    for (const CellPosition cell : {CellPosition{0, 0}, CellPosition{3, 2}, CellPosition{6, 5}}) {
        const kol::FloatPoint centre =
            context.CellToScreen({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
        EXPECT_EQ(context.WindowToCell(kol::MapWorldToWindow(centre, mapping)), cell) << cell.ToString();
    }
    // Half a cell before the grid's corner floors to cell (-1, -1).
    const kol::WindowPoint beforeBoard = kol::MapWorldToWindow(context.CellToScreen({-0.5f, -0.5f}), mapping);
    EXPECT_EQ(context.WindowToCell(beforeBoard), (CellPosition{-1, -1}));
}

TEST_F(FieldDrawContextTest, ACellSizeThatIsNotPositiveIsRefused) {
    // A missing size, zero, a negative component and 0.4 all fail with the same message naming the
    // Properties path.
    for (const char* size :
         {"", "<CellSize>0</CellSize>", "<CellSize>40,-2</CellSize>", "<CellSize>0.4</CellSize>"}) {
        bed.WriteMatchScreen(size);
        const kol::RefCounterPtr<MatchResourceScreen> screen = bed.MakeScreen();
        const auto drawer = kol::MakeRef<FieldDrawer>();
        EXPECT_EQ(kol::testing::ThrownMessage([&] {
                      kol::MakeRef<FieldDrawContext>(*screen, *drawer, testing::MakeMatchLogic(3, 3));
                  }),
                  "The cell size of the board is not positive: \"CellSize{ff}\" in "
                  "project/Screens/Match/Properties.")
            << size;
    }
}

TEST_F(FieldDrawContextTest, ABoardWithoutItsAnimationEntryIsRefused) {
    // Game data is replaced with an empty animation list and the loader cache cleared, so the
    // context cannot find its entry and throws.
    bed.GetBed().GetEnvironment().GetData().WriteGameData("xml/animations.xml", "<Animations/>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    bed.WriteMatchScreen("<CellSize>40</CellSize>");
    const kol::RefCounterPtr<MatchResourceScreen> screen = bed.MakeScreen();
    const auto drawer = kol::MakeRef<FieldDrawer>();
    EXPECT_EQ(kol::testing::ThrownMessage(
                  [&] { kol::MakeRef<FieldDrawContext>(*screen, *drawer, testing::MakeMatchLogic(3, 3)); }),
              "Animations screen 'development/Screens/MatchAnimations' is not found.");
}

// Each component rounds to the nearest whole number, halves upward: 0.5 gives 1, -0.5 gives 0, and
// -2.51 gives -3.
TEST(RoundPointTest, HalvesRoundUp) {
    EXPECT_EQ(RoundPoint({0.5f, -0.5f}), (FloatPoint{1.0f, 0.0f}));
    EXPECT_EQ(RoundPoint({2.49f, -2.51f}), (FloatPoint{2.0f, -3.0f}));
}

}  // namespace
}  // namespace Ombrion
