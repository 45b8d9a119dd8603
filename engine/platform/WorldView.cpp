/*
 * Computes which part of the world the camera shows. SetUpFromWorld trims the world by the current
 * graphics set's margins, rounds it and passes it to SetRect. SetRect stores the size and centre
 * and resets the zoom and offset. GetVisibleRect derives the seen rectangle from the size, centre,
 * offset and zoom. Each setter stores its fields before firing the change event, so a sink that
 * calls GetVisibleRect sees the new state.
 */
#include "engine/platform/WorldView.h"

#include <cmath>

#include "engine/core/resources/PlatformSingleton.h"

namespace kol {

namespace {

// The graphics set's cut-offs are the shares of the world that lie outside
// what the set's art covers; half of each goes on either side.
FloatRect CutOffWorld(const FloatRect& world) {
    const GraphicsSet set = PlatformSingleton::GetInstance()->GetCurrentGraphicsSet();
    // Example: a world 1000 wide with marginX 0.2 loses 100 on each side, leaving 100..900.
    const float cutX = (world.right - world.left) * set.marginX / 2;
    const float cutY = (world.bottom - world.top) * set.marginY / 2;
    return FloatRect{world.left + cutX, world.top + cutY, world.right - cutX, world.bottom - cutY};
}

FloatRect ToFloatRect(const IntRect& rect) {
    return FloatRect{static_cast<float>(rect.left), static_cast<float>(rect.top),
                     static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
}

}  // namespace

void WorldView::CopyFieldsFrom(const WorldView& other) {
    worldRect_ = other.worldRect_;
    width_ = other.width_;
    height_ = other.height_;
    centreX_ = other.centreX_;
    centreY_ = other.centreY_;
    offsetX_ = other.offsetX_;
    offsetY_ = other.offsetY_;
    zoom_ = other.zoom_;
    pixelSnap_ = other.pixelSnap_;
}

void WorldView::SetUpFromWorld(const FloatRect& world) {
    // The trimmed and rounded rectangle is what GetWorldRect reports, not the rectangle passed in.
    worldRect_ = ToFloatRect(RoundRect(CutOffWorld(world)));
    SetRect(worldRect_);
}

void WorldView::SetRect(const FloatRect& rect) {
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    centreX_ = (rect.left + rect.right) / 2;
    centreY_ = (rect.top + rect.bottom) / 2;
    // With zoom 1 and no offset, the visible rectangle equals the given one.
    zoom_ = 1;
    offsetX_ = 0;
    offsetY_ = 0;
    NotifyChanged();
}

void WorldView::SetOffset(float x, float y) {
    offsetX_ = x;
    offsetY_ = y;
    NotifyChanged();
}

void WorldView::SetZoom(float zoom) {
    zoom_ = zoom;
    NotifyChanged();
}

void WorldView::SetPixelSnap(bool snap) {
    pixelSnap_ = snap;
    NotifyChanged();
}

FloatRect WorldView::GetVisibleRect() const {
    // Example: a viewed width of 800 at zoom 2 leaves 400 visible, centred on the same point.
    const float width = width_ / zoom_;
    const float height = height_ / zoom_;
    float left = offsetX_ + (centreX_ - width / 2);
    float top = offsetY_ + (centreY_ - height / 2);
    // floor(x + 0.5) rounds halves up, so a left of 10.5 becomes 11. The width is kept, so the
    // right edge moves with the left.
    if (pixelSnap_ && zoom_ == 1) {
        left = std::floor(left + 0.5f);
        top = std::floor(top + 0.5f);
    }
    return FloatRect{left, top, left + width, top + height};
}

}  // namespace kol
