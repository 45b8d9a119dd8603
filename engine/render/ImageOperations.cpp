/*
 * Copies, trims, recolours and converts rectangles of images. Rectangles are tested against the
 * image bounds in 64-bit arithmetic before any pixel is touched. Pixels are then reached row by
 * row through Image pixel addresses. AlphaReader gives GetVisibleRect a view of the last byte of
 * each pixel as alpha, treating points outside the image as transparent.
 */
#include "engine/render/ImageOperations.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/ByteOrder.h"
#include "engine/core/base/Exception.h"

namespace kol {

namespace {

// Whether the area from (left, top) to (right, bottom) is a rectangle inside the image.
bool IsInside(int64_t left, int64_t top, int64_t right, int64_t bottom, const Image& image) {
    // 64-bit coordinates let callers pass x + width without int overflow. An empty rectangle with
    // left == right still counts as inside.
    return left >= 0 && top >= 0 && left <= right && top <= bottom && right <= image.GetWidth() &&
           bottom <= image.GetHeight();
}

bool IsInside(const IntRect& rect, const Image& image) {
    return IsInside(rect.left, rect.top, rect.right, rect.bottom, image);
}

// Clamps each edge to the image. A rectangle wholly outside comes out with left >= right or top >=
// bottom, so loops over it do nothing.
IntRect ClipToImage(const IntRect& rect, const Image& image) {
    return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, image.GetWidth()),
            std::min(rect.bottom, image.GetHeight())};
}

class AlphaReader {
public:
    // Alpha is the last byte of each pixel: offset 3 for RGBA8888 and 1 for LA88.
    explicit AlphaReader(const Image& image) : image_(image), alphaOffset_(image.GetBytesPerPixel() - 1) {}

    // Points outside the image read as transparent, so trimming never reads out of bounds.
    bool IsTransparent(int x, int y) const {
        if (x < 0 || y < 0 || x >= image_.GetWidth() || y >= image_.GetHeight()) {
            return true;
        }
        return image_.GetPixelAddress(x, y)[alphaOffset_] == 0;
    }

    bool IsRowTransparent(int y, int left, int right) const {
        for (int x = left; x < right; ++x) {
            if (!IsTransparent(x, y)) {
                return false;
            }
        }
        return true;
    }

    bool IsColumnTransparent(int x, int top, int bottom) const {
        for (int y = top; y < bottom; ++y) {
            if (!IsTransparent(x, y)) {
                return false;
            }
        }
        return true;
    }

private:
    const Image& image_;
    const int alphaOffset_;
};

}  // namespace

bool CopyImageRect(const IntRect& sourceRect, Image& destination, const Image& source, int x, int y) {
    // Bytes are copied raw, so both images must share one layout.
    if (destination.IsCompressed() || destination.GetPixelType() != source.GetPixelType()) {
        return false;
    }
    // Sizes are taken in 64 bits so that extreme edges do not overflow int.
    const int64_t width = int64_t{sourceRect.right} - sourceRect.left;
    const int64_t height = int64_t{sourceRect.bottom} - sourceRect.top;
    if (!IsInside(sourceRect, source) || !IsInside(x, y, x + width, y + height, destination)) {
        return false;
    }
    // Each row needs its own memcpy because the rows of the two images start at unrelated
    // addresses. A zero width copies nothing.
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(source.GetBytesPerPixel());
    for (int64_t i = 0; i < height && rowBytes > 0; ++i) {
        const int row = static_cast<int>(i);
        std::memcpy(destination.GetPixelAddress(x, y + row),
                    source.GetPixelAddress(sourceRect.left, sourceRect.top + row), rowBytes);
    }
    return true;
}

void CopyImageRegion(const IntRect& rect, const Image& source, RefCounterPtr<Image>& out) {
    // The new image has the source's pixel type, so CopyImageRect's type check passes for it.
    RefCounterPtr<Image> region(
        new Image(source.GetPixelType(), rect.right - rect.left, rect.bottom - rect.top));
    CopyImageRect(rect, *region, source, 0, 0);
    out = region;
}

IntRect GetVisibleRect(const Image& image, const IntRect& rect) {
    // Only types with an alpha byte are trimmed.
    if (image.GetPixelType() != RGBA8888 && image.GetPixelType() != LA88) {
        return rect;
    }
    const AlphaReader alpha(image);
    IntRect visible = rect;
    // Edges are trimmed in this order: top, bottom, left, right, and the column scans use the
    // already trimmed rows. For example, in a 10 x 10 rectangle whose only opaque pixel is (3, 5),
    // top moves to 5, bottom to 6, left to 3 and right to 4.
    while (visible.top < visible.bottom && alpha.IsRowTransparent(visible.top, visible.left, visible.right)) {
        ++visible.top;
    }
    // Stopping while bottom - 1 > top keeps at least the row at top.
    while (visible.bottom - 1 > visible.top &&
           alpha.IsRowTransparent(visible.bottom - 1, visible.left, visible.right)) {
        --visible.bottom;
    }
    while (visible.left < visible.right &&
           alpha.IsColumnTransparent(visible.left, visible.top, visible.bottom)) {
        ++visible.left;
    }
    while (visible.right - 1 > visible.left &&
           alpha.IsColumnTransparent(visible.right - 1, visible.top, visible.bottom)) {
        --visible.right;
    }
    // Reached only when every row was transparent, which pushes top up to bottom.
    if (visible.right <= visible.left || visible.bottom <= visible.top) {
        return {rect.left, rect.top, rect.left + 1, rect.top + 1};
    }
    return visible;
}

void SwapRedBlue(const IntRect& rect, Image& image) {
    const PixelType type = image.GetPixelType();
    // Other pixel types, compressed ones included, are left unchanged.
    if (type != RGBA8888 && type != RGBX8888 && type != RGBA4444 && type != RGB888) {
        return;
    }
    const IntRect area = ClipToImage(rect, image);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            uint8_t* pixel = image.GetPixelAddress(x, y);
            if (type == RGBA4444) {
                const uint16_t v = ReadLittleEndian16(pixel);
                // Rotates the four nibbles right by one and stores the result back little-endian;
                // for example, 0x1234 becomes 0x4123.
                const uint16_t swapped = static_cast<uint16_t>(v >> 4 | (v & 15) << 12);
                pixel[0] = static_cast<uint8_t>(swapped);
                pixel[1] = static_cast<uint8_t>(swapped >> 8);
            } else {
                // Bytes 0 and 2 swap for the 3- and 4-byte types, and the other bytes stay as they
                // are.
                std::swap(pixel[0], pixel[2]);
            }
        }
    }
}

void ConvertPixelType(const IntRect& rect, const Image& image, RefCounterPtr<Image>& out) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    RefCounterPtr<Image> converted(new Image(RGBA8888, width, height));
    // Checks run only when there are rows, so an empty rectangle gives an empty RGBA8888 image for
    // any pixel type.
    if (height > 0) {
        if (image.GetPixelType() != RGBA8888 && image.GetPixelType() != RGB888) {
            ThrowNotImplemented("ConvertPixelType");
        }
        if (!IsInside(rect, image)) {
            ThrowInvalidArgument("ConvertPixelType");
        }
    }
    // RGBA8888 rows are copied whole, while RGB888 rows are widened one pixel at a time with alpha
    // 255.
    for (int row = 0; row < height && width > 0; ++row) {
        const uint8_t* in = image.GetPixelAddress(rect.left, rect.top + row);
        uint8_t* target = converted->GetPixelAddress(0, row);
        if (image.GetPixelType() == RGBA8888) {
            std::memcpy(target, in, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x, in += 3, target += 4) {
            target[0] = in[0];
            target[1] = in[1];
            target[2] = in[2];
            target[3] = 255;
        }
    }
    out = converted;
}

}  // namespace kol
