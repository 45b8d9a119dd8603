#pragma once

#include <cstdint>

#include "host/particles/PyroHost.h"

namespace kol::impl {

// Decodes the shape images of ".pyro" files through the engine's image loader,
// so that any format the loader reads may be stored in an effect file.
class PyroImageDecoder : public host::particles::PyroImageDecoder {
public:
    // Gray, gray-alpha and RGB images become RGBA; false for bytes the loader
    // cannot read or a pixel type without such a form.
    bool Decode(const uint8_t* data, uint32_t size, host::particles::PyroDecodedImage& out) override;
};

}  // namespace kol::impl
