#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/render/ImageFormatDecoder.h"

namespace kol::impl {

// Windows bitmap files with 12-, 40-, 56- and 108-byte headers, uncompressed
// or with bit fields, in the most compact pixel type the file allows: Bit1 for
// 1 bit per pixel, L8 for grey palettes, RGB565 for 5-6-5 bit fields, else 32 bits.
class ImageFormatDecoderBMP : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderBMP* GetInstance() { return GetFrameworkSingleton<ImageFormatDecoderBMP>(); }

    bool CanDecode(const std::string& extension) override { return extension == "bmp"; }
    void Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) override;
};

}  // namespace kol::impl
