/*
 * Checks the tiled image object, which cuts a picture into several device textures when it exceeds
 * one texture. It also checks the packed image object, which draws a picture listed in a packed
 * index from its atlas pages and otherwise falls back to a tiled image. The fixture writes a
 * 2100-wide stripe picture and a small green one. The packed fixture also selects the graphics set
 * hd and writes an index, one page and an unlisted picture. Only sources that name the language
 * are reloaded on a language change, and the registry builds both kinds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/app/Locale.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/render/Texture.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TTiledImage.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

// A stripe picture wider than the recording device's 2048 texture side.
constexpr int kWideWidth = 2100;

class TTiledImageTest : public testing::UiObjectTest {
protected:
    TTiledImageTest() {
        // With EN set here, a source with the language placeholder first shows the English
        // picture.
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        testing::WriteDataPicture(Data(), "gfx/wide", testing::MakePicture(kWideWidth, 20, [](int x, int) {
                                      return x % 2 == 0 ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255};
                                  }));
        testing::WriteDataPicture(Data(), "gfx/small", testing::MakeFilledPicture(30, 10, {0, 255, 0, 255}));
    }

    RefCounterPtr<TTiledImage> MakeTiled(const std::string& keys,
                                         const std::string& source = std::string()) const {
        // Each call rewrites the screen with one Back element, so a test can make several images,
        // each from its own keys; a non-empty source goes to the constructor beside the settings.
        WriteScreen("<TTiledImage><Back>" + keys + "</Back></TTiledImage>");
        return MakeRef<TTiledImage>(bed.GetScreen(), GetSettings("project/Screens/Test/TTiledImage/Back"),
                                    nullptr, source);
    }

    // The largest side of the tiles' device textures.
    static int LargestTileSide(const TiledSprite& tiles) {
        // Takes the largest width or height among the tiles' first texture pieces; the result is 0
        // when there are no tiles.
        int side = 0;
        for (const RefCounterPtr<Sprite>& tile : tiles.GetTiles()) {
            const IntSize size = tile->GetTexture()->GetPieceSize(0);
            side = std::max({side, size.width, size.height});
        }
        return side;
    }
};

TEST_F(TTiledImageTest, APictureLargerThanATextureIsCutIntoTilesWithinTheLimit) {
    const struct {
        const char* keys;
        int largestSide;
    } cases[] = {
        {"<Source>gfx/wide</Source>", 2048},
        {"<Source>gfx/wide</Source><MaxTileSize>300</MaxTileSize>", 512},
        {"<Source>gfx/wide</Source><MaxTileSize>64</MaxTileSize><MinTileSize>16</MinTileSize>", 64},
    };
    // The tiles together always cover 2100 by 20. A limit of 300 is allowed up to 512, the next
    // power of two, while 64 holds exactly.
    for (const auto& c : cases) {
        const RefCounterPtr<TTiledImage> image = MakeTiled(c.keys);
        const TiledSprite& tiles = image->GetTiledSprite();
        EXPECT_EQ(tiles.GetWidth(), kWideWidth) << c.keys;
        EXPECT_EQ(tiles.GetHeight(), 20) << c.keys;
        EXPECT_GT(tiles.GetTiles().size(), 1u) << c.keys;
        EXPECT_LE(LargestTileSide(tiles), c.largestSide) << c.keys;
    }
}

TEST_F(TTiledImageTest, TheCommonImageKeysAndTheAnchorApply) {
    const RefCounterPtr<TTiledImage> image = MakeTiled(
        "<Source>gfx/small</Source><Scale>2,3</Scale><Alpha>0.5</Alpha><CenterXY>15,5</CenterXY>"
        "<Position>right,bottom</Position>");
    const TiledSprite& tiles = image->GetTiledSprite();
    EXPECT_FLOAT_EQ(tiles.GetScale(0).x, 2.0f);
    EXPECT_FLOAT_EQ(tiles.GetScale(0).y, 3.0f);
    EXPECT_FLOAT_EQ(tiles.GetAlpha(0), 0.5f);
    EXPECT_EQ(tiles.GetPlacement().anchorProvider, image.Get());
    // The centre point 15,5 is placed on right,bottom (1024,768), and the bounds span the unscaled
    // 30 by 10 around it; the scale 2,3 shows only in the sprite.
    EXPECT_EQ(image->GetBounds(),
              (FloatRect{1024.0f - 15.0f, 768.0f - 5.0f, 1024.0f + 15.0f, 768.0f + 5.0f}));
}

TEST_F(TTiledImageTest, AGivenSourceWinsOverTheSettingsAndIsCloned) {
    // The constructor's source replaces the settings' gfx/wide, giving the small picture's width
    // of 30, and the clone keeps it.
    const RefCounterPtr<TTiledImage> image = MakeTiled("<Source>gfx/wide</Source>", "gfx/small");
    EXPECT_EQ(image->GetTiledSprite().GetWidth(), 30);
    const RefCounterPtr<TObject> clone = image->Clone();
    EXPECT_EQ(dynamic_cast<TTiledImage&>(*clone).GetTiledSprite().GetWidth(), 30);

    // With no source anywhere, the constructor raises the settings node's own missing-child error.
    WriteScreen("<TTiledImage><Back/></TTiledImage>");
    const RefCounterPtr<SettingsNode> settings = GetSettings("project/Screens/Test/TTiledImage/Back");
    const std::string expected = testing::ThrownMessage([&] { settings->RaiseMissingChild("Source{ff}"); });
    EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<TTiledImage>(bed.GetScreen(), settings, nullptr); }),
              expected);
}

TEST_F(TTiledImageTest, ALanguageChangeRefillsTheTilesOfAPictureThatNamesTheLanguage) {
    testing::WriteDataPicture(Data(), "gfx/map_en", testing::MakeFilledPicture(40, 10, {0, 0, 255, 255}));
    testing::WriteDataPicture(Data(), "gfx/map_de", testing::MakeFilledPicture(50, 10, {0, 0, 0, 255}));
    const RefCounterPtr<TTiledImage> map = MakeTiled("<Source>gfx/map{lng}</Source>");
    const RefCounterPtr<TTiledImage> plain = MakeTiled("<Source>gfx/small</Source>");
    const Sprite* plainTile = plain->GetTiledSprite().GetTiles().front().Get();
    ASSERT_EQ(map->GetTiledSprite().GetWidth(), 40);

    Locale::GetInstance()->SetLanguage("DE", false);
    // After the switch to DE the map shows the German picture, 50 wide. The plain image keeps the
    // very same tile object, so it was not loaded again.
    EXPECT_EQ(map->GetTiledSprite().GetWidth(), 50);
    EXPECT_EQ(plain->GetTiledSprite().GetTiles().front().Get(), plainTile);
}

// Packed pictures under the graphics set "hd", whose index lists
// "gfx/hd/menu/back": 40 x 20 in two 20 x 20 pieces, red and blue, side by
// side on page 0 of "pages".
class TPackedImageTest : public TTiledImageTest {
protected:
    TPackedImageTest() {
        GraphicsSet set;
        // The set's source hd enters the picture paths: gfx/menu/back is looked up in the index as
        // gfx/hd/menu/back, and gfx/menu/other as a file under gfx/hd.
        set.name = "HD";
        set.source = "hd";
        testing::SetCurrentGraphicsSet(set);
        Data().WriteGameData(
            "gfx_packed/hd/quads.xml",
            "<quads><Image><Source>gfx/hd/menu/back</Source><Atlas>pages</Atlas>"
            "<PackedRects>40 20 1 (0 2 (0 0 0 20 0 20) (20 0 20 40 0 20))</PackedRects></Image>"
            "</quads>");
        // The page is larger than the packed area; its left 20 columns are red and the rest blue,
        // matching the two pieces of the index.
        testing::WriteDataPicture(Data(), "gfx_packed/hd/pages000",
                                  testing::MakePicture(64, 64, [](int x, int) {
                                      return x < 20 ? Color{255, 0, 0, 255} : Color{0, 0, 255, 255};
                                  }));
        testing::WriteDataPicture(Data(), "gfx/hd/menu/other",
                                  testing::MakeFilledPicture(30, 12, {0, 255, 0, 255}));
    }

    RefCounterPtr<TPackedImage> MakePacked(const std::string& keys) const {
        return Make<TPackedImage>("TPackedImage", "Back", keys);
    }
};

TEST_F(TPackedImageTest, AListedPictureIsDrawnFromItsAtlasPages) {
    const RefCounterPtr<TPackedImage> image =
        MakePacked("<Source>gfx/menu/back</Source><Alpha>0.5</Alpha><Position>10,20</Position>");
    // A listed picture gets a packed sprite and no fallback; its size is the packed 40 by 20, so
    // from 10,20 the bounds reach 50,40.
    ASSERT_NE(image->GetPackedSprite(), nullptr);
    EXPECT_EQ(image->GetFallback(), nullptr);
    EXPECT_EQ(image->GetSprite(), image->GetPackedSprite());
    EXPECT_EQ(image->GetSprite()->GetWidth(), 40);
    EXPECT_EQ(image->GetSprite()->GetHeight(), 20);
    EXPECT_FLOAT_EQ(image->GetSprite()->GetAlpha(0), 0.5f);
    EXPECT_EQ(image->GetSprite()->GetPlacement().anchorProvider, image.Get());
    EXPECT_EQ(image->GetBounds(), (FloatRect{10.0f, 20.0f, 50.0f, 40.0f}));

    Renderer().draws.clear();
    image->Draw();
    Renderer().EndFrame();
    // The whole packed picture reaches the renderer as a single draw.
    ASSERT_EQ(Renderer().draws.size(), 1u);
    EXPECT_EQ(Renderer().draws[0].count, 8);
}

TEST_F(TPackedImageTest, AnUnlistedPictureIsShownThroughATiledFallback) {
    const RefCounterPtr<TPackedImage> image =
        MakePacked("<Source>gfx/menu/other</Source><Position>right,5</Position><Center>right,top</Center>");
    EXPECT_EQ(image->GetPackedSprite(), nullptr);
    ASSERT_NE(image->GetFallback(), nullptr);
    EXPECT_EQ(image->GetSprite(), &image->GetFallback()->GetTiledSprite());
    EXPECT_EQ(image->GetSprite()->GetWidth(), 30);
    EXPECT_EQ(image->GetSprite()->GetPlacement().anchorProvider, image.Get());
    // Center right,top puts the top-right corner on right,5, so the 30 by 12 fallback spans 994 to
    // 1024 and 5 to 17.
    EXPECT_EQ(image->GetBounds(), (FloatRect{1024.0f - 30.0f, 5.0f, 1024.0f, 17.0f}));
}

TEST_F(TPackedImageTest, TheFallbackFollowsLanguageChanges) {
    testing::WriteDataPicture(Data(), "gfx/hd/menu/title_en",
                              testing::MakeFilledPicture(8, 8, {0, 0, 0, 255}));
    testing::WriteDataPicture(Data(), "gfx/hd/menu/title_de",
                              testing::MakeFilledPicture(16, 8, {0, 0, 0, 255}));
    const RefCounterPtr<TPackedImage> image = MakePacked("<Source>gfx/menu/title{lng}</Source>");
    ASSERT_EQ(image->GetSprite()->GetWidth(), 8);
    Locale::GetInstance()->SetLanguage("DE", false);
    // The fallback reloads the placeholder picture: the German one is 16 wide instead of 8.
    EXPECT_EQ(image->GetSprite()->GetWidth(), 16);
}

TEST_F(TPackedImageTest, TheRegistryMakesTiledAndPackedImages) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TPackedImage><Back><Source>gfx/menu/back</Source></Back></TPackedImage>"
        "<TTiledImage><Wide><Source>gfx/menu/other</Source></Wide></TTiledImage>");
    const RefCounterPtr<TPackedImage> back = Find<TPackedImage>(*list, "Back");
    ASSERT_TRUE(back);
    EXPECT_NE(back->GetPackedSprite(), nullptr);
    // A clone of a packed image keeps a packed sprite rather than falling back.
    const RefCounterPtr<TObject> clone = back->Clone();
    EXPECT_NE(dynamic_cast<TPackedImage&>(*clone).GetPackedSprite(), nullptr);
    const RefCounterPtr<TTiledImage> wide = Find<TTiledImage>(*list, "Wide");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->GetTiledSprite().GetWidth(), 30);
}

}  // namespace
}  // namespace kol
