/*
 * Tests the board drawers for tiles and border pieces. The fixture writes two atlases once, and
 * each MakeParts call rewrites the match screen, then builds the board context and field drawer
 * for a 4 by 4 match. Each test makes drawers on that context, lets RecordDrawnQuads capture what
 * one Draw call sends to the renderer, and checks the quads' size, centre and rotation against
 * CellToScreen. Border drawers that share one PlacedBorderPieces list see each other's choices,
 * which is how the use-limit tests couple two neighbouring cells. RequireTileImages and
 * FieldDrawer::Sort are checked through the same screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Random.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;

// Tile images 4, 6 and 10 pixels wide, centred on their position, for the levels 0 to 2; border pieces 4
// wide (mask 1, one neighbour) and 6 wide (mask 3, two neighbours), both 8 high.
constexpr const char* kTileAtlas = "gfx/board/tiles";
constexpr const char* kTileImages =
    "<TImage><Tile0><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_0</"
    "Sprite><Center>0.5,0.5</Center></Tile0>"
    "<Tile1><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_1</Sprite><Center>0.5,0.5</"
    "Center></Tile1>"
    "<Tile2><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_2</Sprite><Center>0.5,0.5</"
    "Center></Tile2></TImage>";
// The field's centre and cell size are what CellToScreen maps cells through, so every expected
// centre below follows from these two values.
constexpr const char* kProperties =
    "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>";

// Holds one test bed per test, so atlases and screens written in one test never reach another.
class TileAndBorderDrawerTest : public ::testing::Test {
protected:
    // The atlases must exist before MakeParts builds a screen that names them; the widths here are
    // the ones the drawing tests expect.
    TileAndBorderDrawerTest() {
        bed.WriteAtlas(kTileAtlas, {{"tile_0", 4}, {"tile_1", 6}, {"tile_2", 10}});
        bed.WriteAtlas(testing::BoardTestBed::kBorderAtlas, {{"border1", 4}, {"border2", 6}});
    }

    // The default border ids 1 and 3 give stored pieces for one neighbour on the left and for the
    // left and lower-left pair; a test passes other properties or ids to change the screen before
    // the parts are built.
    testing::BoardParts MakeParts(
        const std::string& properties = kProperties,
        const std::string& border = "<Ids>1,3</Ids><Source>gfx/board/borders</Source>") {
        bed.WriteMatchScreen(properties, border, kTileImages);
        return testing::BoardParts(bed, testing::MakeMatchLogic(4, 4));
    }

    testing::BoardTestBed bed;
};

// Adding half a cell lands on the cell's middle: cell {2, 3} is mapped from the point (2.5, 3.5).
FloatPoint CellCentre(const FieldDrawContext& context, const CellPosition& cell) {
    return context.CellToScreen({cell.x + 0.5f, cell.y + 0.5f});
}

// Each case pairs a level with the width of its atlas image (4, 6, 10); the height is 8 for all,
// from the atlas.
TEST_F(TileAndBorderDrawerTest, ATileDrawsTheImageOfItsLevelCentredOnItsCell) {
    const testing::BoardParts parts = MakeParts();
    const struct {
        int32_t level;
        CellPosition cell;
        float width;
    } cases[] = {{0, {1, 1}, 4.0f}, {1, {2, 3}, 6.0f}, {2, {4, 2}, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto tile = MakeRef<CellDrawerTile>(c.cell, parts.context, c.level);
        EXPECT_EQ(tile->GetCellPosition(), c.cell);
        EXPECT_EQ(tile->GetTileLevel(), c.level);
        // A true result means the drawer stays on the field; a tile that is not being destroyed
        // keeps returning true.
        EXPECT_TRUE(tile->Update(0.1f));
        const auto quads = testing::RecordDrawnQuads(bed.GetBed(), [&] { tile->Draw(); });
        ASSERT_EQ(quads.size(), 1u);
        const kol::FloatRect bounds = testing::QuadBounds(quads[0]);
        EXPECT_FLOAT_EQ(bounds.right - bounds.left, c.width);
        EXPECT_FLOAT_EQ(bounds.bottom - bounds.top, 8.0f);
        EXPECT_EQ(testing::QuadCentre(quads[0]), CellCentre(*parts.context, c.cell));
        EXPECT_FALSE(tile->IsHoldingCells());
    }
}

// Level 3 has no Tile3 object in kTileImages, so building the drawer throws instead of drawing
// nothing.
TEST_F(TileAndBorderDrawerTest, ATileLevelWithoutItsImageIsRefused) {
    const testing::BoardParts parts = MakeParts();
    EXPECT_THROW(MakeRef<CellDrawerTile>(CellPosition{1, 1}, parts.context, 3), kol::Exception);
}

// A hit makes the drawer of the level below: the screen must have every
// level's image before play, not only those of the board's start.
TEST_F(TileAndBorderDrawerTest, EveryLevelUpToTheHighestNeedsItsImage) {
    // Lacks Tile1 but keeps Tile0 and Tile2, so only a highest level of 1 or more reaches the gap.
    const std::string withoutLevel1 =
        "<TImage><Tile0><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_0</"
        "Sprite></Tile0><Tile2><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_2</"
        "Sprite></Tile2></TImage>";
    // A highest level of -1 needs no image; 3 with the full set fails on Tile3; 0 without Tile1
    // passes, since only Tile0 is needed; 2 without Tile1 fails on Tile1.
    const struct {
        const char* images;
        int32_t highest;
        const char* missing;
    } cases[] = {
        {kTileImages, -1, nullptr},          {kTileImages, 2, nullptr},           {kTileImages, 3, "Tile3"},
        {withoutLevel1.c_str(), 0, nullptr}, {withoutLevel1.c_str(), 2, "Tile1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        bed.WriteMatchScreen(kProperties, "<Ids>1,3</Ids><Source>gfx/board/borders</Source>", c.images);
        const RefCounterPtr<MatchResourceScreen> screen = bed.MakeScreen();
        if (c.missing == nullptr) {
            EXPECT_NO_THROW(RequireTileImages(*screen, c.highest));
            continue;
        }
        try {
            RequireTileImages(*screen, c.highest);
            ADD_FAILURE() << "no error for " << c.missing;
        } catch (const kol::Exception& error) {
            // The error has to name the missing object, which is what tells a content author which
            // level lacks its image.
            EXPECT_NE(error.GetMessage().find(std::string("ObjectName = ") + c.missing), std::string::npos)
                << error.GetMessage();
        }
    }
}

// At 0.1 s a frame, a destroy time of 0.5 gives 4 updates that keep the tile and a fifth that ends
// it; 1 second gives 9. Zero or a negative time ends the tile on the first update after
// SetDestroying.
TEST_F(TileAndBorderDrawerTest, AHitTileFadesWithinTheDestroyTimeAndEnds) {
    const struct {
        const char* destroyTime;
        int updatesRunning;
    } cases[] = {{"0.5", 4}, {"1", 9}, {"0", 0}, {"-1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destroyTime);
        const testing::BoardParts parts =
            MakeParts(std::string(kProperties) + "<TileDestroyTime>" + c.destroyTime + "</TileDestroyTime>");
        const auto tile = MakeRef<CellDrawerTile>(CellPosition{1, 1}, parts.context, 1);
        // Twenty plain updates first show that a tile never ends by itself before it is hit.
        for (int frame = 0; frame < 20; ++frame) {
            ASSERT_TRUE(tile->Update(0.1f)) << "untouched tiles stay";
        }
        tile->SetDestroying();
        int running = 0;
        float lastAlpha = tile->GetImage().GetAlpha(0);
        // Each update that keeps the tile must lower the alpha strictly, so the fade never stalls
        // or brightens; the cap of 20 keeps a tile that never ends from looping forever.
        while (tile->Update(0.1f)) {
            ++running;
            ASSERT_LT(tile->GetImage().GetAlpha(0), lastAlpha);
            lastAlpha = tile->GetImage().GetAlpha(0);
            ASSERT_LE(running, 20) << "the tile never ends";
        }
        EXPECT_EQ(running, c.updatesRunning);
    }
}

// With only piece 1 on the screen, every border drawer uses the same sprite and differs only by
// its turn, so the order after Sort shows the rotation key alone.
TEST_F(TileAndBorderDrawerTest, TheFieldDrawerSortsTilesByLevelAndBordersByRotation) {
    const testing::BoardParts parts =
        MakeParts(kProperties, "<Ids>1</Ids><Source>gfx/board/borders</Source>");
    FieldDrawer& field = *parts.drawer;
    // Levels added as 2, 0, 1, 0 must come out as 0, 0, 1, 2, lowest first, with equal levels kept
    // together.
    for (const int32_t level : {2, 0, 1, 0}) {
        field.Add(MakeRef<CellDrawerTile>(CellPosition{1, level + 1}, parts.context, level),
                  FieldDrawer::kTileLayer);
    }
    // The piece stored for mask 1 turned by 180, 0, 270 and 90 degrees.
    const auto placed = std::make_shared<PlacedBorderPieces>();
    for (const int32_t mask : {16, 1, 64, 4}) {
        field.Add(MakeRef<CellDrawerBorder>(CellPosition{0, 1}, parts.context, mask, placed),
                  FieldDrawer::kBorderLayer);
    }
    field.Sort();

    std::vector<int32_t> levels;
    for (const RefCounterPtr<CellDrawer>& drawer : field.GetLayer(FieldDrawer::kTileLayer)) {
        levels.push_back(dynamic_cast<const CellDrawerTile&>(*drawer).GetTileLevel());
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 0, 1, 2}));
    std::vector<float> rotations;
    for (const RefCounterPtr<CellDrawer>& drawer : field.GetLayer(FieldDrawer::kBorderLayer)) {
        rotations.push_back(dynamic_cast<const CellDrawerBorder&>(*drawer).GetBorderRotation());
    }
    EXPECT_EQ(rotations, (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f}));
}

// Eight cases check that each mask maps to one of the two stored pieces and a turn in quarters:
// masks 1, 4, 16 and 64 use the 4-wide piece at 0, 90, 180 and 270 degrees, and 3, 12, 48 and 192
// use the 6-wide piece the same way.
TEST_F(TileAndBorderDrawerTest, ABorderDrawsThePieceOfItsMaskTurnedByQuarters) {
    const testing::BoardParts parts = MakeParts();
    const CellPosition cell{0, 2};
    // Neighbour bits: left 1, lower left 2, lower 4, lower right 8, right 16,
    // upper right 32, upper 64, upper left 128. Mask 1 is stored as border1
    // (4 wide), mask 3 as border2 (6 wide); the device turns a positive
    // rotation counter-clockwise on the screen, so the piece of a left
    // neighbour turned by 90 degrees faces a neighbour below.
    const struct {
        int32_t mask;
        float width;
        float rotation;
    } cases[] = {
        {1, 4, 0}, {4, 4, 90},  {16, 4, 180}, {64, 4, 270},
        {3, 6, 0}, {12, 6, 90}, {48, 6, 180}, {192, 6, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto border =
            MakeRef<CellDrawerBorder>(cell, parts.context, c.mask, std::make_shared<PlacedBorderPieces>());
        EXPECT_EQ(border->GetCellPosition(), cell);
        EXPECT_FLOAT_EQ(border->GetBorderRotation(), c.rotation);
        // The border sprite is drawn without interpolation.
        EXPECT_FALSE(border->GetSprite().GetInterpolation());
        EXPECT_TRUE(border->Update(0.1f));
        const auto quads = testing::RecordDrawnQuads(bed.GetBed(), [&] { border->Draw(); });
        ASSERT_EQ(quads.size(), 1u);
        const kol::FloatRect bounds = testing::QuadBounds(quads[0]);
        // Turned quads are compared with a tolerance because their corners come from a rotation in
        // floating point.
        EXPECT_NEAR(bounds.right - bounds.left, c.width, 1e-3f);
        EXPECT_NEAR(bounds.bottom - bounds.top, 8.0f, 1e-3f);
        const FloatPoint centre = testing::QuadCentre(quads[0]);
        const FloatPoint expected = CellCentre(*parts.context, cell);
        EXPECT_NEAR(centre.x, expected.x, 1e-3f);
        EXPECT_NEAR(centre.y, expected.y, 1e-3f);
        // The quad turns about its own centre, which is the cell's centre, so a turned piece stays
        // on its cell.
        EXPECT_FLOAT_EQ(quads[0].rotation, c.rotation);
        EXPECT_EQ(quads[0].rotationCentre, centre);
    }
}

// The frame drawers fade the border pieces through their sprites' alpha: the
// border's own update and draw keep what they set.
TEST_F(TileAndBorderDrawerTest, ABorderIsDrawnWithTheAlphaTheFrameGaveIt) {
    const testing::BoardParts parts = MakeParts();
    const auto border = MakeRef<CellDrawerBorder>(CellPosition{0, 2}, parts.context, 1,
                                                  std::make_shared<PlacedBorderPieces>());
    auto& renderer = static_cast<kol::testing::RecordingRenderer&>(*bed.GetBed().GetContext().GetRenderer());
    const struct {
        float alpha;
        std::vector<uint8_t> drawnAlphas;
    } cases[] = {{1.0f, {255}}, {0.5f, {127}}, {0.0f, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        border->GetSprite().SetAlpha(c.alpha, 0);
        EXPECT_TRUE(border->Update(0.1f));
        // Clearing the record before each frame leaves only this Draw call's output to compare.
        renderer.draws.clear();
        renderer.BeginFrame();
        border->Draw();
        renderer.EndFrame();
        std::vector<uint8_t> alphas;
        for (const kol::testing::RecordedDraw& draw : renderer.draws) {
            alphas.push_back(draw.state.color.alpha);
        }
        EXPECT_EQ(alphas, c.drawnAlphas);
    }
}

// The two cells are neighbours and share one list, so the second drawer sees the first one's
// choice. Whenever a seed makes the first take index 0, the second must take index 1. The list
// never holds more than one entry here, and at least one of the 16 seeds has to draw the limited
// piece first, or the test proves nothing.
TEST_F(TileAndBorderDrawerTest, ALimitedPieceIsNotPlacedNearItsOwnKindWhileAnotherFits) {
    // Mask 1 is drawn by border1 upright or by border2 (stored for mask 64) turned.
    const testing::BoardParts parts = MakeParts(
        kProperties, "<Ids>1,64</Ids><Source>gfx/board/borders</Source><BorderUseLimit>0:2</BorderUseLimit>");
    int limitedFirst = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        // Seeding the engine's random source makes each drawer's choice repeatable for a given
        // seed.
        kol::SeedRandom(seed);
        const auto placed = std::make_shared<PlacedBorderPieces>();
        const auto first = MakeRef<CellDrawerBorder>(CellPosition{0, 1}, parts.context, 1, placed);
        const auto second = MakeRef<CellDrawerBorder>(CellPosition{0, 2}, parts.context, 1, placed);
        if (first->GetImageIndex() == 0) {
            ++limitedFirst;
            EXPECT_EQ(second->GetImageIndex(), 1) << seed;
        }
        ASSERT_LE(placed->size(), 1u);
    }
    EXPECT_GT(limitedFirst, 0) << "the seeds never drew the limited piece first";
}

// With both pieces limited, the second drawer finds no candidate it may use, takes the first one
// anyway, and leaves it out of the list, so only the first drawer's entry is there.
TEST_F(TileAndBorderDrawerTest, WhenEveryCandidateIsRefusedTheFirstIsTaken) {
    const testing::BoardParts parts =
        MakeParts(kProperties,
                  "<Ids>1,64</Ids><Source>gfx/board/borders</Source><BorderUseLimit>0,1:3</BorderUseLimit>");
    const auto placed = std::make_shared<PlacedBorderPieces>();
    const auto first = MakeRef<CellDrawerBorder>(CellPosition{0, 1}, parts.context, 1, placed);
    const auto second = MakeRef<CellDrawerBorder>(CellPosition{0, 2}, parts.context, 1, placed);
    ASSERT_EQ(placed->size(), 1u) << "a refused piece taken after all is not counted";
    EXPECT_EQ((*placed)[0].imageIndex, first->GetImageIndex());
    EXPECT_EQ((*placed)[0].cell, (CellPosition{0, 1}));
    EXPECT_EQ(second->GetCellPosition(), (CellPosition{0, 2}));
}

// Mask 5 is the left and lower neighbours together. No quarter turn of mask 1 (giving 4, 16, 64)
// or of mask 3 (giving 12, 48, 192) yields it, so construction throws.
TEST_F(TileAndBorderDrawerTest, AMaskThatNoPieceDrawsIsRefused) {
    const testing::BoardParts parts = MakeParts();
    EXPECT_THROW(MakeRef<CellDrawerBorder>(CellPosition{0, 1}, parts.context, 5,
                                           std::make_shared<PlacedBorderPieces>()),
                 kol::Exception);
}

}  // namespace
}  // namespace Ombrion
