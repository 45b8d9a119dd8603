#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/render/ImageFormatDecoder.h"

namespace kol::impl {

// PNG and JPEG files, and files without an extension, through stb_image,
// keeping the file's own number of channels.
class ImageFormatDecoderSTBI : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderSTBI* GetInstance() { return GetFrameworkSingleton<ImageFormatDecoderSTBI>(); }

    bool CanDecode(const std::string& extension) override;
    void Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) override;
};

}  // namespace kol::impl
