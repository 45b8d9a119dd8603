/*
 * Replays recorded frame commands into a 32-bit surface, limited to one rectangle. Paint clips the
 * area to the surface and skips commands whose bounds miss it. Clears become row fills, and draws
 * go to the rasterizer. For a draw, PaintDraw builds samplers from level 0 of each stage's texture
 * on a copy of the program. It narrows the clip to the area's top, right and bottom, and passes
 * the triangles on two at a time. The surface is marked changed after every Paint whose area lies
 * at least partly inside it.
 */
#include "host/d3d8/CommandPainter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "host/d3d8/ChangedRects.h"
#include "host/d3d8/Resources.h"

namespace host::d3d8 {

namespace {

// Whether no pixel of the area can lie inside the triangle (with the margin of the snapping).
bool MissesArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                const kol::IntRect& area) {
    // One pixel of margin on each side keeps triangles whose snapped edges might still touch the
    // area. A triangle is rejected only when all three vertices lie beyond the same edge, so a
    // large triangle spanning the area is kept.
    const auto left = static_cast<float>(area.left - 1);
    const auto top = static_cast<float>(area.top - 1);
    const auto right = static_cast<float>(area.right + 1);
    const auto bottom = static_cast<float>(area.bottom + 1);
    return (a.x < left && b.x < left && c.x < left) || (a.y < top && b.y < top && c.y < top) ||
           (a.x > right && b.x > right && c.x > right) || (a.y > bottom && b.y > bottom && c.y > bottom);
}

}  // namespace

void CommandPainter::Paint(const FrameRecord& record, std::size_t first, IDirect3DSurface8& target,
                           const kol::IntRect& area) {
    // The stride is the width in pixels, and the last flag is set for any format other than
    // X8R8G8B8.
    const TargetView view{target.GetPixels32(), target.GetWidth(), target.GetHeight(),
                          static_cast<std::size_t>(target.GetWidth()), target.GetFormat() != D3DFMT_X8R8G8B8};
    const kol::IntRect inside = Intersect(area, {0, 0, view.width, view.height});
    if (IsEmpty(inside)) {
        return;
    }
    const auto& commands = record.GetCommands();
    for (std::size_t index = first; index < commands.size(); ++index) {
        const FrameRecord::Command& command = commands[index];
        // Commands are tested by their recorded bounds before any per-triangle work is done.
        if (IsEmpty(Intersect(record.GetBounds(command), inside))) {
            continue;
        }
        if (command.clear) {
            PaintClear(record, command, view, inside);
        } else {
            PaintDraw(record, command, view, inside);
        }
    }
    // This runs even when no command reached the area.
    target.MarkChanged();
}

void CommandPainter::PaintClear(const FrameRecord& record, const FrameRecord::Command& clear,
                                const TargetView& target, const kol::IntRect& area) {
    for (const kol::IntRect& cleared : record.GetAreas(clear)) {
        const kol::IntRect fill = Intersect(cleared, area);
        for (std::int32_t y = fill.top; y < fill.bottom; ++y) {
            std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.stride;
            // The max keeps the end from falling before the start when the clipped rectangle is
            // empty horizontally. An empty vertical range never enters the row loop.
            std::fill(row + fill.left, row + std::max(fill.left, fill.right), clear.color);
        }
    }
}

void CommandPainter::PaintDraw(const FrameRecord& record, const FrameRecord::Command& draw,
                               const TargetView& target, const kol::IntRect& area) {
    const DrawState& state = record.GetState(draw);
    // The program is a copy, so pointing its stages at these local samplers leaves the recorded
    // state untouched. Those pointers are valid only during this call.
    PixelProgram program = state.program;
    std::array<Sampler, kMaxStages> samplers;
    for (int stage = 0; stage < program.stageCount; ++stage) {
        const TextureUse& use = state.textures[stage];
        // A stage with no texture gets no sampler set here.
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
    // Clip {0,0,640,480} with area {100,50,200,90} gives {0,50,200,90}. The left edge stays at the
    // clip's.
    const kol::IntRect clip = Intersect(state.clip, {state.clip.left, area.top, area.right, area.bottom});
    const std::span<const ScreenVertex> vertices = record.GetVertices(draw);
    // For the whole target the per-triangle MissesArea test is skipped, since the rasterizer's
    // clip already bounds every triangle.
    const bool wholeTarget =
        area.left == 0 && area.top == 0 && area.right == target.width && area.bottom == target.height;
    // The clip keeps its own left edge, where the rasterizer's walks along the rows start, and
    // the area's left edge only limits what is painted.
    rasterizer_.Begin(program, target, clip.left, clip.top, clip.right, clip.bottom);
    rasterizer_.PaintFromColumn(area.left);
    // Drawn in pairs, which the rasterizer paints together where they are a quad's halves.
    std::optional<std::array<const ScreenVertex*, 3>> pending;
    for (const Triangle& triangle : record.GetTriangles(draw)) {
        const ScreenVertex& a = vertices[triangle[0]];
        const ScreenVertex& b = vertices[triangle[1]];
        const ScreenVertex& c = vertices[triangle[2]];
        // A skipped triangle does not break the pairing: the next kept one joins whatever is
        // pending.
        if (!wholeTarget && MissesArea(a, b, c, area)) {
            continue;
        }
        if (pending) {
            rasterizer_.DrawTrianglePair(*pending, {&a, &b, &c});
            pending.reset();
        } else {
            pending = {&a, &b, &c};
        }
    }
    // With an odd count of kept triangles, the last one is drawn alone.
    if (pending) {
        rasterizer_.DrawTriangle(*(*pending)[0], *(*pending)[1], *(*pending)[2]);
    }
}

}  // namespace host::d3d8
