#pragma once

#include <cstdint>

namespace kol::impl {

// One or two rows of a 4:2:0 picture that share a chroma row, from a pixel on an even
// column: each pair of pixels takes the next chroma sample.
struct YCbCrRows {
    const uint8_t* luma[2] = {};
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    uint8_t* bgra[2] = {};
    int count = 1;  // rows: 1 or 2
};

// Converts the first pixels of the rows to blue, green, red, alpha in whole blocks of
// the kernel's width, at most `pixels`, with the arithmetic of the conversion tables;
// gives how many it converted.
using YCbCrBlockKernel = int (*)(const YCbCrRows& rows, int pixels);

// The AVX2 kernel, built in a file of its own for that instruction set; null where the
// build has none.
YCbCrBlockKernel FindAvx2YCbCrKernel();

}  // namespace kol::impl
