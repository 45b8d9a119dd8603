#include "host/d3d8/CommandPainter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "host/d3d8/ChangedRects.h"
#include "host/d3d8/Resources.h"

namespace host::d3d8 {

namespace {

// Whether no pixel of the rows can lie inside the triangle (with the margin of the snapping).
bool MissesRows(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                const kol::IntRect& rows) {
    const auto top = static_cast<float>(rows.top - 1);
    const auto bottom = static_cast<float>(rows.bottom + 1);
    const auto right = static_cast<float>(rows.right + 1);
    return (a.y < top && b.y < top && c.y < top) || (a.y > bottom && b.y > bottom && c.y > bottom) ||
           (a.x > right && b.x > right && c.x > right);
}

}  // namespace

void CommandPainter::Paint(const FrameRecord& record, std::size_t first, IDirect3DSurface8& target,
                           const kol::IntRect& area) {
    const TargetView view{target.GetPixels32(), target.GetWidth(), target.GetHeight(),
                          static_cast<std::size_t>(target.GetWidth()), target.GetFormat() != D3DFMT_X8R8G8B8};
    const kol::IntRect rows =
        Intersect({0, area.top, area.right, area.bottom}, {0, 0, view.width, view.height});
    if (IsEmpty(rows)) {
        return;
    }
    const auto& commands = record.GetCommands();
    for (std::size_t index = first; index < commands.size(); ++index) {
        const FrameRecord::Command& command = commands[index];
        if (IsEmpty(Intersect(record.GetBounds(command), rows))) {
            continue;
        }
        if (command.clear) {
            PaintClear(record, command, view, rows);
        } else {
            PaintDraw(record, command, view, rows);
        }
    }
    target.MarkChanged();
}

void CommandPainter::PaintClear(const FrameRecord& record, const FrameRecord::Command& clear,
                                const TargetView& target, const kol::IntRect& rows) {
    for (const kol::IntRect& area : record.GetAreas(clear)) {
        const kol::IntRect fill = Intersect(area, rows);
        for (std::int32_t y = fill.top; y < fill.bottom; ++y) {
            std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.stride;
            std::fill(row + fill.left, row + std::max(fill.left, fill.right), clear.color);
        }
    }
}

void CommandPainter::PaintDraw(const FrameRecord& record, const FrameRecord::Command& draw,
                               const TargetView& target, const kol::IntRect& rows) {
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
    const kol::IntRect& clip = state.clip;
    rasterizer_.Begin(program, target, clip.left, std::max(clip.top, rows.top),
                      std::min(clip.right, rows.right), std::min(clip.bottom, rows.bottom));
    const std::span<const ScreenVertex> vertices = record.GetVertices(draw);
    const bool wholeTarget = rows.top == 0 && rows.right == target.width && rows.bottom == target.height;
    // Drawn in pairs, which the rasterizer paints together where they are a quad's halves.
    std::optional<std::array<const ScreenVertex*, 3>> pending;
    for (const Triangle& triangle : record.GetTriangles(draw)) {
        const ScreenVertex& a = vertices[triangle[0]];
        const ScreenVertex& b = vertices[triangle[1]];
        const ScreenVertex& c = vertices[triangle[2]];
        if (!wholeTarget && MissesRows(a, b, c, rows)) {
            continue;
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
