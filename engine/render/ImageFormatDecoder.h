#pragma once

#include <string>

#include "engine/core/io/Stream.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSizeLimit.h"

namespace kol::impl {

// One image file format. A decoder fills an image's width, height, pixel type
// and pixel bytes from a stream; the channel order and the name are left to
// the image loader.
class ImageFormatDecoder {
public:
    virtual ~ImageFormatDecoder() = default;
    // Whether the decoder reads files of the lower-case extension.
    virtual bool CanDecode(const std::string& extension) = 0;
    // Throws kol::Exception when the stream does not hold a readable image, or
    // declares one beyond the limit (checked before anything is decoded).
    virtual void Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) = 0;
};

}  // namespace kol::impl
