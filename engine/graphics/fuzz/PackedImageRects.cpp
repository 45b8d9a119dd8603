// Parses the input as a packed-image rectangle list and walks what it holds.
#include <cstdint>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/graphics/PackedImageRects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const kol::PackedImageRects rects(text);
        uint32_t first = 0;
        uint32_t last = 0;
        if (rects.GetUsedPageRange(first, last)) {
            for (uint32_t page = first; page <= last; ++page) {
                for (const kol::PackedImageRects::Rect& rect : rects.GetPages()[page]) {
                    // Sums that drawing takes; the limits keep them in range.
                    volatile int64_t right = int64_t{rect.dstX} + rect.srcRight - rect.srcLeft;
                    (void)right;
                }
            }
        }
    } catch (const kol::Exception&) {
    }
    return 0;
}
