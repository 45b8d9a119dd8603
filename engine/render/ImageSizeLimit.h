#pragma once

#include <cstdint>

namespace kol {

// The largest picture a caller can use, in pixels. A decoder refuses a file
// that declares a wider or taller picture before it decodes anything, with the
// text it gives for a picture beyond kMaxDecodedImageBytes. The default takes
// every size that the decoded-image limit takes.
struct ImageSizeLimit {
    int64_t maxWidth = INT32_MAX;
    int64_t maxHeight = INT32_MAX;

    bool Allows(int64_t width, int64_t height) const { return width <= maxWidth && height <= maxHeight; }
};

}  // namespace kol
