// Lays the input out as a text in a font held in memory and asks for the
// rectangle of a character range. The first four bytes choose the layout
// flags, the box width, the range's first index and its count; the rest is
// the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/TextLayout.h"

namespace {

// Printable ASCII but the fallback characters "?*%", glyphs of varied
// advances and no pictures, so no renderer is needed.
class MemoryFontLoader : public kol::impl::BitmapFontLoader {
public:
    MemoryFontLoader() {
        for (char16_t code = u'!'; code <= u'~'; ++code) {
            if (code == u'?' || code == u'*' || code == u'%') {
                continue;
            }
            kol::impl::BitmapGlyph glyph;
            glyph.code = code;
            glyph.page = -1;
            glyph.advance = code % 7 + 3;
            glyphs_.push_back(glyph);
        }
    }

    std::vector<kol::impl::BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override { return 12.0f; }
    const std::vector<kol::RefCounterPtr<kol::Image>>& GetPageImages() const override { return pages_; }

private:
    std::vector<kol::impl::BitmapGlyph> glyphs_;
    std::vector<kol::RefCounterPtr<kol::Image>> pages_;
};

kol::RefCounterPtr<kol::BitmapFontDrawer> MakeDrawer() {
    const auto manager = kol::MakeRef<kol::impl::BitmapFontImplManager>(
        nullptr, [](const std::string&) -> kol::RefCounterPtr<kol::impl::BitmapFontLoader> {
            return kol::MakeRef<MemoryFontLoader>();
        });
    const auto font = kol::MakeRef<kol::BitmapFont>(manager, "memory");
    kol::RefCounterPtr<kol::BitmapFontDrawer> drawer;
    font->CreateDrawer(drawer, 1.0f, 2.0f);
    return drawer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kol::RefCounterPtr<kol::BitmapFontDrawer> drawer = MakeDrawer();
    if (size < 4) {
        return 0;
    }
    const int flags = data[0] & 0x7f;
    const float boxWidth = static_cast<float>(data[1]) * 4.0f;
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    const kol::TextLayout layout(boxWidth, 60.0f, text, drawer, flags, (data[0] & 0x80) != 0);
    size_t glyphs = 0;
    for (const kol::TextLayoutEntry& entry : layout.GetEntries()) {
        glyphs += entry.glyphs.Size();
    }
    // Tags and trimmed ends only take glyphs away (capitals may be longer).
    if ((flags & kol::kTextCapitalise) == 0 && glyphs > text.size()) {
        std::abort();
    }
    kol::FloatRect rect;
    layout.GetCharRangeRect(rect, static_cast<int8_t>(data[2]), static_cast<int8_t>(data[3]));
    if (rect.right < rect.left) {
        std::abort();
    }
    return 0;
}
