#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/d3d8/Types.h"

namespace host::d3d8 {

// Colour arithmetic of the pixel pipeline on 8-bit channels. Every path (the
// general one and the specialised spans) goes through these, so they give the
// same bytes.
inline std::uint32_t Divide255(std::uint32_t value) {
    value += 128;
    return (value + (value >> 8)) >> 8;  // round(value / 255) for values up to 65535
}

// How a stage reads a texture: texels as 0xAARRGGBB, level 0 only.
struct Sampler {
    const std::uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    bool linear = false;
    bool clampU = true;
    bool clampV = true;

    // The texel at u, v in 16.16 fixed point texel units (u x width), filtered.
    std::uint32_t Sample(std::int64_t u, std::int64_t v) const {
        if (!linear) {
            return Fetch(static_cast<int>(u >> 16), static_cast<int>(v >> 16));
        }
        // Texel centres lie at half texels: weigh the four around the point.
        const std::int64_t x = u - 32768;
        const std::int64_t y = v - 32768;
        const int left = static_cast<int>(x >> 16);
        const int top = static_cast<int>(y >> 16);
        const auto weightX = static_cast<std::uint32_t>(x >> 8 & 255);
        const auto weightY = static_cast<std::uint32_t>(y >> 8 & 255);
        const std::uint32_t upper = Lerp(Fetch(left, top), Fetch(left + 1, top), weightX);
        if (weightY == 0) {
            return upper;
        }
        return Lerp(upper, Lerp(Fetch(left, top + 1), Fetch(left + 1, top + 1), weightX), weightY);
    }

    std::uint32_t Fetch(int x, int y) const {
        return texels[static_cast<std::size_t>(Row(y)) * width + Column(x)];
    }

    // The column and the row of the texture that a texel coordinate reads, clamped or wrapped.
    int Column(int x) const { return Address(x, width, clampU); }
    int Row(int y) const { return Address(y, height, clampV); }

    // a x (256 - weight) + b x weight over 256, rounded down, weight 0 to 255 of 256: a
    // for weight 0. Two channels at a time.
    static std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
        const std::uint32_t keep = 256 - weight;
        const std::uint32_t redBlue = ((a & 0x00FF00FF) * keep + (b & 0x00FF00FF) * weight) >> 8 & 0x00FF00FF;
        const std::uint32_t alphaGreen =
            ((a >> 8 & 0x00FF00FF) * keep + (b >> 8 & 0x00FF00FF) * weight) & 0xFF00FF00;
        return redBlue | alphaGreen;
    }

private:
    static int Address(int coordinate, int size, bool clamp) {
        if (clamp) {
            return coordinate < 0 ? 0 : coordinate >= size ? size - 1 : coordinate;
        }
        if ((size & (size - 1)) == 0) {
            return coordinate & (size - 1);
        }
        const int wrapped = coordinate % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    }
};

struct StageSetup {
    DWORD colorOp = D3DTOP_DISABLE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_DISABLE;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
    int coordinateSet = 0;
    const Sampler* sampler = nullptr;  // none: the texture argument reads opaque white
};

struct BlendSetup {
    bool enabled = false;
    DWORD op = D3DBLENDOP_ADD;
    DWORD source = D3DBLEND_ONE;
    DWORD destination = D3DBLEND_ZERO;

    // Source x alpha + destination x (1 - alpha), the blending of sprites.
    bool IsAlphaOver() const {
        return enabled && op == D3DBLENDOP_ADD && source == D3DBLEND_SRCALPHA &&
               destination == D3DBLEND_INVSRCALPHA;
    }
};

inline constexpr int kMaxStages = 3;

// Shading of a textured stage under a flat diffuse colour that comes, channel by
// channel (B, G, R, A), to the texel modulated by a few constants in turn
// (Divide255(value x factor) each), plus a constant: a texture tinted by the vertex
// colour and the texture factor. A channel that ignores the texel has a first
// factor of 0 and its value as the constant; a factor of 255 leaves a value as it is.
struct ModulateChain {
    int steps = 0;
    std::array<std::array<std::uint16_t, 4>, kMaxStages> factors = {};
    std::array<std::uint16_t, 4> constants = {};

    std::uint32_t Shade(std::uint32_t texel) const;
    // The same shading without the steps that change nothing (every factor 255). Where
    // the shaded alpha is never seen (written to a target without alpha), it is left as
    // the texel's, so that steps on the alpha alone drop out too.
    ModulateChain Reduced(bool alphaSeen) const;
};

// The texture stages, the texture factor and the blending of one draw call.
struct PixelProgram {
    std::array<StageSetup, kMaxStages> stages;
    int stageCount = 0;  // stages before the first disabled one
    D3DCOLOR textureFactor = 0xFFFFFFFF;
    BlendSetup blend;

    // The stages that read a texture.
    int CountTexturedStages() const;
    // The colour of a pixel from its diffuse colour and the texels of each stage
    // (read only for stages with a sampler; none when there is none).
    std::uint32_t Shade(std::uint32_t diffuse, const std::uint32_t* texels) const;
    // One channel (shift 0, 8, 16 or 24) of Shade when that channel of the diffuse
    // colour and of every stage's texel is given. Every operation works channel by
    // channel, which is what lets a span shade through a table per channel.
    std::uint32_t ShadeChannel(int shift, std::uint32_t diffuseChannel, std::uint32_t texel) const;
    // ShadeChannel for every texel value 0 to 255 at once, into 256 entries.
    void BuildChannelTable(int shift, std::uint32_t diffuseChannel, std::uint8_t* table) const;
    // The shading of a flat diffuse colour and one textured stage as a ModulateChain,
    // when it is one.
    std::optional<ModulateChain> FindModulateChain(std::uint32_t diffuse) const;
    std::uint32_t Blend(std::uint32_t source, std::uint32_t destination) const;

private:
    std::uint32_t ShadeWithTexels(int shift, std::uint32_t diffuseChannel,
                                  const std::uint32_t* texelChannels) const;
};

// Blends source x alpha over the destination (the IsAlphaOver case), two channels at a time.
inline std::uint32_t BlendAlphaOver(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t alpha = source >> 24;
    const std::uint32_t keep = 255 - alpha;
    auto divide = [](std::uint32_t lanes) {
        lanes += 0x00800080;
        return (lanes + (lanes >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
    };
    const std::uint32_t redBlue = divide((source & 0x00FF00FF) * alpha + (destination & 0x00FF00FF) * keep);
    const std::uint32_t alphaGreen =
        divide((source >> 8 & 0x00FF00FF) * alpha + (destination >> 8 & 0x00FF00FF) * keep);
    return redBlue | alphaGreen << 8;
}

}  // namespace host::d3d8
