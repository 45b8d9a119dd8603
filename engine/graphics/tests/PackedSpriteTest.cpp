/*
 * Tests PackedSprite, which keeps one page entry per used atlas page and one quad of four vertices
 * per rectangle of a PackedImageRects. BlankPagesLoader hands out empty square textures and
 * records which page numbers were requested. The cache-backed tests use AtlasLoaderFromCache with
 * real image data instead. Drawing is checked through the draws the fixture flushes, covering
 * culling per rectangle, skipping off-screen sprites and a hit mask that maps image points to page
 * pixels.
 */
#include "engine/graphics/PackedSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/graphics/AtlasLoader.h"
#include "engine/graphics/tests/GraphicCacheTestSupport.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/TexturePieces.h"

namespace kol {
namespace {

using testing::ThrownMessage;

// Pages as empty textures of one size, without image data.
class BlankPagesLoader : public AtlasLoader {
public:
    BlankPagesLoader(const RefCounterPtr<Renderer>& renderer, int pageSide)
        : renderer_(renderer), pageSide_(pageSide) {}

    // Flags and the image holder are ignored; every page is an empty RGBA texture pageSide wide
    // and high, so only geometry and page choice can be checked.
    void Load(uint32_t page, int /*flags*/, CachedTexture& out,
              RefCounterPtr<Image>* /*imageHolder*/) override {
        renderer_->GetGraphicFactory().CreateEmptyTexture(0, {pageSide_, pageSide_}, RGBA8888, out.texture);
        loaded.push_back(page);
    }

    std::vector<uint32_t> loaded;

private:
    RefCounterPtr<Renderer> renderer_;
    int pageSide_;
};

class PackedSpriteTest : public GraphicsTest {
protected:
    // The loader stays in the fixture so a test can read its loaded list after the sprite is
    // built; flags 0 and false ask for no hit masks.
    RefCounterPtr<PackedSprite> MakePacked(const std::string& rects, int pageSide = 16) {
        pages = MakeRef<BlankPagesLoader>(renderer, pageSide);
        return MakeRef<PackedSprite>(renderer, MakeRef<PackedImageRects>(rects), *pages, 0, false);
    }

    RefCounterPtr<BlankPagesLoader> pages;
};

// Only pages 2 and 4095 are loaded, in that order, and the sprite keeps one entry per loaded page
// with one quad each.
TEST_F(PackedSpriteTest, OnlyThePagesThatHoldRectanglesAreLoaded) {
    // Pages 3 and 5 to 4094 hold nothing, and page 4 is named without rectangles.
    const RefCounterPtr<PackedSprite> sprite =
        MakePacked("8 8 3 (2 1 (0 0 0 4 0 4)) (4 0) (4095 1 (4 0 0 4 0 4))");
    EXPECT_EQ(pages->loaded, (std::vector<uint32_t>{2, 4095}));
    ASSERT_EQ(sprite->GetPages().size(), 2u);
    EXPECT_EQ(sprite->GetPages()[0].index, 2u);
    EXPECT_EQ(sprite->GetPages()[1].index, 4095u);
    EXPECT_EQ(sprite->GetPages()[0].vertices.size(), 4u);
    EXPECT_EQ(sprite->GetPages()[1].vertices.size(), 4u);
    EXPECT_EQ(sprite->GetWidth(), 8);
    EXPECT_EQ(sprite->GetSourceRect(), (IntRect{0, 0, 8, 8}));
}

// Destination (2, 0) and source x 4 to 8 on a 16-pixel page give a quad from x 2 to 6 and u from
// 4/16 to 8/16; vertex 0 is the bottom-left, so its v is 4/16.
TEST_F(PackedSpriteTest, ASourceRectThatHalvesARectangleHalvesItsQuadAndTextureCoordinates) {
    // 4 x 4 pixels from (4, 0) of the page, shown at (2, 0) of the image.
    const RefCounterPtr<PackedSprite> sprite = MakePacked("8 4 1 (0 1 (2 0 4 8 0 4))");
    const std::vector<PackedSprite::Vertex>& whole = sprite->GetPages()[0].vertices;
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(whole[1].x, 2.0f);
    EXPECT_EQ(whole[2].x, 6.0f);
    EXPECT_EQ(whole[1].u, 4.0f / 16);
    EXPECT_EQ(whole[2].u, 8.0f / 16);
    EXPECT_EQ(whole[0].v, 4.0f / 16);

    // Clipping the image to x below 4 cuts the quad at x 4, and u shrinks by the same two pixels
    // to 6/16. The vertex order is bottom-left, top-left, top-right, bottom-right.
    sprite->SetSourceRect({0, 0, 4, 4});
    const std::vector<PackedSprite::Vertex>& half = sprite->GetPages()[0].vertices;
    const PackedSprite::Vertex expected[4] = {{2, 4, 0, 4.0f / 16, 4.0f / 16},
                                              {2, 0, 0, 4.0f / 16, 0},
                                              {4, 0, 0, 6.0f / 16, 0},
                                              {4, 4, 0, 6.0f / 16, 4.0f / 16}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(half[i].x, expected[i].x) << i;
        EXPECT_EQ(half[i].y, expected[i].y) << i;
        EXPECT_EQ(half[i].u, expected[i].u) << i;
        EXPECT_EQ(half[i].v, expected[i].v) << i;
    }
}

// Without scale or rotation, only the on-screen rectangle's quad is sent (4 vertices); scaled or
// turned, both quads go into one draw (8). Vertex 1, the top-left of the first quad, sits at the
// placement position in every case.
TEST_F(PackedSpriteTest, OnlyAnUntransformedSpriteCullsRectangleByRectangle) {
    // Two 10 x 10 rectangles, one on screen and one far right of it.
    const std::string text = "2000 10 1 (0 2 (0 0 0 10 0 10) (1500 0 10 20 0 10))";
    const struct {
        const char* name;
        FloatPoint scale;
        float rotation;
        size_t vertices;
    } cases[] = {{"plain", {1, 1}, 0, 4}, {"scaled", {2, 1}, 0, 8}, {"turned", {1, 1}, 10, 8}};
    for (const auto& c : cases) {
        const RefCounterPtr<PackedSprite> sprite = MakePacked(text, 32);
        sprite->GetPlacement().positions[0] = {100, 50};
        sprite->SetScale(c.scale.x, c.scale.y, 0);
        sprite->SetRotation(c.rotation, 0);
        sprite->Draw();
        auto& draws = FlushDraws();
        ASSERT_EQ(draws.size(), 1u) << c.name;
        const std::vector<SpriteVertex> vertices = ReadVertices(draws[0]);
        ASSERT_EQ(vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(vertices[1].x, 100.0f) << c.name;
        EXPECT_EQ(vertices[1].y, 50.0f) << c.name;
        EXPECT_EQ(draws[0].texture0, sprite->GetPages()[0].texture.texture.Get()) << c.name;
        // Emptied so the next case starts with no draws.
        draws.clear();
    }
}

// A sprite wholly outside the visible area sends no draw. Yet GetDepth differs from a default
// DrawStamp, so Draw still records a depth.
TEST_F(PackedSpriteTest, ASpriteOutsideTheVisibleWorldSendsNothing) {
    const RefCounterPtr<PackedSprite> sprite = MakePacked("10 10 1 (0 1 (0 0 0 10 0 10))");
    sprite->GetPlacement().positions[0] = {900, 50};
    sprite->Draw();
    EXPECT_TRUE(FlushDraws().empty());
    EXPECT_NE(sprite->GetDepth(), DrawStamp{});
}

// The second rectangle reads source x 10 to 20 from a 16-pixel page, so only the first quad is
// kept.
TEST_F(PackedSpriteTest, RectanglesOutsideTheirPageAreLeftOut) {
    const RefCounterPtr<PackedSprite> sprite =
        MakePacked("40 10 1 (0 2 (0 0 0 10 0 10) (10 0 10 20 0 10))", 16);
    EXPECT_EQ(sprite->GetPages()[0].vertices.size(), 4u);
}

// Without kTextureHitMask, GetOpaqueMask returns false, yet it still fills in a mask that reports
// no opaque pixel anywhere.
TEST_F(PackedSpriteTest, WithoutHitMasksTheMaskIsHandedOutButAnswersNothing) {
    const RefCounterPtr<PackedSprite> sprite = MakePacked("8 8 1 (0 1 (0 0 0 8 0 8))");
    RefCounterPtr<ImageMask> mask;
    EXPECT_FALSE(sprite->GetOpaqueMask(mask));
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->IsOpaque(1, 1));
    EXPECT_FALSE(mask->IsAnyOpaque({0, 0, 8, 8}));
}

class PackedSpriteFromCacheTest : public GraphicCacheTest {};

// Source x 4 to 8 drawn at (0, 0) maps image point (1, 1) to page pixel (5, 1), the only opaque
// one. Points (0, 1) and (1, 2) land on clear pixels, and (5, 1) lies beyond the 4 x 4 image.
TEST_F(PackedSpriteFromCacheTest, TheMaskAsksThePagePixelUnderThePoint) {
    // Page 0 is opaque only at (5, 1); the image shows its right half at (0, 0).
    data.WriteGameData("gfx/page000.bmp", EncodeBmp(8, 8, [](int x, int y) {
                           return Color{9, 9, 9, uint8_t(x == 5 && y == 1 ? 255 : 0)};
                       }));
    const RefCounterPtr<AtlasLoaderFromCache> atlas = MakeRef<AtlasLoaderFromCache>(cache, "gfx/page");
    const RefCounterPtr<PackedSprite> sprite = MakeRef<PackedSprite>(
        renderer, MakeRef<PackedImageRects>("4 4 1 (0 1 (0 0 4 8 0 4))"), *atlas, kTextureHitMask, true);
    EXPECT_TRUE(sprite->GetPages()[0].image);
    RefCounterPtr<ImageMask> mask;
    ASSERT_TRUE(sprite->GetOpaqueMask(mask));
    EXPECT_TRUE(mask->IsOpaque(1, 1));
    EXPECT_FALSE(mask->IsOpaque(0, 1));
    EXPECT_FALSE(mask->IsOpaque(1, 2));
    EXPECT_FALSE(mask->IsOpaque(5, 1));  // outside every rectangle
}

// Page 1 of an atlas with no files still yields one page, a placeholder whose first piece is 100
// wide, and the cache then finds a texture for gfx/none001.
TEST_F(PackedSpriteFromCacheTest, AMissingPageIsThePlaceholder) {
    const RefCounterPtr<AtlasLoaderFromCache> atlas = MakeRef<AtlasLoaderFromCache>(cache, "gfx/none");
    const RefCounterPtr<PackedSprite> sprite = MakeRef<PackedSprite>(
        renderer, MakeRef<PackedImageRects>("4 4 1 (1 1 (0 0 0 4 0 4))"), *atlas, 0, false);
    ASSERT_EQ(sprite->GetPages().size(), 1u);
    EXPECT_EQ(sprite->GetPages()[0].texture.texture->GetPieceTexCoords(0).Width(), 100);
    CachedTexture found;
    EXPECT_TRUE(cache->FindTexture(kTextureKeepWholeRect, ResourceLocator("gfx/none001"), 1, found));
}

// Base names climbing with "..", starting with "/" or holding "./" are refused once the page name
// is built, and the out texture stays empty.
TEST_F(PackedSpriteFromCacheTest, AtlasNamesFromDataStayInsideTheDataRoot) {
    for (const char* base : {"xgfx_packed/hd/../../../secret", "/etc/passwd", "gfx/./page"}) {
        const RefCounterPtr<AtlasLoaderFromCache> atlas = MakeRef<AtlasLoaderFromCache>(cache, base);
        CachedTexture page;
        const std::string message = ThrownMessage([&] { atlas->Load(0, 0, page, nullptr); });
        EXPECT_EQ(message,
                  "Specified resource locator string has bad format \"" + std::string(base) + "000\".")
            << base;
        EXPECT_FALSE(page);
    }
}

}  // namespace
}  // namespace kol
