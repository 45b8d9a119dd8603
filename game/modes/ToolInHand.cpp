/*
 * Handles a tool image dragged out of its slot. StartPress records where the press began, Take
 * shows the slot's grab image at the slot's position and marks the state as dragging,
 * FollowPointer moves that image under the pointer and notes movement past the threshold, and
 * PutDown hides it and returns the kind. While a tool is held, ClaimHit claims pointer hits above
 * everything, and each game screen event draws the grab image in the world projection.
 */
#include "game/modes/ToolInHand.h"

#include <cstdlib>
#include <limits>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/ui/FloatPair.h"
#include "game/board/field/ScaleByWorldFactor.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

namespace {

constexpr const char* kGameSettings = "project/Game";
// The form factor of the desktop, where the image in hand stays under the pointer.
constexpr int kDesktopFormFactor = 0;

void ClearAnchors(kol::ObjectPlacement& placement) {
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
}

// None, or a text that is not two numbers separated by a comma, is (0, 0).
kol::FloatPoint ReadFingerOffset() {
    kol::FloatPoint offset;
    // A setting that fails to parse gives a zero offset; a valid one is scaled by the world
    // factor.
    if (!kol::ParseFloatPair(kol::GetSettings(kGameSettings)->GetString("FingerOffset", ""), offset)) {
        return {};
    }
    return ScaleByWorldFactor(offset);
}

}  // namespace

bool IsPlayerLeftHanded() {
    const kol::RefCounterPtr<kol::Player>& player = kol::PlayerManager::GetInstance()->GetActivePlayer();
    // With no active player, the player counts as right-handed.
    return player && player->IsLeftHanded();
}

ToolInHand::ToolInHand(GameScreen& screen, GameState& state)
    : screen_(screen),
      state_(state),
      fingerOffset_(ReadFingerOffset()),
      screenSubscription_(screen, static_cast<GameScreenEventSink*>(this)) {}

ToolInHand::~ToolInHand() {
    // Clears the flag so the state is not left dragging when the object is destroyed while holding
    // a tool.
    state_.SetToolDragged(false);
}

void ToolInHand::StartPress(const kol::WindowPoint& point) {
    moved_ = false;
    pressPoint_ = point;
}

void ToolInHand::Take(int32_t kind, const ToolSlotView& slot) {
    kind_ = kind;
    slot_ = &slot;
    if (const kol::RefCounterPtr<kol::TImage>& grab = slot.GetGrab()) {
        kol::ObjectPlacement& placement = grab->GetSprite()->GetPlacement();
        ClearAnchors(placement);
        // Positions and translations are zeroed so the grab image appears exactly at the slot
        // image's anchored position.
        placement.positions = {};
        placement.translations = {};
        placement.positions[0] = slot.GetActive()->GetSprite()->GetPlacement().GetAnchoredPosition();
        grab->SetEnabled(true);
    }
    state_.SetToolDragged(true);
}

void ToolInHand::FollowPointer(const kol::WindowPoint& point) {
    if (IsEmpty()) {
        return;
    }
    if (const kol::RefCounterPtr<kol::TImage>& grab = slot_->GetGrab()) {
        kol::ObjectPlacement& placement = grab->GetSprite()->GetPlacement();
        ClearAnchors(placement);
        // The pointer is mapped from window pixels to screen coordinates.
        placement.positions[0] =
            MapWindowPointToScreen(screen_, {static_cast<float>(point.x), static_cast<float>(point.y)});
        // Translation 3 holds the finger offset; Take left the other translations at zero.
        placement.translations[3] = GetFingerOffset();
    }
    // Each axis is tested separately. moved_ is reset only by StartPress, so it stays true after
    // the pointer comes back.
    if (std::abs(point.x - pressPoint_.x) >= kMoveThreshold ||
        std::abs(point.y - pressPoint_.y) >= kMoveThreshold) {
        moved_ = true;
    }
}

int32_t ToolInHand::PutDown() {
    if (IsEmpty()) {
        return -1;
    }
    const int32_t kind = kind_;
    // The kind is cleared first, then the image is hidden and the slot dropped.
    kind_ = -1;
    if (const kol::RefCounterPtr<kol::TImage>& grab = slot_->GetGrab()) {
        grab->SetEnabled(false);
    }
    slot_ = nullptr;
    state_.SetToolDragged(false);
    return kind;
}

void ToolInHand::ClaimHit(kol::MouseInputEvent& event) const {
    if (!IsEmpty()) {
        constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
        // The maximum values place this hit above any other candidate.
        event.ClaimHit({kTop, kTop, kTop}, kHitName, "TImage");
    }
}

void ToolInHand::OnGameScreenEvent(GameScreen& /*screen*/) {
    if (IsEmpty()) {
        return;
    }
    if (const kol::RefCounterPtr<kol::TImage>& grab = slot_->GetGrab()) {
        // The grab image is drawn in the world projection for the duration of this scope.
        const kol::impl::ProjectionScope projection(*screen_.GetContext().GetRenderer(),
                                                    screen_.GetWorldProjection());
        grab->Draw();
    }
}

kol::FloatPoint ToolInHand::GetFingerOffset() const {
    // On the desktop form factor there is no offset. Elsewhere, an offset of (30, -40) becomes
    // (-30, -40) for right-handed players and (30, -40) for left-handed ones.
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kDesktopFormFactor) {
        return {};
    }
    return {IsPlayerLeftHanded() ? fingerOffset_.x : -fingerOffset_.x, fingerOffset_.y};
}

}  // namespace Ombrion
