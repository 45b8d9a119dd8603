/*
 * Converts between the surface formats this device stores and 32-bit A8R8G8B8 values. Plain
 * formats convert one pixel at a time, and DXT formats one 4x4 block at a time through the DXT
 * codec. GetFormatLayout is the one table of block side and block bytes from which pitch, surface
 * size, copying and per-pixel stepping are all derived. A format added to it must also be added to
 * ReadPixel and WritePixel. Multi-byte plain formats are read and written lowest byte first.
 */
#include "host/d3d8/Formats.h"

#include <algorithm>
#include <cstring>

#include "engine/core/pixels/DXTCodec.h"

namespace host::d3d8 {

namespace {

std::uint32_t Pack(unsigned alpha, unsigned red, unsigned green, unsigned blue) {
    // Channels must already lie in 0..255; none is masked here.
    return alpha << 24 | red << 16 | green << 8 | blue;
}

unsigned Channel(std::uint32_t pixel, int shift) {
    return pixel >> shift & 255;
}

unsigned Luminance(std::uint32_t pixel) {
    // The weights add up to 256 and the 128 rounds the shift, so white gives (256*255+128)>>8 =
    // 255.
    return (54 * Channel(pixel, 16) + 183 * Channel(pixel, 8) + 19 * Channel(pixel, 0) + 128) >> 8;
}

// From n bits to 8 by repeating the bits, and back by rounding.
unsigned Widen(unsigned value, int bits) {
    const unsigned max = (1u << bits) - 1;
    // Scales 0..max onto 0..255 with rounding: for 5 bits, 31 gives (31*255+15)/31 = 255 and 16
    // gives 4095/31 = 132.
    return (value * 255 + max / 2) / max;
}

unsigned Narrow(unsigned value, int bits) {
    const unsigned max = (1u << bits) - 1;
    // The inverse rounding scale: for 5 bits, 255 gives 8032/255 = 31 and 128 gives 4095/255 = 16.
    return (value * max + 127) / 255;
}

std::uint32_t ReadPixel(D3DFORMAT format, const std::uint8_t* p) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
            // The bytes lie in memory in the order blue, green, red, alpha.
            return Pack(p[3], p[2], p[1], p[0]);
        case D3DFMT_X8R8G8B8:
            return Pack(255, p[2], p[1], p[0]);
        case D3DFMT_R8G8B8:
            return Pack(255, p[2], p[1], p[0]);
        case D3DFMT_R5G6B5: {
            // The value is assembled lowest byte first, with red in the top 5 bits, green in the
            // middle 6 and blue in the low 5.
            const unsigned v = p[0] | p[1] << 8;
            return Pack(255, Widen(v >> 11, 5), Widen(v >> 5 & 63, 6), Widen(v & 31, 5));
        }
        case D3DFMT_A4R4G4B4: {
            const unsigned v = p[0] | p[1] << 8;
            return Pack(Widen(v >> 12, 4), Widen(v >> 8 & 15, 4), Widen(v >> 4 & 15, 4), Widen(v & 15, 4));
        }
        case D3DFMT_L8:
            return Pack(255, p[0], p[0], p[0]);
        case D3DFMT_A8L8:
            return Pack(p[1], p[0], p[0], p[0]);
        case D3DFMT_A4L4: {
            // Luminance is the low nibble and alpha the high one.
            const unsigned l = Widen(p[0] & 15u, 4);
            return Pack(Widen(p[0] >> 4u, 4), l, l, l);
        }
        default:
            // Formats without a case read as transparent black.
            return 0;
    }
}

void WritePixel(D3DFORMAT format, std::uint32_t pixel, std::uint8_t* p) {
    const unsigned a = Channel(pixel, 24);
    const unsigned r = Channel(pixel, 16);
    const unsigned g = Channel(pixel, 8);
    const unsigned b = Channel(pixel, 0);
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
            // The unused byte of X8R8G8B8 is written as 255.
            p[3] = static_cast<std::uint8_t>(format == D3DFMT_A8R8G8B8 ? a : 255);
            break;
        case D3DFMT_R8G8B8:
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
            break;
        case D3DFMT_R5G6B5: {
            const unsigned v = Narrow(r, 5) << 11 | Narrow(g, 6) << 5 | Narrow(b, 5);
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
        case D3DFMT_A4R4G4B4: {
            const unsigned v = Narrow(a, 4) << 12 | Narrow(r, 4) << 8 | Narrow(g, 4) << 4 | Narrow(b, 4);
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
        case D3DFMT_L8:
            p[0] = static_cast<std::uint8_t>(Luminance(pixel));
            break;
        case D3DFMT_A8L8:
            p[0] = static_cast<std::uint8_t>(Luminance(pixel));
            p[1] = static_cast<std::uint8_t>(a);
            break;
        case D3DFMT_A4L4:
            // Alpha goes to the high nibble and luminance to the low one, mirroring ReadPixel.
            p[0] = static_cast<std::uint8_t>(Narrow(a, 4) << 4 | Narrow(Luminance(pixel), 4));
            break;
        default:
            // Formats without a case leave the target bytes untouched.
            break;
    }
}

kol::DXTFormat GetDXTFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_DXT1:
            return kol::DXTFormat::DXT1;
        case D3DFMT_DXT3:
            return kol::DXTFormat::DXT3;
        default:
            // Callers reach this only with DXT formats, so DXT5 stands for the remaining one.
            return kol::DXTFormat::DXT5;
    }
}

std::uint32_t ToA8R8G8B8(const kol::PixelRGBA& pixel) {
    return Pack(pixel.alpha, pixel.red, pixel.green, pixel.blue);
}

kol::PixelRGBA ToRGBA(std::uint32_t pixel) {
    return {static_cast<std::uint8_t>(Channel(pixel, 16)), static_cast<std::uint8_t>(Channel(pixel, 8)),
            static_cast<std::uint8_t>(Channel(pixel, 0)), static_cast<std::uint8_t>(Channel(pixel, 24))};
}

// Visits the 4x4 blocks over a rectangle; pixels of edge blocks outside the rectangle
// are read as copies of the nearest inside pixel so the encoder sees no stray colours.
template <typename Visit>
void ForEachBlock(int width, int height, Visit visit) {
    // Partial blocks at the right and bottom edges are still visited: a width of 6 gives lefts 0
    // and 4.
    for (int top = 0; top < height; top += 4) {
        for (int left = 0; left < width; left += 4) {
            visit(left, top);
        }
    }
}

void ReadBlocks(D3DFORMAT format, const std::uint8_t* source, std::size_t sourcePitch, int width, int height,
                std::uint32_t* target, std::size_t targetStride) {
    const int blockBytes = GetFormatLayout(format).blockBytes;
    ForEachBlock(width, height, [&](int left, int top) {
        kol::DXTBlockPixels block;
        kol::DecompressDXTBlock(
            source + static_cast<std::size_t>(top / 4) * sourcePitch + (left / 4) * blockBytes,
            GetDXTFormat(format), block);
        // Only pixels inside the rectangle are stored; the rest of a decoded edge block is
        // dropped.
        for (int y = 0; y < 4 && top + y < height; ++y) {
            for (int x = 0; x < 4 && left + x < width; ++x) {
                target[static_cast<std::size_t>(top + y) * targetStride + left + x] =
                    ToA8R8G8B8(block[y * 4 + x]);
            }
        }
    });
}

void WriteBlocks(D3DFORMAT format, const std::uint32_t* source, std::size_t sourceStride, int width,
                 int height, std::uint8_t* target, std::size_t targetPitch) {
    const int blockBytes = GetFormatLayout(format).blockBytes;
    ForEachBlock(width, height, [&](int left, int top) {
        kol::DXTBlockPixels block;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Positions past the edge repeat the last row or column: with width 6, the block
                // at left 4 reads columns 4, 5, 5, 5.
                const int sy = std::min(top + y, height - 1);
                const int sx = std::min(left + x, width - 1);
                block[y * 4 + x] = ToRGBA(source[static_cast<std::size_t>(sy) * sourceStride + sx]);
            }
        }
        kol::CompressDXTBlock(
            block, GetDXTFormat(format),
            target + static_cast<std::size_t>(top / 4) * targetPitch + (left / 4) * blockBytes);
    });
}

}  // namespace

FormatLayout GetFormatLayout(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return {1, 4};
        case D3DFMT_R8G8B8:
            return {1, 3};
        case D3DFMT_R5G6B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8L8:
            return {1, 2};
        case D3DFMT_L8:
        case D3DFMT_A4L4:
            return {1, 1};
        case D3DFMT_DXT1:
            return {4, 8};
        case D3DFMT_DXT3:
        case D3DFMT_DXT5:
            return {4, 16};
        default:
            return {1, 0};
    }
}

bool IsSurfaceFormat(D3DFORMAT format) {
    return GetFormatLayout(format).blockBytes > 0;
}

bool IsDXTFormat(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

std::size_t GetRowPitch(D3DFORMAT format, int width) {
    const FormatLayout layout = GetFormatLayout(format);
    // Width is rounded up to whole blocks. DXT1 at width 10 gives 3 blocks of 8 bytes, which is
    // 24, and R5G6B5 at width 10 gives 20. A layout with no bytes gives 0.
    const std::size_t blocks = (static_cast<std::size_t>(width) + layout.blockSide - 1) / layout.blockSide;
    return blocks * static_cast<std::size_t>(layout.blockBytes);
}

std::size_t GetSurfaceBytes(D3DFORMAT format, int width, int height) {
    const FormatLayout layout = GetFormatLayout(format);
    // Height is rounded up to block rows as well: DXT1 at 10x10 gives 3 rows of 24 bytes, which is
    // 72.
    const std::size_t rows = (static_cast<std::size_t>(height) + layout.blockSide - 1) / layout.blockSide;
    return rows * GetRowPitch(format, width);
}

void ReadPixels(D3DFORMAT format, const std::uint8_t* source, std::size_t sourcePitch, int width, int height,
                std::uint32_t* target, std::size_t targetStride) {
    if (IsDXTFormat(format)) {
        // Compressed data takes the block path; every other format converts pixel by pixel,
        // stepping blockBytes per pixel.
        ReadBlocks(format, source, sourcePitch, width, height, target, targetStride);
        return;
    }
    const int bytes = GetFormatLayout(format).blockBytes;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source + static_cast<std::size_t>(y) * sourcePitch;
        std::uint32_t* out = target + static_cast<std::size_t>(y) * targetStride;
        for (int x = 0; x < width; ++x) {
            out[x] = ReadPixel(format, row + x * bytes);
        }
    }
}

void WritePixels(D3DFORMAT format, const std::uint32_t* source, std::size_t sourceStride, int width,
                 int height, std::uint8_t* target, std::size_t targetPitch) {
    if (IsDXTFormat(format)) {
        WriteBlocks(format, source, sourceStride, width, height, target, targetPitch);
        return;
    }
    const int bytes = GetFormatLayout(format).blockBytes;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = source + static_cast<std::size_t>(y) * sourceStride;
        std::uint8_t* out = target + static_cast<std::size_t>(y) * targetPitch;
        for (int x = 0; x < width; ++x) {
            WritePixel(format, row[x], out + x * bytes);
        }
    }
}

void CopyPixels(D3DFORMAT format, const std::uint8_t* source, std::size_t sourcePitch, int width, int height,
                std::uint8_t* target, std::size_t targetPitch) {
    const int blockSide = GetFormatLayout(format).blockSide;
    // Each row copies the format's pitch for width, partial blocks included, so DXT data moves as
    // raw blocks without decoding.
    const std::size_t rowBytes = GetRowPitch(format, width);
    // Rows here are block rows: a height of 10 gives 3 copies for DXT and 10 for plain formats.
    for (int row = 0; row < (height + blockSide - 1) / blockSide; ++row) {
        std::memcpy(target + static_cast<std::size_t>(row) * targetPitch,
                    source + static_cast<std::size_t>(row) * sourcePitch, rowBytes);
    }
}

}  // namespace host::d3d8
