/*
 * Tests reading sprite atlases from XML. Each child of TextureAtlas is an entry with a name, a
 * region x, y, w, h and an optional untrimmed frame from oX, oY, oW, oH. Entries are sorted by
 * name and found by exact name. SpriteAtlasCache loads base + "_atlas.xml" once per base, and
 * AtlasLoaderFromCache names the pages. The index of the current graphics set maps image sources
 * to an atlas and its packed rectangles.
 */
#include "engine/graphics/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/AtlasDataReader.h"
#include "engine/graphics/AtlasLoader.h"

namespace kol {
namespace {

using testing::ThrownMessage;

// Any element name is taken. A region becomes left x, top y, right x + w, bottom y + h, so a gives
// (1, 2, 4, 6). Its frame starts at x - oX, y - oY = (0, 0) and spans oW by oH.
TEST(SpriteAtlasTest, EntriesAreFoundByExactNameAfterSorting) {
    const RefCounterPtr<XmlNode> root = testing::ParseXml(
        "<TextureAtlas>"
        "<sprite n='b' x='10' y='0' w='5' h='6'/>"
        "<s n='a' x='1' y='2' w='3' h='4' oX='1' oY='2' oW='8' oH='9'/>"
        "<sprite n='d' x='20' y='20' w='2' h='2'/>"
        "</TextureAtlas>");
    const RefCounterPtr<SpriteAtlas> atlas = MakeRef<SpriteAtlas>(*root);
    IntRect rect;
    IntRect untrimmed;
    ASSERT_TRUE(atlas->FindSprite("a", rect, untrimmed));
    EXPECT_EQ(rect, (IntRect{1, 2, 4, 6}));
    EXPECT_EQ(untrimmed, (IntRect{0, 0, 8, 9}));
    ASSERT_TRUE(atlas->FindSprite("b", rect, untrimmed));
    EXPECT_EQ(rect, (IntRect{10, 0, 15, 6}));
    EXPECT_EQ(untrimmed, rect);
    EXPECT_TRUE(atlas->FindSprite("d", rect, untrimmed));
    // Lookup is case-sensitive and needs the whole name; absent names return false.
    for (const char* missing : {"c", "", "A", "aa", "e"}) {
        EXPECT_FALSE(atlas->FindSprite(missing, rect, untrimmed)) << missing;
    }
}

// Sorting compares characters, not numbers: uppercase "Symbol_1" comes first, and "border10"
// precedes "border2". A missing x or y reads as 0.
TEST(SpriteAtlasTest, TheWalkGivesEveryEntryOnceInNameOrder) {
    const RefCounterPtr<XmlNode> root = testing::ParseXml(
        "<TextureAtlas>"
        "<e n='symbol_2' x='8' w='8' h='8'/>"
        "<e n='border10' x='16' w='4' h='4'/>"
        "<e n='Symbol_1' w='8' h='8'/>"
        "<e n='border2' x='24' w='4' h='4' oX='1' oY='1' oW='6' oH='6'/>"
        "<e n='symbol_10' x='32' w='8' h='8'/>"
        "</TextureAtlas>");
    const RefCounterPtr<SpriteAtlas> atlas = MakeRef<SpriteAtlas>(*root);
    std::vector<std::string> names;
    for (const SpriteAtlas::Entry& entry : atlas->GetEntries()) {
        names.push_back(entry.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Symbol_1", "border10", "border2", "symbol_10", "symbol_2"}));
    // border2 is at x 24, y 0 with size 4, so its rect is (24, 0, 28, 4). Its frame starts at 24 -
    // 1, 0 - 1 and spans 6, giving (23, -1, 29, 5).
    const SpriteAtlas::Entry& trimmed = atlas->GetEntries()[2];
    EXPECT_EQ(trimmed.rect, (IntRect{24, 0, 28, 4}));
    EXPECT_EQ(trimmed.untrimmedRect, (IntRect{23, -1, 29, 5}));
    EXPECT_TRUE(MakeRef<SpriteAtlas>(*testing::ParseXml("<TextureAtlas/>"))->GetEntries().empty());
}

// Without oW and oH, the frame keeps the region's size and only moves back by the offsets: 30 - 3
// and 40 - 4.
TEST(SpriteAtlasTest, WithoutTheUntrimmedSizeTheFrameIsTheRegionMovedBack) {
    const RefCounterPtr<XmlNode> root = testing::ParseXml(
        "<TextureAtlas><e n='x' x='30' y='40' w='10' h='20' oX='3' oY='4'/></TextureAtlas>");
    IntRect rect;
    IntRect untrimmed;
    ASSERT_TRUE(MakeRef<SpriteAtlas>(*root)->FindSprite("x", rect, untrimmed));
    EXPECT_EQ(rect, (IntRect{30, 40, 40, 60}));
    EXPECT_EQ(untrimmed, (IntRect{27, 36, 37, 56}));
}

// x + w and x - oX both exceed the int range and stop at its maximum instead of wrapping.
TEST(SpriteAtlasTest, AttributesBeyondTheIntegerRangeDoNotOverflow) {
    const RefCounterPtr<XmlNode> root = testing::ParseXml(
        "<TextureAtlas><e n='x' x='2147483647' y='0' w='2147483647' h='1' oX='-2147483648'/></TextureAtlas>");
    IntRect rect;
    IntRect untrimmed;
    ASSERT_TRUE(MakeRef<SpriteAtlas>(*root)->FindSprite("x", rect, untrimmed));
    EXPECT_EQ(rect.right, 2147483647);
    EXPECT_EQ(untrimmed.left, 2147483647);
}

// Base "gfx/ui" reads gfx/ui_atlas.xml, and a second request returns the same atlas object. A file
// that cannot be found, or whose root is not TextureAtlas, throws a message naming that file.
TEST(SpriteAtlasCacheTest, ReadsEachAtlasOnceAndRefusesAMissingOne) {
    testing::LoaderDataFolder data;
    data.WriteGameData("gfx/ui_atlas.xml", "<TextureAtlas><e n='ok' w='4' h='4'/></TextureAtlas>");
    const RefCounterPtr<SpriteAtlasCache> atlases = TextureAtlasTable::GetInstance()->GetCache();
    const RefCounterPtr<SpriteAtlas> atlas = atlases->GetAtlas("gfx/ui");
    IntRect rect;
    IntRect untrimmed;
    EXPECT_TRUE(atlas->FindSprite("ok", rect, untrimmed));
    EXPECT_EQ(atlases->GetAtlas("gfx/ui"), atlas);
    EXPECT_EQ(ThrownMessage([&] { atlases->GetAtlas("gfx/none"); }),
              "Resource is not found or invalid \"gfx/none_atlas.xml\".");
    data.WriteGameData("gfx/other_atlas.xml", "<Atlas/>");
    EXPECT_EQ(ThrownMessage([&] { atlases->GetAtlas("gfx/other"); }),
              "Cannot find XML node \"TextureAtlas\" in XML resource \"gfx/other_atlas.xml\".");

    // A base climbing out of the data root is refused with some message.
    EXPECT_NE(ThrownMessage([&] { atlases->GetAtlas("../outside"); }), "");
}

// Numbers below 100 are padded with zeros to three digits; longer ones are written whole, up to
// the largest 32-bit value.
TEST(AtlasLoaderTest, PageNamesHaveAtLeastThreeDigits) {
    EXPECT_EQ(AtlasLoaderFromCache::GetPageName("gfx/atlas", 5), "gfx/atlas005");
    EXPECT_EQ(AtlasLoaderFromCache::GetPageName("gfx/atlas", 0), "gfx/atlas000");
    EXPECT_EQ(AtlasLoaderFromCache::GetPageName("gfx/atlas", 1234), "gfx/atlas1234");
    EXPECT_EQ(AtlasLoaderFromCache::GetPageName("gfx/atlas", 4294967295u), "gfx/atlas4294967295");
}

class AtlasIndexTest : public ::testing::Test {
protected:
    AtlasIndexTest() {
        GraphicsSet set;
        set.name = "High";
        set.source = "hd";
        testing::SetCurrentGraphicsSet(set);
        // The repository applies the graphics set once it knows the language.
        ResourceLoader::GetInstance()->SetLanguageId("EN");
    }

    testing::LoaderDataFolder data;
};

// Only Image elements with non-empty PackedRects are found, and the atlas name is placed beside
// the index under xgfx_packed/hd. A repeated source keeps its last entry, and null outputs are
// allowed.
TEST_F(AtlasIndexTest, TheIndexOfTheCurrentSetNamesAtlasesBesideIt) {
    data.WriteGameData(
        "gfx_packed/hd/quads.xml",
        "<Images>"
        "<Image><Source>menu/back</Source><Atlas>pages</Atlas><PackedRects>1 1 0</PackedRects></Image>"
        "<Image><Source>menu/cut</Source><Atlas>pages</Atlas><PackedRects></PackedRects></Image>"
        "<Other><Source>menu/other</Source><Atlas>a</Atlas><PackedRects>1 1 0</PackedRects></Other>"
        "<Image><Source>menu/twice</Source><Atlas>first</Atlas><PackedRects>1 1 0</PackedRects></Image>"
        "<Image><Source>menu/twice</Source><Atlas>second</Atlas><PackedRects>2 2 0</PackedRects></Image>"
        "</Images>");
    EXPECT_EQ(impl::TAtlasLoader::GetIndexPath(), "xgfx_packed/hd/quads");
    const impl::AtlasDataReader& index = impl::TAtlasLoader::GetInstance()->GetReader();
    std::string atlas;
    std::string rects;
    ASSERT_TRUE(index.FindImage("menu/back", &atlas, &rects));
    EXPECT_EQ(atlas, "xgfx_packed/hd/pages");
    EXPECT_EQ(rects, "1 1 0");
    EXPECT_TRUE(index.FindImage("menu/back", nullptr, nullptr));
    EXPECT_FALSE(index.FindImage("menu/cut", &atlas, &rects));
    EXPECT_FALSE(index.FindImage("menu/other", &atlas, &rects));
    ASSERT_TRUE(index.FindImage("menu/twice", &atlas, &rects));
    EXPECT_EQ(atlas, "xgfx_packed/hd/second");
    EXPECT_EQ(rects, "2 2 0");
}

// With no index file the reader is empty; an unparseable index also gives an empty reader rather
// than a throw.
TEST_F(AtlasIndexTest, AMissingOrBrokenIndexIsEmpty) {
    EXPECT_FALSE(impl::TAtlasLoader::GetInstance()->GetReader().FindImage("menu/back", nullptr, nullptr));
    data.WriteGameData("gfx_packed/hd/broken.xml", "<Images><Image>");
    const impl::AtlasDataReader broken("xgfx_packed/hd/broken.xml");
    EXPECT_FALSE(broken.FindImage("menu/back", nullptr, nullptr));
}

}  // namespace
}  // namespace kol
