/*
 * Decompresses PVRTC data in 2-bit or 4-bit mode into 8-bit RGBA pixels. Each pixel is built from
 * the four blocks whose centres surround it. Their colours A and B are bilinearly interpolated,
 * and the pixel's modulation value blends between the two results. PVRTCDecoder keeps the four
 * blocks' unpacked colours and modulation values in an 8 x 16 grid and reloads them only when the
 * neighbourhood changes. Width and height must pass CanDecompressPVRTC, because wrapping uses
 * masks of size minus one.
 */
#include "engine/render/PVRTCDecompression.h"

#include <algorithm>
#include <array>

#include "engine/core/base/ByteOrder.h"

namespace kol {

namespace {

constexpr int kBlockHeight = 4;
constexpr int kGridRows = 8;
constexpr int kGridColumns = 16;
// Modulation weights are in eighths of the way from colour A to colour B; the punch-through table
// serves mode 1 in 4-bit mode.
constexpr int kModulationWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

// A colour unpacked to 5 bits of red, green and blue and 4 bits of alpha.
struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
};

// Colour A has a bit less of blue precision than colour B: its bit 0 holds the
// block's modulation mode.
Colour UnpackColour(uint16_t v, bool isColourA) {
    Colour colour;
    // With the top bit set, the colour is opaque 5:5:5 with alpha 15. Otherwise red and green have
    // 4 bits and blue 3 or 4, each widened to 5 by repeating top bits. Alpha then has 3 bits over
    // a zero low bit.
    if ((v & 0x8000) != 0) {
        colour.red = (v >> 10) & 31;
        colour.green = (v >> 5) & 31;
        colour.blue = v & 31;
        if (isColourA) {
            colour.blue |= colour.blue >> 4;
        }
        colour.alpha = 15;
        return colour;
    }
    colour.red = ((v >> 7) & 0x1E) | ((v >> 11) & 1);
    colour.green = ((v >> 3) & 0x1E) | ((v >> 7) & 1);
    colour.blue = (v & 15) << 1;
    colour.blue |= colour.blue >> (isColourA ? 3 : 4);
    colour.alpha = (v >> 11) & 14;
    return colour;
}

bool IsPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

int BlockWidth(bool twoBitMode) {
    return twoBitMode ? 8 : 4;
}

// The block index of block (bx, by): the low bits of both coordinates
// interleaved, y first, with the rest of the longer side's coordinate above them.
uint32_t TwiddleBlockIndex(int bx, int by, int across, int down) {
    const int shorterSide = std::min(across, down);
    uint32_t index = 0;
    int interleaved = 0;
    for (int bit = 1; bit < shorterSide; bit <<= 1, ++interleaved) {
        if ((by & bit) != 0) {
            index |= 1u << (2 * interleaved);
        }
        if ((bx & bit) != 0) {
            index |= 1u << (2 * interleaved + 1);
        }
    }
    // Coordinate bits beyond the shorter side go above the interleaved bits. For example, with
    // across 4 and down 2, block (3, 1) interleaves to 0b11 and bx >> 1 = 1 goes to bit 2, giving
    // index 7.
    const int longer = down < across ? bx : by;
    return index | static_cast<uint32_t>(longer >> interleaved) << (2 * interleaved);
}

class PVRTCDecoder {
public:
    // At least two blocks are counted each way, the same floor GetPVRTCDataSize uses.
    PVRTCDecoder(const uint8_t* source, bool twoBitMode, int width, int height)
        : source_(source),
          twoBitMode_(twoBitMode),
          blockWidth_(BlockWidth(twoBitMode)),
          width_(width),
          height_(height),
          across_(std::max(2, width / blockWidth_)),
          down_(std::max(2, height / kBlockHeight)) {}

    // Pixels are written row by row at 4 bytes each. Neighbouring pixels often share their four
    // blocks, so the cache in LoadNeighbourhood skips repeated block reads.
    void Decode(uint8_t* destination) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                LoadNeighbourhood(x, y);
                WritePixel(x, y, destination + (static_cast<size_t>(y) * width_ + x) * 4);
            }
        }
    }

private:
    struct Block {
        uint32_t modulation = 0;
        uint32_t colour = 0;
    };

    // The four blocks whose centres surround the pixel, wrapping around the edges.
    void LoadNeighbourhood(int x, int y) {
        // Shifting back half a block finds the block whose centre lies up-left of the pixel, and
        // the masks wrap it. For example, in 4-bit mode with width 16, x = 0 gives (0 - 2) & 15 =
        // 14, so block 3, and its right neighbour is (3 + 1) & 3 = 0.
        const int bx = ((x - blockWidth_ / 2) & (width_ - 1)) / blockWidth_;
        const int by = ((y - 2) & (height_ - 1)) / kBlockHeight;
        const int bx1 = (bx + 1) & (across_ - 1);
        const int by1 = (by + 1) & (down_ - 1);
        const std::array<uint32_t, 4> indices = {
            TwiddleBlockIndex(bx, by, across_, down_), TwiddleBlockIndex(bx1, by, across_, down_),
            TwiddleBlockIndex(bx, by1, across_, down_), TwiddleBlockIndex(bx1, by1, across_, down_)};
        // The cached grid is reused when the same four blocks are needed.
        if (loaded_ && indices == indices_) {
            return;
        }
        indices_ = indices;
        loaded_ = true;
        // P fills the left upper part of the grid, Q the columns one block width to the right, and
        // R and S the lower four rows, so the grid covers a 2 x 2 block area.
        const int gridColumns[4] = {0, blockWidth_, 0, blockWidth_};
        const int gridRows[4] = {0, 0, kBlockHeight, kBlockHeight};
        for (int i = 0; i < 4; ++i) {
            const Block block = ReadBlock(indices[i]);
            // Bit 0 of colour A is the block's modulation mode, so it is masked off before
            // unpacking.
            colourA_[i] = UnpackColour(static_cast<uint16_t>(block.colour & 0xFFFE), true);
            colourB_[i] = UnpackColour(static_cast<uint16_t>(block.colour >> 16), false);
            UnpackModulation(block, gridColumns[i], gridRows[i]);
        }
    }

    Block ReadBlock(uint32_t index) const {
        // Each block is 8 bytes: the modulation word, then the colour word, both little-endian.
        const uint8_t* bytes = source_ + static_cast<size_t>(index) * 8;
        return {ReadLittleEndian32(bytes), ReadLittleEndian32(bytes + 4)};
    }

    void UnpackModulation(const Block& block, int left, int top) {
        const int mode = static_cast<int>(block.colour & 1);
        uint32_t bits = block.modulation;
        for (int row = 0; row < kBlockHeight; ++row) {
            for (int column = 0; column < blockWidth_; ++column) {
                int& value = values_[top + row][left + column];
                modes_[top + row][left + column] = mode;
                // 4-bit mode stores 2 bits per pixel. In 2-bit mode, mode 0 stores 1 bit, mapped
                // to weight index 0 or 3. Mode 1 stores 2 bits only where column and row have
                // equal parity; the other pixels are filled in from their neighbours when written.
                if (!twoBitMode_) {
                    value = static_cast<int>(bits & 3);
                    bits >>= 2;
                } else if (mode == 0) {
                    value = (bits & 1) != 0 ? 3 : 0;
                    bits >>= 1;
                } else if (((column ^ row) & 1) == 0) {
                    value = static_cast<int>(bits & 3);
                    bits >>= 2;
                } else {
                    value = 0;
                }
            }
        }
    }

    // One component interpolated between the four blocks at grid position (u, v),
    // before its precision is widened.
    int Interpolate(int p, int q, int r, int s, int u, int v) const {
        // Grid point (blockWidth / 2, 2) is block P's centre. The result is scaled by blockWidth *
        // 4, which is 16 in 4-bit mode and 32 in 2-bit mode.
        const int du = u - blockWidth_ / 2;
        const int dv = v - 2;
        const int top = p * blockWidth_ + du * (q - p);
        const int bottom = r * blockWidth_ + du * (s - r);
        return top * 4 + dv * (bottom - top);
    }

    std::array<int, 4> InterpolateColour(const Colour (&colours)[4], int u, int v) const {
        int red = Interpolate(colours[0].red, colours[1].red, colours[2].red, colours[3].red, u, v);
        int green = Interpolate(colours[0].green, colours[1].green, colours[2].green, colours[3].green, u, v);
        int blue = Interpolate(colours[0].blue, colours[1].blue, colours[2].blue, colours[3].blue, u, v);
        int alpha = Interpolate(colours[0].alpha, colours[1].alpha, colours[2].alpha, colours[3].alpha, u, v);
        // The shifts bring colour to eight times its 5-bit value and alpha to sixteen times its
        // 4-bit value. Adding the value shifted right by 5 or 4 then fills a byte. For example,
        // red 31 in all four blocks in 4-bit mode gives 496, then 248, then 248 + 7 = 255.
        if (twoBitMode_) {
            red >>= 2;
            green >>= 2;
            blue >>= 2;
            alpha >>= 1;
        } else {
            red >>= 1;
            green >>= 1;
            blue >>= 1;
        }
        return {red + (red >> 5), green + (green >> 5), blue + (blue >> 5), alpha + (alpha >> 4)};
    }

    int Weight(int u, int v) const { return kModulationWeights[values_[v][u]]; }

    void WritePixel(int x, int y, uint8_t* out) const {
        // Maps the pixel into the grid so that block centres sit at rows 2 and 6. For example, y =
        // 0 maps to v = 4 and y = 2 to v = 2; in 4-bit mode x maps to columns 2 to 5, and in 2-bit
        // mode to 4 to 11.
        const int v = (y & 3) | ((~y & 2) << 1);
        const int u = twoBitMode_ ? (x & 7) | ((~x & 4) << 1) : (x & 3) | ((~x & 2) << 1);
        const std::array<int, 4> a = InterpolateColour(colourA_, u, v);
        const std::array<int, 4> b = InterpolateColour(colourB_, u, v);

        const int value = values_[v][u];
        int modulation = kModulationWeights[value];
        bool punchThrough = false;
        // In 2-bit mode, mode 1 averages the four neighbours' weights for pixels that stored no
        // bits. In 4-bit mode it switches to the punch-through weights, and value 2 also clears
        // alpha.
        if (modes_[v][u] == 1) {
            if (twoBitMode_) {
                if (((u ^ v) & 1) != 0) {
                    modulation =
                        (Weight(u, v - 1) + Weight(u, v + 1) + Weight(u - 1, v) + Weight(u + 1, v) + 2) / 4;
                }
            } else {
                modulation = kPunchThroughWeights[value];
                punchThrough = value == 2;
            }
        }
        for (int i = 0; i < 4; ++i) {
            // Blends in eighths, where weight 0 gives colour A and 8 gives colour B. For example,
            // a = 0, b = 255 and weight 3 give 765 >> 3 = 95.
            out[i] = static_cast<uint8_t>((a[i] * 8 + modulation * (b[i] - a[i])) >> 3);
        }
        if (punchThrough) {
            out[3] = 0;
        }
    }

    const uint8_t* source_;
    const bool twoBitMode_;
    const int blockWidth_;
    const int width_;
    const int height_;
    const int across_;
    const int down_;

    bool loaded_ = false;
    std::array<uint32_t, 4> indices_{};
    // P, Q, R, S: the blocks up-left, up-right, down-left and down-right.
    Colour colourA_[4];
    Colour colourB_[4];
    // Holds the modulation values and modes of the current 2 x 2 blocks, indexed by row, then
    // column.
    int values_[kGridRows][kGridColumns] = {};
    int modes_[kGridRows][kGridColumns] = {};
};

}  // namespace

// Powers of two are needed for the wrap masks, with at least two blocks each way. For example, 8 x
// 8 passes in 4-bit mode but not in 2-bit mode, which needs width 16.
bool CanDecompressPVRTC(int width, int height, bool twoBitMode) {
    return IsPowerOfTwo(width) && IsPowerOfTwo(height) && width >= 2 * BlockWidth(twoBitMode) &&
           height >= 2 * kBlockHeight;
}

uint64_t GetPVRTCDataSize(int width, int height, bool twoBitMode) {
    // Sizes below two blocks still count as two, so 8 x 8 in 2-bit mode gives 2 * 2 * 8 = 32
    // bytes.
    const uint64_t across = static_cast<uint64_t>(std::max(2, std::max(width, 0) / BlockWidth(twoBitMode)));
    const uint64_t down = static_cast<uint64_t>(std::max(2, std::max(height, 0) / kBlockHeight));
    return across * down * 8;
}

void DecompressPVRTC(uint8_t* destination, const uint8_t* source, bool twoBitMode, int width, int height) {
    // The destination must hold width * height * 4 bytes, and the source at least GetPVRTCDataSize
    // bytes.
    PVRTCDecoder(source, twoBitMode, width, height).Decode(destination);
}

}  // namespace kol
