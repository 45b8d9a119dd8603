/*
 * Checks the legacy bitmap-font path from description text to packed page images. The parser reads
 * Define sections into glyphs and reports any fault with the byte position where reading stopped.
 * The loader finds the description and its BMP glyph strip in a temporary game-data folder,
 * falling back from a language subfolder to the plain one and from a missing strip to a
 * placeholder. The packer then copies each glyph's strip columns into rows on pages. Strips encode
 * each column in red, so a page pixel shows which strip column it came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/BitmapFontPacker.h"
#include "engine/graphics/LegacyFontDescription.h"
#include "engine/graphics/LegacyFontLoader.h"
#include "engine/graphics/tests/BmpFile.h"
#include "engine/graphics/tests/FontTestSupport.h"

namespace kol {
namespace {

using impl::BitmapGlyph;

const std::string kCharList = "Define CharList ('a' 'b')\n";
const std::string kWidthList = "Define WidthList (3,4)\n";
const std::string kRectList = "Define RectList ((0,0,3,8),(3,0,4,8))\n";
const std::string kOffsetList = "Define OffsetList ((0,0),(0,0))\n";
// Rectangles are given as x, y, width, height, so 'b' at (3,0,4,8) covers columns 3 to 7; the
// advances come from WidthList.
const std::string kTwoGlyphs = kCharList + kWidthList + kRectList + kOffsetList;

// Position -1 stands for a parse that ran off the end of the text.
std::string InvalidMessage(long long position) {
    return "Invalid bitmap font txt file: gfx/fonts/Two. Failed at position: " + std::to_string(position) +
           ".";
}

std::string ParseError(const std::string& text) {
    return testing::ThrownMessage([&] { impl::ParseLegacyFontDescription(text, "gfx/fonts/Two"); });
}

TEST(LegacyFontDescriptionTest, TheTwoGlyphSampleGivesTwoGlyphsOnPageZero) {
    const std::vector<BitmapGlyph> glyphs = impl::ParseLegacyFontDescription(kTwoGlyphs, "gfx/fonts/Two");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].code, u'a');
    EXPECT_EQ(glyphs[1].code, u'b');
    EXPECT_EQ(glyphs[0].advance, 3);
    EXPECT_EQ(glyphs[1].advance, 4);
    EXPECT_EQ(glyphs[0].source, (IntRect{0, 0, 3, 8}));
    // The stored rectangle is {x, y, x + width, y + height}: (3,0,4,8) becomes {3, 0, 7, 8}.
    EXPECT_EQ(glyphs[1].source, (IntRect{3, 0, 7, 8}));
    EXPECT_EQ(glyphs[1].page, 0);
}

TEST(LegacyFontDescriptionTest, SectionsFollowTheCharListInAnyOrderWithWhiteSpaceAndUnknownSections) {
    // Text before the first Define and the unknown Kerning section are skipped, a quote is written
    // as ''', two- and three-byte UTF-8 characters become single UTF-16 units, and numbers may
    // carry + or - among spaces, tabs and newlines.
    const std::string text =
        "made by hand\n"
        "Define CharList\n( ' ' ')' ''' '\xD0\x96' '\xE2\x82\xAC' )\n"
        "Define Kerning ((1,2))\n"
        "Define OffsetList ( ( 1 , -2 ) ,(0,0),(0,0),(0,0),( -3,+4) )\n"
        "Define RectList ((0,0,1,2),(1,0,1,2),(2,0,1,2),(3,0,1,2),(4,0,1,2))\n"
        "Define WidthList\t(\n5,\n6 ,7,8,9)";
    const std::vector<BitmapGlyph> glyphs = impl::ParseLegacyFontDescription(text, "gfx/fonts/Two");
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(
        std::u16string({glyphs[0].code, glyphs[1].code, glyphs[2].code, glyphs[3].code, glyphs[4].code}),
        u" )'\u0416\u20AC");
    EXPECT_EQ(glyphs[0].offsetX, 1.0f);
    EXPECT_EQ(glyphs[0].offsetY, -2.0f);
    EXPECT_EQ(glyphs[4].offsetX, -3.0f);
    EXPECT_EQ(glyphs[4].offsetY, 4.0f);
    // The fifth rectangle (4,0,1,2) becomes {4, 0, 5, 2}, and the fifth width, 9, is its advance
    // even though WidthList comes last.
    EXPECT_EQ(glyphs[4].source, (IntRect{4, 0, 5, 2}));
    EXPECT_EQ(glyphs[4].advance, 9);
}

TEST(LegacyFontDescriptionTest, EveryFaultNamesTheReadPosition) {
    struct Case {
        const char* fault;
        std::string text;
        // Where the reading stopped: the first occurrence of this text; -1
        // (the end of the text was reached) when empty.
        std::string stopsAt;
        // Added to where stopsAt is found: the first-section case stops at 7 + 9 = 16, just past
        // the word WidthList, because the first section has to be CharList.
        size_t offset = 0;
    };
    // A bad multi-byte character points at its lead byte, even when the text ends inside it; the
    // too-large width points at its eighth digit; a count that differs from the CharList's points
    // at the ')' or ',' where they part.
    const Case cases[] = {
        {"no OffsetList", kCharList + kWidthList + kRectList, ""},
        {"empty text", "", ""},
        {"no Define", "CharList ('a')", ""},
        {"first section not CharList", kWidthList + kCharList, "WidthList", 9},
        {"no character", "Define CharList ()\n" + kWidthList, "()", 2},
        {"unclosed character list", "Define CharList ('a' 'b'", ""},
        {"unclosed quote", "Define CharList ('a", ""},
        {"two characters in quotes", "Define CharList ('ab')", "ab", 0},
        {"invalid UTF-8", "Define CharList ('\xFF')", "\xFF", 0},
        {"character outside 16 bits", "Define CharList ('\xF0\x9F\x98\x80')", "\xF0", 0},
        {"surrogate", "Define CharList ('\xED\xA0\x80')", "\xED", 0},
        {"character cut by the end of the text", "Define CharList ('\xE2\x82", "\xE2", 0},
        {"too few widths", kCharList + "Define WidthList (3)" + kRectList + kOffsetList, "3)", 1},
        {"too many widths", kCharList + "Define WidthList (3,4,5)" + kRectList + kOffsetList, "4,5", 1},
        {"width not a number", kCharList + "Define WidthList (3,x)" + kRectList + kOffsetList, "x)", 0},
        {"width too large", kCharList + "Define WidthList (3,99999999)" + kRectList + kOffsetList, "99999999",
         7},
        {"short rectangle", kCharList + kWidthList + "Define RectList ((0,0,3),(3,0,4,8))" + kOffsetList,
         "3),", 1},
        {"list without parenthesis", kCharList + "Define WidthList 3,4)" + kRectList + kOffsetList, "3,4)",
         0},
        {"list at the end of the text", kCharList + "Define WidthList (3,", ""},
    };
    for (const Case& c : cases) {
        // An empty stopsAt means the parser reached the end of the text, so -1 is expected.
        const long long position =
            c.stopsAt.empty() ? -1 : static_cast<long long>(c.text.find(c.stopsAt) + c.offset);
        EXPECT_EQ(ParseError(c.text), InvalidMessage(position)) << c.fault;
    }
}

// A font folder with a description and glyph strips as BMP files.
class LegacyFontLoaderTest : public ::testing::Test {
protected:
    // The resource loader is one shared instance, so each test starts from EN whatever language an
    // earlier test left set.
    LegacyFontLoaderTest() { ResourceLoader::GetInstance()->SetLanguageId("EN"); }

    // A strip whose pixel at column x has red = x (mod 256) and green = the row.
    void WriteStrip(const std::string& name, int width, int height) const {
        // x and y are cut to their low byte, so columns 256 apart share a red value; the
        // expectations use column % 256 for that reason.
        data.WriteGameData(name + ".bmp", EncodeBmp(width, height, [](int x, int y) {
                               return Color{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255};
                           }));
    }

    testing::LoaderDataFolder data;
};

TEST_F(LegacyFontLoaderTest, ReadsTheDescriptionWithoutByteOrderMarkAndTheStripBesideIt) {
    // The three leading bytes are a UTF-8 byte order mark, which is skipped, since both glyphs
    // still parse.
    data.WriteGameData("gfx/fonts/Two.txt", "\xEF\xBB\xBF" + kTwoGlyphs);
    // The strip is named after the description with a trailing underscore.
    WriteStrip("gfx/fonts/Two_", 7, 8);
    const RefCounterPtr<impl::LegacyFontLoader> loader = MakeRef<impl::LegacyFontLoader>("gfx/fonts/Two");
    EXPECT_EQ(loader->GetGlyphs().size(), 2u);
    EXPECT_EQ(loader->GetLineHeight(), 8.0f);
    ASSERT_EQ(loader->GetPageImages().size(), 1u);
    EXPECT_EQ(loader->GetPageImages()[0]->GetWidth(), 7);
}

TEST_F(LegacyFontLoaderTest, AMissingDescriptionIsAnError) {
    EXPECT_EQ(testing::ThrownMessage([] { impl::LegacyFontLoader("gfx/fonts/None"); }),
              "Bitmap font txt file does not exist: gfx/fonts/None.txt.");
}

TEST_F(LegacyFontLoaderTest, TheStripWithALeadingUnderscoreIsTriedAfterTheTrailingOne) {
    data.WriteGameData("gfx/fonts/Two.txt", kTwoGlyphs);
    WriteStrip("gfx/fonts/_Two", 7, 9);
    testing::CapturingLogBackend log;
    const RefCounterPtr<impl::LegacyFontLoader> loader = MakeRef<impl::LegacyFontLoader>("gfx/fonts/Two");
    // The rectangles are 8 high but the line height is 9, the height of this strip, so the
    // leading-underscore strip was the one loaded.
    EXPECT_EQ(loader->GetLineHeight(), 9.0f);
    std::vector<std::string> absent;
    // Only one absence is logged: Two_ was tried first and missed, then _Two loaded, so there is
    // no second entry.
    for (const auto& entry : log.Entries()) {
        if (entry.message.starts_with("Absent image: ")) {
            absent.push_back(entry.message);
        }
    }
    EXPECT_EQ(absent, std::vector<std::string>{"Absent image: gfx/fonts/Two_"});
}

TEST_F(LegacyFontLoaderTest, WithoutEitherStripThePlaceholderStandsIn) {
    data.WriteGameData("gfx/fonts/Two.txt", kTwoGlyphs);
    const RefCounterPtr<impl::LegacyFontLoader> loader = MakeRef<impl::LegacyFontLoader>("gfx/fonts/Two");
    // With neither strip present a 100 x 100 placeholder is used, and its height becomes the line
    // height.
    EXPECT_EQ(loader->GetLineHeight(), 100.0f);
}

TEST_F(LegacyFontLoaderTest, TheLanguagesSubstitutionFolderComesFirst) {
    // FontSubstitution maps a language id to a subfolder of gfx/fonts; only de holds a copy of
    // Main.
    data.WriteFrameworkSettings("<FontSubstitution><DE>de</DE><PL>pl</PL></FontSubstitution>");
    data.WriteGameData("gfx/fonts/Main.txt", kTwoGlyphs);
    data.WriteGameData("gfx/fonts/de/Main.txt", kTwoGlyphs);
    struct Case {
        const char* language;
        bool found;
        std::string path;
    };
    const Case cases[] = {
        {"DE", true, "gfx/fonts/de/Main"},
        {"PL", true, "gfx/fonts/Main"},  // the folder lacks the font
        {"EN", true, "gfx/fonts/Main"},  // no folder for the language
    };
    // A mapped folder is used only when it has the font; otherwise the plain gfx/fonts path comes
    // back, still reported as found.
    for (const Case& c : cases) {
        ResourceLoader::GetInstance()->SetLanguageId(c.language);
        std::string path;
        EXPECT_EQ(impl::FindLegacyFontPath(path, "Main"), c.found) << c.language;
        EXPECT_EQ(path, c.path) << c.language;
    }
    std::string path;
    EXPECT_FALSE(impl::FindLegacyFontPath(path, "Other"));
}

TEST_F(LegacyFontLoaderTest, AFontExistsByItsDescriptionNotByItsStrip) {
    WriteStrip("gfx/fonts/Strip_", 7, 8);
    std::string path;
    // Only the .txt description makes a font exist; a strip named Strip_ alone is not found.
    EXPECT_FALSE(impl::FindLegacyFontPath(path, "Strip"));
}

// Glyphs side by side on a strip, each the width wide, as a description.
std::string DescribeRow(int count, int width, int height) {
    // Glyph i is the character U+0100 + i at x = i * width on the strip, with its advance equal to
    // its width and no offset; 250 glyphs reach U+01F9. CharList entries are separated by spaces,
    // the other lists by commas.
    std::string chars = "Define CharList (";
    std::string widths = "Define WidthList (";
    std::string rects = "Define RectList (";
    std::string offsets = "Define OffsetList (";
    for (int i = 0; i < count; ++i) {
        const std::string separator = i == 0 ? "" : ",";
        chars += "'" + WideToUtf8(std::u16string(1, static_cast<char16_t>(0x100 + i))) + "' ";
        widths += separator + std::to_string(width);
        rects += separator + "(" + std::to_string(i * width) + ",0," + std::to_string(width) + "," +
                 std::to_string(height) + ")";
        offsets += separator + "(0,0)";
    }
    return chars + ")\n" + widths + ")\n" + rects + ")\n" + offsets + ")\n";
}

class BitmapFontPackerTest : public LegacyFontLoaderTest {
protected:
    RefCounterPtr<impl::BitmapFontPacker> Pack(const std::string& description, int stripWidth,
                                               int stripHeight) {
        data.WriteGameData("gfx/fonts/Font.txt", description);
        WriteStrip("gfx/fonts/Font_", stripWidth, stripHeight);
        const RefCounterPtr<impl::LegacyFontLoader> loader =
            MakeRef<impl::LegacyFontLoader>("gfx/fonts/Font");
        // Each call rewrites Font.txt and Font_.bmp, so a later call in the same test replaces the
        // earlier font.
        return MakeRef<impl::BitmapFontPacker>(*loader);
    }

    // The strip's column shown at the glyph's top-left pixel, from its red.
    static int StripColumnAt(const Image& page, const BitmapGlyph& glyph) {
        // Red is the strip column modulo 256, so this tells which strip column the glyph's first
        // pixel was copied from.
        return page.GetPixelAddress(glyph.source.left, glyph.source.top)[0];
    }
};

TEST_F(BitmapFontPackerTest, TwoHundredFiftyGlyphsOnAStripTenHighFillOnePageInFourRows) {
    // The 2000 x 10 strip's area, 20000, is not above 512 * 512, so the page stays 512 wide; 512 /
    // 8 = 64 glyphs per row, and 250 = 3 * 64 + 58 fills four rows of 10.
    const RefCounterPtr<impl::BitmapFontPacker> packer = Pack(DescribeRow(250, 8, 10), 2000, 10);
    ASSERT_EQ(packer->GetPageImages().size(), 1u);
    const Image& page = *packer->GetPageImages()[0];
    EXPECT_EQ(page.GetWidth(), 512);
    // The four rows use 40 pixels of height, and the page is 64 high.
    EXPECT_EQ(page.GetHeight(), 64);
    EXPECT_EQ(packer->GetLineHeight(), 10.0f);

    const std::vector<BitmapGlyph>& glyphs = packer->GetGlyphs();
    ASSERT_EQ(glyphs.size(), 250u);
    std::vector<int> rowLengths(4, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const BitmapGlyph& glyph = glyphs[i];
        EXPECT_EQ(glyph.page, 0);
        // Every glyph is the strip's full height, so each starts on a multiple of the row height
        // 10, and top / 10 is its row.
        ASSERT_EQ(glyph.source.top % 10, 0) << i;
        ++rowLengths[static_cast<size_t>(glyph.source.top / 10)];
        EXPECT_EQ(glyph.source.Width(), 8);
        EXPECT_EQ(glyph.source.Height(), 10);
        EXPECT_EQ(StripColumnAt(page, glyph), static_cast<int>(i * 8) % 256) << i;
    }
    EXPECT_EQ(rowLengths, (std::vector<int>{64, 64, 64, 58}));
    EXPECT_EQ(glyphs[64].source, (IntRect{0, 10, 8, 20}));
    // Glyph 249 is the 58th on the fourth row: x from 57 * 8 = 456, y from 30.
    EXPECT_EQ(glyphs[249].source, (IntRect{57 * 8, 30, 58 * 8, 40}));
}

TEST_F(BitmapFontPackerTest, RowsBeyondAPageGoOnTheNext) {
    // 40 glyphs 100 wide on a strip 300 high: c doubles to 1024 (512 * 512 is
    // below 4000 * 300), a row holds 10 glyphs and a page 3 rows.
    const RefCounterPtr<impl::BitmapFontPacker> packer = Pack(DescribeRow(40, 100, 300), 4000, 300);
    // The second page holds only one 300-high row and is 512 high, not 1024.
    ASSERT_EQ(packer->GetPageImages().size(), 2u);
    EXPECT_EQ(packer->GetPageImages()[0]->GetWidth(), 1024);
    EXPECT_EQ(packer->GetPageImages()[0]->GetHeight(), 1024);
    EXPECT_EQ(packer->GetPageImages()[1]->GetHeight(), 512);
    const BitmapGlyph& firstOnSecondPage = packer->GetGlyphs()[30];
    EXPECT_EQ(firstOnSecondPage.page, 1);
    EXPECT_EQ(firstOnSecondPage.source, (IntRect{0, 0, 100, 300}));
    // Glyph 30 came from strip column 30 * 100 = 3000, whose red is 3000 % 256 = 184.
    EXPECT_EQ(StripColumnAt(*packer->GetPageImages()[1], firstOnSecondPage), 3000 % 256);
    // The last glyph on the first page ends its third row: the tenth slot, x 900 to 1000, rows 600
    // to 900.
    EXPECT_EQ(packer->GetGlyphs()[29].source, (IntRect{900, 600, 1000, 900}));
}

TEST_F(BitmapFontPackerTest, PageWidthFollowsTheStrip) {
    struct Case {
        int stripWidth, stripHeight, widestGlyph, pageWidth;
    };
    // Doubling by area from 512 stops at 1024, but the strip's height can push the width further:
    // a 2000-high strip gives 2048.
    const Case cases[] = {
        {2000, 10, 8, 512},                            // 512 * 512 is not below 20000
        {3000, 100, 8, 1024},                          // 300000 is more than 512 * 512
        {100000, 100, 8, 1024},                        // doubling stops at 1024
        {10, 600, 8, 1024},                            // the strip's height rounded up
        {10, 2000, 8, 2048},    {700, 10, 600, 1024},  // a glyph wider than 512 widens the page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(impl::GetBitmapFontPageWidth(c.stripWidth, c.stripHeight, c.widestGlyph), c.pageWidth)
            << c.stripWidth << "x" << c.stripHeight;
    }
}

TEST_F(BitmapFontPackerTest, AGlyphWiderThanThePageGetsAWiderPage) {
    const std::string description =
        "Define CharList ('a' 'b')\nDefine WidthList (600,5)\nDefine RectList ((0,0,600,10),(600,0,5,10))\n"
        "Define OffsetList ((0,0),(0,0))";
    // Both glyphs still share row 0, since 600 + 5 fits within the 1024-wide page.
    const RefCounterPtr<impl::BitmapFontPacker> packer = Pack(description, 605, 10);
    ASSERT_EQ(packer->GetPageImages().size(), 1u);
    EXPECT_EQ(packer->GetPageImages()[0]->GetWidth(), 1024);
    EXPECT_EQ(packer->GetGlyphs()[0].source, (IntRect{0, 0, 600, 10}));
    EXPECT_EQ(packer->GetGlyphs()[1].source, (IntRect{600, 0, 605, 10}));
}

TEST_F(BitmapFontPackerTest, GlyphsOutOfStripOrderCopyTheColumnsTheyShow) {
    // The rectangles visit the strip out of order and are 10 wide while the advances are 1;
    // packing follows the rectangles' widths.
    const std::string description =
        "Define CharList ('a' 'b' 'c')\nDefine WidthList (1,1,1)\n"
        "Define RectList ((20,0,10,5),(0,0,10,5),(10,0,10,5))\nDefine OffsetList ((0,0),(0,0),(0,0))";
    const RefCounterPtr<impl::BitmapFontPacker> packer = Pack(description, 30, 5);
    const Image& page = *packer->GetPageImages()[0];
    for (const BitmapGlyph& glyph : packer->GetGlyphs()) {
        EXPECT_EQ(glyph.source.top, 0);
    }
    // 'a' was described at x = 20, so its packed first pixel carries red 20 even though it is
    // packed first.
    EXPECT_EQ(StripColumnAt(page, packer->GetGlyphs()[0]), 20);
    EXPECT_EQ(StripColumnAt(page, packer->GetGlyphs()[1]), 0);
    EXPECT_EQ(StripColumnAt(page, packer->GetGlyphs()[2]), 10);
}

TEST_F(BitmapFontPackerTest, GlyphRectanglesAreClippedToTheStripsRows) {
    const std::string description =
        "Define CharList ('a' 'b')\nDefine WidthList (1,1)\nDefine RectList ((0,-3,4,20),(4,2,4,2))\n"
        "Define OffsetList ((0,0),(0,0))";
    // 'a' spans rows -3 to 17 of a 6-high strip and is clipped to rows 0 to 6; 'b' covers rows 2
    // to 4 and keeps its top at 2 within the packed row.
    const RefCounterPtr<impl::BitmapFontPacker> packer = Pack(description, 8, 6);
    EXPECT_EQ(packer->GetGlyphs()[0].source, (IntRect{0, 0, 4, 6}));
    EXPECT_EQ(packer->GetGlyphs()[1].source, (IntRect{4, 2, 8, 4}));
}

TEST_F(BitmapFontPackerTest, GlyphsBeyondTheLoadedStripAreRefused) {
    struct Case {
        const char* fault;
        std::string rects;
        int stripWidth;
    };
    // Unlike rows, columns are not clipped: a rectangle that crosses either side of the strip, or
    // has a negative width, is refused.
    const Case cases[] = {
        {"right of the strip", "((0,0,4,8),(4,0,5,8))", 8},
        {"left of the strip", "((-1,0,4,8),(4,0,4,8))", 8},
        {"negative width", "((4,0,-2,8),(4,0,4,8))", 8},
        // An absent strip is the 100 x 100 placeholder, which must not be read past.
        {"right of the placeholder", "((0,0,4,8),(96,0,8,8))", 0},
    };
    for (const Case& c : cases) {
        const std::string description =
            "Define CharList ('a' 'b')\nDefine WidthList (1,1)\nDefine RectList " + c.rects +
            "\nDefine OffsetList ((0,0),(0,0))";
        data.WriteGameData("gfx/fonts/Font.txt", description);
        // Deletes the strip an earlier case wrote, so the case without one really loads the
        // placeholder; removing an absent file does nothing.
        std::filesystem::remove(data.Root() + "/GameData/gfx/fonts/Font_.bmp");
        if (c.stripWidth > 0) {
            WriteStrip("gfx/fonts/Font_", c.stripWidth, 8);
        }
        const RefCounterPtr<impl::LegacyFontLoader> loader =
            MakeRef<impl::LegacyFontLoader>("gfx/fonts/Font");
        EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<impl::BitmapFontPacker>(*loader); }),
                  "Bitmap font glyph lies outside its image: gfx/fonts/Font.")
            << c.fault;
    }
}

TEST_F(BitmapFontPackerTest, AStripWithoutRowsIsRefused) {
    // A strip with zero rows is refused with its own message.
    EXPECT_EQ(testing::ThrownMessage([&] { Pack(kTwoGlyphs, 7, 0); }),
              "Bitmap font glyph image has no rows: gfx/fonts/Font.");
}

TEST_F(BitmapFontPackerTest, OnlyLegacyFontsArePacked) {
    // A font built in memory is not a legacy font, and the packer refuses it.
    const RefCounterPtr<MemoryFontLoader> memory = MakeRef<MemoryFontLoader>(MakeMemoryFont(u"ab", {5, 7}));
    EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<impl::BitmapFontPacker>(*memory); }),
              "Function BitmapFontPacker, general case is not implemented.");
}

}  // namespace
}  // namespace kol
