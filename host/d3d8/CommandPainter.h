#pragma once

#include <cstddef>

#include "engine/core/base/Geometry.h"
#include "host/d3d8/FrameRecord.h"
#include "host/d3d8/Rasterizer.h"

namespace host::d3d8 {

class IDirect3DSurface8;

// Draws the commands of a frame record into a 32-bit surface with the rasterizer.
class CommandPainter {
public:
    // Draws the commands from the first on, the ones that reach the area, inside the area's rows
    // from the target's left edge up to the area's right edge. The rasterizer starts the walks of
    // a span (texels, colours) at the span's first pixel, so a clip that cut spans on the left
    // would change what they paint: spans start where they start when the whole target is drawn.
    void Paint(const FrameRecord& record, std::size_t first, IDirect3DSurface8& target,
               const kol::IntRect& area);

private:
    void PaintClear(const FrameRecord& record, const FrameRecord::Command& clear, const TargetView& target,
                    const kol::IntRect& rows);
    void PaintDraw(const FrameRecord& record, const FrameRecord::Command& draw, const TargetView& target,
                   const kol::IntRect& rows);

    Rasterizer rasterizer_;
};

}  // namespace host::d3d8
