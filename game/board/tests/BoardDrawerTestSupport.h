/*
 * Turns what a recording renderer captured during a drawing step into sprite quads, so tests can
 * check where sprites landed and how they were turned. The raw vertex bytes of each recorded draw
 * are cut into fixed-size corners, then grouped in fours. Bounds and centre helpers then reduce a
 * quad to a rectangle or point.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/ui/testing/TObjectTestBed.h"

namespace Ombrion::testing {

// A corner of a drawn sprite quad: position and texture coordinates.
struct SpriteCorner {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
// The vertex bytes are copied straight into these structs, so the layout must be exactly five
// packed floats.
static_assert(sizeof(SpriteCorner) == 20);
// A drawn sprite quad and the turn the device gives it about its rotation centre.
struct DrawnQuad {
    std::vector<SpriteCorner> corners;
    float rotation = 0.0f;
    kol::FloatPoint rotationCentre;
};

// The sprite quads that a drawing step recorded, four corners each.
inline std::vector<DrawnQuad> RecordDrawnQuads(const kol::testing::TObjectTestBed& bed,
                                               const std::function<void()>& draw) {
    auto& renderer = static_cast<kol::testing::RecordingRenderer&>(*bed.GetContext().GetRenderer());
    // Drops draws left over from earlier steps, so only this step's output is read.
    renderer.draws.clear();
    renderer.BeginFrame();
    draw();
    renderer.EndFrame();
    std::vector<DrawnQuad> quads;
    for (const kol::testing::RecordedDraw& recorded : renderer.draws) {
        // Integer division drops a trailing part corner: 100 bytes give 5 corners.
        std::vector<SpriteCorner> corners(recorded.vertices.size() / sizeof(SpriteCorner));
        std::memcpy(corners.data(), recorded.vertices.data(), corners.size() * sizeof(SpriteCorner));
        // Groups corners in fours: 8 corners give 2 quads, and any trailing 1 to 3 corners are
        // dropped.
        for (size_t first = 0; first + 4 <= corners.size(); first += 4) {
            DrawnQuad quad;
            quad.corners.assign(corners.begin() + static_cast<std::ptrdiff_t>(first),
                                corners.begin() + static_cast<std::ptrdiff_t>(first + 4));
            // Every quad of one draw takes that draw's device rotation state.
            quad.rotation = recorded.state.rotation;
            quad.rotationCentre = {recorded.state.rotationCenterX, recorded.state.rotationCenterY};
            quads.push_back(std::move(quad));
        }
    }
    // Leaves the recorder empty for the next call.
    renderer.draws.clear();
    return quads;
}

inline kol::FloatRect QuadBounds(const DrawnQuad& quad) {
    const SpriteCorner& first = quad.corners.front();
    // Starting from the first corner instead of zero keeps the origin out of the bounds; the quad
    // needs at least one corner.
    kol::FloatRect bounds{first.x, first.y, first.x, first.y};
    for (const SpriteCorner& corner : quad.corners) {
        bounds.left = std::min(bounds.left, corner.x);
        bounds.top = std::min(bounds.top, corner.y);
        bounds.right = std::max(bounds.right, corner.x);
        bounds.bottom = std::max(bounds.bottom, corner.y);
    }
    return bounds;
}

inline kol::FloatPoint QuadCentre(const DrawnQuad& quad) {
    const kol::FloatRect bounds = QuadBounds(quad);
    // Corners spanning x 10 to 14 and y 0 to 8 give the centre (12, 4).
    return {(bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f};
}

}  // namespace Ombrion::testing
