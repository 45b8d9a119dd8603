#pragma once

#include "engine/platform/WorldProjection.h"

namespace kol {

class Renderer;

// Bits of the changes a renderer reports when its current projection changes.
inline constexpr int kWorldViewChanged = static_cast<int>(WorldProjectionChange::WorldView);
inline constexpr int kViewportChanged = static_cast<int>(WorldProjectionChange::Viewport);

// A listener of a renderer. Every event has an empty default.
class RendererEventSink {
public:
    virtual ~RendererEventSink() = default;

    virtual void OnBeginFrame(Renderer* /*renderer*/) {}
    // Drawing of the frame has ended.
    virtual void OnEndFrame(Renderer* /*renderer*/) {}
    // The current projection changed: kWorldViewChanged, kViewportChanged or both.
    virtual void OnWorldProjectionChanged(Renderer* /*renderer*/, int /*changes*/) {}
    // The global alpha or the origin is about to change.
    virtual void OnStateChanging(Renderer* /*renderer*/) {}
    // The frame is about to be counted as presented.
    virtual void OnPresent(Renderer* /*renderer*/) {}
};

}  // namespace kol
