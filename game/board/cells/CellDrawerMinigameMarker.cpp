/*
 * Drives a minigame marker sprite and its particle emitter, both found on the board screen under
 * one name. Construction records the sprite's starting vertical translation and reads its move
 * speeds from the sprite's settings. It also holds every cell of the field, so the board waits for
 * the marker. Each update pins both objects to the anchor point in screen space, then MoveMarker
 * slides the sprite's translation toward zero. On arrival ArriveInPlace releases the cells and
 * shows the emitter. StopEffects turns the speed negative, so later updates slide the marker back
 * to its starting offset.
 */
#include "game/board/cells/CellDrawerMinigameMarker.h"

#include <algorithm>

#include "engine/graphics/ObjectPlacement.h"
#include "engine/ui/TObjectList.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

// Used for both lookups; the type of the output reference decides which object each one finds.
constexpr const char* kMarkerName = "MinigameMarker";

// Anchors cleared and the positions replaced by the point; the translations
// (the slide) stay.
void PlaceAt(kol::ObjectPlacement& placement, const kol::FloatPoint& point) {
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.anchorProvider = nullptr;
    placement.positions = {};
    placement.positions[0] = point;
}

}  // namespace

CellDrawerMinigameMarker::CellDrawerMinigameMarker(const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context), anchor_{static_cast<float>(context->GetField().GetWidth()) * 0.5f, 2.5f} {
    const kol::TObjectList& objects = context->GetScreen().GetObjects();
    objects.FindObjectRecursive(kMarkerName, marker_);
    objects.FindObjectRecursive(kMarkerName, emitter_);
    if (marker_) {
        // Recorded before any movement, e.g. -120; moving in raises the offset from there toward
        // 0.
        startOffset_ = GetOffset();
        moveInSpeed_ = marker_->GetSettings()->GetFloat("MoveInSpeed", 0.0f);
        moveOutSpeed_ = marker_->GetSettings()->GetFloat("MoveOutSpeed", 0.0f);
        speed_ = moveInSpeed_;
    }
    const Field& field = context->GetField();
    // Every cell stays held until ArriveInPlace releases them all.
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            HoldCell({x, y});
        }
    }
}

float CellDrawerMinigameMarker::GetOffset() const {
    // The offset is the y sum of all translations, not only the first.
    return kol::SumPlacementOffsets(marker_->GetSprite()->GetPlacement().translations).y;
}

void CellDrawerMinigameMarker::SetOffset(float offset) {
    // Shifts only the first translation by the difference, so that the sum becomes the requested
    // offset: a sum of -120 and a target of -90 adds 30.
    marker_->GetSprite()->GetPlacement().translations[0].y += offset - GetOffset();
}

bool CellDrawerMinigameMarker::Update(float dt) {
    if (!marker_) {
        // Without the sprite the held cells go back at once, so the board is not blocked.
        ReleaseHeldCells();
        return false;
    }
    const kol::FloatPoint point = GetContext()->CellToScreen(anchor_);
    // Called every frame: anchors and positions are reset to the point, while the translations
    // keep the slide.
    PlaceAt(marker_->GetSprite()->GetPlacement(), point);
    MoveMarker(dt);
    if (emitter_) {
        PlaceEmitter(point, dt);
    }
    return true;
}

void CellDrawerMinigameMarker::MoveMarker(float dt) {
    const float offset = GetOffset();
    if (!inPlace_) {
        // A zero or negative speed, or a marker already at or below its place, arrives at once.
        if (speed_ <= 0.0f || offset >= 0.0f) {
            ArriveInPlace();
            return;
        }
        // Offset -120, speed 200 and dt 0.1 give -100; the result is clamped so it never passes 0.
        const float moved = std::min(offset + speed_ * dt, 0.0f);
        SetOffset(moved);
        if (moved >= 0.0f) {
            ArriveInPlace();
        }
        return;
    }
    // A positive speed does nothing once in place; only the negative speed set by StopEffects
    // moves the marker again.
    if (speed_ < 0.0f && offset > startOffset_) {
        // Moving out stops where the marker started.
        SetOffset(std::max(offset + speed_ * dt, startOffset_));
    }
}

void CellDrawerMinigameMarker::ArriveInPlace() {
    inPlace_ = true;
    emitterShown_ = true;
    ReleaseHeldCells();
}

void CellDrawerMinigameMarker::PlaceEmitter(const kol::FloatPoint& point, float dt) {
    PlaceAt(emitter_->GetEmitter().GetPlacement(), point);
    emitter_->Update(dt);
}

void CellDrawerMinigameMarker::Draw() {
    if (!marker_) {
        return;
    }
    marker_->Draw();
    if (emitter_ && emitterShown_) {
        emitter_->Draw();
    }
}

void CellDrawerMinigameMarker::StopEffects() {
    // Marks the marker in place so that MoveMarker takes the moving-out branch.
    inPlace_ = true;
    emitterShown_ = false;
    speed_ = -moveOutSpeed_;
}

}  // namespace Ombrion
