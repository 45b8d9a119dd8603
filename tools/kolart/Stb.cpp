// The one place where the stb libraries the art tool uses are compiled: the
// rectangle packer, the PNG writer and the PNG reader of the checker and tests.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// stb_rect_pack sorts with qsort, whose order among equal rectangles is not
// fixed; a stable sort keeps the input order, so that the packing is the same
// on every machine.
void StableSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
    std::vector<unsigned char> copy(static_cast<unsigned char*>(base),
                                    static_cast<unsigned char*>(base) + count * size);
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(&copy[a * size], &copy[b * size]) < 0; });
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(static_cast<unsigned char*>(base) + i * size, &copy[order[i] * size], size);
    }
}

}  // namespace

#define STBRP_SORT StableSort
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
