#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/render/ImageFormatDecoder.h"

namespace kol::impl {

// PVR texture files: a 52-byte header followed by the data of the first
// surface, uncompressed, DXT, PVRTC or one bit per pixel. Compressed data is
// kept as read.
class ImageFormatDecoderPVR : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderPVR* GetInstance() { return GetFrameworkSingleton<ImageFormatDecoderPVR>(); }

    bool CanDecode(const std::string& extension) override { return extension == "pvr"; }
    void Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) override;
};

}  // namespace kol::impl
