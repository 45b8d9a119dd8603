#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/platform/WorldProjection.h"
#include "engine/render/Renderer.h"

namespace kol::impl {

// Makes a projection the renderer's current one while a screen draws, and
// gives the previous one back when the drawing ends.
class ProjectionScope {
public:
    ProjectionScope(Renderer& renderer, const RefCounterPtr<WorldProjection>& projection)
        : renderer_(renderer), previous_(renderer.SetWorldProjection(projection)) {}
    ~ProjectionScope() { renderer_.SetWorldProjection(previous_); }
    ProjectionScope(const ProjectionScope&) = delete;
    ProjectionScope& operator=(const ProjectionScope&) = delete;

private:
    Renderer& renderer_;
    RefCounterPtr<WorldProjection> previous_;
};

}  // namespace kol::impl
