/*
 * Supplies the track lists of timeline sprites, and picking and dragging for a sprite over a
 * capable graphic. Pick and Drag both map between window and world through the context screen's
 * world projection, and both do nothing while the object is not pickable or has no context.
 */
#include "engine/ui/TimelineObject.h"

#include <cmath>

#include "engine/screens/Screen.h"

namespace kol {

namespace {

// The placement slot a drag moves.
constexpr int kDragPositionSlot = 1;

}  // namespace

void TimelineSprite::GetSupportedTracks(std::vector<int>& tracks) const {
    tracks.insert(tracks.end(), {kPositionTrack, kPivotTrack, kRotationTrack, kScaleTrack, kAlphaTrack});
    // Only sprites of two frames or more take the sprite-frame track, so a one-frame sprite's
    // sprite-frame key frames are dropped when they are added.
    if (GetFrameCount() >= 2) {
        tracks.push_back(kSpriteFrameTrack);
    }
}

TimelineSpriteCapableGraphic::TimelineSpriteCapableGraphic(const RefCounterPtr<CapableGraphic>& graphic,
                                                           Screen* context)
    : graphic_(graphic), context_(context) {}

void TimelineSpriteCapableGraphic::GetSupportedTracks(std::vector<int>& tracks) const {
    // No pivot and no sprite-frame track, whatever the graphic holds.
    tracks.insert(tracks.end(), {kPositionTrack, kRotationTrack, kScaleTrack, kAlphaTrack});
}

bool TimelineSpriteCapableGraphic::Pick(const WindowPoint& point, int& distance, FloatPoint& position) {
    if (!pickable_ || context_ == nullptr) {
        return false;
    }
    const FloatRect bounds = graphic_->GetBounds(true);
    // The distance is measured to the centre of the graphic's bounds mapped into the window: a
    // point 3 px right of it and 4 px down gives 5.
    const FloatPoint center{(bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f};
    const WindowPoint centerInWindow = MapWorldToWindow(center, GetMapping());
    const float dx = static_cast<float>(point.x - centerInWindow.x);
    const float dy = static_cast<float>(point.y - centerInWindow.y);
    // The cast truncates, so a distance of 5.9 reports 5.
    distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // The reported position is the drag slot, the same one Drag writes.
    position = graphic_->GetPlacement().positions[kDragPositionSlot];
    return true;
}

void TimelineSpriteCapableGraphic::Drag(const FloatPoint& startPosition, const WindowPoint& startPoint,
                                        const WindowPoint& currentPoint) {
    if (!pickable_ || context_ == nullptr) {
        return;
    }
    const WorldMapping mapping = GetMapping();
    const FloatPoint start = MapWindowToWorld(startPoint, mapping);
    const FloatPoint current = MapWindowToWorld(currentPoint, mapping);
    // The start position plus the pointer's movement in world space: start (10, 10) and a pointer
    // moved from world (100, 50) to (104, 47) give (14, 7).
    graphic_->GetPlacement().positions[kDragPositionSlot] = {startPosition.x + current.x - start.x,
                                                             startPosition.y + current.y - start.y};
    NotifyChanged();
}

WorldMapping TimelineSpriteCapableGraphic::GetMapping() const {
    // Dereferences the context, so it is only reached after the null-context checks.
    return context_->GetWorldProjection()->GetMapping(*context_->GetContext().GetWindow());
}

}  // namespace kol
