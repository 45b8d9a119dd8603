#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSizeLimit.h"
#include "engine/render/TexturePieces.h"

namespace kol::fuzz {

// The limit the graphic cache sets for a texture of one frame on the software
// Direct3D 8 device, whose textures have sides of up to 4096 pixels.
inline const ImageSizeLimit kOneFrameTextureLimit = GetFramesImageLimit(4096, 1);

// Decodes the input as a file of the given name, within the limit of a
// one-frame texture, and, when that works, makes the decompressed copy too.
// Errors thrown as kol::Exception are the expected answer to bad input;
// anything else (a crash, a sanitizer report, a hang, a slow or large unit)
// is a finding.
template <typename Decoder>
int DecodeImage(const uint8_t* data, size_t size, const char* name) {
    if (size > UINT32_MAX) {
        return 0;
    }
    MemoryInputStream stream(data, static_cast<uint32_t>(size), name);
    Decoder decoder;
    RefCounterPtr<Image> image(new Image);
    try {
        decoder.Decode(stream, *image, kOneFrameTextureLimit);
        RefCounterPtr<Image> decompressed;
        Image::GetDecompressed(decompressed, image);
    } catch (const Exception&) {
    }
    return 0;
}

}  // namespace kol::fuzz
