#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/AspectRatioRule.h"

namespace kol {

class Viewport;
class WorldProjection;

class ViewportEventSink {
public:
    virtual ~ViewportEventSink() = default;
    virtual void OnViewportChanged(Viewport* /*sender*/) {}
};

// How the "window" keep-aspect mode behaves.
struct AspectRatioParams {
    // When set, "window" mode gives way to the fallback mode once the world and
    // the window differ in width or height by the shares below or more.
    bool limitViewToWindowDifference = true;
    float maxViewToWindowSizeDifX = 0.3f;
    float maxViewToWindowSizeDifY = 0.2f;
    KeepAspectRatio fallbackAspectRatio = KeepAspectRatio::Cut;
    // The point of both rectangles that "window" mode lines up (0.5: the centres).
    float alignmentX = 0.5f;
    float alignmentY = 0.5f;

    friend bool operator==(const AspectRatioParams&, const AspectRatioParams&) = default;
};

// Where a projection draws: a share of the window, or an area of a parent
// projection's world. Every change is reported to the sinks.
class Viewport : public EventSourceT<ViewportEventSink> {
public:
    Viewport();
    ~Viewport() override;

    // Takes the other viewport's fields, sharing its parent; the sinks stay
    // those of this viewport and hear nothing.
    void CopyFieldsFrom(const Viewport& other);

    KeepAspectRatio GetKeepAspectRatio() const { return keepAspectRatio_; }
    void SetKeepAspectRatio(KeepAspectRatio mode);

    const AspectRatioParams& GetAspectRatioParams() const { return params_; }
    void SetAspectRatioParams(const AspectRatioParams& params);

    // True: the viewport lies in the window area; false: in the parent area.
    bool IsWholeWindow() const { return wholeWindow_; }
    // Fractions of the window's width and height.
    const FloatRect& GetWindowArea() const { return windowArea_; }
    // Places the viewport in the window again.
    void SetWindowArea(const FloatRect& area);

    // Null when the viewport lies in the window.
    const RefCounterPtr<WorldProjection>& GetParentProjection() const { return parent_; }
    // In the parent's world units.
    const FloatRect& GetParentArea() const { return parentArea_; }
    // Nests the viewport in an area of the parent's world; a null parent
    // leaves the viewport nowhere.
    void SetParentArea(const RefCounterPtr<WorldProjection>& parent, const FloatRect& area);

private:
    void NotifyChanged() { Fire(&ViewportEventSink::OnViewportChanged, this); }

    KeepAspectRatio keepAspectRatio_ = KeepAspectRatio::Scale;
    AspectRatioParams params_;
    bool wholeWindow_ = true;
    FloatRect windowArea_{0, 0, 1, 1};
    RefCounterPtr<WorldProjection> parent_;
    FloatRect parentArea_;
};

}  // namespace kol
