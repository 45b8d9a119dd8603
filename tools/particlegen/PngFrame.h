#pragma once

#include <cstdint>
#include <string>

namespace kol::impl {

// One frame of a particle shape: a disc or a square in one colour.
struct FrameRecipe {
    int width = 16;
    int height = 16;
    uint32_t color = 0xFFFFFFFF;  // red in the highest byte, alpha in the lowest
    bool disc = true;             // a disc whose alpha fades towards its rim; else a filled square
};

// The frame as an 8-bit RGBA PNG file.
std::string WritePngFrame(const FrameRecipe& frame);

}  // namespace kol::impl
