#pragma once

#include <cstdint>

#include "game/modes/FreeplayGrid.h"

namespace Ombrion {

// The sideways scroll of the freeplay chooser's grid: the first visible
// column (the position), and the page offset in pixels that is left of a
// slide towards it. A scroll jumps the position at once and leaves an offset
// that keeps the thumbnails where they were; the offset then runs back to 0.
// While the marker is dragged the offset follows the pointer instead.
class FreeplayScroll {
public:
    // Within this of 0 an offset counts as 0 when its sign is taken.
    static constexpr float kDeadZone = 0.00001f;

    // columnStep: pixels between two columns (above 0); bulletStep: pixels
    // between two bullets, which the marker moves per page (above 0);
    // slideTime: seconds of a page slide (0 or below: at once).
    FreeplayScroll(const FreeplayGrid& grid, float columnStep, float bulletStep, float slideTime);

    const FreeplayGrid& GetGrid() const { return grid_; }
    int32_t GetPosition() const { return position_; }
    float GetPageOffset() const { return pageOffset_; }
    // -1, 0 or +1: the way the offset runs.
    float GetDirection() const { return direction_; }
    float GetSpeed() const { return speed_; }
    bool IsSliding() const { return pageOffset_ != 0.0f; }

    bool CanScrollBack() const { return position_ > 0; }
    bool CanScrollOn() const { return position_ <= grid_.GetPositionCount() - 2; }

    // Moves the position by delta columns within the positions; the page
    // offset takes up the jump and starts running back to 0.
    void ScrollBy(int32_t delta);
    // One frame of the slide; a drag holds the offset where it is.
    void Advance(float seconds, bool dragging);

    // The marker's x measured like the bullets' (GetBulletX): on the bullet
    // of the page at the position, or where a running drag holds it.
    float GetMarkerX() const { return grid_.GetBulletX(0, bulletStep_) + markerX_; }
    // The marker dragged dx pixels from where it stood at the position when the
    // drag began, never past the first or the last bullet; the grid follows.
    void DragMarker(float dx);
    // The page whose bullet is nearest to the dragged marker comes into view.
    void DropMarker();

private:
    static float SignOf(float value);
    // A position is a column: the marker moves a column's share of a bullet step.
    float GetMarkerStep() const { return bulletStep_ / static_cast<float>(grid_.GetColumnsShown()); }
    void PlaceMarker() { markerX_ = static_cast<float>(position_) * GetMarkerStep(); }

    FreeplayGrid grid_;
    float columnStep_;
    float bulletStep_;
    float slideTime_;
    int32_t position_ = 0;
    float pageOffset_ = 0.0f;
    float direction_ = 0.0f;
    float speed_ = 0.0f;
    // From the first bullet.
    float markerX_ = 0.0f;
};

}  // namespace Ombrion
