/*
 * Drives the level screen's "Time" panel: a two-part bar showing the remaining share of the
 * level's time limit, a running-out emitter and sound, flying score-bonus texts, and trails flown
 * from the time tool to the bar. Update moves the bar toward its target each frame but holds it
 * while time trails are in flight; OnTrailArrived releases that hold. State events bring the
 * time-up sound and the score texts. A tooltip controller is made on every form factor except 2.
 */
#include "game/ui/TimePanelController.h"

#include <algorithm>
#include <string>

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TText.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/SoundEventNames.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/ProjectText.h"
#include "game/ui/TwoPartBar.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

namespace {

// In this mode the tooltip stays available during an active minigame.
constexpr int32_t kTournamentMode = 1;
// The form factor that shows no tooltips.
constexpr int kFormFactorWithoutTooltips = 2;
// The share of the time limit a use of the time tool adds when the tool's settings give none.
constexpr float kDefaultToolShare = 0.333f;
// The target share and the shown one count as equal this close.
constexpr float kShareTolerance = 0.00001f;
constexpr const char* kTooltipLayout = "project/Tooltips/TooltipGame";
constexpr const char* kTooltipText = "GamefieldTooltips/timebar";

// Objects that are not containers give a null list, so FindOptional finds nothing and FindRequired
// raises its error.
const kol::TObjectList* GetChildList(kol::TObject& object) {
    const auto* container = dynamic_cast<const kol::TObjectContainer*>(&object);
    return container != nullptr ? &container->GetChildList() : nullptr;
}

template <typename T>
kol::RefCounterPtr<T> FindOptional(const kol::TObjectList* list, const std::string& name) {
    kol::RefCounterPtr<T> object;
    if (list != nullptr) {
        list->FindObjectRecursive(name, object);
    }
    return object;
}

// Raises the object-not-found error for a missing object.
template <typename T>
kol::RefCounterPtr<T> FindRequired(const kol::TObjectList* list, const std::string& name) {
    kol::RefCounterPtr<T> object = FindOptional<T>(list, name);
    if (!object) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return object;
}

kol::FloatPoint GetCentre(const kol::FloatRect& rect) {
    return {(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f};
}

}  // namespace

TimePanelController::TimePanelController(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state,
                                         int32_t mode)
    : screen_(&screen), state_(state), mode_(mode), trails_(screen, *screen.GetPropertiesNode()) {
    // Without the key, warningShare_ keeps its initial value.
    warningShare_ = kol::GetSettings("project/Game")->GetFloat("TimeRunningOutWarning", warningShare_);
    panel_ = FindRequired<kol::TObject>(&screen.GetObjects(), "Time");
    barSpeed_ = panel_->GetSettings()->GetFloat("Properties/ProgressChangeSpeed", barSpeed_);
    const kol::TObjectList* children = GetChildList(*panel_);
    timeProgress_ = FindRequired<kol::TSpriteBase>(children, "TimeProgress");
    extraTimeProgress_ = FindRequired<kol::TSpriteBase>(children, "ExtraTimeProgress");
    // The same name "RunningOut" is looked up once as an emitter and once as a sound; either may
    // be missing.
    runningOut_ = FindOptional<kol::TParticleEmitter>(children, "RunningOut");
    scoreBonus_ = FindOptional<kol::TFlyingText>(children, "ScoreBonus");
    runningOutSound_ = FindOptional<kol::TSound>(children, "RunningOut");
    if (kol::PlatformSingleton::GetCurrentFormFactor() != kFormFactorWithoutTooltips) {
        tooltipController_ = kol::MakeRef<kol::TooltipController>(kTooltipLayout, screen, this);
    }
    // These subscriptions deliver the game state's events and the trails' arrivals to the handlers
    // below.
    stateSubscription_ = kol::EventSubscription(*state_, this);
    trailSubscription_ = kol::EventSubscription(trails_, this);
}

TimePanelController::~TimePanelController() = default;

void TimePanelController::ResetForLevel() {
    // The bar restarts empty and then grows toward its target at barSpeed_.
    shownShare_ = 0.0f;
    HideRunningOut();
}

void TimePanelController::Update(float seconds, bool follow) {
    if (tooltipController_) {
        tooltipController_->Update();
    }
    // Without following, only the tooltip updates; the bar, warning, trails and flying texts stand
    // still.
    if (!follow) {
        return;
    }
    // The bar waits while time trails fly, so the added bonus time shows only after they have
    // arrived.
    if (timeTrailsInFlight_ == 0) {
        MoveBar(seconds);
    }
    ShowWarning();
    trails_.Update(seconds);
    kol::UpdateFadingEffects(flyingTexts_, seconds);
}

float TimePanelController::GetTargetShare() const {
    const GameStateExtension& level = GetLevel();
    const float limit = level.GetTimeLimit();
    // A level without time shows an empty bar.
    if (!(limit > 0.0f)) {
        return 0.0f;
    }
    // With a limit of 60 and 15 seconds elapsed, the target is 0.75; elapsed time beyond the limit
    // clamps to 0.
    return std::clamp(1.0f - level.GetElapsedTime() / limit, 0.0f, 1.0f);
}

void TimePanelController::MoveBar(float seconds) {
    const float target = GetTargetShare();
    const float difference = target - shownShare_;
    // Differences inside the tolerance give direction 0, so the bar stops instead of jittering
    // around its target.
    const float direction =
        difference < -kShareTolerance ? -1.0f : (difference > kShareTolerance ? 1.0f : 0.0f);
    shownShare_ += barSpeed_ * direction * seconds;
    // Multiplying by the direction lets one test catch overshoot both ways: shown 0.5, target
    // 0.52, speed 0.5 and 0.1 s give 0.55, which snaps back to 0.52.
    if (direction * shownShare_ > direction * target) {
        shownShare_ = target;
    }
    const GameStateExtension& level = GetLevel();
    // Both sprites together show shownShare_, filling from bottom to top, split by the level's
    // bonus pay limit against its time limit.
    SetTwoPartBar(*extraTimeProgress_, *timeProgress_, kol::kFillBottomTop, shownShare_,
                  level.GetBonusPayLimit(), level.GetTimeLimit());
}

void TimePanelController::ShowWarning() {
    const GameStateExtension& level = GetLevel();
    const float limit = level.GetTimeLimit();
    const float elapsed = level.GetElapsedTime();
    // The warning needs time to have started; with a limit of 60 and a share of 0.2 it holds from
    // 12 seconds remaining.
    warning_ = elapsed > 0.0f && limit - elapsed <= limit * warningShare_;
    if (!warning_) {
        HideRunningOut();
    } else if (runningOut_ && !runningOutShown_) {
        runningOut_->SetEnabled(true);
        runningOutShown_ = true;
    }
    if (!runningOutSound_) {
        return;
    }
    // The sound stops once the level is solved or the time is up, even while the warning still
    // holds.
    if (warning_ && !level.IsLevelSolved() && !level.IsTimeUp()) {
        runningOutSound_->Play(true);
    } else {
        runningOutSound_->Stop();
    }
}

void TimePanelController::HideRunningOut() {
    if (runningOut_ && runningOutShown_) {
        // Resetting before disabling lets the next warning start its particles afresh; the flag is
        // cleared even without an emitter.
        runningOut_->Reset();
        runningOut_->SetEnabled(false);
    }
    runningOutShown_ = false;
}

void TimePanelController::Draw() {
    // Trails are drawn first, then flying texts, so the tooltip ends up on top.
    trails_.Draw();
    kol::DrawFadingEffects(flyingTexts_);
    if (tooltipController_) {
        tooltipController_->GetTooltip().Draw();
    }
}

void TimePanelController::UseTimeTool(const kol::FloatPoint& windowPoint, bool upgraded) {
    const kol::RefCounterPtr<kol::SettingsNode> tool = kol::GetSettings("project/Game/Tools/Time");
    const float share =
        tool->GetFloat(upgraded ? "UpgradeIncreaseAmount" : "IncreaseAmount", kDefaultToolShare);
    GameStateExtension& level = GetLevel();
    // The bonus is a share of the limit: a limit of 90 with the default share adds about 30
    // seconds.
    level.AddBonusTime(level.GetTimeLimit() * share);
    screen_->GetContext().GetSoundEngine().Play(std::string("tool_2_timed_") +
                                                (upgraded ? "upgrade" : "normal"));

    // The trail starts at the tool's window point, mapped to screen coordinates, and ends at the
    // bar's centre.
    const kol::FloatPoint start = MapWindowPointToScreen(*screen_, windowPoint);
    const kol::FloatPoint target = GetCentre(timeProgress_->GetGraphic()->GetBounds(true));
    // Only a trail that flies holds the bar: one whose pattern is missing would hold it for good.
    if (trails_.Start(start, target, TrailSpec(upgraded ? "BonusTimeUp" : "BonusTime", 1.0f, "", ""))) {
        ++timeTrailsInFlight_;
    }
}

kol::RefCounterPtr<UIBinding> TimePanelController::MakeBinding() const {
    return kol::MakeRef<DefaultUIBinding>(
        kol::MakeRef<PositionBindingTObject>(kol::RefCounterPtr<kol::TObject>(timeProgress_)));
}

void TimePanelController::OnTimeUp(GameState& /*state*/, int32_t mode) {
    // Only a time-up in this controller's own mode plays the sound.
    if (mode == mode_) {
        screen_->GetContext().GetSoundEngine().Play(kTimeUpSound);
    }
}

void TimePanelController::OnTimeOverflowScore(GameState& /*state*/, int32_t points) {
    if (!scoreBonus_) {
        return;
    }
    // Each bonus gets its own copy of the template text, so several can fade at once.
    auto text = kol::MakeRef<kol::TFlyingText>(*scoreBonus_);
    text->SetEnabled(true);
    text->GetText().ShowText(std::to_string(points));
    kol::AddFlyingTextFadingEffect(text, flyingTexts_);
}

void TimePanelController::OnTrailArrived(TrailEffects& /*effects*/) {
    // The counter never drops below zero, even for an arrival that was not counted.
    timeTrailsInFlight_ = std::max(timeTrailsInFlight_ - 1, 0);
}

bool TimePanelController::HasTooltipAt(const kol::FloatPoint& world) {
    // Outside tournament mode, an active minigame hides the bar's tooltip.
    if (mode_ != kTournamentMode && state_->GetAdventure().IsMinigameActive()) {
        return false;
    }
    return kol::IsPointInRect(world, timeProgress_->GetGraphic()->GetBounds(true));
}

void TimePanelController::GetTooltipText(const kol::FloatPoint& /*world*/, std::string& text,
                                         std::string& header) {
    text = FindProjectText(kTooltipText);
    // Clearing the header leaves the tooltip with only its text.
    header.clear();
}

}  // namespace Ombrion
