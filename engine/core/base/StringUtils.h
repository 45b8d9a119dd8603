#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/core/base/Color.h"

namespace kol {

// Encodings. Text inside the engine is UTF-8; UTF-16 is used where 16-bit units
// are observable. Invalid UTF-8 converts byte by byte (each byte one unit);
// invalid UTF-16 (an unpaired surrogate) converts to one '?' per unit.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
void StripUtf8ByteOrderMark(std::string& text);
// The character whose UTF-8 sequence starts at text[pos]; pos moves past it.
// None, with pos unchanged, at the end of the text and where no valid
// sequence starts (see FindInvalidUtf8).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);
// The offset of the first byte that starts no valid UTF-8 character (a stray
// continuation byte, a cut or overlong sequence, a surrogate, a code point
// above U+10FFFF); npos when the whole text is valid.
size_t FindInvalidUtf8(std::string_view text);

// Unicode-aware case changes; the input comes back unchanged when it cannot be converted.
std::string ToUpperUtf8(const std::string& text);
std::string ToLowerUtf8(const std::string& text);
std::u16string ToUpperWide(std::u16string_view text);
std::u16string ToLowerWide(std::u16string_view text);

// Values to text, in the classic "C" locale.
std::string IntToString(int value);
std::string Int64ToString(int64_t value);
std::string FloatToString(float value);
std::string DoubleToString(double value);
std::string BoolToString(bool value);
std::string JoinCStrings(std::string_view a, std::string_view b);
std::string AppendNumber(std::string_view prefix, int number);

std::string ToString(unsigned int value);
std::string ToString(int value);
std::string ToString(float value);
std::string ToString(bool value);
std::string ToString(const std::string& value);

// Text to values, in the classic "C" locale. Leading blanks are skipped and
// characters after a valid number are ignored.
bool StringToInt(const std::string& text, int& out);
bool StringToInt64(const std::string& text, int64_t& out);
bool StringToFloat(const std::string& text, float& out);
// A boolean written as the number 0 or 1.
bool StringToBool(const std::string& text, bool& out);
int StringToIntOr(const std::string& text, int fallback);
bool StringToBoolOr(const std::string& text, bool fallback);
// Exactly six hex digits (RRGGBB, alpha 255) or eight (RRGGBBAA).
bool StringToColor(const std::string& text, Color& out);

// The strict reader: the whole text is one number of the type, written in the
// classic "C" form (integers in the given base, without "0x"), with a '-'
// only for a type that has a sign, and no blanks, '+' or anything after it.
// None for any other text and for a number the type cannot hold.
template <typename Number>
std::optional<Number> ParseStrictNumber(std::string_view text, int base = 10) {
    Number value{};
    const char* const end = text.data() + text.size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<Number>) {
        result = std::from_chars(text.data(), end, value);
    } else {
        result = std::from_chars(text.data(), end, value, base);
    }
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The pieces between delimiters; empty pieces are kept, an empty text gives none.
std::vector<std::string> SplitString(const std::string& text, char delimiter);
// The text without the blanks (spaces, tabs, line ends) at either end.
std::string TrimBlanks(const std::string& text);
// The pieces with the separator between each two; no pieces give an empty text.
std::string JoinStrings(const std::vector<std::string>& pieces, std::string_view separator);
std::vector<std::string> MakeStringVector(const std::string& text);

// Replaces every occurrence of what, from left to right; the search goes on
// behind each inserted replacement, so inserted text is never searched again.
// An empty what changes nothing.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with);

}  // namespace kol
