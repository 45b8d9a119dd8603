#include "engine/graphics/LegacyFontDescription.h"

#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"

namespace kol::impl {

namespace {

// Coordinates and advances beyond this are refused, so that x + w and the
// packer's sums stay far from overflowing.
constexpr int64_t kLargestNumber = 1 << 20;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads the description front to back, as a text stream would: positions are
// byte offsets into the text, and reaching its end fails the stream.
class DescriptionReader {
public:
    DescriptionReader(std::string_view text, const std::string& path) : text_(text), path_(path) {}

    std::vector<BitmapGlyph> Read() {
        if (!SkipToDefine() || ReadWord() != "CharList") {
            Fail();
        }
        ReadCharList();
        bool widths = false;
        bool rects = false;
        bool offsets = false;
        while (SkipToDefine()) {
            const std::string_view section = ReadWord();
            if (section == "WidthList") {
                ReadWidthList();
                widths = true;
            } else if (section == "RectList") {
                ReadRectList();
                rects = true;
            } else if (section == "OffsetList") {
                ReadOffsetList();
                offsets = true;
            }
        }
        if (!widths || !rects || !offsets) {
            Fail();
        }
        return std::move(glyphs_);
    }

private:
    [[noreturn]] void Fail() const {
        std::ostringstream message;
        message << "Invalid bitmap font txt file: " << path_
                << ". Failed at position: " << (failed_ ? -1 : static_cast<int64_t>(position_)) << ".";
        ThrowException(message);
    }

    bool AtEnd() const { return position_ >= text_.size(); }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(text_[position_])) {
            ++position_;
        }
    }

    // The next word; empty, with the stream failed, at the end of the text.
    std::string_view ReadWord() {
        SkipSpace();
        if (AtEnd()) {
            failed_ = true;
            return {};
        }
        const size_t start = position_;
        while (!AtEnd() && !IsSpace(text_[position_])) {
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

    // Reads words up to and including the next "Define"; false at the end.
    bool SkipToDefine() {
        while (!failed_) {
            if (ReadWord() == "Define") {
                return true;
            }
        }
        return false;
    }

    [[noreturn]] void FailAtEnd() {
        failed_ = true;
        Fail();
    }

    char ReadByte() {
        if (AtEnd()) {
            FailAtEnd();
        }
        return text_[position_++];
    }

    // The punctuation character after optional white space.
    void Expect(char wanted) {
        SkipSpace();
        if (ReadByte() != wanted) {
            --position_;
            Fail();
        }
    }

    int ReadNumber() {
        SkipSpace();
        const size_t start = position_;
        const bool negative = !AtEnd() && text_[position_] == '-';
        if (!AtEnd() && (text_[position_] == '-' || text_[position_] == '+')) {
            ++position_;
        }
        int64_t value = 0;
        size_t digits = 0;
        while (!AtEnd() && text_[position_] >= '0' && text_[position_] <= '9') {
            value = value * 10 + (text_[position_] - '0');
            ++position_;
            ++digits;
            if (value > kLargestNumber) {
                Fail();
            }
        }
        if (digits == 0) {
            position_ = start;
            if (AtEnd()) {
                failed_ = true;
            }
            Fail();
        }
        return static_cast<int>(negative ? -value : value);
    }

    // Characters between single quotes up to a ")" outside quotes; anything
    // else outside quotes is ignored.
    void ReadCharList() {
        for (char byte = ReadByte(); byte != ')'; byte = ReadByte()) {
            if (byte == '\'') {
                BitmapGlyph glyph;
                glyph.code = ReadQuotedCharacter();
                glyphs_.push_back(glyph);
            }
        }
        if (glyphs_.empty()) {
            Fail();
        }
    }

    // One UTF-8 character of the Basic Multilingual Plane and the closing quote.
    char16_t ReadQuotedCharacter() {
        if (AtEnd()) {
            FailAtEnd();
        }
        const size_t start = position_;
        const std::optional<char32_t> code = DecodeUtf8(text_, position_);
        if (!code || *code > 0xFFFF || ReadByte() != '\'') {
            position_ = start;
            Fail();
        }
        return static_cast<char16_t>(*code);
    }

    // "(" entry "," entry ... ")" with exactly one entry per glyph.
    template <typename ReadEntry>
    void ReadList(ReadEntry readEntry) {
        Expect('(');
        for (size_t index = 0; index < glyphs_.size(); ++index) {
            readEntry(glyphs_[index]);
            Expect(index + 1 < glyphs_.size() ? ',' : ')');
        }
    }

    void ReadWidthList() {
        ReadList([this](BitmapGlyph& glyph) { glyph.advance = ReadNumber(); });
    }

    void ReadRectList() {
        ReadList([this](BitmapGlyph& glyph) {
            Expect('(');
            const int x = ReadNumber();
            Expect(',');
            const int y = ReadNumber();
            Expect(',');
            const int width = ReadNumber();
            Expect(',');
            const int height = ReadNumber();
            Expect(')');
            glyph.source = {x, y, x + width, y + height};
        });
    }

    void ReadOffsetList() {
        ReadList([this](BitmapGlyph& glyph) {
            Expect('(');
            glyph.offsetX = static_cast<float>(ReadNumber());
            Expect(',');
            glyph.offsetY = static_cast<float>(ReadNumber());
            Expect(')');
        });
    }

    std::string_view text_;
    const std::string& path_;
    size_t position_ = 0;
    bool failed_ = false;
    std::vector<BitmapGlyph> glyphs_;
};

}  // namespace

std::vector<BitmapGlyph> ParseLegacyFontDescription(std::string_view text, const std::string& path) {
    return DescriptionReader(text, path).Read();
}

}  // namespace kol::impl
