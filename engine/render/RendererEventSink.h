#pragma once

namespace kol {

class Renderer;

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
