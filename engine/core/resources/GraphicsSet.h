#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"

namespace kol {

// One set of the game's graphics, made for a range of displays: the images
// under its source folder, drawn at its scale.
struct GraphicsSet {
    std::string name;
    // The folder inserted after a leading "gfx" folder of resource paths.
    std::string source;
    float scale = 1.0f;
    // The form factors ("PC", "M1", "M2") the set is meant for; empty means all.
    std::vector<std::string> formFactors;
    // The display size the set is made for.
    IntSize resolution;
    // When set, the set suits only displays within the inclusive range below.
    bool hasLimits = false;
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    int32_t maximumWidth = 0;
    int32_t maximumHeight = 0;
    // The share of the game world's width and height that lies outside the
    // set's resolution at its scale, (world - resolution / scale) / world;
    // the world projection cuts the world view there.
    float marginX = 0.0f;
    float marginY = 0.0f;

    friend bool operator==(const GraphicsSet&, const GraphicsSet&) = default;
};

}  // namespace kol
