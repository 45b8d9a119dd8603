/*
 * Shades a pixel from its diffuse colour and texels through up to kMaxStages texture stages, one
 * 8-bit channel at a time, and blends the result with the target. Shade, ShadeChannel and
 * BuildChannelTable all walk the stages with Combine in the same order, so a per-pixel call, a
 * per-channel table and a single channel agree to the byte. FindModulateChain walks the same
 * stages with the texel left unknown, through ChannelTerm, and returns a ModulateChain only when
 * every channel comes to the texel times constants, or to a constant alone. Blend weighs each
 * channel by its blend factors and clamps the sum before rounding.
 */
#include "host/d3d8/PixelPipeline.h"

#include <algorithm>

namespace host::d3d8 {

namespace {

// Shift 0, 8, 16 or 24 picks blue, green, red or alpha of 0xAARRGGBB: ChannelOf(0x80FF4000, 16) is
// 0xFF.
std::uint32_t ChannelOf(std::uint32_t color, int shift) {
    return color >> shift & 255;
}

// Arguments are channels 0 to 255, so a x b and the factor-alpha mix stay within 255 x 255, the
// range Divide255 rounds correctly. For MODULATE, 128 and 255 give Divide255(32640) = 128.
std::uint32_t Combine(DWORD op, std::uint32_t a, std::uint32_t b, std::uint32_t factorAlpha) {
    switch (op) {
        case D3DTOP_SELECTARG2:
            return b;
        case D3DTOP_MODULATE:
            return Divide255(a * b);
        case D3DTOP_ADD:
            return std::min<std::uint32_t>(a + b, 255);
        case D3DTOP_BLENDFACTORALPHA:
            return Divide255(a * factorAlpha + b * (255 - factorAlpha));
        default:  // D3DTOP_SELECTARG1 and the operations nothing uses
            return a;
    }
}

// A weight 0 to 255 for one channel of the source or destination. SRCALPHASAT weighs alpha by 255
// and the other channels by min(source alpha, 255 - destination alpha).
std::uint32_t Factor(DWORD factor, int shift, std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t sourceAlpha = source >> 24;
    const std::uint32_t destinationAlpha = destination >> 24;
    switch (factor) {
        case D3DBLEND_ONE:
            return 255;
        case D3DBLEND_SRCCOLOR:
            return ChannelOf(source, shift);
        case D3DBLEND_INVSRCCOLOR:
            return 255 - ChannelOf(source, shift);
        case D3DBLEND_SRCALPHA:
            return sourceAlpha;
        case D3DBLEND_INVSRCALPHA:
            return 255 - sourceAlpha;
        case D3DBLEND_DESTALPHA:
            return destinationAlpha;
        case D3DBLEND_INVDESTALPHA:
            return 255 - destinationAlpha;
        case D3DBLEND_DESTCOLOR:
            return ChannelOf(destination, shift);
        case D3DBLEND_INVDESTCOLOR:
            return 255 - ChannelOf(destination, shift);
        case D3DBLEND_SRCALPHASAT:
            return shift == 24 ? 255 : std::min(sourceAlpha, 255 - destinationAlpha);
        default:  // D3DBLEND_ZERO
            return 0;
    }
}

// A channel's value as the stages pass it on: a constant, or the texel modulated by
// factors in turn.
struct ChannelTerm {
    // True when the channel is the texel passed through factors; value is then unused.
    bool texture = false;
    std::uint32_t value = 0;
    // Kept as separate steps, not multiplied together, because Shade rounds after each Divide255,
    // and one combined factor would round differently.
    std::array<std::uint32_t, kMaxStages> factors = {};
    int steps = 0;
};

// The term op makes of a and b, into result; false where it is not a chain's. Terms are
// passed and filled in place: this runs for every new diffuse colour of a draw.
bool CombineTerms(DWORD op, const ChannelTerm& a, const ChannelTerm& b, std::uint32_t factorAlpha,
                  ChannelTerm& result) {
    // Two constants fold into one through the same Combine that real shading uses, so the folded
    // value equals the shaded one exactly.
    if (!a.texture && !b.texture) {
        result = ChannelTerm{false, Combine(op, a.value, b.value, factorAlpha), {}, 0};
        return true;
    }
    switch (op) {
        case D3DTOP_SELECTARG2:
            result = b;
            return true;
        case D3DTOP_MODULATE: {
            // The inputs are not both constants, so equal flags mean texel times texel, which is
            // no chain.
            if (a.texture == b.texture) {
                return false;
            }
            const ChannelTerm& textured = a.texture ? a : b;
            if (textured.steps == kMaxStages) {
                return false;
            }
            const std::uint32_t factor = a.texture ? b.value : a.value;
            result = textured;
            // The constant side becomes the next factor: texel x f1, then modulated by f2, gives
            // factors {f1, f2}.
            result.factors[result.steps++] = factor;
            return true;
        }
        case D3DTOP_ADD:
            // Adding 0 leaves the other term unchanged, since min(x + 0, 255) is x.
            if (!a.texture && a.value == 0) {
                result = b;
                return true;
            }
            if (!b.texture && b.value == 0) {
                result = a;
                return true;
            }
            return false;
        // This mixes the texel with another term by the factor alpha instead of scaling it, so it
        // cannot be a chain.
        case D3DTOP_BLENDFACTORALPHA:
            return false;
        // Combine returns a for these ops too, so the symbolic result matches the real one.
        default:
            result = a;
            return true;
    }
}

// What ShadeWithTexels does to one channel, followed with the texel left unknown, into
// term; false where it is not a chain's.
bool FollowChannel(const PixelProgram& program, int shift, std::uint32_t diffuseChannel, ChannelTerm& term) {
    // This loop must mirror ShadeWithTexels step for step, with the same skips and arguments.
    // Otherwise a chain would shade differently from the general path.
    const bool alpha = shift == 24;
    const ChannelTerm factor{false, ChannelOf(program.textureFactor, shift), {}, 0};
    const std::uint32_t factorAlpha = program.textureFactor >> 24;
    const ChannelTerm diffuse{false, diffuseChannel, {}, 0};
    const ChannelTerm texel{true, 0, {}, 0};
    const ChannelTerm white{false, 255, {}, 0};
    ChannelTerm current = diffuse;
    for (int stage = 0; stage < program.stageCount; ++stage) {
        const StageSetup& setup = program.stages[stage];
        const DWORD op = alpha ? setup.alphaOp : setup.colorOp;
        if (op == D3DTOP_DISABLE) {
            continue;
        }
        // A stage without a sampler reads 255, a constant, exactly as ShadeWithTexels does.
        const ChannelTerm& texture = setup.sampler != nullptr ? texel : white;
        auto argument = [&](DWORD which) -> const ChannelTerm& {
            switch (which & D3DTA_SELECTMASK) {
                case D3DTA_DIFFUSE:
                    return diffuse;
                case D3DTA_TEXTURE:
                    return texture;
                case D3DTA_TFACTOR:
                    return factor;
                default:
                    return current;
            }
        };
        ChannelTerm next;
        if (!CombineTerms(op, argument(alpha ? setup.alphaArg1 : setup.colorArg1),
                          argument(alpha ? setup.alphaArg2 : setup.colorArg2), factorAlpha, next)) {
            return false;
        }
        current = next;
    }
    term = current;
    return true;
}

}  // namespace

// Each channel is the texel channel put through every step's factor in turn, plus its constant.
// For example, texel 200 and one factor 128 give Divide255(25600) = 100. A channel that ignores
// the texel has factor 0 on its first step, so it is 0 plus its constant.
std::uint32_t ModulateChain::Shade(std::uint32_t texel) const {
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        std::uint32_t value = ChannelOf(texel, channel * 8);
        for (int step = 0; step < steps; ++step) {
            value = Divide255(value * factors[step][channel]);
        }
        result |= (value + constants[channel]) << (channel * 8);
    }
    return result;
}

// A row of 255s leaves every value as it was, so dropping it changes no byte. With alpha unseen,
// alpha's factors become 255 and its constant 0. Alpha then stays the texel's, and steps that only
// changed alpha drop out.
ModulateChain ModulateChain::Reduced(bool alphaSeen) const {
    constexpr std::array<std::uint16_t, 4> kUnchanged = {255, 255, 255, 255};
    ModulateChain reduced;
    reduced.constants = constants;
    if (!alphaSeen) {
        reduced.constants[3] = 0;
    }
    for (int step = 0; step < steps; ++step) {
        std::array<std::uint16_t, 4> stepFactors = factors[step];
        if (!alphaSeen) {
            stepFactors[3] = 255;
        }
        if (stepFactors != kUnchanged) {
            reduced.factors[reduced.steps++] = stepFactors;
        }
    }
    return reduced;
}

// The chain holds for this diffuse colour only. The first pass sizes steps to the longest channel;
// a texel-free channel needs one step for its factor 0. The second pass fills each channel's own
// factors, then 0 on step 0 for a constant channel, and 255 as padding elsewhere. For example, red
// = texel x f1 x f2 and alpha = 200 give steps 2: red {f1, f2}, constant 0; alpha {0, 255},
// constant 200.
std::optional<ModulateChain> PixelProgram::FindModulateChain(std::uint32_t diffuse) const {
    std::array<ChannelTerm, 4> terms;
    ModulateChain chain;
    for (int channel = 0; channel < 4; ++channel) {
        ChannelTerm& term = terms[channel];
        if (!FollowChannel(*this, channel * 8, ChannelOf(diffuse, channel * 8), term)) {
            return std::nullopt;
        }
        chain.steps = std::max(chain.steps, term.texture ? term.steps : 1);
    }
    for (int channel = 0; channel < 4; ++channel) {
        const ChannelTerm& term = terms[channel];
        for (int step = 0; step < chain.steps; ++step) {
            const bool own = term.texture && step < term.steps;
            const bool dropsTexel = !term.texture && step == 0;
            chain.factors[step][channel] = static_cast<std::uint16_t>(own          ? term.factors[step]
                                                                      : dropsTexel ? 0
                                                                                   : 255);
        }
        chain.constants[channel] = static_cast<std::uint16_t>(term.texture ? 0 : term.value);
    }
    return chain;
}

int PixelProgram::CountTexturedStages() const {
    int count = 0;
    for (int stage = 0; stage < stageCount; ++stage) {
        count += stages[stage].sampler != nullptr ? 1 : 0;
    }
    return count;
}

// Every stage gets the same texel channel, which is what a single-texture span needs.
std::uint32_t PixelProgram::ShadeChannel(int shift, std::uint32_t diffuseChannel, std::uint32_t texel) const {
    std::array<std::uint32_t, kMaxStages> texelChannels;
    texelChannels.fill(texel);
    return ShadeWithTexels(shift, diffuseChannel, texelChannels.data());
}

// Entries of stages without a sampler stay 0 and are never read, because ShadeWithTexels uses 255
// for them. texels must hold an entry for each sampled stage below stageCount.
std::uint32_t PixelProgram::Shade(std::uint32_t diffuse, const std::uint32_t* texels) const {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<std::uint32_t, kMaxStages> texelChannels = {};
        for (int stage = 0; stage < stageCount; ++stage) {
            if (stages[stage].sampler != nullptr) {
                texelChannels[stage] = ChannelOf(texels[stage], shift);
            }
        }
        result |= ShadeWithTexels(shift, ChannelOf(diffuse, shift), texelChannels.data()) << shift;
    }
    return result;
}

// current starts as the diffuse channel, and each enabled stage replaces it. Combine keeps it
// within 0 to 255 throughout.
std::uint32_t PixelProgram::ShadeWithTexels(int shift, std::uint32_t diffuseChannel,
                                            const std::uint32_t* texelChannels) const {
    const bool alpha = shift == 24;
    const std::uint32_t factor = ChannelOf(textureFactor, shift);
    const std::uint32_t factorAlpha = textureFactor >> 24;
    std::uint32_t current = diffuseChannel;
    for (int stage = 0; stage < stageCount; ++stage) {
        const StageSetup& setup = stages[stage];
        const DWORD op = alpha ? setup.alphaOp : setup.colorOp;
        if (op == D3DTOP_DISABLE) {
            continue;  // a disabled alpha operation passes the alpha on
        }
        const std::uint32_t texture = setup.sampler != nullptr ? texelChannels[stage] : 255;
        auto argument = [&](DWORD which) {
            switch (which & D3DTA_SELECTMASK) {
                case D3DTA_DIFFUSE:
                    return diffuseChannel;
                case D3DTA_TEXTURE:
                    return texture;
                case D3DTA_TFACTOR:
                    return factor;
                default:  // D3DTA_CURRENT
                    return current;
            }
        };
        current = Combine(op, argument(alpha ? setup.alphaArg1 : setup.colorArg1),
                          argument(alpha ? setup.alphaArg2 : setup.colorArg2), factorAlpha);
    }
    return current;
}

// The same stage walk as ShadeWithTexels, run on 256 lanes at once, where lane i has texel value
// i. So table[i] equals ShadeChannel(shift, diffuseChannel, i). table must hold 256 bytes.
void PixelProgram::BuildChannelTable(int shift, std::uint32_t diffuseChannel, std::uint8_t* table) const {
    const bool alpha = shift == 24;
    const std::uint32_t factor = ChannelOf(textureFactor, shift);
    const std::uint32_t factorAlpha = textureFactor >> 24;
    std::array<std::uint32_t, 256> current;
    current.fill(diffuseChannel);
    std::array<std::uint32_t, 256> first;
    std::array<std::uint32_t, 256> second;
    for (int stage = 0; stage < stageCount; ++stage) {
        const StageSetup& setup = stages[stage];
        const DWORD op = alpha ? setup.alphaOp : setup.colorOp;
        if (op == D3DTOP_DISABLE) {
            continue;
        }
        // Every entry at once: the argument for each texel value.
        auto fill = [&](DWORD which, std::array<std::uint32_t, 256>& values) {
            switch (which & D3DTA_SELECTMASK) {
                case D3DTA_DIFFUSE:
                    values.fill(diffuseChannel);
                    break;
                case D3DTA_TEXTURE:
                    for (std::uint32_t i = 0; i < 256; ++i) {
                        values[i] = setup.sampler != nullptr ? i : 255;
                    }
                    break;
                case D3DTA_TFACTOR:
                    values.fill(factor);
                    break;
                default:
                    // D3DTA_CURRENT and any other selector read the previous stage's lanes.
                    values = current;
                    break;
            }
        };
        fill(alpha ? setup.alphaArg1 : setup.colorArg1, first);
        fill(alpha ? setup.alphaArg2 : setup.colorArg2, second);
        for (std::uint32_t i = 0; i < 256; ++i) {
            current[i] = Combine(op, first[i], second[i], factorAlpha);
        }
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        // The narrowing keeps every value, because Combine never exceeds 255.
        table[i] = static_cast<std::uint8_t>(current[i]);
    }
}

// Each part is at most 255 x 255. Subtraction can go negative, so the sum is clamped to 0 to 255 x
// 255 before rounding. With SRCALPHA and INVSRCALPHA at alpha 128, source 255 over destination 0
// gives Divide255(32640) = 128.
std::uint32_t PixelProgram::Blend(std::uint32_t source, std::uint32_t destination) const {
    if (!blend.enabled) {
        return source;
    }
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto sourcePart = static_cast<std::int32_t>(ChannelOf(source, shift) *
                                                          Factor(blend.source, shift, source, destination));
        const auto destinationPart = static_cast<std::int32_t>(
            ChannelOf(destination, shift) * Factor(blend.destination, shift, source, destination));
        std::int32_t sum = sourcePart + destinationPart;
        // Ops other than the two subtractions keep the sum.
        if (blend.op == D3DBLENDOP_SUBTRACT) {
            sum = sourcePart - destinationPart;
        } else if (blend.op == D3DBLENDOP_REVSUBTRACT) {
            sum = destinationPart - sourcePart;
        }
        result |= Divide255(static_cast<std::uint32_t>(std::clamp(sum, 0, 255 * 255))) << shift;
    }
    return result;
}

}  // namespace host::d3d8
