#pragma once

#include <cstddef>
#include <cstdint>

namespace kol::impl {

// One plane of a decoded Y'CbCr picture. The stride may be negative: a decoder
// may hand out its rows bottom up with data pointing at the top row.
struct YCbCrPlane {
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    const uint8_t* data = nullptr;
};

// A 4:2:0 picture: full-size luma, chroma halved in both directions, and the
// region shown (the picture) at an offset inside the coded planes. Pixel (i, r)
// of the picture is luma (x + i, y + r) and chroma ((x + i) / 2, (y + r) / 2).
struct YCbCrPicture {
    YCbCrPlane luma;
    YCbCrPlane cb;
    YCbCrPlane cr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Whether the picture region lies inside the luma plane and its chroma inside
// the chroma planes.
bool IsConvertible(const YCbCrPicture& picture);

// Writes the picture as blue, green, red, alpha bytes (alpha 255) with the
// BT.601 studio-range matrix in 15-bit fixed point, truncated. Rows of the
// destination are destinationStride bytes apart.
void ConvertYCbCrToBGRA(const YCbCrPicture& picture, uint8_t* destination, ptrdiff_t destinationStride);

// Writes one byte per pixel: the red channel of the BT.601 conversion in 8-bit
// fixed point, which follows the luma and Cr only.
void ConvertYCbCrToLuminance(const YCbCrPicture& picture, uint8_t* destination, ptrdiff_t destinationStride);

}  // namespace kol::impl
