// Parses the input as a legacy bitmap font description and checks what a
// parsed glyph may hold.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/graphics/LegacyFontDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<kol::impl::BitmapGlyph> glyphs =
            kol::impl::ParseLegacyFontDescription(text, "gfx/fonts/Fuzz");
        if (glyphs.empty()) {
            std::abort();  // a font without characters is refused
        }
        for (const kol::impl::BitmapGlyph& glyph : glyphs) {
            // The packer's sums stay in range.
            volatile int64_t span = int64_t{glyph.source.right} - glyph.source.left;
            (void)span;
        }
    } catch (const kol::Exception&) {
    }
    return 0;
}
