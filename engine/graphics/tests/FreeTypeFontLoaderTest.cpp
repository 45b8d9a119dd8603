/*
 * Tests FreeTypeFontLoader on DejaVu Sans copied into a temporary data folder. Each test writes a
 * Sans.xml description with Describe and then builds a loader. The loader reads the element for
 * the current language or else ALL, scales the point size by the current graphics set, and renders
 * the character list into one page image as glyphs. Other tests check the built-in character list
 * and its replacement from xml/chars.xml, and compare page pixels with FreeType's own rendering.
 * DefaultFontLoaderTest runs the manager's default loaders for FreeType fonts and for legacy fonts
 * made of a text file and a BMP file. The language and graphics set are global state, so tests set
 * them before building a loader.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/FontCharacterList.h"
#include "engine/graphics/FreeTypeFontLoader.h"
#include "engine/graphics/tests/BmpFile.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"

namespace kol {
namespace {

using impl::BitmapGlyph;
using impl::FreeTypeFontLoader;

// KOL_FONT_FOLDER comes from the build. Both the fixture and RenderCoverage read this same file.
const std::string kDejaVuSans = std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf";

// Makes the current graphics set one whose scale is the given value; the loader multiplies point
// sizes by it.
void SetGraphicsSetScale(float scale) {
    GraphicsSet set;
    set.name = "Scaled";
    set.source = "scaled";
    set.scale = scale;
    testing::SetCurrentGraphicsSet(set);
}

// DejaVu Sans in the font folder, described as "Sans" with the elements given.
class FreeTypeFontLoaderTest : public GraphicsTest {
protected:
    FreeTypeFontLoaderTest() {
        // Source names in a description are looked up under gfx/common/fonts, so the font file is
        // written there.
        data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf", testing::ReadFileText(kDejaVuSans));
        // EN has no element in any description here, so the ALL element is used unless a test
        // switches language.
        ResourceLoader::GetInstance()->SetLanguageId("EN");
    }

    // Each call replaces the previous description, so a loader built afterwards sees only the
    // newest one.
    void Describe(const std::string& elements) const {
        data.WriteGameData("gfx/common/fonts/Sans.xml", "<Font>" + elements + "</Font>");
    }

    static const BitmapGlyph& FindGlyph(FreeTypeFontLoader& loader, char16_t code) {
        const std::vector<BitmapGlyph>& glyphs = loader.GetGlyphs();
        const auto found = std::find_if(glyphs.begin(), glyphs.end(),
                                        [code](const BitmapGlyph& glyph) { return glyph.code == code; });
        EXPECT_NE(found, glyphs.end()) << static_cast<int>(code);
        return *found;
    }

    testing::LoaderDataFolder data;
};

TEST_F(FreeTypeFontLoaderTest, ThePresentSizeIsScaledByTheGraphicsSet) {
    struct Case {
        std::string elements;
        float scale;
        long charSize;  // 26.6 fixed point
    };
    // Char sizes are in 26.6 fixed point. Worked: 20 points × 1.5 = 30, and 30 × 64 = 1920. A
    // missing or unparsable Size gives 32 × 64 at scale 1.5. At scale 1, 20 points give 1280, and
    // 0.5 points are raised to one point, which is 64.
    const Case cases[] = {
        {"<Source>DejaVuSans.ttf</Source><Size>20</Size>", 1.5f, 1920},
        {"<Source>DejaVuSans.ttf</Source>", 1.5f, 32 * 64},
        {"<Source>DejaVuSans.ttf</Source><Size>20</Size>", 1.0f, 1280},
        {"<Source>DejaVuSans.ttf</Source><Size>0.5</Size>", 1.0f, 64},  // at least one point
        {"<Source>DejaVuSans.ttf</Source><Size>big</Size>", 1.5f, 32 * 64},
    };
    for (const Case& c : cases) {
        SetGraphicsSetScale(c.scale);
        Describe("<ALL>" + c.elements + "</ALL>");
        EXPECT_EQ(MakeRef<FreeTypeFontLoader>("Sans")->GetCharSize(), c.charSize)
            << c.elements << " " << c.scale;
    }
}

TEST_F(FreeTypeFontLoaderTest, TheLanguagesElementComesBeforeAll) {
    Describe(
        "<DE><Source>DejaVuSans.ttf</Source><Size>10</Size></DE>"
        "<ALL><Source>DejaVuSans.ttf</Source><Size>20</Size></ALL>");
    // Under EN the ALL element applies: 20 × 64 = 1280. Under DE its own element applies: 10 × 64
    // = 640.
    EXPECT_EQ(MakeRef<FreeTypeFontLoader>("Sans")->GetCharSize(), 1280);
    ResourceLoader::GetInstance()->SetLanguageId("DE");
    EXPECT_EQ(MakeRef<FreeTypeFontLoader>("Sans")->GetCharSize(), 640);
}

TEST_F(FreeTypeFontLoaderTest, ADescriptionWithoutTheLanguageOrAllFails) {
    Describe("<DE><Source>DejaVuSans.ttf</Source></DE>");
    // Under EN the DE element is ignored, and with ALL absent, loading fails.
    EXPECT_EQ(testing::ThrownMessage([] { MakeRef<FreeTypeFontLoader>("Sans"); }),
              "XML node error: Font. Missing or invalid child: ALL");
}

TEST_F(FreeTypeFontLoaderTest, AFontFileThatDoesNotOpenOrParseIsAnError) {
    data.WriteGameData("gfx/common/fonts/Broken.ttf", "not a font");
    struct Case {
        std::string elements;
        std::string message;
    };
    // One case for each point where loading can fail: the file is missing, the file is present but
    // FreeType cannot read it as a face, or FreeType refuses the char size.
    const Case cases[] = {
        {"<Source>Missing.ttf</Source>", "FreeType font file does not exist: xgfx/common/fonts/Missing.ttf."},
        {"<Source>Broken.ttf</Source>", "FreeTypeLib failed to create face from file: " + data.Root() +
                                            "/GameData/gfx/common/fonts/Broken.ttf"},
        {"<Source>DejaVuSans.ttf</Source><Size>1000</Size>",
         "FreeTypeLib failed to set char size with params, CharSize: 1000"},
    };
    for (const Case& c : cases) {
        Describe("<ALL>" + c.elements + "</ALL>");
        EXPECT_EQ(testing::ThrownMessage([] { MakeRef<FreeTypeFontLoader>("Sans"); }), c.message)
            << c.elements;
    }
}

// The list counts UTF-16 units. It holds no space, backslash or bar, starts with Cyrillic
// capitals, has lower case from index 33 and ASCII capitals from 66, and ends at U+00FF. '`' and
// U+00A3 each appear twice.
TEST_F(FreeTypeFontLoaderTest, TheBuiltInCharacterListHas239UnitsAndNoSpace) {
    const std::u16string& characters = impl::GetBuiltInFontCharacters();
    EXPECT_EQ(characters.size(), 239u);
    EXPECT_EQ(characters.find(u' '), std::u16string::npos);
    EXPECT_EQ(characters.find(u'\\'), std::u16string::npos);
    EXPECT_EQ(characters.find(u'|'), std::u16string::npos);
    EXPECT_EQ(characters.substr(0, 8), u"\u0410\u0411\u0412\u0413\u0414\u0415\u0401\u0416");
    EXPECT_EQ(characters.substr(33, 8), u"\u0430\u0431\u0432\u0433\u0434\u0435\u0451\u0436");
    EXPECT_EQ(characters.substr(66, 3), u"ABC");
    EXPECT_EQ(characters.back(), u'\u00FF');
    EXPECT_EQ(std::count(characters.begin(), characters.end(), u'`'), 2);
    EXPECT_EQ(std::count(characters.begin(), characters.end(), u'\u00A3'), 2);
}

TEST_F(FreeTypeFontLoaderTest, TheCharacterListComesFromTheLanguagesElement) {
    // The DE element holds "AB" and U+00C4 in UTF-8. Under EN there is no element, so the built-in
    // list is returned.
    data.WriteGameData("xml/chars.xml", "<Chars><DE>AB\xC3\x84</DE></Chars>");
    EXPECT_EQ(impl::ReadFontCharacterList(), impl::GetBuiltInFontCharacters());
    ResourceLoader::GetInstance()->SetLanguageId("DE");
    EXPECT_EQ(impl::ReadFontCharacterList(), u"AB\u00C4");

    data.WriteGameData("xml/chars.xml", "<Chars><DE>broken");
    // Without clearing the cache, the earlier parse of chars.xml would be reused. A file that
    // fails to parse falls back to the built-in list.
    ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(impl::ReadFontCharacterList(), impl::GetBuiltInFontCharacters());
}

TEST_F(FreeTypeFontLoaderTest, GlyphsStandOnTheBaseLineAtTheAscent) {
    Describe("<ALL><Source>DejaVuSans.ttf</Source><Size>15</Size></ALL>");
    const RefCounterPtr<FreeTypeFontLoader> loader = MakeRef<FreeTypeFontLoader>("Sans");
    const float lineHeight = loader->GetLineHeight();
    // 15 points are 20 pixels to the em; DejaVu's accents and descenders make a line about 1.2 em.
    EXPECT_GT(lineHeight, 20.0f);
    EXPECT_LT(lineHeight, 32.0f);
    const BitmapGlyph& a = FindGlyph(*loader, u'A');
    const BitmapGlyph& x = FindGlyph(*loader, u'x');
    const BitmapGlyph& p = FindGlyph(*loader, u'p');
    // 'A' and 'x' end on the base line, 'p' reaches below it.
    const float baseLine = a.offsetY + static_cast<float>(a.source.Height());
    EXPECT_EQ(x.offsetY + static_cast<float>(x.source.Height()), baseLine);
    EXPECT_GT(p.offsetY + static_cast<float>(p.source.Height()), baseLine);
    EXPECT_GT(a.source.Height(), x.source.Height());
    // Every glyph lies inside its line: its top is not above 0, its bottom is not below the line
    // height, and its advance is positive.
    for (const BitmapGlyph& glyph : loader->GetGlyphs()) {
        EXPECT_GE(glyph.offsetY, 0.0f) << static_cast<int>(glyph.code);
        EXPECT_LE(glyph.offsetY + static_cast<float>(glyph.source.Height()), lineHeight)
            << static_cast<int>(glyph.code);
        EXPECT_GT(glyph.advance, 0) << static_cast<int>(glyph.code);
    }
    // The built-in list has no space: the font manager synthesises it.
    EXPECT_EQ(std::count_if(loader->GetGlyphs().begin(), loader->GetGlyphs().end(),
                            [](const BitmapGlyph& glyph) { return glyph.code == u' '; }),
              0);
}

// Worked: 7.5 points × scale 2 = 15 points, the same char size as `computed`. LegacyFontHeight 20
// × 2 = 40 becomes the line height, and the glyphs move down by half of (40 − computed height).
TEST_F(FreeTypeFontLoaderTest, AGivenLineHeightCentresTheGlyphs) {
    Describe("<ALL><Source>DejaVuSans.ttf</Source><Size>15</Size></ALL>");
    const RefCounterPtr<FreeTypeFontLoader> computed = MakeRef<FreeTypeFontLoader>("Sans");
    // Set after `computed` is built, so only the second loader is scaled.
    SetGraphicsSetScale(2.0f);
    Describe(
        "<ALL><Source>DejaVuSans.ttf</Source><Size>7.5</Size><LegacyFontHeight>20</LegacyFontHeight></ALL>");
    const RefCounterPtr<FreeTypeFontLoader> given = MakeRef<FreeTypeFontLoader>("Sans");
    EXPECT_EQ(given->GetLineHeight(), 40.0f);
    // The same size, so the same glyphs, moved down by half the extra height.
    const float extra = 40.0f - computed->GetLineHeight();
    EXPECT_EQ(FindGlyph(*given, u'A').offsetY, FindGlyph(*computed, u'A').offsetY + extra / 2);
}

// The glyph as FreeType renders it alone: its coverage row by row.
std::vector<uint8_t> RenderCoverage(char16_t code, long charSize, int& width, int& rows) {
    FT_Library library = nullptr;
    // A separate FreeType library at 96 dpi on both axes, so the loader's char size yields the
    // bitmap it should have placed on the page.
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kDejaVuSans.c_str(), 0, &face);
    FT_Set_Char_Size(face, charSize, charSize, 96, 96);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    width = static_cast<int>(bitmap.width);
    rows = static_cast<int>(bitmap.rows);
    std::vector<uint8_t> coverage;
    for (int y = 0; y < rows; ++y) {
        // A row in FreeType's buffer is `pitch` bytes long, which can exceed `width`, so only
        // `width` bytes are copied from each row.
        coverage.insert(coverage.end(), bitmap.buffer + y * bitmap.pitch,
                        bitmap.buffer + y * bitmap.pitch + width);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return coverage;
}

TEST_F(FreeTypeFontLoaderTest, GlyphsShareAPageAndKeepTheirRenderedPixels) {
    Describe("<ALL><Source>DejaVuSans.ttf</Source><Size>15</Size></ALL>");
    const RefCounterPtr<FreeTypeFontLoader> loader = MakeRef<FreeTypeFontLoader>("Sans");
    ASSERT_EQ(loader->GetPageImages().size(), 1u);
    const Image& page = *loader->GetPageImages()[0];
    EXPECT_EQ(page.GetWidth(), 512);
    // One glyph per unit of the built-in list, so its duplicated characters are counted twice.
    EXPECT_EQ(loader->GetGlyphs().size(), impl::GetBuiltInFontCharacters().size());

    // A Latin capital, a letter with a descender, a Cyrillic letter and the euro sign.
    for (const char16_t code : std::u16string(u"Ag\u0416\u20AC")) {
        const BitmapGlyph& glyph = FindGlyph(*loader, code);
        int width = 0;
        int rows = 0;
        const std::vector<uint8_t> coverage = RenderCoverage(code, loader->GetCharSize(), width, rows);
        ASSERT_EQ(glyph.source.Width(), width);
        ASSERT_EQ(glyph.source.Height(), rows);
        int covered = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* pixel = page.GetPixelAddress(glyph.source.left + x, glyph.source.top + y);
                // Coverage lives only in alpha; the colour channels are all 255.
                ASSERT_EQ(pixel[3], coverage[static_cast<size_t>(y * width + x)]) << static_cast<int>(code);
                EXPECT_EQ(pixel[0] & pixel[1] & pixel[2], 255);
                covered += pixel[3] > 0 ? 1 : 0;
            }
        }
        // More than a fifth of the box must be covered, so a glyph cannot pass with the right size
        // but no ink.
        EXPECT_GT(covered, width * rows / 5) << static_cast<int>(code);
    }
    // No two glyphs overlap.
    const std::vector<BitmapGlyph>& glyphs = loader->GetGlyphs();
    // Every pair is compared. Rectangles are half-open, so glyphs that share an edge count as
    // apart.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            const IntRect& a = glyphs[i].source;
            const IntRect& b = glyphs[j].source;
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            ASSERT_TRUE(apart) << i << " " << j;
        }
    }
}

// The font manager with the loaders the game uses.
class DefaultFontLoaderTest : public FreeTypeFontLoaderTest {
protected:
    // No loader callback is given, so the manager picks its default loaders by what the data
    // folder holds.
    RefCounterPtr<impl::BitmapFontImplManager> manager = MakeRef<impl::BitmapFontImplManager>(renderer);
};

TEST_F(DefaultFontLoaderTest, AFreeTypeFontDrawsALineInOneDraw) {
    Describe("<ALL><Source>DejaVuSans.ttf</Source><Size>15</Size></ALL>");
    const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, "Sans");
    EXPECT_EQ(font->GetImpl().GetPageTextures().size(), 1u);
    RefCounterPtr<BitmapFontDrawer> drawer;
    font->CreateDrawer(drawer, 0.0f, 0.0f);
    FloatPoint pen{10.0f, 10.0f};
    // One draw, because every glyph lies on the single page texture. There are four vertices per
    // quad.
    drawer->DrawGlyphs(drawer->GetGlyphs("Hello, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), false,
                       pen);
    const std::vector<testing::RecordedDraw>& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u);
    // Twelve glyphs with pictures; the synthesised space has none.
    EXPECT_EQ(ReadVertices(draws[0]).size(), 12u * 4);
}

TEST_F(DefaultFontLoaderTest, ALegacyFontIsPackedAndAMissingFontIsAnError) {
    // A legacy font is a text file of character, width, rectangle and offset lists, plus a BMP
    // with the same name followed by an underscore. The 7 × 8 image holds both rectangles.
    data.WriteGameData(
        "gfx/fonts/Two.txt",
        "Define CharList ('a' 'b')\nDefine WidthList (3,4)\nDefine RectList ((0,0,3,8),(3,0,4,8))\n"
        "Define OffsetList ((0,0),(0,0))\n");
    data.WriteGameData("gfx/fonts/Two_.bmp", EncodeBmp(7, 8, [](int, int) { return Color{}; }));
    const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, "Two");
    EXPECT_EQ(font->GetImpl().GetLineHeight(), 8.0f);
    ASSERT_EQ(font->GetImpl().GetPageTextures().size(), 1u);
    // 'b' is read as x 3, y 0, width 4, height 8, which becomes the rectangle 3, 0, 7, 8.
    EXPECT_EQ(font->GetImpl().FindGlyph(u'b')->source, (IntRect{3, 0, 7, 8}));

    EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<BitmapFont>(manager, "Three"); }),
              "Font does not exist: Three.");
    // A FreeType font whose file is missing creates no font.
    Describe("<ALL><Source>Missing.ttf</Source></ALL>");
    EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<BitmapFont>(manager, "Sans"); }),
              "FreeType font file does not exist: xgfx/common/fonts/Missing.ttf.");
    // Only "Two" is loaded; neither failed load added an entry.
    EXPECT_EQ(manager->GetFontCount(), 1u);
}

}  // namespace
}  // namespace kol
