#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"

namespace kol {

class WorldView;

class WorldViewEventSink {
public:
    virtual ~WorldViewEventSink() = default;
    virtual void OnWorldViewChanged(WorldView* /*sender*/) {}
};

// The camera on the world: which area of the world rectangle is seen, moved by
// an offset and magnified by a zoom. Every change is reported to the sinks.
class WorldView : public EventSourceT<WorldViewEventSink> {
public:
    WorldView() = default;

    // Takes the other view's fields; the sinks stay those of this view and hear nothing.
    void CopyFieldsFrom(const WorldView& other);

    // Shrinks the rectangle by the current graphics set's world cut-off
    // fractions, rounds it to whole units and views it (SetRect).
    void SetUpFromWorld(const FloatRect& world);
    // Views the whole rectangle: zoom 1, no offset.
    void SetRect(const FloatRect& rect);

    void SetOffset(float x, float y);
    // The visible area is the viewed size divided by the zoom.
    void SetZoom(float zoom);
    // While on, a view at zoom 1 starts at whole units.
    void SetPixelSnap(bool snap);

    const FloatRect& GetWorldRect() const { return worldRect_; }
    float GetZoom() const { return zoom_; }
    FloatRect GetVisibleRect() const;

private:
    void NotifyChanged() { Fire(&WorldViewEventSink::OnWorldViewChanged, this); }

    FloatRect worldRect_;
    float width_ = 0;
    float height_ = 0;
    float centreX_ = 0;
    float centreY_ = 0;
    float offsetX_ = 0;
    float offsetY_ = 0;
    float zoom_ = 1;
    bool pixelSnap_ = true;
};

}  // namespace kol
