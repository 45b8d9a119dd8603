#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFormatDecoder.h"

namespace kol::testing {

// Little-endian writers for building image files byte by byte.
inline void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Decodes the bytes as the stream name; the text of the exception it throws,
// or empty when it decodes.
inline std::string DecodeBytes(impl::ImageFormatDecoder& decoder, const std::vector<uint8_t>& bytes,
                               const std::string& name, Image& image, const ImageSizeLimit& limit = {}) {
    MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), name);
    try {
        decoder.Decode(stream, image, limit);
    } catch (const Exception& e) {
        return e.GetMessage();
    }
    return "";
}

}  // namespace kol::testing
