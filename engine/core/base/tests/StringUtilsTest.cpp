/*
 * Table-driven tests of the string helpers: UTF-8/UTF-16 conversion and validation, case changes,
 * value/text conversion, splitting, trimming, joining and replacing. Most tables pair an input
 * with its expected result and stream a label, so a failing row names itself.
 */
#include "engine/core/base/StringUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kol {
namespace {

TEST(Encoding, EmptyTextsStayEmpty) {
    EXPECT_TRUE(Utf8ToWide("").empty());
    EXPECT_TRUE(WideToUtf8(u"").empty());
}

TEST(Encoding, RoundTripsTheWholeUnicodeRange) {
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, a-umlaut, euro, emoji
    const std::u16string wide = Utf8ToWide(text);
    // The last character lies above the 16-bit range and becomes a surrogate pair, so four
    // characters give five units.
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00E4, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(WideToUtf8(wide), text);
}

TEST(Encoding, InvalidInputFallsBack) {
    // Invalid UTF-8: every byte becomes one unit.
    EXPECT_EQ(Utf8ToWide("A\xFF"
                         "B"),
              (std::u16string{u'A', 0x00FF, u'B'}));
    EXPECT_EQ(Utf8ToWide("\xC3"), (std::u16string{0x00C3}));
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), (std::u16string{0x00C0, 0x00AF}));  // overlong
    // Invalid UTF-16: one question mark per unit.
    EXPECT_EQ(WideToUtf8(std::u16string{u'a', 0xD800, u'b'}), "???");
    EXPECT_EQ(WideToUtf8(std::u16string{0xDC00}), "?");
}

TEST(Encoding, FindsTheFirstInvalidUtf8Sequence) {
    // The first and last code point of every sequence length and around the surrogates.
    const std::string valid =
        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF"
        "\xBF";
    EXPECT_EQ(FindInvalidUtf8(valid), std::string_view::npos);
    EXPECT_EQ(FindInvalidUtf8(""), std::string_view::npos);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"stray continuation byte", "\x80"},
        {"last continuation byte", "\xBF"},
        {"two-byte overlong", "\xC0\xAF"},
        {"two-byte overlong of U+007F", "\xC1\xBF"},
        {"three-byte overlong", "\xE0\x9F\xBF"},
        {"four-byte overlong", "\xF0\x8F\xBF\xBF"},
        {"first surrogate", "\xED\xA0\x80"},
        {"last surrogate", "\xED\xBF\xBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"lead byte F5", "\xF5\x80\x80\x80"},
        {"byte FE", "\xFE"},
        {"byte FF", "\xFF"},
        {"cut two-byte sequence", "\xC3"},
        {"cut three-byte sequence", "\xE2\x82"},
        {"cut four-byte sequence", "\xF0\x9F\x98"},
        {"lead byte before markup", "\xC3<"},
        {"lead byte before a quote", "\xE2\x82\""},
    };
    for (const auto& c : cases) {
        // Each bad sequence follows a valid prefix and must be found at valid.size(). This shows
        // the prefix is accepted and the offset is counted in bytes. "tail" after the cut
        // sequences shows that ASCII cannot complete them.
        EXPECT_EQ(FindInvalidUtf8(valid + c.bytes + "tail"), valid.size()) << c.what;
        EXPECT_EQ(FindInvalidUtf8(c.bytes), 0u) << c.what;
    }
}

TEST(Encoding, DecodesOneCharacterAndMovesPastIt) {
    const struct {
        const char* what;
        std::string text;
        size_t start;
        std::optional<char32_t> code;
        size_t end;
    } cases[] = {
        {"ASCII", "ab", 1, U'b', 2},
        {"two bytes", "x\xC3\xA4y", 1, U'\u00E4', 3},
        {"three bytes", "\xE2\x82\xAC", 0, U'\u20AC', 3},
        {"four bytes", "\xF0\x9F\x98\x80!", 0, U'\U0001F600', 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0, U'\U0010FFFF', 4},
        {"continuation byte", "\xC3\xA4", 1, std::nullopt, 1},
        {"cut sequence", "\xE2\x82", 0, std::nullopt, 0},
        {"overlong", "\xC0\xAF", 0, std::nullopt, 0},
        {"surrogate", "\xED\xA0\x80", 0, std::nullopt, 0},
        {"the end of the text", "ab", 2, std::nullopt, 2},
        {"past the end", "ab", 5, std::nullopt, 5},
        {"empty text", "", 0, std::nullopt, 0},
    };
    // pos is both input and output: it moves past a decoded character. On a failure, at the end or
    // past the end, it stays where it was. For example, "x\xC3\xA4y" from 1 ends at 3, and a
    // continuation byte at 1 stays at 1.
    for (const auto& c : cases) {
        size_t pos = c.start;
        EXPECT_EQ(DecodeUtf8(c.text, pos), c.code) << c.what;
        EXPECT_EQ(pos, c.end) << c.what;
    }
}

TEST(Encoding, ByteOrderMarkIsStrippedOnlyWhenWhole) {
    // Only the complete three-byte mark is removed; the two-byte prefix below is kept as it is.
    std::string marked = "\xEF\xBB\xBFx";
    StripUtf8ByteOrderMark(marked);
    EXPECT_EQ(marked, "x");
    std::string partial = "\xEF\xBB";
    StripUtf8ByteOrderMark(partial);
    EXPECT_EQ(partial, "\xEF\xBB");
}

TEST(Case, ChangesNonAsciiLetters) {
    // The literals are split so that the hex escapes do not swallow the following B or C. Plain
    // ASCII paths are lowered too, as the last check shows.
    EXPECT_EQ(ToLowerUtf8("\xC3\x80"
                          "BC"),
              "\xC3\xA0"
              "bc");  // A with grave
    EXPECT_EQ(ToUpperUtf8("stra\xC3\x9F"
                          "e \xC3\xB6"),
              "STRA\xC3\x9F"
              "E \xC3\x96");
    EXPECT_EQ(ToUpperWide(u"\u0434\u0430"), u"\u0414\u0410");  // Cyrillic
    EXPECT_EQ(ToLowerUtf8("Gfx/A.PNG"), "gfx/a.png");
}

TEST(Case, UnconvertibleTextComesBackUnchanged) {
    EXPECT_EQ(ToLowerUtf8(""), "");
    // Invalid UTF-8 returns the whole text unchanged, so even the convertible AB stays upper case.
    EXPECT_EQ(ToLowerUtf8("AB\xFF"), "AB\xFF");
}

TEST(ValuesToText, UseTheClassicLocale) {
    EXPECT_EQ(IntToString(-12), "-12");
    // The minimum is written as -max - 1 because 9223372036854775808LL does not fit the type.
    // DoubleToString gives six significant digits, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(Int64ToString(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(FloatToString(3.5f), "3.5");
    EXPECT_EQ(DoubleToString(1234567.0), "1.23457e+06");
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(ToString(false), "false");
    EXPECT_EQ(ToString(7u), "7");
    EXPECT_EQ(AppendNumber("Item", 3), "Item3");
    EXPECT_EQ(JoinCStrings("ab", "cd"), "abcd");
}

TEST(TextToValues, ReadNumbersSkippingBlanksAndIgnoringTrailingText) {
    int value = 0;
    // Leading blanks are skipped and reading stops at the first non-digit. A failed read leaves
    // the previous 42 in place.
    EXPECT_TRUE(StringToInt(" 42abc", value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(StringToInt("abc", value));
    EXPECT_EQ(value, 42);
    int64_t big = 0;
    // The value is above the 32-bit range, so this needs the 64-bit reader.
    EXPECT_TRUE(StringToInt64("5000000000", big));
    EXPECT_EQ(big, 5000000000LL);
    float real = 0;
    EXPECT_TRUE(StringToFloat("3.5abc", real));
    EXPECT_FLOAT_EQ(real, 3.5f);
    EXPECT_EQ(StringToIntOr("x", 9), 9);
    EXPECT_EQ(StringToIntOr("12", 9), 12);
}

TEST(TextToValues, BooleansAreNumbers) {
    bool flag = false;
    // Only the numbers 0 and 1 are booleans. "true" and "2" are rejected, and the Or form then
    // returns its default, so "yes" gives true.
    EXPECT_TRUE(StringToBool("1", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(StringToBool("true", flag));
    EXPECT_FALSE(StringToBool("2", flag));
    EXPECT_TRUE(StringToBoolOr("0", true) == false);
    EXPECT_TRUE(StringToBoolOr("yes", true));
}

TEST(TextToValues, Colors) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    const Case cases[] = {
        {"FF8000", true, Color{255, 128, 0, 255}},
        {"11223300", true, Color{0x11, 0x22, 0x33, 0}},
        {"aabbccdd", true, Color{0xAA, 0xBB, 0xCC, 0xDD}},
        {"1234567", false, {}},
        {"12345z", false, {}},
        {"-12345", false, {}},
        {"", false, {}},
        {"0x1234", false, {}},
    };
    for (const Case& c : cases) {
        // Each color is prefilled with 1, 2, 3, 4, so a failed parse must leave it untouched. Six
        // hex digits give alpha 255 and eight take alpha from the last pair. Seven digits, a
        // non-hex digit, a sign, empty text and a 0x prefix are all rejected.
        Color color{1, 2, 3, 4};
        EXPECT_EQ(StringToColor(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        } else {
            EXPECT_EQ(color, (Color{1, 2, 3, 4})) << c.text;
        }
    }
}

TEST(TextToValues, TheStrictReaderTakesOnlyAWholeNumberTheTypeHolds) {
    const struct {
        const char* text;
        std::optional<int> integer;
        std::optional<uint32_t> hexadecimal;
        std::optional<double> real;
    } cases[] = {
        {"42", 42, 0x42, 42.0},
        {"-7", -7, std::nullopt, -7.0},
        {"0", 0, 0, 0.0},
        {"ff", std::nullopt, 0xff, std::nullopt},
        {"FFFFFFFF", std::nullopt, 0xFFFFFFFF, std::nullopt},
        {"100000000", 100000000, std::nullopt, 1e8},
        {"2147483648", std::nullopt, std::nullopt, 2147483648.0},
        {"1.5", std::nullopt, std::nullopt, 1.5},
        {"2e3", std::nullopt, 0x2e3, 2000.0},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt, std::nullopt},
        {"0x1A", std::nullopt, std::nullopt, std::nullopt},
        {"12x", std::nullopt, std::nullopt, std::nullopt},
        {"1e999", std::nullopt, 0x1e999, std::nullopt},
        {"-", std::nullopt, std::nullopt, std::nullopt},
    };
    // Each text is read as int, as base-16 uint32_t and as double. The whole text must be
    // consumed, with no blanks or plus sign, and the value must fit the type. So 2147483648 is too
    // big for int, "2e3" and "1e999" are valid hex digits, "1e999" overflows double, and "-7" is
    // refused as unsigned.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStrictNumber<int>(c.text), c.integer) << c.text;
        EXPECT_EQ(ParseStrictNumber<uint32_t>(c.text, 16), c.hexadecimal) << c.text;
        EXPECT_EQ(ParseStrictNumber<double>(c.text), c.real) << c.text;
    }
    EXPECT_EQ(ParseStrictNumber<float>("0.25"), 0.25f);
    // 65536 is one past the uint16_t maximum.
    EXPECT_EQ(ParseStrictNumber<uint16_t>("65536"), std::nullopt);
}

TEST(SplitString, KeepsEveryEmptyPiece) {
    // n separators give n + 1 pieces, including empty ones at either end. Empty text gives no
    // pieces rather than one empty piece.
    EXPECT_EQ(SplitString("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(SplitString(",", ','), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(SplitString("one", ','), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(SplitString("", ',').empty());
}

TEST(TrimBlanks, TakesBlanksOffBothEndsOnly) {
    EXPECT_EQ(TrimBlanks(" \t0.2\r\n"), "0.2");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks(" \n "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

TEST(JoinStrings, PutsTheSeparatorBetweenEachTwoPieces) {
    EXPECT_EQ(JoinStrings({}, ","), "");
    EXPECT_EQ(JoinStrings({"one"}, ","), "one");
    EXPECT_EQ(JoinStrings({"800x600x32", "1024x768x32"}, ", "), "800x600x32, 1024x768x32");
    // Empty pieces keep their separators, so splitting gives the pieces back.
    const std::vector<std::string> pieces{"", "a", "", "b", ""};
    EXPECT_EQ(JoinStrings(pieces, ";"), ";a;;b;");
    // The round trip works here because there are several pieces. A lone empty piece would join to
    // "", which splits into no pieces.
    EXPECT_EQ(SplitString(JoinStrings(pieces, ";"), ';'), pieces);
}

TEST(ReplaceAll, NeverSearchesInsertedText) {
    struct Case {
        std::string text;
        std::string what;
        std::string with;
        std::string expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},    {"{money} and {money}", "{money}", "$5", "$5 and $5"},
        {"{lng}{lng}", "{lng}", "", ""}, {"no macro", "{x}", "y", "no macro"},
        {"abab", "ab", "b", "bb"},       {"text", "", "x", "text"},
    };
    // The search resumes after the inserted text, so "aaa" grows to six a's and stops, and "abab"
    // becomes "bb". An empty search string leaves the text unchanged.
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.what, c.with);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.what;
    }
}

}  // namespace
}  // namespace kol
