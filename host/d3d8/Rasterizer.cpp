#include "host/d3d8/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "host/d3d8/Rounding.h"

namespace host::d3d8 {

namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixels = 1 << kSubpixelBits;
// Triangles reaching further than this from the origin are not drawn; it keeps
// the edge arithmetic inside 64 bits.
constexpr float kGuardBand = 1 << 20;
// Targets up to this size in pixels may walk textures in whole numbers.
constexpr int kWholeCoordinates = 1 << 21;
// Positions and columns of walks along rows stay below this, so that 32-bit lanes hold them.
constexpr std::int64_t kLaneLimit = std::int64_t{1} << 30;

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

std::int64_t CeilDivide(std::int64_t value, std::int64_t divisor) {
    return -FloorDivide(-value, divisor);
}

std::int64_t ToFixed(double value, double scale) {
    return RoundHalfAwayFromZero(value * scale);
}

// Whether the sampler reads pixels of the target.
bool SamplesTarget(const Sampler& sampler, const TargetView& target) {
    const auto texels = reinterpret_cast<std::uintptr_t>(sampler.texels);
    const auto texelsEnd = reinterpret_cast<std::uintptr_t>(
        sampler.texels + static_cast<std::size_t>(sampler.width) * static_cast<std::size_t>(sampler.height));
    const auto pixels = reinterpret_cast<std::uintptr_t>(target.pixels);
    const auto pixelsEnd = reinterpret_cast<std::uintptr_t>(
        target.pixels + target.stride * static_cast<std::size_t>(target.height));
    return texels < pixelsEnd && pixels < texelsEnd;
}

template <typename Blender>
void ForEachPixel(std::uint32_t* row, int count, Blender blend) {
    for (int i = 0; i < count; ++i) {
        row[i] = blend(row[i], i);
    }
}

}  // namespace

// An edge walked down the rows from a first row. The bound it sets on a row is the floor
// of its edge function at the row's pixel 0 over |dy| x kSubpixels, kept as a quotient and
// a remainder that change by exact integer steps from row to row.
struct Rasterizer::Edge {
    std::int64_t dy = 0;
    std::int64_t divisor = 1;
    std::int64_t quotient = 0;
    std::int64_t remainder = 0;
    std::int64_t quotientStep = 0;
    std::int64_t remainderStep = 0;

    Edge(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY, std::int64_t firstRow)
        : dy(toY - fromY) {
        const std::int64_t dx = toX - fromX;
        // 0 on top and left edges, where a centre on the edge is inside.
        const std::int64_t bias = dy < 0 || (dy == 0 && dx > 0) ? 0 : -1;
        const std::int64_t atFirstRow = dx * (firstRow * kSubpixels - fromY) + dy * fromX + bias;
        const std::int64_t perRow = dx * kSubpixels;
        divisor = dy == 0 ? 1 : (dy < 0 ? -dy : dy) * kSubpixels;
        quotient = FloorDivide(atFirstRow, divisor);
        remainder = atFirstRow - quotient * divisor;
        quotientStep = FloorDivide(perRow, divisor);
        remainderStep = perRow - quotientStep * divisor;
    }

    // Narrows [left, right] to the pixels of the current row on the inner side of the edge.
    void Clip(std::int64_t& left, std::int64_t& right) const {
        if (dy == 0) {
            if (quotient < 0) {
                right = left - 1;
            }
        } else if (dy < 0) {
            left = std::max(left, -quotient);
        } else {
            right = std::min(right, quotient);
        }
    }

    void NextRow() {
        quotient += quotientStep;
        remainder += remainderStep;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
};

struct Rasterizer::Setup {
    std::array<Edge, 3> edges;
    std::array<Plane, 4> diffuse;  // channels B, G, R, A
    std::array<std::array<Plane, 2>, kMaxCoordinateSets> coordinates;
    int top = 0;  // the rows covered inside the clip rectangle
    int bottom = 0;

    // Narrows [left, right] to the pixels of the next row down from the top; false when
    // none are left.
    bool NextSpan(std::int64_t& left, std::int64_t& right) {
        for (Edge& edge : edges) {
            edge.Clip(left, right);
            edge.NextRow();
        }
        return left <= right;
    }

    // Whether every pixel's attributes come out the same from both.
    bool HasThePlanesOf(const Setup& other) const {
        return std::memcmp(&diffuse, &other.diffuse, sizeof diffuse) == 0 &&
               std::memcmp(&coordinates, &other.coordinates, sizeof coordinates) == 0;
    }
};

void Rasterizer::Begin(const PixelProgram& program, const TargetView& target, int left, int top, int right,
                       int bottom) {
    program_ = &program;
    target_ = target;
    clipLeft_ = std::max(left, 0);
    clipTop_ = std::max(top, 0);
    clipRight_ = std::min(right, target.width);
    clipBottom_ = std::min(bottom, target.height);
    paintLeft_ = clipLeft_;
    fill_ = target.hasAlpha ? 0 : 0xFF000000;
    kernels_ = &GetSpanKernels(kol::GetSimdPath());
    texturedStage_ = -1;
    for (int stage = 0; stage < program.stageCount; ++stage) {
        if (program.stages[stage].sampler != nullptr) {
            texturedStage_ = stage;
        }
    }
    tablesValid_ = false;
    borderedRows_.Forget();
    filteredRows_.Forget();
    samplesTarget_ = texturedStage_ >= 0 && SamplesTarget(*program.stages[texturedStage_].sampler, target);
}

std::optional<Rasterizer::Setup> Rasterizer::SetUp(std::array<const ScreenVertex*, 3> v) const {
    std::int64_t x[3];
    std::int64_t y[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(v[i]->x) < kGuardBand && std::fabs(v[i]->y) < kGuardBand)) {
            return std::nullopt;
        }
        x[i] = ToFixed(v[i]->x, kSubpixels);
        y[i] = ToFixed(v[i]->y, kSubpixels);
    }
    const std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) {
        return std::nullopt;
    }
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    const std::int64_t top =
        std::max<std::int64_t>(CeilDivide(std::min({y[0], y[1], y[2]}), kSubpixels), clipTop_);
    const std::int64_t bottom =
        std::min<std::int64_t>(FloorDivide(std::max({y[0], y[1], y[2]}), kSubpixels), clipBottom_ - 1);
    if (top > bottom) {
        return std::nullopt;
    }
    Setup setup{{Edge(x[0], y[0], x[1], y[1], top), Edge(x[1], y[1], x[2], y[2], top),
                 Edge(x[2], y[2], x[0], y[0], top)},
                {},
                {},
                static_cast<int>(top),
                static_cast<int>(bottom)};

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
    return setup;
}

void Rasterizer::Prepare(const Setup& setup, const ScreenVertex& a, const ScreenVertex& b,
                         const ScreenVertex& c) {
    painter_ = ChoosePainter(a, b, c);
    if (painter_ == Painter::TableTextured) {
        PrepareTextureWalk(setup);
    }
}

void Rasterizer::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    std::optional<Setup> setup = SetUp({&a, &b, &c});
    if (!setup) {
        return;
    }
    Prepare(*setup, a, b, c);
    for (int row = setup->top; row <= setup->bottom; ++row) {
        std::int64_t left = clipLeft_;
        std::int64_t right = clipRight_ - 1;
        if (setup->NextSpan(left, right)) {
            PaintSpan(*setup, row, static_cast<int>(left), static_cast<int>(right));
        }
    }
}

void Rasterizer::DrawTrianglePair(const std::array<const ScreenVertex*, 3>& first,
                                  const std::array<const ScreenVertex*, 3>& second) {
    const std::uint32_t diffuse = first[0]->diffuse;
    auto hasTheDiffuse = [diffuse](const ScreenVertex* vertex) { return vertex->diffuse == diffuse; };
    const bool oneDiffuse = std::all_of(first.begin(), first.end(), hasTheDiffuse) &&
                            std::all_of(second.begin(), second.end(), hasTheDiffuse);
    std::optional<Setup> one = oneDiffuse ? SetUp(first) : std::nullopt;
    std::optional<Setup> two = one ? SetUp(second) : std::nullopt;
    if (two) {
        Prepare(*one, *first[0], *first[1], *first[2]);
    }
    if (!two || !(one->HasThePlanesOf(*two) || IsPreparedFor(*two))) {
        DrawTriangle(*first[0], *first[1], *first[2]);
        DrawTriangle(*second[0], *second[1], *second[2]);
        return;
    }
    // Row by row, the first triangle's span before the second's, so every pixel sees them
    // in the order given; spans that meet are painted as one where that paints the same.
    for (int row = std::min(one->top, two->top); row <= std::max(one->bottom, two->bottom); ++row) {
        std::int64_t left1 = clipLeft_;
        std::int64_t right1 = clipRight_ - 1;
        std::int64_t left2 = clipLeft_;
        std::int64_t right2 = clipRight_ - 1;
        const bool has1 = row >= one->top && row <= one->bottom && one->NextSpan(left1, right1);
        const bool has2 = row >= two->top && row <= two->bottom && two->NextSpan(left2, right2);
        const auto l1 = static_cast<int>(left1);
        const auto r1 = static_cast<int>(right1);
        const auto l2 = static_cast<int>(left2);
        const auto r2 = static_cast<int>(right2);
        if (has1 && has2 && r1 + 1 == l2) {
            PaintMeetingSpans(*one, *two, row, l1, l2, r2);
        } else if (has1 && has2 && r2 + 1 == l1) {
            PaintMeetingSpans(*two, *one, row, l2, l1, r1);
        } else {
            if (has1) {
                PaintSpan(*one, row, l1, r1);
            }
            if (has2) {
                PaintSpan(*two, row, l2, r2);
            }
        }
    }
}

// Whether what Prepare made ready for a triangle serves another of its shading as well: the
// same painter and, for the walk of a texture, the same steps, started from each
// triangle's own planes.
bool Rasterizer::IsPreparedFor(const Setup& setup) const {
    if (painter_ != Painter::TableTextured) {
        return true;
    }
    const auto& planes = setup.coordinates[program_->stages[texturedStage_].coordinateSet];
    return !wholeWalk_ && ToFixed(planes[0].stepX, textureScaleU_) == textureStepU_ &&
           ToFixed(planes[1].stepX, textureScaleV_) == textureStepV_;
}

// Two spans that meet at joint (their pixels apart, so either may go first), each with its
// triangle's setup, are one where a walk from the left reaches the joint where the right
// span's walk starts.
void Rasterizer::PaintMeetingSpans(const Setup& leftSetup, const Setup& rightSetup, int y, int left,
                                   int joint, int right) {
    if (left < paintLeft_) {
        PaintSpan(leftSetup, y, left, joint - 1);
        PaintSpan(rightSetup, y, joint, right);
        return;
    }
    if (painter_ == Painter::Flat) {
        PaintSpan(leftSetup, y, left, right);
        return;
    }
    if (painter_ != Painter::TableTextured) {
        PaintSpan(leftSetup, y, left, joint - 1);
        PaintSpan(rightSetup, y, joint, right);
        return;
    }
    std::uint32_t* row = RowAt(y, left);
    const TexturePosition start = TextureStart(leftSetup, left, y);
    const TexturePosition atJoint = TextureStart(rightSetup, joint, y);
    const std::int64_t steps = joint - left;
    if (atJoint.u == start.u + steps * textureStepU_ && atJoint.v == start.v + steps * textureStepV_) {
        PaintTableTextured(start, row, right - left + 1);
    } else if (!PaintSampledAcrossJoint(start, atJoint, row, joint - left, right - left + 1)) {
        PaintTableTextured(start, row, joint - left);
        PaintTableTextured(atJoint, row + steps, right - joint + 1);
    }
}

Rasterizer::Painter Rasterizer::ChoosePainter(const ScreenVertex& a, const ScreenVertex& b,
                                              const ScreenVertex& c) {
    const bool flatDiffuse = a.diffuse == b.diffuse && b.diffuse == c.diffuse;
    if (!flatDiffuse || generalOnly_) {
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
        PrepareChain();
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

std::uint32_t* Rasterizer::RowAt(int y, int x) const {
    return target_.pixels + static_cast<std::size_t>(y) * target_.stride + x;
}

// The walks start at the span's left end, also where the pixels left of paintLeft_ are skipped.
void Rasterizer::PaintSpan(const Setup& setup, int y, int left, int right) {
    const int from = std::max(left, paintLeft_);
    if (from > right) {
        return;
    }
    const int skipped = from - left;
    std::uint32_t* row = RowAt(y, from);
    const int count = right - from + 1;
    switch (painter_) {
        case Painter::Flat:
            PaintFlat(row, count);
            break;
        case Painter::TableTextured: {
            TexturePosition start = TextureStart(setup, left, y);
            start.u += skipped * textureStepU_;
            start.v += skipped * textureStepV_;
            PaintTableTextured(start, row, count);
            break;
        }
        case Painter::General:
            PaintGeneral(setup, row, left, y, skipped, count);
            break;
    }
}

void Rasterizer::PaintFlat(std::uint32_t* row, int count) const {
    const std::uint32_t color = flatColor_;
    const std::uint32_t fill = fill_;
    if (!program_->blend.enabled) {
        std::fill(row, row + count, color | fill);
    } else if (program_->blend.IsAlphaOver()) {
        ForEachPixel(row, count,
                     [color, fill](std::uint32_t old, int) { return BlendAlphaOver(color, old) | fill; });
    } else {
        ForEachPixel(row, count, [this, color, fill](std::uint32_t old, int) {
            return program_->Blend(color, old) | fill;
        });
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

template <typename Walk, typename Shade>
void PaintWalk(std::uint32_t* row, int count, Walk walk, Shade shade, const PixelProgram& program,
               std::uint32_t fill) {
    if (!program.blend.enabled) {
        for (int i = 0; i < count; ++i) {
            row[i] = shade(walk.Next()) | fill;
        }
    } else if (program.blend.IsAlphaOver()) {
        for (int i = 0; i < count; ++i) {
            row[i] = BlendAlphaOver(shade(walk.Next()), row[i]) | fill;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            row[i] = program.Blend(shade(walk.Next()), row[i]) | fill;
        }
    }
}

}  // namespace

void Rasterizer::PrepareTextureWalk(const Setup& setup) {
    const StageSetup& stage = program_->stages[texturedStage_];
    const auto& planes = setup.coordinates[stage.coordinateSet];
    textureScaleU_ = static_cast<double>(stage.sampler->width) * 65536.0;
    textureScaleV_ = static_cast<double>(stage.sampler->height) * 65536.0;
    textureStepU_ = ToFixed(planes[0].stepX, textureScaleU_);
    textureStepV_ = ToFixed(planes[1].stepX, textureScaleV_);
    const std::optional<WholePlane> u = ToWholePlane(planes[0], textureScaleU_);
    const std::optional<WholePlane> v = ToWholePlane(planes[1], textureScaleV_);
    wholeWalk_ = u && v && clipRight_ < kWholeCoordinates && clipBottom_ < kWholeCoordinates;
    if (wholeWalk_) {
        wholePlanes_ = {*u, *v};
    }
    PrepareRowSampling(*stage.sampler);
}

// Sprites drawn at their size on textures whose sides are powers of two: each term of
// Plane::At is then a multiple of 1 / scale (a power of two) below 2^51 / scale, for pixel
// coordinates below kWholeCoordinates, so At and its product by the scale are exact and
// ToFixed gives the whole number that integer arithmetic gives.
std::optional<Rasterizer::WholePlane> Rasterizer::ToWholePlane(const Plane& plane, double scale) {
    int exponent = 0;
    if (std::frexp(scale, &exponent) != 0.5) {
        return std::nullopt;
    }
    constexpr double kOriginLimit = 1ll << 50;
    constexpr double kStepLimit = 1ll << 29;
    auto whole = [](double value, double limit) {
        return std::fabs(value) < limit && value == std::trunc(value);
    };
    const double origin = plane.atOrigin * scale;
    const double stepX = plane.stepX * scale;
    const double stepY = plane.stepY * scale;
    if (!whole(origin, kOriginLimit) || !whole(stepX, kStepLimit) || !whole(stepY, kStepLimit)) {
        return std::nullopt;
    }
    return WholePlane{static_cast<std::int64_t>(origin), static_cast<std::int64_t>(stepX),
                      static_cast<std::int64_t>(stepY)};
}

Rasterizer::TexturePosition Rasterizer::TextureStart(const Setup& setup, int x, int y) const {
    if (wholeWalk_) {
        auto at = [x, y](const WholePlane& plane) {
            return plane.origin + plane.stepX * x + plane.stepY * y;
        };
        return {at(wholePlanes_[0]), at(wholePlanes_[1])};
    }
    const auto& planes = setup.coordinates[program_->stages[texturedStage_].coordinateSet];
    return {ToFixed(planes[0].At(x, y), textureScaleU_), ToFixed(planes[1].At(x, y), textureScaleV_)};
}

void Rasterizer::PaintTableTextured(TexturePosition start, std::uint32_t* row, int count) {
    const TextureWalk walk{program_->stages[texturedStage_].sampler, start.u, start.v, textureStepU_,
                           textureStepV_};
    if (const std::optional<PointWalk> straight = StraightWalk(walk, count)) {
        PaintTexels(row, count, *straight);
    } else {
        PaintFilteredTexels(start, row, count);
    }
}

// Kept apart from the straight walks of sprites, whose every row passes through the
// function above. Where the texture row stays the same along the span, a kernel samples
// the texels as the sampler does, shading and blending them as it goes.
void Rasterizer::PaintFilteredTexels(TexturePosition start, std::uint32_t* row, int count) {
    const Sampler& sampler = *program_->stages[texturedStage_].sampler;
    const std::optional<RowSampling> sampling =
        rowSampling_ ? SampleAlongRow(sampler, start, count) : std::nullopt;
    if (sampling) {
        PaintSampled(*sampling, row, count);
    } else {
        PaintTexels(row, count, TextureWalk{&sampler, start.u, start.v, textureStepU_, textureStepV_});
    }
}

// Two spans that meet at joint on a row of the texture, the second's walk less than a
// texel from where the first's reaches there: sampled as one, each pixel from where its
// span's walk puts it. False where they cannot be.
bool Rasterizer::PaintSampledAcrossJoint(TexturePosition start, TexturePosition atJoint, std::uint32_t* row,
                                         int joint, int count) {
    const Sampler& sampler = *program_->stages[texturedStage_].sampler;
    const std::int64_t shift = atJoint.u - (start.u + joint * textureStepU_);
    if (!rowSampling_ || atJoint.v != start.v || std::abs(shift) >= 65536) {
        return false;
    }
    const std::optional<RowSampling> first = SampleAlongRow(sampler, start, joint);
    if (!first || ReachesPastWrap(sampler, atJoint.u, count - joint)) {
        return false;
    }
    RowSampling across = *first;
    across.restart = joint;
    across.restartShift = static_cast<std::int32_t>(shift);
    PaintSampled(across, row, count);
    return true;
}

// From the texture's rows filtered along the span's walk where spans before took it, as the
// rows of a quad do; else sampled.
void Rasterizer::PaintSampled(const RowSampling& sampling, std::uint32_t* row, int count) {
    if (chain_ && sampledKernel_ != nullptr) {
        const std::optional<FilteredTexels> filtered =
            readsTheRows_ ? filteredRows_.Find(sampling, count, kernels_->filterRow) : std::nullopt;
        if (filtered) {
            filteredKernel_(shading_, *filtered, row, count);
        } else {
            sampledKernel_(shading_, sampling, row, count);
        }
        return;
    }
    sampled_.resize(static_cast<std::size_t>(count));
    kernels_->sampledWrite[0][0](SpanShading{}, sampling, sampled_.data(), count);
    PaintTexels(row, count, PointWalk{sampled_.data(), 1});
}

// Whether a walk of count pixels from position wraps around a texture whose width is not a
// power of two further than one texel beyond an end: the copies of its rows hold no more.
bool Rasterizer::ReachesPastWrap(const Sampler& sampler, std::int64_t position, int count) const {
    if (!wrapsOnce_) {
        return false;
    }
    const std::int64_t x = sampler.linear ? position - 32768 : position;
    const std::int64_t firstColumn = x >> 16;
    const std::int64_t lastColumn = (x + textureStepU_ * (count - 1)) >> 16;
    return std::min(firstColumn, lastColumn) < -1 || std::max(firstColumn, lastColumn) > sampler.width - 1;
}

// What the spans of a triangle share when they sample along a row of the texture, where
// the texture's row stays the same along them and the positions of a walk across the clip
// rectangle fit 32-bit lanes: clamped or wrapped around a power of two in the texture's own
// rows where they are wide enough for a window of texels, in copies with the texels beyond
// their ends otherwise; wrapped around other sizes in copies, where a span reaches no
// further than one texel beyond an end.
void Rasterizer::PrepareRowSampling(const Sampler& sampler) {
    constexpr int kWidestStep = 16;  // more pixels than the widest kernel's step
    rowSampling_.reset();
    if (textureStepV_ != 0 || samplesTarget_ ||
        std::abs(textureStepU_) * (clipRight_ - clipLeft_ + kWidestStep) >= kLaneLimit) {
        return;
    }
    const int width = sampler.width;
    const bool powerOfTwo = (width & (width - 1)) == 0;
    wrapsOnce_ = !sampler.clampU && !powerOfTwo;
    readsTheRows_ = width >= kTexelWindow && !wrapsOnce_;
    RowSampling sampling;
    sampling.step = static_cast<std::int32_t>(textureStepU_);
    sampling.pairOffset = sampler.linear ? 1 : 0;
    sampling.columnMask = !sampler.clampU && powerOfTwo ? width - 1 : -1;
    sampling.lowestColumn = readsTheRows_ ? 0 : -1;
    sampling.highestColumn = readsTheRows_ ? width - 1 : width;
    sampling.lastWindowStart = readsTheRows_ ? width - kTexelWindow : width;
    rowSampling_ = sampling;
}

// The walk from start along a row of the texture, as RowSampling: none where its columns
// or rows do not fit 32-bit lanes, or a wrap around a size not a power of two reaches
// further than a texel beyond an end.
std::optional<RowSampling> Rasterizer::SampleAlongRow(const Sampler& sampler, TexturePosition start,
                                                      int count) {
    const std::int64_t x = sampler.linear ? start.u - 32768 : start.u;
    const std::int64_t y = sampler.linear ? start.v - 32768 : start.v;
    const std::int64_t firstColumn = x >> 16;
    if (std::abs(firstColumn) >= kLaneLimit || std::abs(y >> 16) >= kLaneLimit) {
        return std::nullopt;
    }
    if (ReachesPastWrap(sampler, start.u, count)) {
        return std::nullopt;
    }
    RowSampling sampling = *rowSampling_;
    sampling.firstColumn = static_cast<std::int32_t>(firstColumn) & sampling.columnMask;
    sampling.fraction = static_cast<std::int32_t>(x & 0xFFFF);
    sampling.rowWeight = sampler.linear ? static_cast<std::uint32_t>(y >> 8 & 255) : 0;
    const int top = static_cast<int>(y >> 16);
    if (readsTheRows_) {
        const std::size_t width = static_cast<std::size_t>(sampler.width);
        sampling.upper = sampler.texels + static_cast<std::size_t>(sampler.Row(top)) * width;
        sampling.lower = sampling.rowWeight == 0
                             ? sampling.upper
                             : sampler.texels + static_cast<std::size_t>(sampler.Row(top + 1)) * width;
    } else {
        sampling.upper = borderedRows_.Row(sampler, top);
        sampling.lower = sampling.rowWeight == 0 ? sampling.upper : borderedRows_.Row(sampler, top + 1);
    }
    return sampling;
}

// Where a stage cannot change what reaches the target, it drops out of the chain: a
// chain with nothing left copies or plainly blends the texels.
void Rasterizer::PrepareChain() {
    const bool alphaSeen = target_.hasAlpha || program_->blend.enabled;
    *chain_ = chain_->Reduced(alphaSeen);
    shading_ = MakeSpanShading(*chain_, fill_);
    if (!program_->blend.enabled) {
        spanKernel_ = kernels_->Write(shading_);
        sampledKernel_ = kernels_->SampledWrite(shading_);
        filteredKernel_ = kernels_->FilteredWrite(shading_);
    } else if (program_->blend.IsAlphaOver()) {
        spanKernel_ = kernels_->AlphaOver(shading_);
        sampledKernel_ = kernels_->SampledAlphaOver(shading_);
        filteredKernel_ = kernels_->FilteredAlphaOver(shading_);
    } else {
        spanKernel_ = nullptr;
        sampledKernel_ = nullptr;
        filteredKernel_ = nullptr;
    }
}

template <typename Walk>
void Rasterizer::PaintTexels(std::uint32_t* row, int count, Walk walk) const {
    if (chain_) {
        if constexpr (std::is_same_v<Walk, PointWalk>) {
            if (walk.step == 1) {
                PaintShadedTexels(walk.texel, row, count);
                return;
            }
        }
        std::array<std::uint32_t, 64> texels;
        for (int done = 0; done < count; done += static_cast<int>(texels.size())) {
            const int part = std::min(count - done, static_cast<int>(texels.size()));
            for (int i = 0; i < part; ++i) {
                texels[i] = walk.Next();
            }
            PaintShadedTexels(texels.data(), row + done, part);
        }
    } else if (tablesIdentity_) {
        PaintWalk(
            row, count, walk, [](std::uint32_t texel) { return texel; }, *program_, fill_);
    } else {
        PaintWalk(row, count, walk, ShadingTables{&tables_}, *program_, fill_);
    }
}

void Rasterizer::PaintShadedTexels(const std::uint32_t* texels, std::uint32_t* row, int count) const {
    if (spanKernel_ != nullptr) {
        spanKernel_(shading_, texels, row, count);
        return;
    }
    // Other blends: shaded by the kernel, then blended a pixel at a time.
    SpanShading unfilled = shading_;
    unfilled.fill = 0;
    const SpanKernel write = kernels_->Write(unfilled);
    std::array<std::uint32_t, 64> shaded;
    for (int done = 0; done < count; done += static_cast<int>(shaded.size())) {
        const int part = std::min(count - done, static_cast<int>(shaded.size()));
        write(unfilled, texels + done, shaded.data(), part);
        for (int i = 0; i < part; ++i) {
            row[done + i] = program_->Blend(shaded[i], row[done + i]) | fill_;
        }
    }
}

void Rasterizer::PaintGeneral(const Setup& setup, std::uint32_t* row, int left, int y, int skipped,
                              int count) const {
    std::array<TextureWalk, kMaxStages> walks = {};
    for (int stage = 0; stage < program_->stageCount; ++stage) {
        const StageSetup& s = program_->stages[stage];
        if (s.sampler == nullptr) {
            continue;
        }
        const auto& planes = setup.coordinates[s.coordinateSet];
        const double scaleU = static_cast<double>(s.sampler->width) * 65536.0;
        const double scaleV = static_cast<double>(s.sampler->height) * 65536.0;
        const std::int64_t stepU = ToFixed(planes[0].stepX, scaleU);
        const std::int64_t stepV = ToFixed(planes[1].stepX, scaleV);
        walks[stage] = {s.sampler, ToFixed(planes[0].At(left, y), scaleU) + skipped * stepU,
                        ToFixed(planes[1].At(left, y), scaleV) + skipped * stepV, stepU, stepV};
    }
    // Diffuse channels in 16.16 fixed point.
    std::array<std::int64_t, 4> diffuse;
    std::array<std::int64_t, 4> diffuseStep;
    for (int channel = 0; channel < 4; ++channel) {
        diffuseStep[channel] = ToFixed(setup.diffuse[channel].stepX, 65536.0);
        diffuse[channel] =
            ToFixed(setup.diffuse[channel].At(left, y), 65536.0) + skipped * diffuseStep[channel];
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
        row[i] = program_->Blend(program_->Shade(color, texels.data()), row[i]) | fill_;
    }
}

}  // namespace host::d3d8
