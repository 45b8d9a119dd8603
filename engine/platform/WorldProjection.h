#pragma once

#include <cstdint>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Viewport.h"
#include "engine/platform/WorldView.h"

namespace kol {

class SettingsNode;
class Window;
class WorldProjection;

// What changed in a projection.
enum class WorldProjectionChange : int32_t {
    WorldView = 1,
    Viewport = 2,
};

class WorldProjectionEventSink {
public:
    virtual ~WorldProjectionEventSink() = default;
    virtual void OnWorldProjectionChanged(WorldProjection* /*sender*/, WorldProjectionChange /*change*/) {}
};

// The visible world rectangle and the window rectangle it is drawn into.
struct WorldMapping {
    FloatRect world;
    FloatRect window;

    friend bool operator==(const WorldMapping&, const WorldMapping&) = default;
};

// A pixel of the window.
struct WindowPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

// Maps a window pixel into the world and back, x and y independently; the
// way back truncates toward zero.
FloatPoint MapWindowToWorld(const WindowPoint& point, const WorldMapping& mapping);
WindowPoint MapWorldToWindow(const FloatPoint& point, const WorldMapping& mapping);

// Decides which rectangle of the world is visible in a window of a given size
// and where in the window it is drawn: a world view (the camera) and a
// viewport (the place and the keep-aspect rule). The answer for one window
// size is kept until the view or the viewport changes; each change is reported
// to the projection's sinks.
class WorldProjection : public RefCounter,
                        public EventSourceT<WorldProjectionEventSink>,
                        public WorldViewEventSink,
                        public ViewportEventSink {
public:
    explicit WorldProjection(const FloatRect& world);
    // A screen's projection: the world (0, 0, "Width", "Height") scaled by the
    // graphics set, "KeepAspectRatio" and the child "AspectRatioParams".
    explicit WorldProjection(SettingsNode& settings);
    // The other's view and viewport (sharing its parent), with sinks of its own.
    WorldProjection(const WorldProjection& other);
    WorldProjection& operator=(const WorldProjection&) = delete;

    WorldView& GetWorldView() { return view_; }
    const WorldView& GetWorldView() const { return view_; }
    Viewport& GetViewport() { return viewport_; }
    const Viewport& GetViewport() const { return viewport_; }

    // The visible world and the window rectangle for a window of the size.
    // False for an empty window or world, a failed parent, or a viewport
    // outside the window; then the rectangles are those of the last success.
    bool Compute(const IntSize& windowSize, FloatRect& visibleWorld, FloatRect& windowRect);
    // The mapping for the window's video mode; the unit square onto the unit
    // square when there is none.
    WorldMapping GetMapping(const Window& window);

    void OnWorldViewChanged(WorldView* sender) override;
    void OnViewportChanged(Viewport* sender) override;

private:
    // The viewport's rectangle in the window and the world it shows, before
    // the keep-aspect rule; false when there is none.
    bool GetPlacement(const IntSize& windowSize, FloatRect& windowRect, FloatRect& world);
    void ApplyKeepAspectRatio(KeepAspectRatio mode, FloatRect& windowRect, FloatRect& world) const;
    void ApplyWindowMode(FloatRect& windowRect, FloatRect& world) const;
    void ClearCache();
    void SubscribeToViewAndViewport();

    WorldView view_;
    Viewport viewport_;

    IntSize cachedSize_;
    WorldMapping cached_;
    // A nested viewport's answer holds only while its parent answers the same.
    WorldMapping cachedParent_;

    EventSubscription viewSubscription_;
    EventSubscription viewportSubscription_;
};

}  // namespace kol
