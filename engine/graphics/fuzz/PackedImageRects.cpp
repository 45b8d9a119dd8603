// Parses the input as a packed-image rectangle list and walks it as a packed
// sprite loads it: for every page it uses, a picture of the size of the
// placeholder that a missing page gives, then the rectangles of the page.
#include <cstdint>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/graphics/PackedImageRects.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const kol::PackedImageRects rects(text);
        for (const uint32_t page : rects.GetUsedPages()) {
            const kol::RefCounterPtr<kol::Image> picture = kol::MakeRef<kol::Image>(kol::L8, 100, 100);
            for (const kol::PackedImageRects::Rect& rect : rects.GetPages()[page]) {
                // Sums that drawing takes; the limits keep them in range.
                volatile int64_t right = int64_t{rect.dstX} + rect.srcRight - rect.srcLeft;
                (void)right;
            }
        }
    } catch (const kol::Exception&) {
    }
    return 0;
}
