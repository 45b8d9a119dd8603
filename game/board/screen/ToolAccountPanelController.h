#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/TooltipController.h"
#include "game/board/screen/TutorialPopupHost.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// The bonus account of a mode screen, the money that pays for tools: a
// balance that counts toward the account, a coin image of the account's coin
// level, a coin twinkle at random pauses, a lock that closes once the level's
// bonus-pay time is over, and a not-enough-money effect with a how-to-play
// popup (once per player) when a tool is refused.
//
// Objects: "BonusAccount" anywhere in the screen's tree, and in it the text
// "BonusMoney", the particle emitters "CoinG" and "NotEnoughMoney", the image
// "Coin" (a direct child: a new coin image takes its place in the panel's
// list; its "Sprite{ff}", or "Source{ff}" on the form factor with index 2,
// ends with the coin level + 1) and the image "TimeLock", whose
// "AnimationScreen" and "Animation" name its timeline. Keys of the panel:
// "Properties/AccountChangeTime" (1: a new value is reached within so many
// seconds), "Properties/AccountChangeSpeed" (100: the lowest counting speed
// per second), "Properties/TwinkleDelayMin" and "Properties/TwinkleDelayMax"
// (0 and 10 seconds).
class ToolAccountPanelController : public GameStateEventSink, public kol::TooltipControllerListener {
    class IncomingTrails;

public:
    // The target of a trail that flies bonus money into the account: the
    // centre of the balance text in window pixels. While it is attached, its
    // amount is held back from the shown balance. It may outlive the panel.
    class Binding : public UIBinding {
    public:
        // An amount beyond the signed 64-bit range counts as the largest one.
        Binding(const ToolAccountPanelController& panel, uint64_t amount);
        // A binding that goes while attached no longer holds its amount back.
        ~Binding() override;

        kol::FloatPoint GetPosition() const override;
        // Answers -1: the binding is its own token.
        int Attach() override;
        void Detach(int token) override;

        int64_t GetAmount() const { return amount_; }

    private:
        kol::RefCounterPtr<PositionBindingTObject> target_;
        kol::RefCounterPtr<IncomingTrails> incoming_;
        int64_t amount_;
    };

    // The panel of the mode (1 the tournament, else the adventure) on the
    // screen; the screen and the host outlive it. Throws the object-not-found
    // error when an object above is missing, and what the animation library
    // throws when the lock's "AnimationScreen" names none.
    ToolAccountPanelController(kol::TScreen& screen, TutorialPopupHost& tutorials,
                               const kol::RefCounterPtr<GameState>& state, int32_t mode);
    ~ToolAccountPanelController() override;
    ToolAccountPanelController(const ToolAccountPanelController&) = delete;
    ToolAccountPanelController& operator=(const ToolAccountPanelController&) = delete;

    // At every level start: the balance shows the account at once, and no
    // trail holds anything back any more.
    void ResetToAccount();
    // One frame; while not active only the tooltip is looked after.
    void Update(float seconds, bool active);

    int64_t GetShownBalance() const { return shownBalance_; }
    // The sum of the amounts of the trails still flying to the panel.
    int64_t GetIncomingAmount() const;
    // The counting speed of the change under way, per second.
    float GetCurrentSpeed() const { return currentSpeed_; }
    // -1 until the first coin image was made.
    int32_t GetShownCoin() const { return shownCoin_; }
    float GetTimeToNextTwinkle() const { return nextTwinkle_; }
    // Null when the lock's timeline has no animation of the name.
    kol::TimelineAnimation* GetLockAnimation() const { return lockAnimation_.Get(); }
    // Drawn by the screen after its panels; null on the form factor with index 2.
    kol::TooltipController* GetTooltipController() const { return tooltipController_.Get(); }

    void OnToolRefused(GameState& state, int32_t toolKind) override;
    bool HasTooltipAt(const kol::FloatPoint& world) override;
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

private:
    void ReadSettings();
    void FindChildren();
    void BuildLockAnimation();
    void DrawNextTwinkleDelay();

    int64_t GetTargetBalance() const;
    void CountTowardTarget(float seconds);
    void ShowBalance() const;
    void UpdateCoinImage();
    void UpdateLock(float seconds) const;
    void UpdateTwinkle(float seconds);
    void ShowNotEnoughMoneyTutorial();

    kol::TScreen* screen_;
    TutorialPopupHost* tutorials_;
    kol::RefCounterPtr<GameState> state_;
    int32_t mode_;
    bool active_ = false;
    int64_t shownBalance_ = 0;
    // The part of a unit that the counting has moved but not yet shown: the
    // next frame goes on from it, so that a step below a unit a frame, at a
    // high frame rate, still adds up.
    double countRemainder_ = 0.0;
    float changeTime_ = 1.0f;
    float changeSpeed_ = 100.0f;
    float currentSpeed_ = 100.0f;
    float twinkleDelayMin_ = 0.0f;
    float twinkleDelayMax_ = 10.0f;
    float nextTwinkle_ = 0.0f;
    kol::RefCounterPtr<kol::TObject> panel_;
    kol::RefCounterPtr<kol::TText> money_;
    kol::RefCounterPtr<kol::TParticleEmitter> twinkle_;
    kol::RefCounterPtr<kol::TParticleEmitter> notEnoughMoney_;
    kol::RefCounterPtr<kol::TObject> coin_;
    kol::RefCounterPtr<kol::TObject> lock_;
    kol::RefCounterPtr<kol::TimelineAnimation> lockAnimation_;
    int32_t shownCoin_ = -1;
    kol::RefCounterPtr<IncomingTrails> incoming_;
    kol::RefCounterPtr<kol::TooltipController> tooltipController_;
    kol::FloatRect moneyRect_;
    kol::EventSubscription stateSubscription_;
};

}  // namespace Ombrion
