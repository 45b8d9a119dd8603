#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/d3d8/BorderedRows.h"
#include "host/d3d8/FilteredRows.h"
#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/SpanKernels.h"

namespace host::d3d8 {

inline constexpr int kMaxCoordinateSets = 2;

// A vertex after the transforms, in pixels of the target: pixel centres lie at
// integer coordinates.
struct ScreenVertex {
    float x = 0;
    float y = 0;
    std::uint32_t diffuse = 0xFFFFFFFF;
    std::array<std::array<float, 2>, kMaxCoordinateSets> coordinates = {};
};

// 32-bit pixels 0xAARRGGBB; rows stride values apart. A target without alpha
// (X8R8G8B8) gets 255 in the alpha byte of every pixel drawn, which is what it reads as.
struct TargetView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    bool hasAlpha = true;
};

// Fills triangles by the platform's rules: a pixel is covered when its centre lies
// inside, or on a top or left edge (so triangles that share an edge cover each pixel
// once); positions are snapped to 1/256 pixel first. Attributes are interpolated
// linearly in screen space, which is exact for the orthographic projections drawn here.
class Rasterizer {
public:
    // The program, target and clip rectangle (left, top inclusive; right, bottom
    // exclusive) hold until the next Begin.
    void Begin(const PixelProgram& program, const TargetView& target, int left, int top, int right,
               int bottom);
    // Until the next Begin, pixels left of the column are left as they are, while the walks
    // of textures and colours still start at the clip's left edge: what is painted right of
    // it is what a draw without the limit paints there.
    void PaintFromColumn(int column) { paintLeft_ = column; }
    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // Draws the first triangle, then the second: the same pixels as two DrawTriangle
    // calls. Where the two share their shading and the walks of their textures (the two
    // halves of a sprite's quad), they are painted row by row, each pixel still by the
    // first before the second, and the spans of a row that meet as one where that paints
    // the same.
    void DrawTrianglePair(const std::array<const ScreenVertex*, 3>& first,
                          const std::array<const ScreenVertex*, 3>& second);
    // Paints every pixel through the general per-pixel pipeline, which the faster painters
    // match pixel for pixel: the reference that tests compare them with.
    void UseGeneralPainterOnly(bool only) { generalOnly_ = only; }

private:
    struct Edge;
    struct Plane {
        double atOrigin = 0;  // the value at pixel (0, 0)
        double stepX = 0;
        double stepY = 0;
        double At(int x, int y) const { return atOrigin + stepX * x + stepY * y; }
    };
    struct Setup;
    enum class Painter { Flat, TableTextured, General };
    // A plane whose values at every pixel are whole numbers: origin + stepX x + stepY y.
    struct WholePlane {
        std::int64_t origin = 0;
        std::int64_t stepX = 0;
        std::int64_t stepY = 0;
    };
    static std::optional<WholePlane> ToWholePlane(const Plane& plane, double scale);

    std::optional<Setup> SetUp(std::array<const ScreenVertex*, 3> v) const;
    void Prepare(const Setup& setup, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    void PaintMeetingSpans(const Setup& leftSetup, const Setup& rightSetup, int y, int left, int joint,
                           int right);
    bool IsPreparedFor(const Setup& setup) const;
    Painter ChoosePainter(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    void PrepareShading(std::uint32_t diffuse);
    void PrepareChain();
    void PrepareTextureWalk(const Setup& setup);
    std::uint32_t* RowAt(int y, int x) const;
    void PaintSpan(const Setup& setup, int y, int left, int right);
    void PaintFlat(std::uint32_t* row, int count) const;
    // Where the textured stage's walk starts, in 16.16 fixed point texel units.
    struct TexturePosition {
        std::int64_t u = 0;
        std::int64_t v = 0;
    };
    TexturePosition TextureStart(const Setup& setup, int x, int y) const;
    void PaintTableTextured(TexturePosition start, std::uint32_t* row, int count);
    [[gnu::noinline]] void PaintFilteredTexels(TexturePosition start, std::uint32_t* row, int count);
    bool PaintSampledAcrossJoint(TexturePosition start, TexturePosition atJoint, std::uint32_t* row,
                                 int joint, int count);
    void PaintSampled(const RowSampling& sampling, std::uint32_t* row, int count);
    void PrepareRowSampling(const Sampler& sampler);
    std::optional<RowSampling> SampleAlongRow(const Sampler& sampler, TexturePosition start, int count);
    bool ReachesPastWrap(const Sampler& sampler, std::int64_t position, int count) const;
    template <typename Walk>
    void PaintTexels(std::uint32_t* row, int count, Walk walk) const;
    void PaintShadedTexels(const std::uint32_t* texels, std::uint32_t* row, int count) const;
    void PaintGeneral(const Setup& setup, std::uint32_t* row, int left, int y, int skipped, int count) const;

    const PixelProgram* program_ = nullptr;
    TargetView target_;
    int clipLeft_ = 0;
    int clipTop_ = 0;
    int clipRight_ = 0;
    int clipBottom_ = 0;
    int paintLeft_ = 0;
    bool generalOnly_ = false;
    Painter painter_ = Painter::General;
    std::uint32_t flatColor_ = 0;
    std::uint32_t fill_ = 0;  // the bits every pixel drawn gets: the alpha of a target without one
    int texturedStage_ = -1;
    // For the table-textured painter: the texture's size in 16.16 fixed point and the
    // walk's steps along a row in those units, the same for every row of a triangle; and
    // the coordinates as whole numbers in those units where they are (wholeWalk_).
    double textureScaleU_ = 0;
    double textureScaleV_ = 0;
    std::int64_t textureStepU_ = 0;
    std::int64_t textureStepV_ = 0;
    bool wholeWalk_ = false;
    std::array<WholePlane, 2> wholePlanes_;  // u, v
    const SpanKernels* kernels_ = nullptr;
    // The shading as a chain of modulations when it is one (painted by a span kernel,
    // none for blends other than alpha-over), else per-channel tables of the shaded value
    // for each texel value (B, G, R, A); both kept while the diffuse colour stays the same.
    std::optional<ModulateChain> chain_;
    SpanShading shading_;
    SpanKernel spanKernel_ = nullptr;
    SampledSpanKernel sampledKernel_ = nullptr;
    FilteredSpanKernel filteredKernel_ = nullptr;
    std::array<std::array<std::uint8_t, 256>, 4> tables_ = {};
    bool tablesIdentity_ = false;
    bool tablesValid_ = false;
    std::uint32_t tablesDiffuse_ = 0;
    // For spans sampled along a row of the texture: what all of a triangle's spans share
    // (none where they cannot be sampled so), whether they read the texture's own rows or
    // copies with the texels beyond their ends, and whether they wrap around a size not a
    // power of two; those copies, and the sampled texels for the painters that take texels.
    // Not where the texture is the target, whose texels change as it is painted.
    std::optional<RowSampling> rowSampling_;
    bool readsTheRows_ = false;
    bool wrapsOnce_ = false;
    BorderedRows borderedRows_;
    FilteredRows filteredRows_;  // of the texture's own rows
    std::vector<std::uint32_t> sampled_;
    bool samplesTarget_ = false;
};

}  // namespace host::d3d8
