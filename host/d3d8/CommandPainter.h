#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/Geometry.h"
#include "host/d3d8/FrameRecord.h"
#include "host/d3d8/Rasterizer.h"

namespace host::d3d8 {

class IDirect3DSurface8;

// Draws the commands of a frame record into a 32-bit surface with the rasterizer.
class CommandPainter {
public:
    // Draws the commands from the first on into the area of the target, and nowhere else;
    // commands that cannot reach the area are skipped before their triangles are set up.
    void Paint(const FrameRecord& record, std::size_t first, IDirect3DSurface8& target,
               const kol::IntRect& area);

private:
    void PaintClear(const FrameRecord& record, const FrameRecord::Command& clear, const TargetView& target,
                    const kol::IntRect& area);
    void PaintDraw(const FrameRecord& record, const FrameRecord::Command& draw, const TargetView& target,
                   const kol::IntRect& area);

    Rasterizer rasterizer_;
};

}  // namespace host::d3d8
