#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/base/Geometry.h"

namespace kol::impl {

// One character of a bitmap font: the rectangle of a page texture that shows
// it, where that rectangle goes relative to the pen and how far the pen moves.
struct BitmapGlyph {
    char16_t code = 0;  // one UTF-16 unit
    int page = 0;       // index of the page texture; -1 for a glyph without picture
    IntRect source;     // in the page image; right and bottom exclusive
    int advance = 0;
    // Where the rectangle's top-left corner goes relative to the pen, whose y
    // is the top of the text line.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// The glyphs of a piece of text, in order. Most runs of a layout are a word or
// a space, so up to three glyphs are kept without allocating.
class GlyphRun {
public:
    void PushBack(const BitmapGlyph* glyph) {
        if (heap_.empty() && size_ < inline_.size()) {
            inline_[size_++] = glyph;
            return;
        }
        if (heap_.empty()) {
            heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
        }
        heap_.push_back(glyph);
        ++size_;
    }
    void Append(const GlyphRun& other) {
        for (const BitmapGlyph* glyph : other) {
            PushBack(glyph);
        }
    }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    const BitmapGlyph* operator[](size_t index) const { return Data()[index]; }
    const BitmapGlyph* const* begin() const { return Data(); }
    const BitmapGlyph* const* end() const { return Data() + size_; }

private:
    const BitmapGlyph* const* Data() const { return heap_.empty() ? inline_.data() : heap_.data(); }

    size_t size_ = 0;
    std::array<const BitmapGlyph*, 3> inline_{};
    std::vector<const BitmapGlyph*> heap_;
};

}  // namespace kol::impl
