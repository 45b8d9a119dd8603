/*
 * Checks how the match resource screen reads its atlases and its border description: symbol image
 * names parsed into a symbol code and a look, quarter turns of the eight-bit border mask, border
 * use limit rules, and the screen lookups built on them. The fixture writes a symbol atlas and a
 * border atlas whose images each have a width of their own, so any sprite that GetBallImages or
 * GetBorderImage returns can be traced back to its image through WidthOf. MakeScreen writes a
 * match screen description holding the given border part and builds a screen from it, so each
 * test's expected symbols, turns, limits and errors follow from those atlases and that text.
 */
#include "game/board/field/MatchResourceScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::TestImage;

TEST(SymbolImageNameTest, PrefixDigitsAndEndingGiveTheSymbolAndTheLook) {
    struct Case {
        const char* name;
        SymbolCode code;
        int look;
    };
    // Codes run from 100 for symbol_1 (symbol_5 gives 104), from 300 for bonus and from 400 for
    // minigame; the looks are 0 plain, 1 for _m, 2 for _sel and 3 for _sel_m. symbol_ and symbol_0
    // both give 100, text after the digits is dropped (symbol_12x gives 100 + 11), the prefix is
    // case sensitive and a number too large to fit is refused.
    const std::vector<Case> cases{
        {"symbol_1", 100, 0},
        {"symbol_5", 104, 0},
        {"symbol_3_sel", 102, 2},
        {"symbol_3_sel_m", 102, 3},
        {"symbol_3_m", 102, 1},
        {"symbol_", 100, 0},
        {"symbol_0", 100, 0},
        {"symbol_12x", 111, 0},
        {"bonus_2", 301, 0},
        {"bonus_1_m", 300, 1},
        {"symbol_minigame_1", 400, 0},
        {"symbol_minigame_1_sel", 400, 2},
        {"symbol_joker_1", 402, 0},
        {"symbol_joker_2", 401, 0},
        {"symbol_joker_1_sel_m", 402, 3},
        {"symbol_joker_3", 100, 0},
        {"stone", 403, 0},
        {"stone_m", 403, 1},
        {"stone2", 404, 0},
        {"_m", 0, -1},
        {"Symbol_1", 0, -1},
        {"border1", 0, -1},
        {"", 0, -1},
        {"symbol_99999999999", 0, -1},
    };
    for (const Case& c : cases) {
        // -7 matches no expected value, so an output left unwritten on a parsed name fails the
        // check.
        SymbolCode code = -7;
        int look = -7;
        const bool parsed = ParseSymbolImageName(c.name, code, look);
        // A case with a look below 0 must be refused, and its code and look are then not compared.
        EXPECT_EQ(parsed, c.look >= 0) << c.name;
        if (parsed) {
            EXPECT_EQ(code, c.code) << c.name;
            EXPECT_EQ(look, c.look) << c.name;
        }
    }
}

TEST(BorderMaskTest, AQuarterTurnMovesEveryNeighbourOnByTwoBitsRoundTheCell) {
    EXPECT_EQ(TurnBorderMask(Cell::BorderLower), Cell::BorderLeft);
    EXPECT_EQ(TurnBorderMask(Cell::BorderLeft), Cell::BorderUpper);
    EXPECT_EQ(TurnBorderMask(Cell::BorderLowerLeft), Cell::BorderUpperLeft);
    EXPECT_EQ(TurnBorderMask(Cell::BorderUpperRight), Cell::BorderLowerRight);
    // 0xC3 rotated right by two bits within the byte gives 0xF0: the two low bits wrap round to
    // the top.
    EXPECT_EQ(TurnBorderMask(0xC3), 0xF0);
    // Four quarter turns make a full turn, so every one of the 256 byte values must come back
    // unchanged, which also catches bits lost at the wrap.
    for (int mask = 0; mask < 256; ++mask) {
        uint8_t turned = static_cast<uint8_t>(mask);
        for (int step = 0; step < 4; ++step) {
            turned = TurnBorderMask(turned);
        }
        EXPECT_EQ(turned, mask);
    }
}

TEST(BorderUseLimitTest, OnlyATextWithExactlyOneColonMakesARule) {
    struct Case {
        const char* text;
        bool parsed;
        std::set<int32_t> indexes;
        float limit;
    };
    // The text before the colon is a comma list of image indexes kept as a set, so 3,3,5 gives
    // {3,5}; a part that is not a number reads as 0, both as an index (a,4) and as the limit (x).
    // A lone colon makes an empty rule with limit 0, while no colon, two colons or empty text are
    // refused.
    const std::vector<Case> cases{
        {"1,2:0.5", true, {1, 2}, 0.5f},   {"7:3", true, {7}, 3.0f}, {"a,4:x", true, {0, 4}, 0.0f},
        {"3,3,5:2.5", true, {3, 5}, 2.5f}, {":", true, {}, 0.0f},    {"3", false, {}, 0.0f},
        {"1:2:3", false, {}, 0.0f},        {"", false, {}, 0.0f},
    };
    for (const Case& c : cases) {
        BorderUseLimit rule;
        // Seeded with -1 to prove that a refused text leaves the rule untouched.
        rule.limit = -1.0f;
        EXPECT_EQ(ParseBorderUseLimit(c.text, rule), c.parsed) << c.text;
        if (c.parsed) {
            EXPECT_EQ(rule.imageIndexes, c.indexes) << c.text;
            EXPECT_EQ(rule.limit, c.limit) << c.text;
        } else {
            EXPECT_EQ(rule.limit, -1.0f) << c.text;
        }
    }
}

// The test atlases: every image has a width of its own.
class MatchResourceScreenTest : public ::testing::Test {
protected:
    // The atlas source of the border part; each test appends it after its own Ids.
    static constexpr const char* kBorderSource = "<Source>gfx/board/borders</Source>";

    // Both atlases are written before any test builds a screen from them.
    MatchResourceScreenTest() {
        bed.WriteAtlas(testing::BoardTestBed::kSymbolAtlas, kSymbolImages);
        bed.WriteAtlas(testing::BoardTestBed::kBorderAtlas, kBorderImages);
    }

    // An unknown name fails the test and returns 0, which no image in either atlas has as its
    // width.
    static int WidthOf(const std::vector<TestImage>& images, const std::string& name) {
        for (const TestImage& image : images) {
            if (image.name == name) {
                return image.width;
            }
        }
        ADD_FAILURE() << "no image " << name;
        return 0;
    }
    // The first part of the description is left empty; only the border part changes between tests.
    RefCounterPtr<MatchResourceScreen> MakeScreen(const std::string& border) const {
        bed.WriteMatchScreen("", border);
        return bed.MakeScreen();
    }

    // In the atlas file's order, which is not the order of their names.
    const std::vector<TestImage> kSymbolImages{
        {"symbol_2", 5},     {"symbol_1_sel_m", 6},     {"symbol_1", 7},        {"symbol_1_m", 8},
        {"symbol_1_sel", 9}, {"bonus_1_sel", 10},       {"symbol_joker_1", 11}, {"symbol_joker_2", 12},
        {"stone", 13},       {"symbol_minigame_1", 14}, {"bonus_1", 15},        {"frame", 16},
        {"symbol_02", 17},
    };
    // The image at position i of the Ids list is border(i+1), the naming the border test relies on
    // when it looks widths up.
    const std::vector<TestImage> kBorderImages{
        {"border1", 4}, {"border2", 5}, {"border3", 6}, {"border4", 7}, {"border5", 8}, {"border7", 9},
    };
    // Holds the data folder that the atlases and descriptions are written to.
    testing::BoardTestBed bed;
};

TEST_F(MatchResourceScreenTest, EveryLookOfEverySymbolComesFromItsAtlasImage) {
    // One border id is enough for a border part the screen accepts; only the symbol atlas is
    // checked here.
    const RefCounterPtr<MatchResourceScreen> screen = MakeScreen(std::string("<Ids>1</Ids>") + kBorderSource);
    struct Case {
        SymbolCode code;
        std::vector<std::string> looks;
    };
    // "symbol_02" and "symbol_2" both name symbol 101; the later one in name order wins.
    const std::vector<Case> cases{
        {100, {"symbol_1", "symbol_1_m", "symbol_1_sel", "symbol_1_sel_m"}},
        {101, {"symbol_2", "symbol_2", "symbol_2", "symbol_2"}},
        {300, {"bonus_1", "bonus_1", "bonus_1_sel", "bonus_1"}},
        {400, {"symbol_minigame_1", "symbol_minigame_1", "symbol_minigame_1", "symbol_minigame_1"}},
        {401, {"symbol_joker_2", "symbol_joker_2", "symbol_joker_2", "symbol_joker_2"}},
        {402, {"symbol_joker_1", "symbol_joker_1", "symbol_joker_1", "symbol_joker_1"}},
        {403, {"stone", "stone", "stone", "stone"}},
    };
    // Every code must give all kBallLookCount looks; in these cases a look with no image of its
    // own gets the plain one, as bonus_1 shows with only its _sel look distinct.
    for (const Case& c : cases) {
        BallImages images;
        screen->GetBallImages(c.code, images);
        for (int look = 0; look < kBallLookCount; ++look) {
            ASSERT_TRUE(images[look]) << c.code << " look " << look;
            EXPECT_EQ(images[look]->GetWidth(), WidthOf(kSymbolImages, c.looks[look]))
                << c.code << " look " << look;
            // Every sprite is centred on its middle.
            EXPECT_EQ(images[look]->GetPlacement().center, (kol::FloatPoint{0.5f, 0.5f}));
        }
    }
}

TEST_F(MatchResourceScreenTest, BallImagesAreNewSpritesEachTimeAndAnUnknownSymbolIsRefused) {
    const RefCounterPtr<MatchResourceScreen> screen = MakeScreen(std::string("<Ids>1</Ids>") + kBorderSource);
    BallImages first;
    BallImages second;
    screen->GetBallImages(100, first);
    screen->GetBallImages(100, second);
    // Two calls give distinct sprites: the alpha set on one leaves the other at 1, though both
    // draw from the same texture.
    EXPECT_NE(first[0], second[0]);
    first[0]->SetAlpha(0.25f, 0);
    EXPECT_EQ(second[0]->GetAlpha(0), 1.0f);
    EXPECT_EQ(first[0]->GetTexture(), second[0]->GetTexture());
    // 0 and 1 are not symbol codes, and 102, 301 and 404 have no image in this atlas; each is
    // refused with the same message.
    for (SymbolCode missing : {0, 1, 102, 301, 404}) {
        EXPECT_EQ(kol::testing::ThrownMessage([&] { screen->GetBallImages(missing, first); }),
                  "Invalid argument. Function MatchResourceScreen::GetBallImages.")
            << missing;
    }
}

TEST_F(MatchResourceScreenTest, TheBorderPieceOfEveryMaskIsFoundThroughItsFourQuarterTurns) {
    // border1: lower neighbour; border2: left and right; border3: nothing
    // around; border4, border5 and border7: three turns of a corner.
    const RefCounterPtr<MatchResourceScreen> screen =
        MakeScreen(std::string("<Ids>4,17,0,128,520,x,2,1</Ids>") + kBorderSource);
    struct Piece {
        int32_t imageIndex;
        float rotation;
    };
    struct Case {
        int32_t mask;
        std::vector<Piece> pieces;
    };
    // Stored: 0x04 border1 (0), 0x11 border2 (1), 0x00 border3 (2), 0x80
    // border4 (3), 0x08 border5 (4, 520 & 0xFF), 0x02 border7 (6); border6 and
    // border8 have no image.
    const std::vector<Case> cases{
        {Cell::BorderLower, {{0, 0.0f}}},
        {Cell::BorderRight, {{0, 90.0f}}},
        {Cell::BorderUpper, {{0, 180.0f}}},
        {Cell::BorderLeft, {{0, 270.0f}}},
        {Cell::BorderLeft | Cell::BorderRight, {{1, 0.0f}, {1, 180.0f}}},
        {Cell::BorderUpper | Cell::BorderLower, {{1, 90.0f}, {1, 270.0f}}},
        {0, {{2, 0.0f}, {2, 90.0f}, {2, 180.0f}, {2, 270.0f}}},
        {Cell::BorderUpperLeft, {{3, 0.0f}, {4, 180.0f}, {6, 270.0f}}},
        {Cell::BorderLowerRight, {{4, 0.0f}, {6, 90.0f}, {3, 180.0f}}},
        {Cell::BorderLowerLeft, {{6, 0.0f}, {3, 90.0f}, {4, 270.0f}}},
        {Cell::BorderUpperRight, {{4, 90.0f}, {6, 180.0f}, {3, 270.0f}}},
    };
    // Each quarter turn that brings the mask onto a stored mask adds one piece, rotated 90 degrees
    // per turn, so a mask matching after several turns gives several pieces, as mask 0 does with
    // border3 at all four angles.
    for (const Case& c : cases) {
        std::vector<BorderImage> pieces;
        screen->GetBorderImage(c.mask, pieces);
        std::map<float, int32_t> found;
        for (const BorderImage& piece : pieces) {
            // Keyed by rotation, so two pieces at the same angle would collapse into one; the size
            // check below catches that.
            found[piece.sprite->GetRotation(0)] = piece.imageIndex;
            // Every piece turns about its middle.
            EXPECT_EQ(piece.sprite->GetRotationCenter(), (kol::FloatPoint{0.5f, 0.5f}));
            // The width proves which image each piece came from.
            EXPECT_EQ(piece.sprite->GetWidth(),
                      WidthOf(kBorderImages, kol::AppendNumber("border", piece.imageIndex + 1)));
        }
        std::map<float, int32_t> expected;
        for (const Piece& piece : c.pieces) {
            expected[piece.rotation] = piece.imageIndex;
        }
        EXPECT_EQ(pieces.size(), c.pieces.size()) << "mask " << c.mask;
        EXPECT_EQ(found, expected) << "mask " << c.mask;
    }
}

TEST_F(MatchResourceScreenTest, AMaskWithNoStoredTurnIsRefusedAndNothingIsAppended) {
    const RefCounterPtr<MatchResourceScreen> screen = MakeScreen(std::string("<Ids>4</Ids>") + kBorderSource);
    std::vector<BorderImage> pieces;
    // Only 0x04 is stored, and none of these masks turns into it: lower left is a corner, lower
    // with left has two bits and 0xFF has all eight.
    for (int32_t mask : {Cell::BorderLowerLeft, Cell::BorderLeft | Cell::BorderLower, 0xFF}) {
        EXPECT_EQ(kol::testing::ThrownMessage([&] { screen->GetBorderImage(mask, pieces); }),
                  "Invalid argument. Function MatchResourceScreen::GetBorderImage.")
            << mask;
    }
    // A refused mask leaves the output as it was.
    EXPECT_TRUE(pieces.empty());
}

TEST_F(MatchResourceScreenTest, TheFirstUseLimitThatHoldsAnImageIsItsLimit) {
    const RefCounterPtr<MatchResourceScreen> screen =
        MakeScreen(std::string("<Ids>4</Ids>") + kBorderSource +
                   "<BorderUseLimit>1,2:0.5</BorderUseLimit><BorderUseLimit>no colon</BorderUseLimit>"
                   "<BorderUseLimitX>5:1</BorderUseLimitX><BorderUseLimit>2,3:0.25</BorderUseLimit>"
                   "<BorderUseLimit>6:1:2</BorderUseLimit><BorderUseLimit>x:4</BorderUseLimit>");
    struct Case {
        int32_t index;
        float limit;  // below 0: no rule
    };
    for (const Case& c :
         std::vector<Case>{{1, 0.5f}, {2, 0.5f}, {3, 0.25f}, {0, 4.0f}, {5, -1.0f}, {6, -1.0f}}) {
        const BorderUseLimit* rule = screen->FindBorderUseLimit(c.index);
        if (c.limit < 0.0f) {
            EXPECT_EQ(rule, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(rule, nullptr) << c.index;
        EXPECT_EQ(rule->limit, c.limit) << c.index;
    }
}

TEST_F(MatchResourceScreenTest, ADescriptionWithoutBorderIsRefused) {
    bed.WriteMatchScreenWithoutBorder();
    const std::string message = kol::testing::ThrownMessage([&] { bed.MakeScreen(); });
    // Only checks that the message names the missing Border part.
    EXPECT_NE(message.find("Border"), std::string::npos) << message;
}

TEST_F(MatchResourceScreenTest, AnAtlasThatCannotBeLoadedIsRefused) {
    const kol::testing::DataFolder& data = bed.GetBed().GetEnvironment().GetData();
    // The atlas itself is readable; its picture is not, so loading fails at the image.
    data.WriteGameData("gfx/bad_atlas.xml", "<TextureAtlas><e n='border1' w='4' h='4'/></TextureAtlas>");
    data.WriteGameData("gfx/bad.png", "not a picture");
    struct Case {
        std::string border;
        std::string message;
    };
    // The texture's error names the file in the data folder.
    const std::vector<Case> cases{
        {"<Ids>1</Ids>", "Specified resource locator string has bad format \"\"."},
        {"<Ids>1</Ids><Source>gfx/none</Source>", "Resource is not found or invalid \"gfx/none_atlas.xml\"."},
        {"<Ids>1</Ids><Source>gfx/bad</Source>",
         "Failed to load image \"" + data.Root() + "/GameData/gfx/bad.png\". Reason: unknown image type."},
    };
    // Without a Source the locator is empty; a missing atlas is reported under the source with
    // _atlas.xml appended; an atlas pointing at a file that is no image fails in the texture.
    for (const Case& c : cases) {
        bed.WriteMatchScreen("", c.border);
        EXPECT_EQ(kol::testing::ThrownMessage([&] { bed.MakeScreen(); }), c.message) << c.border;
    }
}

}  // namespace
}  // namespace Ombrion
