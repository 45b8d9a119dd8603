/*
 * Exercises the graphic cache through the shared fixture: which requests share an entry, when
 * unused entries are dropped, how masks are built and kept, what a language change forgets and how
 * a known image size spares decoding. Textures are asked for by flags, locator and frame count, or
 * by a rectangle. Entries stay while something outside holds their texture.
 * ImageTilesLoaderFromCache reads sizes from the cache and decodes only when it must.
 */
#include "engine/graphics/GraphicCache.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/ImageTilesLoaderFromCache.h"
#include "engine/graphics/tests/GraphicCacheTestSupport.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/TexturePieces.h"

namespace kol {
namespace {

TEST_F(GraphicCacheTest, CompressionAndMaskBitsShareOneTextureOtherFlagsDoNot) {
    WriteImage("pic", EncodeOpaqueBmp(8, 4));
    const CachedTexture plain = cache->GetTexture(0, Gfx("pic"), 1);
    ASSERT_TRUE(plain);
    // Compression and the hit-mask bit do not split the entry, and "PIC" in upper case finds the
    // same one, so names match regardless of case.
    EXPECT_EQ(cache->GetTexture(kTextureCompress, Gfx("pic"), 1).texture, plain.texture);
    EXPECT_EQ(cache->GetTexture(kTextureHitMask, Gfx("PIC"), 1).texture, plain.texture);
    // Keeping the whole rect, another frame count or a sub-rectangle each make a separate texture.
    EXPECT_NE(cache->GetTexture(kTextureKeepWholeRect, Gfx("pic"), 1).texture, plain.texture);
    EXPECT_NE(cache->GetTexture(0, Gfx("pic"), 2).texture, plain.texture);
    EXPECT_NE(cache->GetTextureRect(0, Gfx("pic"), {0, 0, 4, 4}).texture, plain.texture);
}

TEST_F(GraphicCacheTest, AMaskRequestIsNeverServedATextureWithoutMasks) {
    // Left half transparent, right half opaque.
    WriteImage("half", EncodeBmp(8, 2, [](int x, int) { return Color{0, 0, 0, uint8_t(x < 4 ? 0 : 255)}; }));
    const CachedTexture plain = cache->GetTexture(0, Gfx("half"), 1);
    EXPECT_FALSE(plain.mask);
    // The same texture comes back, now with masks built for an entry first loaded without them.
    const CachedTexture masked = cache->GetTexture(kTextureHitMask, Gfx("half"), 1);
    EXPECT_EQ(masked.texture, plain.texture);
    ASSERT_TRUE(masked.mask);
    const RefCounterPtr<ImageBitMask> frame = masked.mask->GetFrameMask(0);
    // Column 3 is the last transparent one and column 4 the first opaque one.
    EXPECT_FALSE(frame->IsOpaque(3, 1));
    EXPECT_TRUE(frame->IsOpaque(4, 1));
    // The masks stay with the entry for later requests.
    EXPECT_EQ(cache->GetTexture(kTextureHitMask, Gfx("half"), 1).mask, masked.mask);

    const CachedTexture tile = cache->GetTextureRect(kTextureHitMask, Gfx("half"), {2, 0, 6, 2});
    ASSERT_TRUE(tile.mask);
    // Mask coordinates are local to the rectangle starting at x 2, so local 1 is image column 3
    // (transparent) and local 2 is column 4 (opaque).
    EXPECT_FALSE(tile.mask->GetFrameMask(0)->IsOpaque(1, 0));
    EXPECT_TRUE(tile.mask->GetFrameMask(0)->IsOpaque(2, 0));
}

TEST_F(GraphicCacheTest, StoringDropsWhatNobodyHoldsButKeepsTheStoredTexture) {
    for (const char* name : {"a", "b", "c"}) {
        WriteImage(name, EncodeOpaqueBmp(2, 2));
    }
    CachedTexture held = cache->GetTexture(0, Gfx("a"), 1);
    // The count still includes "b" after nothing holds it; only a sweep removes it.
    cache->GetTexture(0, Gfx("b"), 1);  // let go at once
    EXPECT_EQ(cache->GetTextureCount(), 2u);

    RefCounterPtr<Texture> stored;
    RefCounterPtr<Image> image(new Image(RGBA8888, 2, 2));
    renderer->GetGraphicFactory().CreateTexture(0, image, 1, stored);
    Texture* storedAddress = stored.Get();
    // Storing triggers a sweep: "b" is dropped, "a" stays because it is held, and "c" is the
    // texture just stored.
    cache->StoreTexture(0, {std::move(stored), nullptr}, Gfx("c"), 1);

    CachedTexture found;
    EXPECT_TRUE(cache->FindTexture(0, Gfx("a"), 1, found));
    EXPECT_FALSE(cache->FindTexture(0, Gfx("b"), 1, found));
    ASSERT_TRUE(cache->FindTexture(0, Gfx("c"), 1, found));
    EXPECT_EQ(found.texture.Get(), storedAddress);

    found = {};
    held = {};
    // With both the found copy and held reset, nothing outside holds an entry, so a full release
    // empties the cache.
    cache->ReleaseUnused(nullptr);
    EXPECT_EQ(cache->GetTextureCount(), 0u);
}

class GraphicCacheSweepTest : public GraphicCacheTest {
protected:
    // Stores a new 1 x 1 texture as the tile of "gfx/tiles" at (index, 0).
    CachedTexture StoreTile(int index) {
        RefCounterPtr<Texture> texture;
        renderer->GetGraphicFactory().CreateTexture(0, pixel, 1, texture);
        const CachedTexture tile{texture, nullptr};
        cache->StoreTextureRect(Gfx("tiles"), {index, 0, index + 1, 1}, 0, tile);
        return tile;
    }

    const RefCounterPtr<Image> pixel = MakeRef<Image>(RGBA8888, 1, 1);
};

// The tiles of a large picture are many textures that graphics hold: storing
// them looks for unused entries a number of times that grows with the log of
// their count, not once per store.
TEST_F(GraphicCacheSweepTest, StoringHeldTexturesSweepsOnlyWhenTheMapHasDoubled) {
    std::vector<CachedTexture> held;
    for (int i = 0; i < 1000; ++i) {
        held.push_back(StoreTile(i));
    }
    EXPECT_EQ(cache->GetTextureCount(), 1000u);
    // From one entry to 1000 the map doubles about ten times, which bounds the sweeps.
    EXPECT_LE(cache->GetSweepCount(), 10u);
}

TEST_F(GraphicCacheSweepTest, UnusedTexturesNeverOutnumberTheHeldOnesByMuch) {
    std::deque<CachedTexture> held;  // the last ten stored
    for (int i = 0; i < 1000; ++i) {
        held.push_back(StoreTile(i));
        if (held.size() > 10) {
            held.pop_front();
        }
        // At most ten tiles are held at any time, so up to 30 entries are allowed; unused ones
        // must be swept before that bound is passed.
        EXPECT_LE(cache->GetTextureCount(), 3 * held.size()) << i;
    }
}

TEST_F(GraphicCacheTest, ALanguageChangeForgetsLanguageResourcesWhileGraphicsKeepTheirTextures) {
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    WriteImage("title_en", EncodeOpaqueBmp(4, 2));
    WriteImage("title_de", EncodeOpaqueBmp(6, 2));
    WriteImage("plain", EncodeOpaqueBmp(2, 2));
    // {lng} is filled from the language id, so with "EN" the locator resolves to title_en, 4
    // pixels wide.
    const ResourceLocator title("gfx/title{lng}");
    const CachedTexture english = cache->GetTexture(0, title, 1);
    const CachedTexture plain = cache->GetTexture(0, Gfx("plain"), 1);
    ASSERT_TRUE(english);
    IntSize size;
    EXPECT_TRUE(cache->FindImageSize(title, size));

    // Switching to "DE" drops the texture and size cached for the placeholder locator; the plain
    // graphic's entry stays.
    Locale::GetInstance()->SetLanguage("DE", true);

    CachedTexture found;
    EXPECT_FALSE(cache->FindTexture(0, title, 1, found));
    EXPECT_FALSE(cache->FindImageSize(title, size));
    EXPECT_TRUE(cache->FindTexture(0, Gfx("plain"), 1, found));
    EXPECT_EQ(english.texture->GetPieceSize(0).width, 4);  // still whole for whoever shows it
    const CachedTexture german = cache->GetTexture(0, title, 1);
    EXPECT_NE(german.texture, english.texture);
    // The new entry resolves to title_de, whose 6 columns show in the texture coordinates.
    EXPECT_EQ(german.texture->GetPieceTexCoords(0).Width(), 6);
}

TEST_F(GraphicCacheTest, AMissingImageIsCachedAsThePlaceholder) {
    const CachedTexture missing = cache->GetTexture(0, Gfx("absent"), 1);
    ASSERT_TRUE(missing);
    // A missing file does not fail: a placeholder 100 wide is returned and stored under the
    // missing name.
    EXPECT_EQ(missing.texture->GetPieceTexCoords(0).Width(), 100);
    CachedTexture found;
    EXPECT_TRUE(cache->FindTexture(0, Gfx("absent"), 1, found));
}

TEST_F(GraphicCacheTest, AKnownImageSizeLaysTilesOutWithoutDecoding) {
    WriteImage("wide", EncodeOpaqueBmp(40, 10));
    // With the size recorded, the loader answers width and height from the cache; the null image
    // shows nothing was decoded.
    cache->SetImageSize(Gfx("wide"), 40, 10);
    const RefCounterPtr<ImageTilesLoaderFromCache> loader =
        MakeRef<ImageTilesLoaderFromCache>(cache, Gfx("wide"));
    EXPECT_EQ(loader->GetImageWidth(), 40);
    EXPECT_EQ(loader->GetImageHeight(), 10);
    RefCounterPtr<Image> image;
    loader->GetImage(image);
    EXPECT_FALSE(image);

    RefCounterPtr<Sprite> tile;
    // Asking for the tile from x 10 to 30 decodes the picture, after which the whole image, 40
    // wide, is available.
    loader->CreateTileSprite({10, 0, 30, 10}, 0, tile);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->GetWidth(), 20);
    loader->GetImage(image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 40);
}

TEST_F(GraphicCacheTest, AnUnknownImageIsDecodedOnceAndItsSizeRemembered) {
    WriteImage("pic", EncodeOpaqueBmp(12, 7));
    const RefCounterPtr<ImageTilesLoaderFromCache> loader =
        MakeRef<ImageTilesLoaderFromCache>(cache, Gfx("pic"));
    // With no size in the cache, asking the width decodes the image, and the decoded size is then
    // stored in the cache.
    EXPECT_EQ(loader->GetImageWidth(), 12);
    RefCounterPtr<Image> image;
    loader->GetImage(image);
    EXPECT_TRUE(image);
    IntSize size;
    ASSERT_TRUE(cache->FindImageSize(Gfx("pic"), size));
    EXPECT_EQ(size, (IntSize{12, 7}));
}

}  // namespace
}  // namespace kol
