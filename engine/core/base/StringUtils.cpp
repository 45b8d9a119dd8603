/*
 * Converts text between UTF-8 and UTF-16, changes its case, and turns numbers, booleans and
 * colours into text and back in the classic locale. Validation happens in DecodeUtf8 and in the
 * Try helpers, which return none on bad input; the public functions then pick a fallback. A case
 * change goes from UTF-8 to UTF-16, maps each code point through the C library's C.UTF-8 tables,
 * and goes back, returning the input unchanged when any step fails. Number formatting and parsing
 * share two stream templates imbued with the classic locale, so the process locale never changes
 * digits or separators.
 */
#include "engine/core/base/StringUtils.h"

#include <clocale>
#include <cwctype>
#include <locale>
#include <optional>

#include <locale.h>
#include <wctype.h>

namespace kol {

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
    if (pos >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // The lead byte gives the sequence length and its payload bits; for example C3 A9 gives length
    // 2 and code 0x03, then (0x03 << 6) | 0x29 = 0xE9. A lead byte of the form 10xxxxxx or
    // 11111xxx starts nothing.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the continuation loop so that it never reads past the end; pos is still
    // unchanged here.
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum of 0x80), values above
    // U+10FFFF and UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    // pos advances only on success, so on failure it still points at the bad lead byte, which
    // FindInvalidUtf8 reports.
    pos += length;
    return code;
}

namespace {

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // Splits into a surrogate pair: U+1F600 minus 0x10000 is 0xF600, whose high 10 bits 0x3D and
    // low 10 bits 0x200 give D83D DE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::optional<std::u16string> TryUtf8ToWide(std::string_view text) {
    std::u16string out;
    // One UTF-8 byte never yields more than one UTF-16 unit, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        std::optional<char32_t> code = DecodeUtf8(text, pos);
        if (!code) {
            return std::nullopt;
        }
        AppendUtf16(out, *code);
    }
    return out;
}

std::optional<std::string> TryWideToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A low surrogate that is not consumed as the second half of a pair stands alone, so the
        // whole conversion fails.
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, code);
    }
    return out;
}

// The C library's Unicode case tables, independent of the process locale.
locale_t UnicodeCaseLocale() {
    // Built once, with thread-safe static initialisation; newlocale gives null when the system has
    // no C.UTF-8 locale.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t ChangeCase(char32_t code, bool upper) {
    const locale_t locale = UnicodeCaseLocale();
    if (locale == static_cast<locale_t>(nullptr)) {
        // Without the Unicode tables only ASCII is mapped, through the process locale's towupper
        // or towlower; every other code point is kept.
        if (code < 0x80) {
            return upper ? std::towupper(code) : std::towlower(code);
        }
        return code;
    }
    return static_cast<char32_t>(upper ? towupper_l(static_cast<wint_t>(code), locale)
                                       : towlower_l(static_cast<wint_t>(code), locale));
}

// Changes case code point by code point; surrogate pairs are kept together.
std::u16string ChangeCaseWide(std::u16string_view text, bool upper) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A pair counts only when a high surrogate is directly followed by a low one; a lone
        // surrogate is copied unchanged.
        const bool pair = code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (pair) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            out.push_back(static_cast<char16_t>(code));
            continue;
        }
        char32_t changed = ChangeCase(code, upper);
        // A mapping that changes the number of units would shift the text; keep the original then.
        if ((code < 0x10000) != (changed < 0x10000)) {
            // Keeps the output the same length in UTF-16 units as the input.
            changed = code;
        }
        AppendUtf16(out, changed);
    }
    return out;
}

std::string ChangeCaseUtf8(const std::string& text, bool upper) {
    if (text.empty()) {
        return text;
    }
    // Any invalid UTF-8 returns the input untouched instead of a partly changed text.
    std::optional<std::u16string> wide = TryUtf8ToWide(text);
    if (!wide) {
        return text;
    }
    std::optional<std::string> changed = TryWideToUtf8(ChangeCaseWide(*wide, upper));
    return changed ? *changed : text;
}

std::ostringstream ClassicOutput() {
    std::ostringstream stream;
    // The classic locale stops the process locale from adding digit grouping or a comma as decimal
    // separator; a float keeps the stream's default precision of six digits, so 1234567.0f writes
    // as 1.23457e+06.
    stream.imbue(std::locale::classic());
    return stream;
}

template <typename T>
std::string WriteClassic(const T& value) {
    std::ostringstream stream = ClassicOutput();
    stream << value;
    return stream.str();
}

template <typename T>
bool ReadClassic(const std::string& text, T& out) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    // Reads into a temporary so that out keeps its value when parsing fails.
    T value{};
    stream >> value;
    if (stream.fail() || stream.bad()) {
        return false;
    }
    out = value;
    return true;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::u16string Utf8ToWide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (std::optional<std::u16string> wide = TryUtf8ToWide(text)) {
        return *wide;
    }
    // Each invalid byte becomes the unit of the same value (0xFF gives U+00FF), so the text keeps
    // one unit per byte.
    std::u16string fallback;
    fallback.reserve(text.size());
    for (char byte : text) {
        fallback.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    return fallback;
}

std::string WideToUtf8(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    if (std::optional<std::string> utf8 = TryWideToUtf8(text)) {
        return *utf8;
    }
    // One '?' per input unit, so a surrogate pair counts as two.
    return std::string(text.size(), '?');
}

void StripUtf8ByteOrderMark(std::string& text) {
    // Removes the UTF-8 byte order mark EF BB BF only at the very start.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
}

size_t FindInvalidUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        // DecodeUtf8 leaves pos at the offending byte, which is the offset returned.
        if (!DecodeUtf8(text, pos)) {
            return pos;
        }
    }
    return std::string_view::npos;
}

std::string ToUpperUtf8(const std::string& text) {
    return ChangeCaseUtf8(text, true);
}
std::string ToLowerUtf8(const std::string& text) {
    return ChangeCaseUtf8(text, false);
}
std::u16string ToUpperWide(std::u16string_view text) {
    return ChangeCaseWide(text, true);
}
std::u16string ToLowerWide(std::u16string_view text) {
    return ChangeCaseWide(text, false);
}

std::string IntToString(int value) {
    return WriteClassic(value);
}
std::string Int64ToString(int64_t value) {
    return WriteClassic(value);
}
std::string FloatToString(float value) {
    return WriteClassic(value);
}
std::string DoubleToString(double value) {
    return WriteClassic(value);
}
std::string BoolToString(bool value) {
    return value ? "true" : "false";
}

std::string JoinCStrings(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined.append(b);
    return joined;
}

std::string AppendNumber(std::string_view prefix, int number) {
    return JoinCStrings(prefix, IntToString(number));
}

std::string ToString(unsigned int value) {
    return WriteClassic(value);
}
std::string ToString(int value) {
    return WriteClassic(value);
}
std::string ToString(float value) {
    return WriteClassic(value);
}
std::string ToString(bool value) {
    return BoolToString(value);
}
std::string ToString(const std::string& value) {
    return value;
}

bool StringToInt(const std::string& text, int& out) {
    return ReadClassic(text, out);
}
bool StringToInt64(const std::string& text, int64_t& out) {
    return ReadClassic(text, out);
}
bool StringToFloat(const std::string& text, float& out) {
    return ReadClassic(text, out);
}
bool StringToBool(const std::string& text, bool& out) {
    return ReadClassic(text, out);
}

int StringToIntOr(const std::string& text, int fallback) {
    // The preset value is not relied on: the result is value only when parsing succeeded,
    // otherwise fallback.
    int value = fallback;
    return StringToInt(text, value) ? value : fallback;
}

bool StringToBoolOr(const std::string& text, bool fallback) {
    bool value = fallback;
    return StringToBool(text, value) ? value : fallback;
}

bool StringToColor(const std::string& text, Color& out) {
    // Length is checked first, so the loop below always has a second digit at i + 1.
    if (text.size() != 6 && text.size() != 8) {
        return false;
    }
    // Alpha starts at 255 and is overwritten only by the fourth pair of an eight-digit text;
    // "FF8000" gives 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    out = Color{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

std::string TrimBlanks(const std::string& text) {
    // A text of blanks only gives npos here and becomes empty, so last is only looked up when
    // something remains.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitString(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    // Without this check an empty text would give one empty piece; "a,,b" gives "a", "", "b" and
    // "a," gives "a", "".
    if (text.empty()) {
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string JoinStrings(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += pieces[i];
    }
    return joined;
}

std::vector<std::string> MakeStringVector(const std::string& text) {
    return {text};
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) {
        return;
    }
    size_t position = text.find(what);
    while (position != std::string::npos) {
        text.replace(position, what.size(), with);
        // Searching resumes behind the inserted text, so a replacement that contains what cannot
        // loop: "aaa" with "a" replaced by "aa" gives "aaaaaa".
        position = text.find(what, position + with.size());
    }
}

}  // namespace kol
