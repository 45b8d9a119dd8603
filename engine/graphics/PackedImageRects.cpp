/*
 * Parses the packed-image text with a small tokenizer. RectsReader skips white space before each
 * token and throws on any misstep. ReadRect reads one parenthesised rectangle. The constructor
 * reads the header, then walks the page groups and grows the page list to fit each index it names.
 * GetUsedPages then lists the pages that received rectangles.
 */
#include "engine/graphics/PackedImageRects.h"

#include <cctype>

#include "engine/core/base/Exception.h"

namespace kol {

namespace {

[[noreturn]] void ThrowInvalidText() {
    ThrowException("Invalid PackedImageRects string.");
}

// Reads the tokens of the text; every misstep throws.
class RectsReader {
public:
    explicit RectsReader(const std::string& text) : text_(text) {}

    // The next character after white space, or 0 at the end.
    char ReadChar() {
        SkipSpace();
        // Returning 0 at the end makes every Expect fail there instead of reading past the text.
        return position_ < text_.size() ? text_[position_++] : '\0';
    }
    void Expect(char wanted) {
        if (ReadChar() != wanted) {
            ThrowInvalidText();
        }
    }
    // A decimal number with an optional sign, within -limit..limit.
    int64_t ReadSigned(int64_t limit) {
        SkipSpace();
        bool negative = false;
        // A sign must be directly followed by digits, because ReadDigits skips no space; "- 5"
        // throws.
        if (position_ < text_.size() && (text_[position_] == '-' || text_[position_] == '+')) {
            negative = text_[position_++] == '-';
        }
        const int64_t value = ReadDigits(limit);
        // The magnitude is capped before the sign is applied, so results lie within -limit..limit.
        return negative ? -value : value;
    }
    // A decimal number without a sign, up to limit.
    int64_t ReadUnsigned(int64_t limit) {
        SkipSpace();
        return ReadDigits(limit);
    }
    size_t GetLength() const { return text_.size(); }

private:
    void SkipSpace() {
        while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_])) != 0) {
            ++position_;
        }
    }
    int64_t ReadDigits(int64_t limit) {
        const size_t start = position_;
        int64_t value = 0;
        while (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_])) != 0) {
            // The limit is checked after each digit, so the value never grows far past it. With
            // limit 4096, "4097" throws on its last digit.
            value = value * 10 + (text_[position_++] - '0');
            if (value > limit) {
                ThrowInvalidText();
            }
        }
        // An empty digit run throws, including at the end of the text; leading zeros are accepted.
        if (position_ == start) {
            ThrowInvalidText();
        }
        return value;
    }

    const std::string& text_;
    size_t position_ = 0;
};

int ReadCoordinate(RectsReader& reader) {
    return static_cast<int>(reader.ReadSigned(PackedImageRects::kMaxCoordinate));
}

PackedImageRects::Rect ReadRect(RectsReader& reader) {
    reader.Expect('(');
    PackedImageRects::Rect rect;
    rect.dstX = ReadCoordinate(reader);
    rect.dstY = ReadCoordinate(reader);
    rect.srcLeft = ReadCoordinate(reader);
    rect.srcRight = ReadCoordinate(reader);
    rect.srcTop = ReadCoordinate(reader);
    rect.srcBottom = ReadCoordinate(reader);
    // Destination coordinates may be negative. Source bounds that are equal give an empty
    // rectangle, which is accepted.
    if (rect.srcLeft < 0 || rect.srcTop < 0 || rect.srcRight < rect.srcLeft || rect.srcBottom < rect.srcTop) {
        ThrowInvalidText();
    }
    // The flag is the single character after srcBottom. "0)" clears it, while "10)" reads flag 1
    // and then throws because '0' is not ')'.
    char next = reader.ReadChar();
    if (next == '0' || next == '1') {
        rect.flag = next == '1';
        next = reader.ReadChar();
    }
    if (next != ')') {
        ThrowInvalidText();
    }
    return rect;
}

}  // namespace

PackedImageRects::PackedImageRects(const std::string& text) {
    RectsReader reader(text);
    // Only the magnitude of the width and height is limited; a negative value passes.
    width_ = static_cast<int>(reader.ReadSigned(INT32_MAX));
    height_ = static_cast<int>(reader.ReadSigned(INT32_MAX));
    // pages_ is sized to N up front, but group indices need not run from 0 to N-1.
    const uint32_t groups = static_cast<uint32_t>(reader.ReadUnsigned(kMaxPages));
    pages_.resize(groups);
    for (uint32_t group = 0; group < groups; ++group) {
        reader.Expect('(');
        // Because the index is capped at kMaxPages - 1, resizing to index + 1 never exceeds
        // kMaxPages pages.
        const uint32_t index = static_cast<uint32_t>(reader.ReadUnsigned(kMaxPages - 1));
        // Every rectangle takes more than one character, so a count beyond the
        // text's length cannot be met.
        const int64_t count = reader.ReadUnsigned(static_cast<int64_t>(reader.GetLength()));
        // An index at or beyond N grows the list, and a repeated index appends to the same page.
        if (index >= pages_.size()) {
            pages_.resize(index + 1);
        }
        // Rectangles are read one at a time, so an inflated count throws at the first missing "("
        // rather than reserving memory.
        for (int64_t i = 0; i < count; ++i) {
            pages_[index].push_back(ReadRect(reader));
        }
        reader.Expect(')');
    }
}

std::vector<uint32_t> PackedImageRects::GetUsedPages() const {
    std::vector<uint32_t> used;
    // Empty pages are left out, both the gaps from skipped indices and groups with count 0. For
    // example, with N 2 and groups for pages 0 and 3, pages_ has size 4 and the result is {0, 3}.
    for (uint32_t index = 0; index < pages_.size(); ++index) {
        if (!pages_[index].empty()) {
            used.push_back(index);
        }
    }
    return used;
}

}  // namespace kol
