#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PersistLocale.h"
#include "engine/graphics/TextLayout.h"
#include "engine/graphics/TextWords.h"
#include "engine/graphics/tests/FontTestSupport.h"

namespace kol {
namespace {

constexpr Color kRed{255, 0, 0, 255};

// Printable ASCII, every glyph (the space too) 10 pixels wide, lines 10 high.
MemoryFont MakeAsciiFont() {
    std::u16string characters;
    for (char16_t code = u' '; code <= u'~'; ++code) {
        characters += code;
    }
    return MakeMemoryFont(characters, std::vector<int>(characters.size(), 10));
}

// One text per line of the layout: its entries' texts with "|" between them.
std::vector<std::string> Lines(const TextLayout& layout) {
    return LaidOutLines(layout, "|");
}

class TextLayoutTest : public FontTest {
protected:
    TextLayoutTest() {
        fonts["ascii"] = MakeAsciiFont();
        drawer = MakeDrawer("ascii");
    }

    TextLayout LayOut(const std::string& text, float boxWidth = 200.0f, int flags = 0, bool raw = false,
                      float boxHeight = 100.0f) {
        return TextLayout(boxWidth, boxHeight, text, drawer, flags, raw);
    }

    RefCounterPtr<BitmapFontDrawer> drawer;
};

TEST_F(TextLayoutTest, ColourTagsSplitALineIntoRunsOfTheirColours) {
    const TextLayout layout = LayOut("abc {color:FF0000}red{/color} end");
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"abc |red| end"}));
    const std::vector<TextLayoutEntry>& entries = layout.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].color, kTextOwnColor);
    EXPECT_EQ(entries[1].color, kRed);
    EXPECT_EQ(entries[2].color, kTextOwnColor);
    // Side by side: "abc " is 40 wide, "red" 30, " end" 40.
    EXPECT_EQ(entries[0].rect, (FloatRect{0, 0, 40, 10}));
    EXPECT_EQ(entries[1].rect, (FloatRect{40, 0, 70, 10}));
    EXPECT_EQ(entries[2].rect, (FloatRect{70, 0, 110, 10}));
    EXPECT_EQ(layout.GetWidth(), 110.0f);
    EXPECT_EQ(layout.GetHeight(), 10.0f);
    EXPECT_TRUE(layout.Fits());
}

TEST_F(TextLayoutTest, LinesBreakAtTheBoxWidth) {
    struct Case {
        const char* text;
        float boxWidth;
        int flags;
        bool raw;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Words of 60 with spaces of 10 in a box of 100: one word a line.
        {"aaaaaa aaaaaa aaaaaa", 100, 0, false, {"aaaaaa", "aaaaaa", "aaaaaa"}},
        {"aaaa aaaa aaaa", 100, 0, false, {"aaaa aaaa", "aaaa"}},
        // A word exactly filling the rest of the line stays on it.
        {"aaaa aaaaa", 100, 0, false, {"aaaa aaaaa"}},
        // A word wider than the box is placed on an empty line anyway.
        {"aaaaaaaaaaaa", 100, 0, false, {"aaaaaaaaaaaa"}},
        {"a aaaaaaaaaaaa b", 100, 0, false, {"a", "aaaaaaaaaaaa", "b"}},
        // Line breaks, and the empty line after a closing one.
        {"ab\ncd", 100, 0, false, {"ab", "cd"}},
        {"ab\n", 100, 0, false, {"ab", ""}},
        {"\nab", 100, 0, false, {"", "ab"}},
        {"ab\n\ncd", 100, 0, false, {"ab", "", "cd"}},
        // Spaces at a line's ends are trimmed, those inside stay.
        {"  ab  cd  ", 200, 0, false, {"ab  cd"}},
        {"aaaaaa   aaaaaa", 100, 0, false, {"aaaaaa", "aaaaaa"}},
        // A single line never breaks, not even at a line break.
        {"aaaaaa aaaaaa aaaaaa", 100, kTextSingleLine, false, {"aaaaaa aaaaaa aaaaaa"}},
        {" a  b ", 100, kTextSingleLine, false, {"a  b"}},
        // Raw and single line: taken literally, spaces and tags and all.
        {" a  b ", 100, kTextSingleLine, true, {" a  b "}},
        {"{color:FF0000}x{/color}", 300, kTextSingleLine, true, {"{color:FF0000}x{/color}"}},
        // Raw alone changes nothing.
        {"{color:FF0000}x", 300, 0, true, {"|x"}},
        // Colour tags do not move the breaks: the same lines as without them.
        {"aaaa aa aaaa", 100, 0, false, {"aaaa aa", "aaaa"}},
        {"aaaa {color:FF0000}aa{/color} aaaa", 100, 0, false, {"aaaa |aa|", "aaaa"}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayOut(c.text, c.boxWidth, c.flags, c.raw);
        EXPECT_EQ(Lines(layout), c.lines) << '"' << c.text << '"';
        EXPECT_EQ(layout.GetHeight(), 10.0f * static_cast<float>(c.lines.size())) << '"' << c.text << '"';
    }
}

TEST_F(TextLayoutTest, ALineOfOnlyOverflowingSpacesIsRemoved) {
    // A 95 wide word, then spaces 10 wide that overflow the box of 100.
    fonts["wide"] = MakeMemoryFont(u"W ", {95, 5});
    drawer = MakeDrawer("wide");
    const TextLayout layout = LayOut("W  \n", 100);
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"W", ""}));
    EXPECT_EQ(layout.GetHeight(), 20.0f);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxDoesNotFit) {
    const TextLayout layout = LayOut("aaaaaaaaaaaa", 100);
    EXPECT_EQ(layout.GetWidth(), 120.0f);
    EXPECT_FALSE(layout.Fits());
}

TEST_F(TextLayoutTest, FitsAsksTheBlockHeightOnlyOfSeveralLines) {
    struct Case {
        const char* text;
        int flags;
        bool fits;
    };
    const Case cases[] = {
        {"ab\ncd", 0, true},
        {"ab\ncd\nef", 0, false},
        // One line, whatever the box's height.
        {"ab\ncd\nef", kTextSingleLine, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayOut(c.text, 100, c.flags, false, 25).Fits(), c.fits) << c.text;
    }
}

TEST_F(TextLayoutTest, AnEmptyTextLaysOutNothing) {
    for (const int flags : {0, kTextEvenLines | kTextCenterHorizontally | kTextCenterVertically}) {
        const TextLayout layout = LayOut("", 100, flags);
        EXPECT_TRUE(layout.GetEntries().empty());
        EXPECT_EQ(layout.GetWidth(), 0.0f);
        EXPECT_EQ(layout.GetHeight(), 0.0f);
        EXPECT_TRUE(layout.Fits());
        FloatRect rect{1, 2, 3, 4};
        EXPECT_FALSE(layout.GetCharRangeRect(rect, 0, 1));
        EXPECT_EQ(rect, (FloatRect{1, 2, 3, 4}));
    }
}

TEST_F(TextLayoutTest, LinesAlignInTheBoxAndTheBlockInItsHeight) {
    struct Case {
        int flags;
        FloatPoint topLeft;
    };
    // "ab" is 20 wide and 10 high in a box of 100 by 50.
    const Case cases[] = {
        {0, {0, 0}},
        {kTextAlignRight, {80, 0}},
        {kTextCenterHorizontally, {40, 0}},
        {kTextAlignRight | kTextCenterHorizontally, {80, 0}},
        {kTextAlignBottom, {0, 40}},
        {kTextCenterVertically, {0, 20}},
        {kTextAlignBottom | kTextCenterVertically, {0, 40}},
        {kTextAlignRight | kTextAlignBottom, {80, 40}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayOut("ab", 100, c.flags, false, 50);
        ASSERT_EQ(layout.GetEntries().size(), 1u);
        const FloatRect& rect = layout.GetEntries()[0].rect;
        EXPECT_EQ(rect.left, c.topLeft.x) << "flags " << c.flags;
        EXPECT_EQ(rect.top, c.topLeft.y) << "flags " << c.flags;
    }
}

TEST_F(TextLayoutTest, EachLineAlignsByItsOwnWidthAndTheBlockCountsNoTrailingLineSpacing) {
    drawer = MakeDrawer("ascii", 0.0f, 2.0f);
    const TextLayout layout = LayOut("ab\nabcd", 100, kTextAlignRight | kTextCenterVertically, false, 50);
    // Lines 12 apart; the block is 22 high, centred in 50.
    const std::vector<TextLayoutEntry>& entries = layout.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rect, (FloatRect{80, 14, 100, 26}));
    EXPECT_EQ(entries[1].rect, (FloatRect{60, 26, 100, 38}));
    EXPECT_EQ(layout.GetHeight(), 22.0f);
    EXPECT_EQ(layout.GetWidth(), 40.0f);
}

TEST_F(TextLayoutTest, RunsOfALineAreSpacedLikeTheGlyphsTheLineWidthCounts) {
    // Glyphs 10 wide, 1 apart: "ab", "cd" and "ef" are 21 wide each, the line 65.
    drawer = MakeDrawer("ascii", 1.0f, 0.0f);
    struct Case {
        int flags;
        float lineLeft;
    };
    for (const Case& c : {Case{0, 0}, Case{kTextAlignRight, 35}, Case{kTextCenterHorizontally, 17.5f}}) {
        const TextLayout layout = LayOut("ab{color:FF0000}cd{/color}ef", 100, c.flags);
        ASSERT_EQ(Lines(layout), (std::vector<std::string>{"ab|cd|ef"})) << "flags " << c.flags;
        const std::vector<TextLayoutEntry>& entries = layout.GetEntries();
        const float left = c.lineLeft;
        EXPECT_EQ(entries[0].rect, (FloatRect{left, 0, left + 21, 10})) << "flags " << c.flags;
        EXPECT_EQ(entries[1].rect, (FloatRect{left + 22, 0, left + 43, 10})) << "flags " << c.flags;
        EXPECT_EQ(entries[2].rect, (FloatRect{left + 44, 0, left + 65, 10})) << "flags " << c.flags;
        EXPECT_EQ(layout.GetWidth(), 65.0f);
    }
    // A run that trimming leaves empty brings no spacing: the line still ends at the box's edge.
    const TextLayout trimmed = LayOut(" {color:FF0000}ab", 100, kTextAlignRight);
    ASSERT_EQ(Lines(trimmed), (std::vector<std::string>{"|ab"}));
    EXPECT_EQ(trimmed.GetEntries()[1].rect, (FloatRect{79, 0, 100, 10}));
}

TEST_F(TextLayoutTest, EvenLinesBreakEarlierForLinesOfEvenerWidths) {
    // Ten "a" and an "aa" break into lines 90, 90 and 20 wide in a box of 100.
    const std::string text = "a a a a a a a a a a aa";
    const TextLayout plain = LayOut(text, 100);
    EXPECT_EQ(Lines(plain), (std::vector<std::string>{"a a a a a", "a a a a a", "aa"}));

    // The target is the lines' average width, where each break counts the
    // line up to it, its trailing space and the word it moved on: (100 + 10 +
    // 100 + 20 + 20) / 3. A line at the target ends before its next word.
    const TextLayout even = LayOut(text, 100, kTextEvenLines);
    EXPECT_EQ(Lines(even), (std::vector<std::string>{"a a a a a", "a a a a", "a aa"}));
    EXPECT_EQ(even.GetWidth(), 90.0f);
    std::vector<float> widths;
    for (const TextLayoutEntry& entry : even.GetEntries()) {
        widths.push_back(entry.rect.right - entry.rect.left);
    }
    EXPECT_EQ(widths, (std::vector<float>{90, 70, 40}));

    // A single line has no lines to even.
    EXPECT_EQ(Lines(LayOut(text, 100, kTextEvenLines | kTextSingleLine)),
              (std::vector<std::string>{"a a a a a a a a a a aa"}));
}

TEST_F(TextLayoutTest, CharRangeRectCoversTheRangeOfTheFirstLine) {
    // Glyphs 10 wide, 1 apart; lines 10 high and 3 apart.
    drawer = MakeDrawer("ascii", 1.0f, 3.0f);
    struct Case {
        int first;
        int count;
        bool exact;
        float left;
        float right;
    };
    const Case cases[] = {
        {0, 2, true, 0, 21},
        {2, 2, true, 22, 43},
        {0, 6, true, 0, 65},
        {3, 0, true, 32, 32},
        // Clamped: only the sixth glyph.
        {5, 3, false, 55, 65},
        {9, 1, false, 55, 65},
        // Nonsense arguments are clamped too.
        {-2, 1, false, 0, 10},
        {1, -4, false, 10, 10},
    };
    // The second line takes no part.
    const TextLayout layout = LayOut("ab{color:FF0000}cd{/color}ef\nxyz", 200);
    ASSERT_EQ(Lines(layout), (std::vector<std::string>{"ab|cd|ef", "xyz"}));
    for (const Case& c : cases) {
        FloatRect rect;
        EXPECT_EQ(layout.GetCharRangeRect(rect, c.first, c.count), c.exact) << c.first << ", " << c.count;
        EXPECT_EQ(rect, (FloatRect{c.left, 0, c.right, 13})) << c.first << ", " << c.count;
    }
}

TEST_F(TextLayoutTest, CharRangeRectStartsAtTheAlignedLine) {
    const TextLayout layout = LayOut("abcdef", 100, kTextCenterHorizontally | kTextSingleLine, true, 30);
    FloatRect rect;
    EXPECT_TRUE(layout.GetCharRangeRect(rect, 1, 2));
    EXPECT_EQ(rect, (FloatRect{30, 0, 50, 10}));
}

TEST_F(TextLayoutTest, AnUnclosedColourTagColoursTheFollowingWords) {
    const TextLayout layout = LayOut("ab {color:FF0000 cd");
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"ab | cd"}));
    ASSERT_EQ(layout.GetEntries().size(), 2u);
    EXPECT_EQ(layout.GetEntries()[1].color, kRed);

    // A value that does not parse leaves the colour; nothing of the tag shows.
    const TextLayout refused = LayOut("ab {color:zz}x{color:FF00 cd");
    EXPECT_EQ(Lines(refused), (std::vector<std::string>{"ab x cd"}));
    EXPECT_EQ(refused.GetEntries()[0].color, kTextOwnColor);
}

TEST_F(TextLayoutTest, CapitalsForTheFlag) {
    EXPECT_EQ(Lines(LayOut("Abc {color:ff0000}x", 200, kTextCapitalise)),
              (std::vector<std::string>{"ABC |X"}));
    EXPECT_EQ(Lines(LayOut("Abc")), (std::vector<std::string>{"Abc"}));
}

// Russian writes only capitals, English as written.
class CapitalsPersistence : public PersistLocale {
public:
    void ReadLanguageConfiguration(std::vector<std::string>& available, std::string& standard,
                                   bool& perPlayer) override {
        available = {"EN", "RU"};
        standard = "EN";
        perPlayer = false;
    }
    bool RestorePlayerLanguage(std::string&) override { return false; }
    void ReadLanguageTextFlags(const std::string& id, LanguageTextFlags& flags) override {
        flags.onlyCapitals = id == "RU";
    }
};

TEST_F(TextLayoutTest, CapitalsForALanguageThatWritesOnlyCapitals) {
    CapitalsPersistence persistence;
    Locale::GetInstance()->Initialize(persistence);
    ResourceLoader::GetInstance()->SetLanguageId("RU");
    EXPECT_EQ(Lines(LayOut("Abc")), (std::vector<std::string>{"ABC"}));
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    EXPECT_EQ(Lines(LayOut("Abc")), (std::vector<std::string>{"Abc"}));
}

TEST(TextWordsTest, WordsAreLineBreaksRunsOfSpacesAndRunsOfOtherCharacters) {
    const std::u16string text = u"ab  c\n\nd{x} ";
    std::vector<std::u16string> words;
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = GetNextWord(text, begin);
        words.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    EXPECT_EQ(words, (std::vector<std::u16string>{u"ab", u"  ", u"c", u"\n", u"\n", u"d{x}", u" "}));
}

TEST(TextWordsTest, ColourTagsSplitAWordIntoColouredPieces) {
    constexpr Color kGreen{0, 255, 0, 255};
    struct Case {
        std::u16string word;
        Color before;
        std::vector<std::u16string> pieces;
        std::vector<Color> colors;
        Color after;
    };
    const Case cases[] = {
        {u"plain", kTextOwnColor, {u"plain"}, {kTextOwnColor}, kTextOwnColor},
        {u"a{color:FF0000}b{/color}c",
         kTextOwnColor,
         {u"a", u"b", u"c"},
         {kTextOwnColor, kRed, kTextOwnColor},
         kTextOwnColor},
        {u"{COLOR:00FF00}b{/COLOR}", kRed, {u"", u"b", u""}, {kRed, kGreen, kTextOwnColor}, kTextOwnColor},
        // Eight digits give the alpha; all zero is the text's own colour.
        {u"{color:11223344}x",
         kTextOwnColor,
         {u"", u"x"},
         {kTextOwnColor, {0x11, 0x22, 0x33, 0x44}},
         Color{0x11, 0x22, 0x33, 0x44}},
        {u"{color:00000000}x", kRed, {u"", u"x"}, {kRed, kTextOwnColor}, kTextOwnColor},
        // Refused values keep the colour; the tag still shows nothing.
        {u"{color:}x", kRed, {u"", u"x"}, {kRed, kRed}, kRed},
        {u"{color:GG0000}x", kRed, {u"", u"x"}, {kRed, kRed}, kRed},
        // Only seven characters are compared; the tag ends at its "}".
        {u"{/colorful}x", kRed, {u"", u"x"}, {kRed, kTextOwnColor}, kTextOwnColor},
        // Without "}" the tag takes the rest of the word.
        {u"a{color:FF0000", kTextOwnColor, {u"a", u""}, {kTextOwnColor, kRed}, kRed},
        {u"a{/color", kRed, {u"a", u""}, {kRed, kTextOwnColor}, kTextOwnColor},
        // Braces that start no tag are text.
        {u"{Color:FF0000}{x}{", kTextOwnColor, {u"{Color:FF0000}{x}{"}, {kTextOwnColor}, kTextOwnColor},
        {u"{{color:FF0000}}", kTextOwnColor, {u"{", u"}"}, {kTextOwnColor, kRed}, kRed},
    };
    for (const Case& c : cases) {
        Color color = c.before;
        std::vector<TextPiece> pieces;
        SplitAtColorTags(c.word, color, pieces);
        std::vector<std::u16string> texts;
        std::vector<Color> colors;
        for (const TextPiece& piece : pieces) {
            texts.push_back(c.word.substr(piece.begin, piece.end - piece.begin));
            colors.push_back(piece.color);
        }
        const std::string word = WideToUtf8(c.word);
        EXPECT_EQ(texts, c.pieces) << word;
        EXPECT_EQ(colors, c.colors) << word;
        EXPECT_EQ(color, c.after) << word;
    }
}

}  // namespace
}  // namespace kol
