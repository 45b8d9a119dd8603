/*
 * Formats video modes as text, parses size pairs and mode texts, and places a mode's picture in a
 * client area. Both parsers use ReadSeparatedIntegers, which reads a fixed count of integers with
 * ReadInteger, skipping one separator character between them. Each parser then applies its own
 * zero or sign check.
 */
#include "engine/platform/VideoMode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

#include "engine/core/base/StringUtils.h"
#include "engine/platform/AspectRatioRule.h"

namespace kol {

namespace {

// Reads an integer as the C library's "%d" conversion does (white space, a
// sign, digits) from the front of the text; a number beyond 32 bits fails.
bool ReadInteger(std::string_view& text, int32_t& out) {
    size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    uint64_t magnitude = 0;
    const char* begin = text.data() + position;
    // from_chars on an unsigned type takes digits only, so a second sign fails, as does 64-bit
    // overflow; the limit admits -2147483648 but not +2147483648.
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), magnitude);
    if (error != std::errc() ||
        magnitude > uint64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0)) {
        return false;
    }
    const auto value = static_cast<int64_t>(magnitude);
    out = static_cast<int32_t>(negative ? -value : value);
    // Only a successful read consumes text; on failure both text and out are left unchanged.
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

// Integers with one character of any kind between each two; the rest of the text is not read.
bool ReadSeparatedIntegers(std::string_view text, std::span<int32_t> numbers) {
    for (size_t index = 0; index < numbers.size(); ++index) {
        if (index > 0) {
            if (text.empty()) {
                return false;
            }
            // Exactly one character is skipped, so "800 x 600" fails at the x while "800x600" and
            // "800,600junk" read.
            text.remove_prefix(1);
        }
        if (!ReadInteger(text, numbers[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string FormatVideoMode(const VideoMode& mode) {
    return IntToString(mode.width) + "x" + IntToString(mode.height) + "x" + IntToString(mode.colorBits);
}

std::string FormatVideoModeList(const std::vector<VideoMode>& modes) {
    std::vector<std::string> texts;
    texts.reserve(modes.size());
    std::ranges::transform(modes, std::back_inserter(texts), FormatVideoMode);
    return JoinStrings(texts, ", ");
}

bool ParseSizePair(const std::string& text, int32_t& first, int32_t& second) {
    std::array<int32_t, 2> numbers{};
    // Negative numbers pass here; only zero is refused.
    if (!ReadSeparatedIntegers(text, numbers) || numbers[0] == 0 || numbers[1] == 0) {
        return false;
    }
    first = numbers[0];
    second = numbers[1];
    return true;
}

bool ParseVideoMode(const std::string& text, VideoMode& mode) {
    std::array<int32_t, 3> numbers{};
    if (!ReadSeparatedIntegers(text, numbers) ||
        std::ranges::any_of(numbers, [](int32_t n) { return n <= 0; })) {
        return false;
    }
    mode = VideoMode{numbers[0], numbers[1], numbers[2]};
    return true;
}

IntRect PlaceModePicture(const IntSize& mode, const IntSize& client) {
    const FloatRect whole{0.0f, 0.0f, static_cast<float>(client.width), static_cast<float>(client.height)};
    // Zero or negative mode sides leave the picture on the whole client area instead of fitting an
    // empty shape.
    if (mode.width <= 0 || mode.height <= 0) {
        return RoundRect(whole);
    }
    return RoundRect(FitAspectRect(whole, static_cast<float>(mode.width), static_cast<float>(mode.height)));
}

}  // namespace kol
