#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/FadingEffects.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSound.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TooltipController.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"
#include "game/ui/TrailEffectEventSink.h"
#include "game/ui/TrailEffects.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// The time bar of timed play on a mode screen: the bar empties as the level's
// time passes, its first part showing the time the time tool gave back; from
// the warning share of the time on, the "RunningOut" effect shows and its
// sound ticks until the level is solved or lost. The time tool's gift flies
// to the bar on the panel's own trails, and the bar holds still until every
// one of them has arrived.
//
// Objects: "Time" anywhere in the screen's tree (a panel, whose
// "Properties/ProgressChangeSpeed" is the bar's speed in shares a second, 1
// by default), and in it the images "TimeProgress" and "ExtraTimeProgress"
// (required), the particle emitters "RunningOut", "BonusTime" and
// "BonusTimeUp", the flying text "ScoreBonus" and the sound "RunningOut"
// (each optional). Tuning: "project/Game/TimeRunningOutWarning" (0.5) and
// "project/Game/Tools/Time" "IncreaseAmount" and "UpgradeIncreaseAmount"
// (0.333 each). The trails read the screen's "Properties" (see TrailEffects).
class TimePanelController : public GameStateEventSink,
                            public kol::TooltipControllerListener,
                            public TrailEffectEventSink {
public:
    // The panel of the mode (1 the tournament, else the adventure) on the
    // screen, which outlives it. Throws the engine's object-not-found error
    // without "Time", "TimeProgress" or "ExtraTimeProgress".
    TimePanelController(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state, int32_t mode);
    ~TimePanelController() override;
    TimePanelController(const TimePanelController&) = delete;
    TimePanelController& operator=(const TimePanelController&) = delete;

    // At every level start: the bar fills again from empty, the warning goes.
    void ResetForLevel();
    // One frame; without follow only the tooltip is looked after.
    void Update(float seconds, bool follow);
    // The trails, the flying texts and the tooltip, over everything else.
    void Draw();
    // Gives the level back its share of the time limit and flies the gift
    // from the window point to the bar.
    void UseTimeTool(const kol::FloatPoint& windowPoint, bool upgraded);
    // The bar, for a popup that points at it.
    kol::RefCounterPtr<UIBinding> MakeBinding() const;

    float GetShownShare() const { return shownShare_; }
    int GetTimeTrailsInFlight() const { return timeTrailsInFlight_; }
    bool IsWarning() const { return warning_; }
    TrailEffects& GetTrails() { return trails_; }
    const kol::FadingEffectList& GetFlyingTexts() const { return flyingTexts_; }
    kol::TooltipController* GetTooltipController() const { return tooltipController_.Get(); }

    void OnTimeUp(GameState& state, int32_t mode) override;
    void OnTimeOverflowScore(GameState& state, int32_t points) override;
    void OnTrailArrived(TrailEffects& effects) override;
    bool HasTooltipAt(const kol::FloatPoint& world) override;
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

private:
    GameStateExtension& GetLevel() const { return state_->GetExtension(mode_); }
    // The share of the time left that the bar shows, 0 without a time limit.
    float GetTargetShare() const;
    void MoveBar(float seconds);
    void ShowWarning();
    void HideRunningOut();

    kol::TScreen* screen_;
    kol::RefCounterPtr<GameState> state_;
    int32_t mode_;
    float warningShare_ = 0.5f;
    float barSpeed_ = 1.0f;
    float shownShare_ = 0.0f;
    int timeTrailsInFlight_ = 0;
    bool warning_ = false;
    // The layout hides the effect; the panel shows it while the warning holds.
    bool runningOutShown_ = false;
    kol::RefCounterPtr<kol::TObject> panel_;
    kol::RefCounterPtr<kol::TSpriteBase> timeProgress_;
    kol::RefCounterPtr<kol::TSpriteBase> extraTimeProgress_;
    kol::RefCounterPtr<kol::TParticleEmitter> runningOut_;
    kol::RefCounterPtr<kol::TFlyingText> scoreBonus_;
    kol::RefCounterPtr<kol::TSound> runningOutSound_;
    TrailEffects trails_;
    kol::FadingEffectList flyingTexts_;
    kol::RefCounterPtr<kol::TooltipController> tooltipController_;
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription trailSubscription_;
};

}  // namespace Ombrion
