#include "host/d3d8/CommandPainter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "host/d3d8/ChangedRects.h"
#include "host/d3d8/Resources.h"

namespace host::d3d8 {

namespace {

// Whether no pixel of the area can lie inside the triangle (with the margin of the snapping).
bool MissesArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                const kol::IntRect& area) {
    const auto left = static_cast<float>(area.left - 1);
    const auto top = static_cast<float>(area.top - 1);
    const auto right = static_cast<float>(area.right + 1);
    const auto bottom = static_cast<float>(area.bottom + 1);
    return (a.x < left && b.x < left && c.x < left) || (a.y < top && b.y < top && c.y < top) ||
           (a.x > right && b.x > right && c.x > right) || (a.y > bottom && b.y > bottom && c.y > bottom);
}

// Whether no pixel left of x can lie inside the triangle (with the margin of the snapping).
// The rasterizer starts the walks of a span (texels, colours) at the span's first pixel, so
// a clip that cut a span on the left would change what it paints: a triangle that reaches
// left of the area is clipped at its draw's own clip instead, and paints the strip left of
// the area too, which is put back afterwards.
bool StaysRightOf(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, int x) {
    const auto edge = static_cast<float>(x + 1);
    return a.x >= edge && b.x >= edge && c.x >= edge;
}

}  // namespace

void CommandPainter::Paint(const FrameRecord& record, std::size_t first, IDirect3DSurface8& target,
                           const kol::IntRect& area) {
    const TargetView view{target.GetPixels32(), target.GetWidth(), target.GetHeight(),
                          static_cast<std::size_t>(target.GetWidth()), target.GetFormat() != D3DFMT_X8R8G8B8};
    const kol::IntRect inside = Intersect(area, {0, 0, view.width, view.height});
    if (IsEmpty(inside)) {
        return;
    }
    // What draws paint left of the area (see StaysRightOf) is put back as it was.
    const kol::IntRect strip{FindStripLeft(record, first, inside), inside.top, inside.left, inside.bottom};
    CopyStrip(view, strip, true);
    const auto& commands = record.GetCommands();
    for (std::size_t index = first; index < commands.size(); ++index) {
        const FrameRecord::Command& command = commands[index];
        if (IsEmpty(Intersect(record.GetBounds(command), inside))) {
            continue;
        }
        if (command.clear) {
            PaintClear(record, command, view, inside);
        } else {
            PaintDraw(record, command, view, inside);
        }
    }
    CopyStrip(view, strip, false);
    target.MarkChanged();
}

// The leftmost clip edge of the draws that may reach into the area from its left.
int CommandPainter::FindStripLeft(const FrameRecord& record, std::size_t first,
                                  const kol::IntRect& area) const {
    int left = area.left;
    const auto& commands = record.GetCommands();
    for (std::size_t index = first; index < commands.size(); ++index) {
        const FrameRecord::Command& command = commands[index];
        const kol::IntRect& bounds = record.GetBounds(command);
        if (!command.clear && bounds.left < area.left && !IsEmpty(Intersect(bounds, area))) {
            left = std::min(left, record.GetState(command).clip.left);
        }
    }
    return left;
}

void CommandPainter::CopyStrip(const TargetView& target, const kol::IntRect& strip, bool save) {
    if (IsEmpty(strip)) {
        return;
    }
    const auto width = static_cast<std::size_t>(strip.Width());
    strip_.resize(width * static_cast<std::size_t>(strip.Height()));
    for (std::int32_t y = strip.top; y < strip.bottom; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.stride + strip.left;
        std::uint32_t* kept = strip_.data() + static_cast<std::size_t>(y - strip.top) * width;
        std::memcpy(save ? kept : row, save ? row : kept, width * sizeof(std::uint32_t));
    }
}

void CommandPainter::PaintClear(const FrameRecord& record, const FrameRecord::Command& clear,
                                const TargetView& target, const kol::IntRect& area) {
    for (const kol::IntRect& cleared : record.GetAreas(clear)) {
        const kol::IntRect fill = Intersect(cleared, area);
        for (std::int32_t y = fill.top; y < fill.bottom; ++y) {
            std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.stride;
            std::fill(row + fill.left, row + std::max(fill.left, fill.right), clear.color);
        }
    }
}

void CommandPainter::PaintDraw(const FrameRecord& record, const FrameRecord::Command& draw,
                               const TargetView& target, const kol::IntRect& area) {
    const DrawState& state = record.GetState(draw);
    PixelProgram program = state.program;
    std::array<Sampler, kMaxStages> samplers;
    for (int stage = 0; stage < program.stageCount; ++stage) {
        const TextureUse& use = state.textures[stage];
        if (use.texture == nullptr) {
            continue;
        }
        IDirect3DSurface8& level = use.texture->GetLevel(0);
        samplers[stage] = {level.GetSamplingPixels(),
                           level.GetWidth(),
                           level.GetHeight(),
                           use.linear,
                           use.clampU,
                           use.clampV};
        program.stages[stage].sampler = &samplers[stage];
    }
    const kol::IntRect clip = Intersect(state.clip, {state.clip.left, area.top, area.right, area.bottom});
    const std::span<const ScreenVertex> vertices = record.GetVertices(draw);
    const bool wholeTarget =
        area.left == 0 && area.top == 0 && area.right == target.width && area.bottom == target.height;
    // Drawn in pairs, which the rasterizer paints together where they are a quad's halves. A
    // triangle that reaches left of the area keeps the clip's own left edge (see StaysRightOf).
    std::optional<std::array<const ScreenVertex*, 3>> pending;
    int left = -1;
    for (const Triangle& triangle : record.GetTriangles(draw)) {
        const ScreenVertex& a = vertices[triangle[0]];
        const ScreenVertex& b = vertices[triangle[1]];
        const ScreenVertex& c = vertices[triangle[2]];
        if (!wholeTarget && MissesArea(a, b, c, area)) {
            continue;
        }
        const int triangleLeft =
            StaysRightOf(a, b, c, area.left) ? std::max(area.left, clip.left) : clip.left;
        if (triangleLeft != left) {
            if (pending) {
                rasterizer_.DrawTriangle(*(*pending)[0], *(*pending)[1], *(*pending)[2]);
                pending.reset();
            }
            left = triangleLeft;
            rasterizer_.Begin(program, target, left, clip.top, clip.right, clip.bottom);
        }
        if (pending) {
            rasterizer_.DrawTrianglePair(*pending, {&a, &b, &c});
            pending.reset();
        } else {
            pending = {&a, &b, &c};
        }
    }
    if (pending) {
        rasterizer_.DrawTriangle(*(*pending)[0], *(*pending)[1], *(*pending)[2]);
    }
}

}  // namespace host::d3d8
