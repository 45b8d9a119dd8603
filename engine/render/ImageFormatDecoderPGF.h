#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/render/ImageFormatDecoder.h"

namespace kol::impl {

// PGF files through libpgf, at full resolution, with 8-bit channels: grey,
// grey with alpha, RGB and RGBA.
class ImageFormatDecoderPGF : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderPGF* GetInstance() { return GetFrameworkSingleton<ImageFormatDecoderPGF>(); }

    bool CanDecode(const std::string& extension) override { return extension == "pgf"; }
    void Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) override;
};

}  // namespace kol::impl
