#include "host/d3d8/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace host::d3d8 {

namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixels = 1 << kSubpixelBits;
// Triangles reaching further than this from the origin are not drawn; it keeps
// the edge arithmetic inside 64 bits.
constexpr float kGuardBand = 1 << 20;

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

std::int64_t CeilDivide(std::int64_t value, std::int64_t divisor) {
    return -FloorDivide(-value, divisor);
}

std::int64_t ToFixed(double value, double scale) {
    return std::llround(value * scale);
}

template <typename Blender>
void ForEachPixel(std::uint32_t* row, int count, Blender blend) {
    for (int i = 0; i < count; ++i) {
        row[i] = blend(row[i], i);
    }
}

}  // namespace

struct Rasterizer::Edge {
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t bias = 0;  // 0 on top and left edges, where a centre on the edge is inside

    Edge(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY)
        : ax(fromX), ay(fromY), dx(toX - fromX), dy(toY - fromY) {
        const bool topOrLeft = dy < 0 || (dy == 0 && dx > 0);
        bias = topOrLeft ? 0 : -1;
    }

    // Narrows [left, right] to the pixels of row y on the inner side of the edge.
    void Clip(int y, std::int64_t& left, std::int64_t& right) const {
        const std::int64_t rowY = static_cast<std::int64_t>(y) * kSubpixels;
        const std::int64_t atZero = dx * (rowY - ay) + dy * ax + bias;
        if (dy == 0) {
            if (atZero < 0) {
                right = left - 1;
            }
        } else if (dy < 0) {
            left = std::max(left, CeilDivide(-atZero, -dy * kSubpixels));
        } else {
            right = std::min(right, FloorDivide(atZero, dy * kSubpixels));
        }
    }
};

struct Rasterizer::Setup {
    std::array<Edge, 3> edges;
    std::array<Plane, 4> diffuse;  // channels B, G, R, A
    std::array<std::array<Plane, 2>, kMaxCoordinateSets> coordinates;
};

void Rasterizer::Begin(const PixelProgram& program, const TargetView& target, int left, int top, int right,
                       int bottom) {
    program_ = &program;
    target_ = target;
    clipLeft_ = std::max(left, 0);
    clipTop_ = std::max(top, 0);
    clipRight_ = std::min(right, target.width);
    clipBottom_ = std::min(bottom, target.height);
    texturedStage_ = -1;
    for (int stage = 0; stage < program.stageCount; ++stage) {
        if (program.stages[stage].sampler != nullptr) {
            texturedStage_ = stage;
        }
    }
    tablesValid_ = false;
}

void Rasterizer::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const ScreenVertex* v[3] = {&a, &b, &c};
    std::int64_t x[3];
    std::int64_t y[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(v[i]->x) < kGuardBand && std::fabs(v[i]->y) < kGuardBand)) {
            return;
        }
        x[i] = std::llround(static_cast<double>(v[i]->x) * kSubpixels);
        y[i] = std::llround(static_cast<double>(v[i]->y) * kSubpixels);
    }
    const std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    Setup setup{
        {Edge(x[0], y[0], x[1], y[1]), Edge(x[1], y[1], x[2], y[2]), Edge(x[2], y[2], x[0], y[0])}, {}, {}};

    // Plane equations through the snapped positions.
    const double x0 = static_cast<double>(x[0]) / kSubpixels;
    const double y0 = static_cast<double>(y[0]) / kSubpixels;
    const double x1 = static_cast<double>(x[1]) / kSubpixels - x0;
    const double y1 = static_cast<double>(y[1]) / kSubpixels - y0;
    const double x2 = static_cast<double>(x[2]) / kSubpixels - x0;
    const double y2 = static_cast<double>(y[2]) / kSubpixels - y0;
    const double determinant = x1 * y2 - x2 * y1;
    auto plane = [&](double f0, double f1, double f2) {
        Plane p;
        p.stepX = ((f1 - f0) * y2 - (f2 - f0) * y1) / determinant;
        p.stepY = ((f2 - f0) * x1 - (f1 - f0) * x2) / determinant;
        p.atOrigin = f0 - p.stepX * x0 - p.stepY * y0;
        return p;
    };
    for (int channel = 0; channel < 4; ++channel) {
        const int shift = channel * 8;
        setup.diffuse[channel] =
            plane(v[0]->diffuse >> shift & 255, v[1]->diffuse >> shift & 255, v[2]->diffuse >> shift & 255);
    }
    for (int set = 0; set < kMaxCoordinateSets; ++set) {
        for (int axis = 0; axis < 2; ++axis) {
            setup.coordinates[set][axis] = plane(v[0]->coordinates[set][axis], v[1]->coordinates[set][axis],
                                                 v[2]->coordinates[set][axis]);
        }
    }

    painter_ = ChoosePainter(*v[0], *v[1], *v[2]);
    const std::int64_t top =
        std::max<std::int64_t>(CeilDivide(std::min({y[0], y[1], y[2]}), kSubpixels), clipTop_);
    const std::int64_t bottom =
        std::min<std::int64_t>(FloorDivide(std::max({y[0], y[1], y[2]}), kSubpixels), clipBottom_ - 1);
    for (auto row = static_cast<int>(top); row <= bottom; ++row) {
        std::int64_t left = clipLeft_;
        std::int64_t right = clipRight_ - 1;
        for (const Edge& edge : setup.edges) {
            edge.Clip(row, left, right);
        }
        if (left <= right) {
            PaintSpan(setup, row, static_cast<int>(left), static_cast<int>(right));
        }
    }
}

Rasterizer::Painter Rasterizer::ChoosePainter(const ScreenVertex& a, const ScreenVertex& b,
                                              const ScreenVertex& c) {
    const bool flatDiffuse = a.diffuse == b.diffuse && b.diffuse == c.diffuse;
    if (!flatDiffuse) {
        return Painter::General;
    }
    const int textured = program_->CountTexturedStages();
    if (textured == 0) {
        flatColor_ = program_->Shade(a.diffuse, nullptr);
        return Painter::Flat;
    }
    if (textured == 1) {
        PrepareShading(a.diffuse);
        return Painter::TableTextured;
    }
    return Painter::General;
}

void Rasterizer::PrepareShading(std::uint32_t diffuse) {
    if (tablesValid_ && tablesDiffuse_ == diffuse) {
        return;
    }
    tablesDiffuse_ = diffuse;
    tablesValid_ = true;
    chain_ = program_->FindModulateChain(diffuse);
    if (chain_) {
        return;
    }
    tablesIdentity_ = true;
    for (int channel = 0; channel < 4; ++channel) {
        const int shift = channel * 8;
        program_->BuildChannelTable(shift, diffuse >> shift & 255, tables_[channel].data());
        for (std::uint32_t texel = 0; texel < 256; ++texel) {
            tablesIdentity_ = tablesIdentity_ && tables_[channel][texel] == texel;
        }
    }
}

void Rasterizer::PaintSpan(const Setup& setup, int y, int left, int right) {
    std::uint32_t* row = target_.pixels + static_cast<std::size_t>(y) * target_.stride + left;
    const int count = right - left + 1;
    switch (painter_) {
        case Painter::Flat:
            PaintFlat(row, count);
            break;
        case Painter::TableTextured:
            PaintTableTextured(setup, row, left, y, count);
            break;
        case Painter::General:
            PaintGeneral(setup, row, left, y, count);
            break;
    }
}

void Rasterizer::PaintFlat(std::uint32_t* row, int count) const {
    const std::uint32_t color = flatColor_;
    if (!program_->blend.enabled) {
        std::fill(row, row + count, color);
    } else if (program_->blend.IsAlphaOver()) {
        ForEachPixel(row, count, [color](std::uint32_t old, int) { return BlendAlphaOver(color, old); });
    } else {
        ForEachPixel(row, count,
                     [this, color](std::uint32_t old, int) { return program_->Blend(color, old); });
    }
}

namespace {

// Walks a texture across a span in 16.16 fixed point texel units.
struct TextureWalk {
    const Sampler* sampler;
    std::int64_t u;
    std::int64_t v;
    std::int64_t stepU;
    std::int64_t stepV;

    std::uint32_t Next() {
        const std::uint32_t texel = sampler->Sample(u, v);
        u += stepU;
        v += stepV;
        return texel;
    }

    // Linear filtering that stays on texel centres weighs one texel only: the same
    // as point sampling, which is what a sprite drawn at its own size does.
    bool StaysOnTexelCentres() const {
        constexpr std::int64_t kFraction = 0xFFFF;
        return ((u - 32768) & kFraction) == 0 && ((v - 32768) & kFraction) == 0 && (stepU & kFraction) == 0 &&
               (stepV & kFraction) == 0;
    }
};

// A walk whose every step lands on a texel centre, one texel across at a time.
struct PointWalk {
    const std::uint32_t* texel;
    std::ptrdiff_t step;

    std::uint32_t Next() {
        const std::uint32_t value = *texel;
        texel += step;
        return value;
    }
};

// The walk as a run of texels read one after another, when every step lands on a
// whole texel (a texel centre for linear filtering) inside the texture: then no
// step filters or wraps.
std::optional<PointWalk> StraightWalk(const TextureWalk& walk, int count) {
    const Sampler& sampler = *walk.sampler;
    constexpr std::int64_t kFraction = 0xFFFF;
    std::int64_t u = walk.u;
    std::int64_t v = walk.v;
    if (sampler.linear) {
        if (!walk.StaysOnTexelCentres()) {
            return std::nullopt;
        }
        u -= 32768;
        v -= 32768;
    } else if ((walk.stepU & kFraction) != 0 || (walk.stepV & kFraction) != 0) {
        return std::nullopt;
    }
    const std::int64_t x = u >> 16;
    const std::int64_t y = v >> 16;
    const std::int64_t stepX = walk.stepU >> 16;
    const std::int64_t stepY = walk.stepV >> 16;
    auto inside = [](std::int64_t coordinate, int size) { return coordinate >= 0 && coordinate < size; };
    const std::int64_t lastX = x + stepX * (count - 1);
    const std::int64_t lastY = y + stepY * (count - 1);
    if (!inside(x, sampler.width) || !inside(lastX, sampler.width) || !inside(y, sampler.height) ||
        !inside(lastY, sampler.height)) {
        return std::nullopt;
    }
    return PointWalk{sampler.texels + y * sampler.width + x,
                     static_cast<std::ptrdiff_t>(stepY * sampler.width + stepX)};
}

struct ShadingTables {
    const std::array<std::array<std::uint8_t, 256>, 4>* tables;

    std::uint32_t operator()(std::uint32_t texel) const {
        const auto& t = *tables;
        return static_cast<std::uint32_t>(t[0][texel & 255]) |
               static_cast<std::uint32_t>(t[1][texel >> 8 & 255]) << 8 |
               static_cast<std::uint32_t>(t[2][texel >> 16 & 255]) << 16 |
               static_cast<std::uint32_t>(t[3][texel >> 24]) << 24;
    }
};

// Two pixels at a time, a 16-bit lane for each channel.
using TwoPixelBytes = std::uint8_t __attribute__((vector_size(8)));
using TwoPixelLanes = std::uint16_t __attribute__((vector_size(16)));

TwoPixelLanes Widen(const std::uint32_t* pixels) {
    TwoPixelBytes bytes;
    std::memcpy(&bytes, pixels, sizeof bytes);
    return __builtin_convertvector(bytes, TwoPixelLanes);
}

void Narrow(TwoPixelLanes lanes, std::uint32_t* pixels) {
    const auto bytes = __builtin_convertvector(lanes, TwoPixelBytes);
    std::memcpy(pixels, &bytes, sizeof bytes);
}

// Divide255 on every lane; exact for lanes up to 255 x 255.
TwoPixelLanes Divide255(TwoPixelLanes lanes) {
    lanes += 128;
    return (lanes + (lanes >> 8)) >> 8;
}

TwoPixelLanes Repeat(const std::array<std::uint16_t, 4>& channels) {
    TwoPixelLanes lanes;
    for (int i = 0; i < 8; ++i) {
        lanes[i] = channels[i % 4];
    }
    return lanes;
}

// Shades and blends a span by a ModulateChain with the arithmetic of
// ModulateChain::Shade and BlendAlphaOver, lane by lane.
class ChainSpan {
public:
    ChainSpan(const ModulateChain& chain, const PixelProgram& program)
        : program_(program), steps_(chain.steps), constants_(Repeat(chain.constants)) {
        for (int step = 0; step < steps_; ++step) {
            factors_[step] = Repeat(chain.factors[step]);
        }
    }

    void Paint(const std::uint32_t* texels, std::uint32_t* row, int count) const {
        if (!program_.blend.enabled) {
            PaintPairs(texels, row, count,
                       [](TwoPixelLanes color, std::uint32_t* pixels) { Narrow(color, pixels); });
        } else if (program_.blend.IsAlphaOver()) {
            PaintPairs(texels, row, count, [](TwoPixelLanes color, std::uint32_t* pixels) {
                const TwoPixelLanes alpha = __builtin_shufflevector(color, color, 3, 3, 3, 3, 7, 7, 7, 7);
                Narrow(Divide255(color * alpha + Widen(pixels) * (255 - alpha)), pixels);
            });
        } else {
            PaintPairs(texels, row, count, [this](TwoPixelLanes color, std::uint32_t* pixels) {
                std::array<std::uint32_t, 2> shaded;
                Narrow(color, shaded.data());
                pixels[0] = program_.Blend(shaded[0], pixels[0]);
                pixels[1] = program_.Blend(shaded[1], pixels[1]);
            });
        }
    }

private:
    TwoPixelLanes Shade(const std::uint32_t* texels) const {
        TwoPixelLanes color = Widen(texels);
        for (int step = 0; step < steps_; ++step) {
            color = Divide255(color * factors_[step]);
        }
        return color + constants_;
    }

    template <typename Store>
    void PaintPairs(const std::uint32_t* texels, std::uint32_t* row, int count, Store store) const {
        int i = 0;
        for (; i + 2 <= count; i += 2) {
            store(Shade(texels + i), row + i);
        }
        if (i < count) {  // the last pixel of an odd span, painted as a pair with a dummy
            std::array<std::uint32_t, 2> texelPair = {texels[i], 0};
            std::array<std::uint32_t, 2> rowPair = {row[i], 0};
            store(Shade(texelPair.data()), rowPair.data());
            row[i] = rowPair[0];
        }
    }

    const PixelProgram& program_;
    int steps_;
    std::array<TwoPixelLanes, kMaxStages> factors_ = {};
    TwoPixelLanes constants_;
};

template <typename Walk, typename Shade>
void PaintWalk(std::uint32_t* row, int count, Walk walk, Shade shade, const PixelProgram& program) {
    if (!program.blend.enabled) {
        for (int i = 0; i < count; ++i) {
            row[i] = shade(walk.Next());
        }
    } else if (program.blend.IsAlphaOver()) {
        for (int i = 0; i < count; ++i) {
            row[i] = BlendAlphaOver(shade(walk.Next()), row[i]);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            row[i] = program.Blend(shade(walk.Next()), row[i]);
        }
    }
}

}  // namespace

void Rasterizer::PaintTableTextured(const Setup& setup, std::uint32_t* row, int left, int y,
                                    int count) const {
    const StageSetup& stage = program_->stages[texturedStage_];
    const Sampler& sampler = *stage.sampler;
    const auto& planes = setup.coordinates[stage.coordinateSet];
    const double scaleU = static_cast<double>(sampler.width) * 65536.0;
    const double scaleV = static_cast<double>(sampler.height) * 65536.0;
    const TextureWalk walk{&sampler, ToFixed(planes[0].At(left, y), scaleU),
                           ToFixed(planes[1].At(left, y), scaleV), ToFixed(planes[0].stepX, scaleU),
                           ToFixed(planes[1].stepX, scaleV)};
    if (const std::optional<PointWalk> straight = StraightWalk(walk, count)) {
        PaintTexels(row, count, *straight);
    } else {
        PaintTexels(row, count, walk);
    }
}

template <typename Walk>
void Rasterizer::PaintTexels(std::uint32_t* row, int count, Walk walk) const {
    if (chain_) {
        const ChainSpan span(*chain_, *program_);
        if constexpr (std::is_same_v<Walk, PointWalk>) {
            if (walk.step == 1) {
                span.Paint(walk.texel, row, count);
                return;
            }
        }
        std::array<std::uint32_t, 64> texels;
        for (int done = 0; done < count; done += static_cast<int>(texels.size())) {
            const int part = std::min(count - done, static_cast<int>(texels.size()));
            for (int i = 0; i < part; ++i) {
                texels[i] = walk.Next();
            }
            span.Paint(texels.data(), row + done, part);
        }
    } else if (tablesIdentity_) {
        PaintWalk(
            row, count, walk, [](std::uint32_t texel) { return texel; }, *program_);
    } else {
        PaintWalk(row, count, walk, ShadingTables{&tables_}, *program_);
    }
}

void Rasterizer::PaintGeneral(const Setup& setup, std::uint32_t* row, int left, int y, int count) const {
    std::array<TextureWalk, kMaxStages> walks = {};
    for (int stage = 0; stage < program_->stageCount; ++stage) {
        const StageSetup& s = program_->stages[stage];
        if (s.sampler == nullptr) {
            continue;
        }
        const auto& planes = setup.coordinates[s.coordinateSet];
        const double scaleU = static_cast<double>(s.sampler->width) * 65536.0;
        const double scaleV = static_cast<double>(s.sampler->height) * 65536.0;
        walks[stage] = {s.sampler, ToFixed(planes[0].At(left, y), scaleU),
                        ToFixed(planes[1].At(left, y), scaleV), ToFixed(planes[0].stepX, scaleU),
                        ToFixed(planes[1].stepX, scaleV)};
    }
    // Diffuse channels in 16.16 fixed point.
    std::array<std::int64_t, 4> diffuse;
    std::array<std::int64_t, 4> diffuseStep;
    for (int channel = 0; channel < 4; ++channel) {
        diffuse[channel] = ToFixed(setup.diffuse[channel].At(left, y), 65536.0);
        diffuseStep[channel] = ToFixed(setup.diffuse[channel].stepX, 65536.0);
    }
    std::array<std::uint32_t, kMaxStages> texels = {};
    for (int i = 0; i < count; ++i) {
        std::uint32_t color = 0;
        for (int channel = 0; channel < 4; ++channel) {
            const std::int64_t value = std::clamp<std::int64_t>((diffuse[channel] + 32768) >> 16, 0, 255);
            color |= static_cast<std::uint32_t>(value) << (8 * channel);
            diffuse[channel] += diffuseStep[channel];
        }
        for (int stage = 0; stage < program_->stageCount; ++stage) {
            if (walks[stage].sampler != nullptr) {
                texels[stage] = walks[stage].Next();
            }
        }
        row[i] = program_->Blend(program_->Shade(color, texels.data()), row[i]);
    }
}

}  // namespace host::d3d8
