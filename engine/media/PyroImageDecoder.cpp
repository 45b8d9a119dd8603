/*
 * Decodes an image held in memory with the engine's image loader and widens its pixels to four
 * RGBA bytes each for the Pyro library.
 */
#include "engine/media/PyroImageDecoder.h"

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/render/Image.h"
#include "engine/render/ImageLoader.h"

namespace kol::impl {

namespace {

// Widens one pixel of the type to red, green, blue, alpha; false for a type it does not know.
bool WidenPixel(PixelType type, const uint8_t* in, uint8_t* out) {
    switch (type) {
        case RGBA8888:
            out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3];
            return true;
        case RGB888:
            out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
            return true;
        case LA88:
            out[0] = out[1] = out[2] = in[0], out[3] = in[1];
            return true;
        case L8:
            out[0] = out[1] = out[2] = in[0], out[3] = 255;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool PyroImageDecoder::Decode(const uint8_t* data, uint32_t size, host::particles::PyroDecodedImage& out) {
    const RefCounterPtr<Image> decoded = MakeRef<Image>();
    try {
        // The bytes are wrapped in a memory stream with an empty name. Any loader exception means
        // the bytes are not a readable image.
        const RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(data, size, "");
        ImageLoader::GetInstance()->LoadImage(*stream, *decoded);
    } catch (const Exception&) {
        return false;
    }
    const Image& image = *decoded;
    const size_t pixelCount = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    const int inSize = image.GetBytesPerPixel();
    // Compressed images and images with too few pixel bytes are refused before widening. For
    // example, a 2 by 3 LA88 image needs 6 * 2 = 12 bytes and yields 24.
    if (image.IsCompressed() || inSize <= 0 || image.GetPixelBytes().size() < pixelCount * inSize) {
        return false;
    }
    // The size is already written when a later pixel fails, so out is usable only after a true
    // result.
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.pixels.resize(pixelCount * 4);
    const uint8_t* in = image.GetPixelBytes().data();
    for (size_t i = 0; i < pixelCount; ++i) {
        if (!WidenPixel(image.GetPixelType(), in + i * inSize, out.pixels.data() + i * 4)) {
            return false;
        }
    }
    return true;
}

}  // namespace kol::impl
