#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/platform/WorldProjection.h"
#include "game/modes/GameScreen.h"
#include "game/modes/GameScreenEventSink.h"
#include "game/modes/ToolSlotView.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The active player holds the device in the left hand.
bool IsPlayerLeftHanded();

// The tool the player carries from the tools panel. Its slot's image in hand
// (where the layout has one) stands on the slot's ready image when the tool
// is taken, then follows the pointer, drawn over the whole game screen; on a
// touch screen it stands off the finger by "FingerOffset" of "project/Game"
// (two numbers in world units), on the side away from the hand, where the
// finger does not hide it. The game state knows while a tool is carried.
class ToolInHand : public GameScreenEventSink {
public:
    // A pointer that leaves this box around its press has moved the tool.
    static constexpr int32_t kMoveThreshold = 5;
    // The name of the hit the tool in hand claims.
    static constexpr const char* kHitName = "ToolInHand";

    // The screen and the state outlive it.
    ToolInHand(GameScreen& screen, GameState& state);
    ~ToolInHand() override;
    ToolInHand(const ToolInHand&) = delete;
    ToolInHand& operator=(const ToolInHand&) = delete;

    // -1 for none.
    int32_t GetKind() const { return kind_; }
    bool IsEmpty() const { return kind_ < 0; }
    // The pointer left the box around the press, or the tool stayed in hand
    // through a release.
    bool HasMoved() const { return moved_; }

    // A press of the empty hand: moves are measured from its point.
    void StartPress(const kol::WindowPoint& point);
    // The slot outlives the hand's hold of it.
    void Take(int32_t kind, const ToolSlotView& slot);
    // A tool picked up by a click stays in hand through the click's release:
    // the next release lets it go.
    void KeepThroughRelease() { moved_ = true; }
    void FollowPointer(const kol::WindowPoint& point);
    // Empties the hand and answers the kind it held, -1 for none.
    int32_t PutDown();
    // The tool in hand lies over everything: it claims the pointer, so that
    // the click that lets it go neither selects a ball nor presses a button.
    void ClaimHit(kol::MouseInputEvent& event) const;

    void OnGameScreenEvent(GameScreen& screen) override;

private:
    kol::FloatPoint GetFingerOffset() const;

    GameScreen& screen_;
    GameState& state_;
    kol::FloatPoint fingerOffset_;
    int32_t kind_ = -1;
    const ToolSlotView* slot_ = nullptr;
    kol::WindowPoint pressPoint_;
    bool moved_ = false;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
