#pragma once

#include <vector>

#include "game/rules/CellPosition.h"
#include "game/rules/ContouredImage.h"

namespace Ombrion {

// Traces the outlines of the set pixels of an image by Moore-neighbour
// tracing, clockwise on screen. Every outline starts at a pixel with a clear
// pixel beside it, scanning rows from the top; pixels in the image's first or
// last row or column never start one, though a trace may pass through them.
class OutlineTracer {
public:
    using Outline = std::vector<CellPosition>;

    explicit OutlineTracer(const ContouredImage& image);

    // The outlines in the order their start pixels were met; each lists the
    // pixels in tracing order, the start pixel once.
    const std::vector<Outline>& GetOutlines() const { return outlines_; }

private:
    std::vector<Outline> outlines_;
};

}  // namespace Ombrion
