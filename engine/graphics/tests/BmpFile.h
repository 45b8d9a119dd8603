#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/base/Color.h"

namespace kol {

// The bytes of a 32-bit BMP file with an alpha channel, whose pixels the
// function gives, so that tests can lay image resources into a data folder.
inline std::string EncodeBmp(int width, int height, const std::function<Color(int x, int y)>& pixel) {
    std::string bytes;
    auto put16 = [&bytes](uint32_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    auto put32 = [&put16](uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    const uint32_t headersSize = 14 + 56;
    const uint32_t pixelBytes = static_cast<uint32_t>(width * height * 4);
    bytes += "BM";
    put32(headersSize + pixelBytes);
    put32(0);
    put32(headersSize);
    put32(56);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(32);
    put32(3);  // bit fields
    put32(pixelBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    put32(0x00FF0000);
    put32(0x0000FF00);
    put32(0x000000FF);
    put32(0xFF000000);
    for (int y = height - 1; y >= 0; --y) {  // bottom-up rows
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            bytes.push_back(static_cast<char>(c.blue));
            bytes.push_back(static_cast<char>(c.green));
            bytes.push_back(static_cast<char>(c.red));
            bytes.push_back(static_cast<char>(c.alpha));
        }
    }
    return bytes;
}

// An opaque white image.
inline std::string EncodeOpaqueBmp(int width, int height) {
    return EncodeBmp(width, height, [](int, int) { return Color{}; });
}

}  // namespace kol
