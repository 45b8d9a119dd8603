#pragma once

#include <string_view>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/BitmapGlyph.h"

namespace kol {

// Layout flags.
inline constexpr int kTextAlignRight = 0x01;   // else centred with kTextCenterHorizontally, else left
inline constexpr int kTextAlignBottom = 0x02;  // else centred with kTextCenterVertically, else top
inline constexpr int kTextCenterHorizontally = 0x04;
inline constexpr int kTextCenterVertically = 0x08;
inline constexpr int kTextSingleLine = 0x10;  // no line breaking
inline constexpr int kTextCapitalise = 0x20;  // upper-cased before layout
inline constexpr int kTextEvenLines = 0x40;   // a second pass evens out the line widths

// One run of glyphs in one colour, placed relative to the text's top-left corner.
struct TextLayoutEntry {
    impl::GlyphRun glyphs;
    FloatRect rect;
    // All four bytes 0: the text's own colour.
    Color color{0, 0, 0, 0};
};

// A UTF-8 text laid out for one font drawer inside a box: split into words,
// coloured by "{color:RRGGBB}" ... "{/color}" tags, broken into lines at the
// box width, each line aligned and the block aligned in the box.
class TextLayout {
public:
    // Lays the text out at once. With raw and kTextSingleLine the text is taken
    // literally: no tags, no word splitting, no trimming.
    TextLayout(float boxWidth, float boxHeight, std::string_view text,
               const RefCounterPtr<BitmapFontDrawer>& drawer, int flags, bool raw);

    // The rectangle of count characters from first on the first line; false
    // when the range had to be clamped to the line, and false without
    // touching out when nothing is laid out.
    bool GetCharRangeRect(FloatRect& out, int first, int count) const;

    const RefCounterPtr<BitmapFontDrawer>& GetDrawer() const { return drawer_; }
    // Whether the widest line fits the box width and, unless single line, the
    // block fits the box height.
    bool Fits() const { return fits_; }
    float GetBoxWidth() const { return boxWidth_; }
    float GetBoxHeight() const { return boxHeight_; }
    // The widest line and the block's height.
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    int GetFlags() const { return flags_; }
    bool IsRaw() const { return raw_; }
    // In drawing order.
    const std::vector<TextLayoutEntry>& GetEntries() const { return entries_; }
    // The rectangle of all laid-out runs, relative to the box; empty for none.
    FloatRect GetLettersRect() const;

private:
    // Breaks the text into lines no wider than the box, or than the target
    // width where that is narrower, and places them; answers the target
    // width that would even the lines out.
    float LayOutOnce(std::u16string_view text, const impl::GlyphRun& glyphs, float targetWidth);

    RefCounterPtr<BitmapFontDrawer> drawer_;
    bool fits_ = true;
    float boxWidth_ = 0.0f;
    float boxHeight_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    int flags_ = 0;
    bool raw_ = false;
    std::vector<TextLayoutEntry> entries_;
};

}  // namespace kol
