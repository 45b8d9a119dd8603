/*
 * Tests CheckArtFolder on a temporary folder that SetUp fills with a valid sprite atlas, a
 * packed-image index and a bitmap font, each with its PNG page. AcceptsGoodOutput expects no fault
 * at all. RefusesBrokenOutput calls SetUp again for every case to bring back the good set,
 * overwrites one description, and expects exactly one fault whose text begins with the expected
 * message. The remaining tests remove images, or point the checker at a folder that does not
 * exist.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "tools/kolart/ArtChecker.h"
#include "tools/kolart/PngFiles.h"

namespace kol::impl {
namespace {

// Paths are relative to the checked folder, but the expected faults start with the bare file name
// only.
constexpr const char* kAtlas = "gfx/desktop/board_atlas.xml";
constexpr const char* kIndex = "gfx_packed/desktop/quads.xml";
constexpr const char* kFont = "gfx/desktop/fonts/text.txt";

// Sprite "a" is 32x32, trimmed from a 36x36 image at offset 2,2, and 2+32 stays within 36. Sprite
// "b" covers x 34..64, which ends exactly at the right edge of the 64-wide page.
const std::string kGoodAtlas =
    "<TextureAtlas>\n"
    "<sprite n=\"a\" x=\"0\" y=\"0\" w=\"32\" h=\"32\" oX=\"2\" oY=\"2\" oW=\"36\" oH=\"36\"/>\n"
    "<sprite n=\"b\" x=\"34\" y=\"0\" w=\"30\" h=\"32\"/>\n"
    "</TextureAtlas>\n";
// The header gives the packed image as 80x40 with one page, and page 0 lists two rectangles. The
// broken cases show that raising the fourth number to 65 leaves the 64x64 page, and that moving
// the first number to 70 leaves the 80x40 image.
const std::string kGoodIndex =
    "<quads><Image><Source>sky</Source><Atlas>screens</Atlas>"
    "<PackedRects>80 40 1 (0 2 (0 0 0 64 0 40) (64 0 0 16 40 64 0))</PackedRects></Image></quads>\n";
// Rectangles are x,y,w,h. The second glyph covers x 6..12, exactly the width of the 12-wide strip,
// so the broken case with width 7 overshoots it. The quoted ')' must not end the CharList.
const std::string kGoodFont =
    "Define CharList ('a' ')')\nDefine WidthList (5,6)\nDefine RectList ((0,0,5,10),(6,0,6,10))\n"
    "Define OffsetList ((0,0),(1,0))\n";

// A folder of good output: a sprite atlas on a 64x32 page, a packed image on
// one 64x64 page, and a font on a 12x10 strip.
class ArtCheckerTest : public ::testing::Test {
protected:
    // Each page is named after its description: board.png for board_atlas.xml, screens000.png for
    // page 0 of atlas "screens", and text_.png for text.txt. create_directories does not fail when
    // the folders already exist, so SetUp can run again.
    void SetUp() override {
        std::filesystem::create_directories(folder_.File("gfx/desktop/fonts"));
        std::filesystem::create_directories(folder_.File("gfx_packed/desktop"));
        WritePng(ArtImage(64, 32), folder_.File("gfx/desktop/board.png"));
        WritePng(ArtImage(64, 64), folder_.File("gfx_packed/desktop/screens000.png"));
        WritePng(ArtImage(12, 10), folder_.File("gfx/desktop/fonts/text_.png"));
        Write(kAtlas, kGoodAtlas);
        Write(kIndex, kGoodIndex);
        Write(kFont, kGoodFont);
    }

    void Write(const std::string& name, const std::string& text) {
        testing::WriteFileText(folder_.File(name), text);
    }
    // An empty result means the folder passed. Otherwise there is one message per fault.
    std::vector<std::string> Check() const { return CheckArtFolder(folder_.Path().string()); }

    testing::TemporaryFolder folder_;
};

TEST_F(ArtCheckerTest, AcceptsGoodOutput) {
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(ArtCheckerTest, RefusesBrokenOutput) {
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        std::string fault;
    };
    // Each case breaks one file and leaves the other two good, so a single fault is expected. Any
    // child element counts as an entry, so "s" works as well as "sprite". An entry with no size is
    // reported as lying outside its page. For the XML that does not parse, only the file prefix is
    // pinned, because the parser's own text follows it.
    const Case cases[] = {
        {"an entry beyond the page's right edge", kAtlas,
         "<TextureAtlas><sprite n=\"a\" x=\"40\" y=\"0\" w=\"32\" h=\"8\"/></TextureAtlas>",
         "board_atlas.xml: the entry \"a\" lies outside its page of 64x32."},
        {"an entry above the page", kAtlas,
         "<TextureAtlas><s n=\"a\" x=\"0\" y=\"-1\" w=\"8\" h=\"8\"/></TextureAtlas>",
         "board_atlas.xml: the entry \"a\" lies outside its page of 64x32."},
        {"an entry without a size", kAtlas, "<TextureAtlas><s n=\"a\" x=\"0\" y=\"0\"/></TextureAtlas>",
         "board_atlas.xml: the entry \"a\" lies outside its page of 64x32."},
        {"two entries of one name", kAtlas,
         "<TextureAtlas><s n=\"a\" w=\"8\" h=\"8\"/><s n=\"a\" x=\"10\" w=\"8\" h=\"8\"/></TextureAtlas>",
         "board_atlas.xml: two entries are named \"a\"."},
        {"an entry without a name", kAtlas, "<TextureAtlas><s w=\"8\" h=\"8\"/></TextureAtlas>",
         "board_atlas.xml: an entry has no name."},
        {"a trim larger than the untrimmed image", kAtlas,
         "<TextureAtlas><s n=\"a\" w=\"8\" h=\"8\" oX=\"4\" oW=\"10\"/></TextureAtlas>",
         "board_atlas.xml: the entry \"a\" lies outside its untrimmed image."},
        {"an atlas that is not XML", kAtlas, "<TextureAtlas>", "board_atlas.xml: "},
        {"a packed rect beyond its page", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas>"
         "<PackedRects>80 40 1 (0 1 (0 0 0 65 0 40))</PackedRects></Image></quads>",
         "quads.xml: \"sky\": a rectangle lies outside page 0 of 64x64."},
        {"a packed rect beyond the image", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas>"
         "<PackedRects>80 40 1 (0 1 (70 0 0 20 0 10))</PackedRects></Image></quads>",
         "quads.xml: \"sky\": a rectangle lies outside the packed image of 80x40."},
        {"a packed rect on a page that does not exist", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas>"
         "<PackedRects>8 8 1 (1 1 (0 0 0 8 0 8))</PackedRects></Image></quads>",
         "quads.xml: \"sky\": its image screens001.png is missing."},
        {"a rectangle list in the wrong brackets", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas>"
         "<PackedRects>4 4 1 [0 0]</PackedRects></Image></quads>",
         "quads.xml: \"sky\": the rectangle list does not parse."},
        {"a rectangle list cut short", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas>"
         "<PackedRects>4 4 1 (0 2 (0 0 0 4 0 4))</PackedRects></Image></quads>",
         "quads.xml: \"sky\": the rectangle list does not parse."},
        {"two images of one name", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas><PackedRects>4 4 0</PackedRects></Image>"
         "<Image><Source>sky</Source><Atlas>screens</Atlas><PackedRects>4 4 0</PackedRects></Image></quads>",
         "quads.xml: two images are named \"sky\"."},
        {"an image without its rectangles", kIndex,
         "<quads><Image><Source>sky</Source><Atlas>screens</Atlas></Image></quads>",
         "quads.xml: an image lacks its Source, Atlas or PackedRects."},
        {"a glyph beyond the strip", kFont,
         "Define CharList ('a' ')')\nDefine WidthList (5,6)\nDefine RectList ((0,0,5,10),(6,0,7,10))\n"
         "Define OffsetList ((0,0),(1,0))\n",
         "text.txt: glyph 1 lies outside its strip of 12x10."},
        {"a glyph below the strip", kFont,
         "Define CharList ('a' ')')\nDefine WidthList (5,6)\nDefine RectList ((0,0,5,11),(6,0,6,10))\n"
         "Define OffsetList ((0,0),(1,0))\n",
         "text.txt: glyph 0 lies outside its strip of 12x10."},
        {"a list shorter than the characters", kFont,
         "Define CharList ('a' ')')\nDefine WidthList (5)\nDefine RectList ((0,0,5,10),(6,0,6,10))\n"
         "Define OffsetList ((0,0),(1,0))\n",
         "text.txt: the lists do not agree with the 2 characters."},
        {"a missing list", kFont,
         "Define CharList ('a')\nDefine WidthList (5)\nDefine RectList ((0,0,5,10))\n",
         "text.txt: a list is missing or not closed."},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Restores the good set before this case's file is replaced.
        SetUp();
        Write(broken.file, broken.content);
        const std::vector<std::string> faults = Check();
        // ASSERT_EQ returns from the whole test, so the first case that fails here stops the cases
        // after it.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
        // Compares only a prefix, so any detail the checker adds after the expected message is
        // allowed.
        EXPECT_EQ(faults[0].substr(0, broken.fault.size()), broken.fault);
    }
}

TEST_F(ArtCheckerTest, RefusesMissingImages) {
    std::filesystem::remove(folder_.File("gfx/desktop/board.png"));
    std::filesystem::remove(folder_.File("gfx/desktop/fonts/text_.png"));
    const std::vector<std::string> faults = Check();
    // At least two faults are required, since a missing image may cause more than one message.
    ASSERT_GE(faults.size(), 2u);
    // The atlas fault is expected first. The font fault may appear at any position.
    EXPECT_EQ(faults[0], "board_atlas.xml: its image board.png is missing.");
    EXPECT_NE(std::find(faults.begin(), faults.end(), "text.txt: its image text_.png is missing."),
              faults.end());
}

TEST(ArtChecker, AMissingFolderIsAFault) {
    // A missing folder is reported as an ordinary fault message, not thrown.
    EXPECT_EQ(CheckArtFolder("/nonexistent/art"),
              std::vector<std::string>{"The folder /nonexistent/art does not exist."});
}

}  // namespace
}  // namespace kol::impl
