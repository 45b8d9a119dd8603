// Draws a 5 x 5 board from the board atlas that the art tool generates from the
// recipes in data/art/board, read through the engine's atlas reader and
// graphic cache and drawn through the Direct3D 8 back end over the software
// device, and compares it byte for byte with the reference picture in
// tests/data. This is also where the tool's atlas and the engine's reader
// must agree. After a change to the board recipes or the drawing on purpose,
// rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/graphics/kol_graphics_tests --gtest_filter='BoardPictureTest.*'
//
// The same atlas drawn scaled into a smaller window, as the game's layout is
// on a small screen, must join its pieces without a seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAtlas.h"
#include "engine/platform/WorldProjection.h"
#include "engine/render/TexturePieces.h"
#include "engine/render/testing/SoftwareDXRenderer.h"

namespace kol {
namespace {

constexpr int kCell = 64;
constexpr int kRim = 12;
constexpr int kCells = 5;
constexpr int kSize = kRim * 2 + kCell * kCells;
const char* const kAtlas = "gfx/desktop/board";

// Runs kolart over the board recipes alone (the fastest art set that holds
// them) and writes its output below the data folder's plain files.
int GenerateBoardAtlas(const testing::LoaderDataFolder& data) {
    const std::filesystem::path recipes = std::filesystem::path(data.Root()) / "../recipes";
    std::filesystem::create_directories(recipes);
    std::filesystem::copy(std::filesystem::path(KOL_ART_RECIPES) / "board", recipes / "board");
    testing::WriteFileText((recipes / "art.xml").string(), "<Art><Atlas Folder=\"board\"/></Art>");

    return testing::RunProgram(
        {KOLART_PROGRAM, "--set", "desktop", recipes.string(), data.Root() + "/GameData"});
}

// What lies on one cell, bottom to top; empty names are left out.
struct Cell {
    const char* tile;
    const char* piece;
    const char* chain;
};

// The board row by row: ice of one to three layers, balls of every colour,
// the two jokers, a stone and a building stone, chains of one to three links,
// and two cells with nothing but the empty cell.
const Cell kBoard[kCells][kCells] = {
    {{"", "symbol_1", ""},
     {"tile_1", "symbol_5", ""},
     {"", "symbol_7", "chain_1"},
     {"tile_2", "", ""},
     {"", "symbol_3", ""}},
    {{"", "symbol_2", "chain_2"},
     {"", "symbol_joker_1", ""},
     {"tile_3", "symbol_4", ""},
     {"", "symbol_6", ""},
     {"tile_1", "symbol_1", "chain_3"}},
    {{"", "stone", ""},
     {"", "symbol_3", ""},
     {"", "", ""},
     {"tile_2", "symbol_2", "chain_1"},
     {"", "building_stone", ""}},
    {{"tile_3", "symbol_7", ""},
     {"", "symbol_4", "chain_3"},
     {"", "symbol_joker_2", ""},
     {"", "symbol_5", ""},
     {"", "symbol_6", "chain_2"}},
    {{"", "symbol_3", ""},
     {"tile_1", "symbol_1", "chain_2"},
     {"", "symbol_2", ""},
     {"tile_3", "", ""},
     {"", "symbol_7", ""}},
};

class BoardPictureTest : public ::testing::Test {
protected:
    // Draws the atlas entry with its untrimmed image's top-left corner at (x, y).
    void DrawEntry(const std::string& name, int x, int y) {
        IntRect rect;
        IntRect untrimmed;
        ASSERT_TRUE(atlas->FindSprite(name, rect, untrimmed)) << name;
        const RefCounterPtr<Sprite> sprite = MakeRef<Sprite>(dx.GetRenderer(), page, rect, untrimmed);
        sprite->SetInterpolation(false);
        sprite->GetPlacement().positions[0] = {static_cast<float>(x), static_cast<float>(y)};
        sprite->Draw();
        // The draw is batched: the sprite must live until the frame ends.
        drawn.push_back(sprite);
    }

    void DrawFrame() {
        const int far = kRim + kCell * kCells;
        DrawEntry("frame_corner_tl", 0, 0);
        DrawEntry("frame_corner_tr", far, 0);
        DrawEntry("frame_corner_bl", 0, far);
        DrawEntry("frame_corner_br", far, far);
        for (int i = 0; i < kCells; ++i) {
            const int along = kRim + i * kCell;
            DrawEntry("frame_top", along, 0);
            DrawEntry("frame_bottom", along, far);
            DrawEntry("frame_left", 0, along);
            DrawEntry("frame_right", far, along);
        }
    }

    void DrawCell(const Cell& cell, int x, int y) {
        for (const char* name : {"cell_empty", cell.tile, cell.piece, cell.chain}) {
            if (*name != '\0') {
                DrawEntry(name, x, y);
            }
        }
    }

    testing::LoaderDataFolder data;
    testing::SoftwareDXRenderer dx{kSize, kSize};
    RefCounterPtr<SpriteAtlas> atlas;
    RefCounterPtr<Texture> page;
    std::vector<RefCounterPtr<Sprite>> drawn;
};

TEST_F(BoardPictureTest, TheBoardFromTheGeneratedAtlas) {
    ASSERT_EQ(GenerateBoardAtlas(data), 0);
    atlas = TextureAtlasTable::GetInstance()->GetCache()->GetAtlas(kAtlas);
    const RefCounterPtr<GraphicCache> cache = MakeRef<GraphicCache>(dx.GetRenderer());
    page = cache->GetTexture(kTextureKeepWholeRect, ResourceLocator(kAtlas), 1).texture;
    ASSERT_TRUE(page);

    ASSERT_TRUE(dx.GetRenderer()->BeginFrame());
    dx.GetRenderer()->Clear({20, 16, 40, 255});
    DrawFrame();
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            DrawCell(kBoard[row][column], kRim + column * kCell, kRim + row * kCell);
        }
    }
    dx.GetRenderer()->EndFrame();

    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/board_picture.png",
                                    dx.ReadBackBuffer());
}

// A column of frame pieces turned upside down, in a window that shows the
// 1024 x 768 layout at 965 x 724: the joins at 288 and 480 fall on the centres
// of pixel rows, which sample the texels just outside each piece's rectangle.
TEST(AtlasSeamTest, TurnedFramePiecesJoinWithoutASeamInAScaledWindow) {
    testing::LoaderDataFolder data;
    ASSERT_EQ(GenerateBoardAtlas(data), 0);
    const RefCounterPtr<SpriteAtlas> atlas = TextureAtlasTable::GetInstance()->GetCache()->GetAtlas(kAtlas);
    testing::SoftwareDXRenderer dx{965, 724};
    const RefCounterPtr<GraphicCache> cache = MakeRef<GraphicCache>(dx.GetRenderer());
    const RefCounterPtr<Texture> page =
        cache->GetTexture(kTextureKeepWholeRect, ResourceLocator(kAtlas), 1).texture;
    ASSERT_TRUE(page);
    IntRect rect;
    IntRect untrimmed;
    ASSERT_TRUE(atlas->FindSprite("frame_left", rect, untrimmed));

    constexpr float kLeft = 400.0f;
    constexpr float kTop = 224.0f;
    constexpr int kPieces = 5;
    std::vector<RefCounterPtr<Sprite>> drawn;
    ASSERT_TRUE(dx.GetRenderer()->BeginFrame());
    dx.GetRenderer()->SetWorldProjection(MakeRef<WorldProjection>(FloatRect{0.0f, 0.0f, 1024.0f, 768.0f}));
    dx.GetRenderer()->Clear({0, 0, 0, 255});
    for (int piece = 0; piece < kPieces; ++piece) {
        const RefCounterPtr<Sprite> sprite = MakeRef<Sprite>(dx.GetRenderer(), page, rect, untrimmed);
        sprite->SetInterpolation(false);
        sprite->SetRotationCenter(0.5f, 0.5f);
        sprite->SetRotation(180.0f, 0);
        sprite->GetPlacement().positions[0] = {kLeft, kTop + static_cast<float>(piece * kCell)};
        sprite->Draw();
        drawn.push_back(sprite);
    }
    dx.GetRenderer()->EndFrame();

    const testing::Picture picture = dx.ReadBackBuffer();
    const float scale = 965.0f / 1024.0f;
    const int x = static_cast<int>((kLeft + static_cast<float>(untrimmed.Width()) * 0.5f) * scale);
    const int top = static_cast<int>(kTop * scale) + 2;
    const int bottom = static_cast<int>((kTop + static_cast<float>(kPieces * kCell)) * scale) - 2;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 3];
        ASSERT_GT(pixel[0] + pixel[1] + pixel[2], 0) << "A see-through row at " << x << "," << y;
    }
}

}  // namespace
}  // namespace kol
