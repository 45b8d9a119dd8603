/*
 * Tests BuildBitmapFont with the DejaVuSans face from KOL_FONT_FOLDER. Small readers parse the
 * returned text description, and each glyph rectangle is checked against the returned strip image.
 * Other tests cover dropping characters the face lacks, the default character set, and the error
 * for a missing font file.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/base/testing/ThrownMessage.h"
#include "tools/kolart/BitmapFontBuilder.h"

namespace kol::impl {
namespace {

const std::string kFont = std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf";

// The characters of the CharList section, read as the engine reads them: each
// between single quotes, one UTF-8 character (which may be a quote or a
// parenthesis); a ")" outside quotes ends the list.
std::vector<std::string> ReadCharList(const std::string& description) {
    std::vector<std::string> characters;
    size_t i = description.find("Define CharList");
    EXPECT_NE(i, std::string::npos);
    // 15 is the length of "Define CharList". The loop stops at the first ')' met outside quotes.
    for (i += 15; i < description.size() && description[i] != ')'; ++i) {
        if (description[i] != '\'') {
            continue;
        }
        const auto lead = static_cast<unsigned char>(description[i + 1]);
        // The UTF-8 lead byte gives the character's length: 0xF0 and above means 4 bytes, 0xE0 and
        // above 3, 0xC0 and above 2, and anything else 1.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        characters.push_back(description.substr(i + 1, length));
        // Moves onto the closing quote. The loop's ++ then steps past it, so a quoted ')' never
        // reaches the end test.
        i += length + 1;
        EXPECT_EQ(description[i], '\'');
    }
    return characters;
}

// The integers of one list section, in order.
std::vector<int32_t> ReadList(const std::string& description, const std::string& section) {
    const size_t start = description.find("Define " + section);
    EXPECT_NE(start, std::string::npos) << section;
    // The section ends at the next "\nDefine" line, or at the end of the text.
    const size_t end = description.find("\nDefine", start + 1);
    const std::string body =
        description.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<int32_t> numbers;
    // Every integer in the section is taken, negatives included. For example, "Define WidthList
    // (5,6)" yields 5 and 6.
    const std::regex number("-?[0-9]+");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), number); it != std::sregex_iterator();
         ++it) {
        numbers.push_back(std::stoi(it->str()));
    }
    return numbers;
}

TEST(BitmapFontBuilder, DescribesEveryGlyphInsideTheStrip) {
    const BitmapFont font = BuildBitmapFont(kFont, 20, {U' ', U'A', U'g', U'\'', U')', U'\u00C4', U'\u20AC'});
    const std::vector<std::string> characters = ReadCharList(font.description);
    EXPECT_EQ(characters, (std::vector<std::string>{" ", "A", "g", "'", ")", "\u00C4", "\u20AC"}));

    const std::vector<int32_t> widths = ReadList(font.description, "WidthList");
    const std::vector<int32_t> rects = ReadList(font.description, "RectList");
    const std::vector<int32_t> offsets = ReadList(font.description, "OffsetList");
    ASSERT_EQ(widths.size(), 7u);
    // Each glyph has four rectangle numbers and two offset numbers.
    ASSERT_EQ(rects.size(), 28u);
    ASSERT_EQ(offsets.size(), 14u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(characters[i]);
        // Turns x,y,w,h into edges. For example, (6,0,6,10) becomes left 6, top 0, right 12,
        // bottom 10.
        const IntRect rect{rects[4 * i], rects[4 * i + 1], rects[4 * i] + rects[4 * i + 2],
                           rects[4 * i + 1] + rects[4 * i + 3]};
        EXPECT_GE(rect.left, 0);
        // Every glyph spans the strip's full height, starting at the top.
        EXPECT_EQ(rect.top, 0);
        EXPECT_LE(rect.right, font.strip.width);
        EXPECT_EQ(rect.bottom, font.strip.height);
        EXPECT_GT(widths[i], 0);
        EXPECT_EQ(offsets[2 * i + 1], 0);
        bool visible = false;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                visible = visible || font.strip.Pixel(x, y)[3] != 0;
            }
        }
        // Index 0 is the space, which must be blank. Every other glyph must have a non-clear
        // pixel.
        EXPECT_EQ(visible, i != 0) << "only the space is blank";
    }
    // The strip holds the capital with its dots and the descender of "g".
    EXPECT_GE(font.strip.height, 20);
}

TEST(BitmapFontBuilder, LeavesOutCharactersTheFaceLacks) {
    const BitmapFont font = BuildBitmapFont(kFont, 12, {U'a', U'\U000F0000', U'b'});
    // The code point the face has no glyph for is dropped, and the others keep their order.
    EXPECT_EQ(ReadCharList(font.description), (std::vector<std::string>{"a", "b"}));
}

TEST(BitmapFontBuilder, TheDefaultCharactersCoverAsciiAndLatin1) {
    const std::vector<char32_t> characters = DefaultFontCharacters();
    EXPECT_EQ(characters.front(), U' ');
    EXPECT_NE(std::find(characters.begin(), characters.end(), U'\u00DF'), characters.end());
    EXPECT_NE(std::find(characters.begin(), characters.end(), U'\u20AC'), characters.end());
    // The default set holds U+00DF and U+20AC but must leave out U+00AD.
    EXPECT_EQ(std::find(characters.begin(), characters.end(), U'\u00AD'), characters.end());
}

TEST(BitmapFontBuilder, AMissingFontFileIsAnError) {
    // The exact message thrown for a font file that cannot be opened.
    EXPECT_EQ(testing::ThrownMessage([] { BuildBitmapFont("/nonexistent/font.ttf", 12, {U'a'}); }),
              "Cannot open the font /nonexistent/font.ttf.");
}

}  // namespace
}  // namespace kol::impl
