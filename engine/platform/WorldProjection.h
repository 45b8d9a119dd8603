#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

class WorldView;
class WorldProjection;

// Change codes of WorldProjectionEventSink::OnWorldProjectionChanged.
inline constexpr int kWorldViewChanged = 1;
inline constexpr int kViewportChanged = 2;

class WorldViewEventSink {
public:
    virtual ~WorldViewEventSink() = default;
    virtual void OnWorldViewChanged(WorldView* /*view*/) {}
};

class WorldProjectionEventSink {
public:
    virtual ~WorldProjectionEventSink() = default;
    // changes: kWorldViewChanged, kViewportChanged or both.
    virtual void OnWorldProjectionChanged(WorldProjection* /*projection*/, int /*changes*/) {}
};

// The camera on the world: which area of it is seen.
class WorldView : public EventSourceT<WorldViewEventSink> {
public:
    // Sees the whole rectangle: zoom 1, no offset; fires OnWorldViewChanged.
    void SetRect(const FloatRect& rect);
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    FloatPoint GetCenter() const { return center_; }

private:
    float width_ = 0;
    float height_ = 0;
    FloatPoint center_;
};

// Decides which rectangle of the world is drawn onto which rectangle of the window.
class WorldProjection : public RefCounter,
                        public EventSourceT<WorldProjectionEventSink>,
                        public WorldViewEventSink {
public:
    explicit WorldProjection(const FloatRect& worldRect);
    ~WorldProjection() override;
    WorldProjection(const WorldProjection&) = delete;
    WorldProjection& operator=(const WorldProjection&) = delete;

    WorldView& GetWorldView() { return worldView_; }
    const WorldView& GetWorldView() const { return worldView_; }

    void OnWorldViewChanged(WorldView* view) override;

private:
    WorldView worldView_;
};

}  // namespace kol
