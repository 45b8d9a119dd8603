/*
 * Tests of TiledSprite, which cuts an image into tile sprites through an ImageTilesLoader.
 * RectTilesLoader records each rectangle asked of it and returns an empty texture of that size, so
 * the tests can check a layout without pixel data. They check tile widths, that the visible parts
 * cover the image exactly once, the cap of 256 tiles, the device's largest texture and
 * GetTileSize's rounding. They also check how scale, rotation centre, source rect and opaque mask
 * on the whole sprite reach its tiles. The last two tests go through an image cache with encoded
 * pictures.
 */
#include "engine/graphics/TiledSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/ImageTilesLoaderFromCache.h"
#include "engine/graphics/tests/GraphicCacheTestSupport.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/TexturePieces.h"

namespace kol {
namespace {

// Tiles over empty textures of the asked rectangles' sizes, for layouts
// without image data.
class RectTilesLoader : public ImageTilesLoader {
public:
    // Only stores the renderer and the image size that the tiled sprite asks for.
    RectTilesLoader(const RefCounterPtr<Renderer>& renderer, int width, int height)
        : renderer_(renderer), width_(width), height_(height) {}

    int GetImageWidth() const override { return width_; }
    int GetImageHeight() const override { return height_; }
    // Each call makes one tile. The rect is appended in call order, and the tests index
    // textureRects side by side with GetTiles and GetVisibleRects on the assumption of one call
    // per tile in the same order.
    void CreateTileSprite(const IntRect& rect, int /*flags*/, RefCounterPtr<Sprite>& out) override {
        RefCounterPtr<Texture> texture;
        renderer_->GetGraphicFactory().CreateEmptyTexture(0, {rect.Width(), rect.Height()}, RGBA8888,
                                                          texture);
        out = MakeRef<Sprite>(renderer_, texture);
        textureRects.push_back(rect);
    }
    // Resets the output, so a sprite over this loader has no image data.
    void GetImage(RefCounterPtr<Image>& out) const override { out.Reset(); }

    // Texture rects in image coordinates, one per created tile.
    std::vector<IntRect> textureRects;

private:
    RefCounterPtr<Renderer> renderer_;
    int width_;
    int height_;
};

using TiledSpriteTest = GraphicsTest;

// Widths of at most the first count rects; with count equal to the column count this is the first
// row's widths.
std::vector<int> Widths(const std::vector<IntRect>& rects, size_t count) {
    std::vector<int> widths;
    for (size_t i = 0; i < count && i < rects.size(); ++i) {
        widths.push_back(rects[i].Width());
    }
    return widths;
}

TEST_F(TiledSpriteTest, TilesGrowByPowersOfTwoAndLeaveABorderForTheirNeighbours) {
    const struct {
        int width, height, limit, start;
        size_t tiles;
        std::vector<int> rowTextureWidths, rowVisibleWidths;
    } cases[] = {
        {2500, 600, 1024, 1024, 3, {1024, 1024, 456}, {1023, 1022, 455}},
        {2048, 2048, 1024, 256, 9, {512, 1024, 516}, {511, 1022, 515}},
        {300, 100, 1024, 1024, 1, {300}, {300}},
        // The rest after the first tile is exactly the limit: a tile over all
        // of it would need a texture of the limit and its left border.
        {2047, 10, 1024, 1024, 3, {1024, 1024, 3}, {1023, 1022, 2}},
    };
    for (const auto& c : cases) {
        RectTilesLoader loader(renderer, c.width, c.height);
        const RefCounterPtr<TiledSprite> tiled =
            MakeRef<TiledSprite>(loader, renderer, 0, c.limit, c.start, false);
        EXPECT_EQ(tiled->GetWidth(), c.width);
        EXPECT_EQ(tiled->GetHeight(), c.height);
        ASSERT_EQ(tiled->GetTiles().size(), c.tiles) << c.width;
        const size_t columns = c.rowTextureWidths.size();
        EXPECT_EQ(Widths(loader.textureRects, columns), c.rowTextureWidths) << c.width;
        EXPECT_EQ(Widths(tiled->GetVisibleRects(), columns), c.rowVisibleWidths) << c.width;
        // For the square case, the first tile of each row is sampled, and its height must follow
        // the same sizes as the columns' widths.
        if (c.width == c.height) {  // rows grow like the columns
            std::vector<int> heights;
            for (size_t i = 0; i < c.tiles; i += columns) {
                heights.push_back(loader.textureRects[i].Height());
            }
            EXPECT_EQ(heights, c.rowTextureWidths);
        }
    }
}

// How many pixels of the image the tiles' visible parts show exactly once.
long CountPixelsShownOnce(const RectTilesLoader& loader, const TiledSprite& tiled) {
    // Visible rects are relative to their tile's texture rect, so the texture's corner is added to
    // map them onto image pixels. A count equal to width times height means every pixel is shown
    // once, with no gap and no overlap.
    const auto width = static_cast<size_t>(tiled.GetWidth());
    std::vector<int> covered(width * static_cast<size_t>(tiled.GetHeight()));
    for (size_t i = 0; i < tiled.GetTiles().size(); ++i) {
        const IntRect& texture = loader.textureRects[i];
        const IntRect& visible = tiled.GetVisibleRects()[i];
        for (int y = visible.top + texture.top; y < visible.bottom + texture.top; ++y) {
            for (int x = visible.left + texture.left; x < visible.right + texture.left; ++x) {
                ++covered[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            }
        }
    }
    return std::count(covered.begin(), covered.end(), 1);
}

TEST_F(TiledSpriteTest, VisibleRectsCoverTheImageOnceWithoutGaps) {
    const struct {
        int width, height, limit, start;
    } cases[] = {{2500, 600, 1024, 1024},  {2048, 2048, 1024, 256}, {300, 100, 1024, 1024},
                 {1, 1, 1024, 1024},       {5, 999, 64, 4},         {1025, 3, 16, 512},
                 {2047, 2047, 1024, 1024}, {18, 18, 16, 4}};
    for (const auto& c : cases) {
        RectTilesLoader loader(renderer, c.width, c.height);
        const RefCounterPtr<TiledSprite> tiled =
            MakeRef<TiledSprite>(loader, renderer, 0, c.limit, c.start, false);
        for (const IntRect& texture : loader.textureRects) {
            // No texture is wider than the requested limit.
            EXPECT_LE(texture.Width(), c.limit);
        }
        EXPECT_EQ(CountPixelsShownOnce(loader, *tiled), static_cast<long>(c.width) * c.height)
            << c.width << " x " << c.height;
    }
}

// Each tile is a texture: a tile size of a few pixels must not turn a picture
// into tens of thousands of them (a 474 x 296 picture with tiles of 4 would
// make about 35,000).
TEST_F(TiledSpriteTest, APictureIsCutIntoAtMost256TilesHoweverSmallTheTilesAsked) {
    const struct {
        int width, height, limit, start;
    } cases[] = {{474, 296, 4, 4}, {474, 296, 4, 256}, {296, 474, 8, 4}, {4000, 3000, 16, 16},
                 {1, 5000, 4, 4},  {5000, 1, 4, 1024}, {64, 64, 4, 4},   {17, 33, 4, 4}};
    for (const auto& c : cases) {
        RectTilesLoader loader(renderer, c.width, c.height);
        const RefCounterPtr<TiledSprite> tiled =
            MakeRef<TiledSprite>(loader, renderer, 0, c.limit, c.start, false);
        EXPECT_LE(tiled->GetTiles().size(), 256u) << c.width << " x " << c.height;
        // One texture is asked of the loader for each tile.
        EXPECT_EQ(loader.textureRects.size(), tiled->GetTiles().size());
        EXPECT_EQ(CountPixelsShownOnce(loader, *tiled), static_cast<long>(c.width) * c.height)
            << c.width << " x " << c.height;
    }
}

TEST_F(TiledSpriteTest, TheDevicesLargestTextureStillBoundsTheTiles) {
    testing::RecordingDevice device;
    device.maxTextureSize = 64;
    // The renderer is replaced before any loader uses it, so both sprites below see a device limit
    // of 64.
    renderer = MakeRef<testing::RecordingRenderer>(window, device);
    RectTilesLoader loader(renderer, 2000, 1000);
    // At 64-pixel tiles, 2000 x 1000 needs far more than 256 tiles.
    const RefCounterPtr<TiledSprite> tiled = MakeRef<TiledSprite>(loader, renderer, 0, 4, 4, false);
    RectTilesLoader asLargeAsAllowed(renderer, 2000, 1000);
    MakeRef<TiledSprite>(asLargeAsAllowed, renderer, 0, 64, 4, false);

    // The device limit wins over the cap: the result exceeds 256 tiles, and asking for tiles of 4
    // gives the same rects as asking for 64.
    EXPECT_GT(tiled->GetTiles().size(), 256u);
    EXPECT_EQ(loader.textureRects, asLargeAsAllowed.textureRects);
    for (const IntRect& texture : loader.textureRects) {
        EXPECT_LE(texture.Width(), 64);
        EXPECT_LE(texture.Height(), 64);
    }
}

TEST(TileSizeTest, RequestsBecomePowersOfTwoWithinTheDeviceLimit) {
    testing::RecordingDevice device;
    device.maxTextureSize = 2000;
    const RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    const RefCounterPtr<testing::RecordingRenderer> renderer =
        MakeRef<testing::RecordingRenderer>(window, device);
    // Zero and negative requests give 1024, and 300 rounds up to 512. 4096 gives 1024, the largest
    // power of two not above the device's 2000.
    EXPECT_EQ(GetTileSize(0, *renderer), 1024);
    EXPECT_EQ(GetTileSize(-5, *renderer), 1024);
    EXPECT_EQ(GetTileSize(300, *renderer), 512);
    EXPECT_EQ(GetTileSize(512, *renderer), 512);
    EXPECT_EQ(GetTileSize(4096, *renderer), 1024);
}

TEST_F(TiledSpriteTest, AScaledImageGrowsAboutItsOwnCentreNotEachTiles) {
    RectTilesLoader loader(renderer, 1500, 100);
    // 1500 wide with a limit of 1024 gives two tiles, the second texture starting at image x 1022.
    const RefCounterPtr<TiledSprite> tiled = MakeRef<TiledSprite>(loader, renderer, 0, 1024, 1024, false);
    ASSERT_EQ(tiled->GetTiles().size(), 2u);
    tiled->GetPlacement().positions[0] = {200, 300};
    tiled->GetPlacement().center = {0.5f, 0.5f};
    tiled->SetScale(2, 2, 0);
    tiled->Draw();
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The batcher scales about (200, 300): the tiles still meet at one edge.
    const float expectedLeft[] = {-1300, 746};
    const float expectedRight[] = {746, 1700};
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<SpriteVertex> quad = ReadVertices(draws[i]);
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_EQ(quad[0].x, expectedLeft[i]) << i;
        EXPECT_EQ(quad[2].x, expectedRight[i]) << i;
        // Vertex 1 carries the scaled top, 300 - 50 * 2 = 200, and vertex 0 the bottom, 400.
        EXPECT_EQ(quad[1].y, 200.0f) << i;
        EXPECT_EQ(quad[0].y, 400.0f) << i;
    }
    // Drawing leaves the tiles where the layout put them.
    EXPECT_EQ(tiled->GetTiles()[1]->GetPlacement().translations[0].x, 1022.0f);
    EXPECT_EQ(tiled->GetTiles()[1]->GetPlacement().center.x, 0.0f);
    EXPECT_EQ(tiled->GetTiles()[1]->GetPlacement().center.y, 0.0f);
}

// Every tile turns about the one point of the image that the rotation centre
// names: the top-left corner until another is set.
TEST_F(TiledSpriteTest, ARotatedImageTurnsAboutItsTopLeftCornerUntilToldOtherwise) {
    struct Case {
        const char* name;
        bool setCentre;
        FloatPoint centre;
        FloatPoint expected;
    };
    // The default centre is the placement position itself. The middle of a 1500 x 100 image at
    // (200, 300) is (200 + 750, 300 + 50).
    for (const Case& c : {Case{"by default", false, {}, {200, 300}},
                          Case{"about the middle", true, {0.5f, 0.5f}, {950, 350}}}) {
        SCOPED_TRACE(c.name);
        RectTilesLoader loader(renderer, 1500, 100);
        const RefCounterPtr<TiledSprite> tiled = MakeRef<TiledSprite>(loader, renderer, 0, 1024, 1024, false);
        ASSERT_EQ(tiled->GetTiles().size(), 2u);
        tiled->GetPlacement().positions[0] = {200, 300};
        if (c.setCentre) {
            tiled->SetRotationCenter(c.centre.x, c.centre.y);
        }
        tiled->SetRotation(30, 0);
        tiled->Draw();
        const auto& draws = FlushDraws();
        ASSERT_EQ(draws.size(), 2u);
        for (const testing::RecordedDraw& draw : draws) {
            EXPECT_FLOAT_EQ(draw.state.rotationCenterX, c.expected.x);
            EXPECT_FLOAT_EQ(draw.state.rotationCenterY, c.expected.y);
            EXPECT_EQ(draw.state.rotation, 30.0f);
        }
        // Empties the recorded draws before the next case, so its draws are counted alone.
        renderer->draws.clear();
    }
}

TEST_F(TiledSpriteTest, ASourceRectShowsTheMatchingPartOfEachTile) {
    RectTilesLoader loader(renderer, 1500, 100);
    const RefCounterPtr<TiledSprite> tiled = MakeRef<TiledSprite>(loader, renderer, 0, 1024, 1024, false);
    // The source rect is given in whole-image coordinates.
    tiled->SetSourceRect({1000, 10, 1100, 20});
    EXPECT_EQ(tiled->GetSourceRect(), (IntRect{1000, 10, 1100, 20}));
    // Tile 0 is cut at 1023, the end of its visible part. Tile 1 takes image x 1023 to 1100, which
    // in its own texture is 1 to 78.
    EXPECT_EQ(tiled->GetTiles()[0]->GetSourceRect(), (IntRect{1000, 10, 1023, 20}));
    EXPECT_EQ(tiled->GetTiles()[1]->GetSourceRect(), (IntRect{1, 10, 78, 20}));  // tile 1 starts at 1022
}

class TiledSpriteFromCacheTest : public GraphicCacheTest {};

TEST_F(TiledSpriteFromCacheTest, ASmallTileSizeMakesABoundedNumberOfTextures) {
    WriteImage("slide", EncodeOpaqueBmp(474, 296));
    const RefCounterPtr<ImageTilesLoaderFromCache> loader =
        MakeRef<ImageTilesLoaderFromCache>(cache, ResourceLocator("gfx/slide"));
    const RefCounterPtr<TiledSprite> tiled = MakeRef<TiledSprite>(*loader, renderer, 0, 4, 4, false);
    EXPECT_LE(tiled->GetTiles().size(), 256u);
    // Each tile owns exactly one texture in the cache.
    EXPECT_EQ(cache->GetTextureCount(), tiled->GetTiles().size());
}

TEST_F(TiledSpriteFromCacheTest, TheMaskAnswersForEveryTileOrNotAtAll) {
    // Opaque only in the column x = 40, which lies in the second tile.
    WriteImage("wide", EncodeBmp(48, 4, [](int x, int) {
                   return Color{0, 0, 0, uint8_t(x == 40 ? 255 : 0)};
               }));
    const RefCounterPtr<ImageTilesLoaderFromCache> loader =
        MakeRef<ImageTilesLoaderFromCache>(cache, ResourceLocator("gfx/wide"));

    // Without kTextureHitMask there is no mask to give.
    const RefCounterPtr<TiledSprite> plain = MakeRef<TiledSprite>(*loader, renderer, 0, 32, 32, false);
    RefCounterPtr<ImageMask> mask;
    EXPECT_FALSE(plain->GetOpaqueMask(mask));

    const RefCounterPtr<TiledSprite> masked =
        MakeRef<TiledSprite>(*loader, renderer, kTextureHitMask, 32, 32, true);
    ASSERT_EQ(masked->GetTiles().size(), 2u);
    EXPECT_TRUE(masked->GetImage());
    ASSERT_TRUE(masked->GetOpaqueMask(mask));
    EXPECT_TRUE(mask->IsOpaque(40, 2));
    EXPECT_FALSE(mask->IsOpaque(39, 2));
    EXPECT_FALSE(mask->IsOpaque(5, 2));
    // x 48 is past the 48-pixel width and reads as not opaque.
    EXPECT_FALSE(mask->IsOpaque(48, 2));
}

}  // namespace
}  // namespace kol
