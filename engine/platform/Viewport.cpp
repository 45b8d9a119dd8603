/*
 * Holds where a projection draws and fires OnViewportChanged after every setter. wholeWindow_
 * picks the window area or the parent area, and each placement setter switches it.
 */
#include "engine/platform/Viewport.h"

#include "engine/platform/WorldProjection.h"

namespace kol {

Viewport::Viewport() = default;

// Here the parent projection's type is complete, so the parent can be released.
Viewport::~Viewport() = default;

void Viewport::CopyFieldsFrom(const Viewport& other) {
    keepAspectRatio_ = other.keepAspectRatio_;
    params_ = other.params_;
    wholeWindow_ = other.wholeWindow_;
    windowArea_ = other.windowArea_;
    parent_ = other.parent_;
    parentArea_ = other.parentArea_;
}

void Viewport::SetKeepAspectRatio(KeepAspectRatio mode) {
    keepAspectRatio_ = mode;
    NotifyChanged();
}

void Viewport::SetAspectRatioParams(const AspectRatioParams& params) {
    params_ = params;
    NotifyChanged();
}

void Viewport::SetWindowArea(const FloatRect& area) {
    wholeWindow_ = true;
    windowArea_ = area;
    // Releasing the parent makes GetParentProjection null in window mode; the old parent area
    // stays stored, unused.
    parent_.Reset();
    NotifyChanged();
}

void Viewport::SetParentArea(const RefCounterPtr<WorldProjection>& parent, const FloatRect& area) {
    wholeWindow_ = false;
    parent_ = parent;
    parentArea_ = area;
    NotifyChanged();
}

}  // namespace kol
