/*
 * Runs the settings popup in one call and binds the mode panel's buttons to the adventure's timed
 * flag while it is open. Run gets the cached popup, fills in the tutorial box, looks up the
 * panel's objects and subscribes this controller to the two buttons and to the screen's show
 * event. While ShowModal runs, OnScreenShow, OnButtonClick and Choose update the flag and the
 * backgrounds. Once it returns, the subscriptions are ended and the result decides whether the
 * mode is put back or the tutorial switch applied.
 */
#include "game/shell/SettingsScreenController.h"

#include <optional>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/stdscreens/WaitIndication.h"
#include "engine/ui/TPanel.h"
#include "game/modes/GameScreen.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

SettingsScreenController::SettingsScreenController(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                                   const kol::RefCounterPtr<GameState>& state)
    : manager_(manager), state_(state) {}

SettingsScreenController::~SettingsScreenController() = default;

kol::ModalResult SettingsScreenController::Run(bool inLevel) {
    // The wait indication covers only the making of the popup: it is reset once the popup exists
    // and ends with the scope on the early return.
    std::optional<kol::WaitIndication> waiting(std::in_place, manager_->GetContext());
    kol::RefCounterPtr<kol::SettingsScreen> settings;
    if (!manager_->GetStandardScreens().CreateSettingsScreen(settings)) {
        return kol::ModalResult::MakeCommand("");
    }
    // Set before the popup shows, because Choose reads it while the popup is open.
    inLevel_ = inLevel;
    // Kept until Run returns, across the whole modal showing.
    const kol::AdsPause noAds;
    waiting.reset();

    tutorialBox_ = kol::FindOptionalObjectRecursive<kol::TCheckBox>(settings->GetObjects(), kTutorialBox);
    if (tutorialBox_) {
        // Checked means the tutorial is on, the reverse of the stored flag.
        tutorialBox_->SetChecked(!state_->IsTutorialDisabled());
    }
    BindModePanel(*settings);
    // Showing the popup remembers the mode again; a popup that is never shown
    // (the game stops running) must not put back a mode it never saw.
    timedWhenShown_ = state_->GetAdventure().IsTimedMode();
    manager_->ShowModal(settings, true, 0.0);
    kol::LogStatisticsEvent("Menu navigate", {"Settings"});
    // Ended before the result is read, so no button or show event reaches the controller once the
    // popup has closed.
    timedSubscription_.Reset();
    zenSubscription_.Reset();
    screenSubscription_.Reset();

    const kol::ModalResult result = settings->GetResult();
    // If the player chose zen after a timed showing and then pressed Escape, the flag goes back to
    // timed here.
    if (result.kind == kol::ModalResult::kNone) {
        state_->GetAdventure().SetTimedMode(timedWhenShown_);
    } else if (!kol::ModalResult::IsCommand(result, kol::TModalScreen::kCloseNotification)) {
        ApplyTutorialSwitch();
    }
    // Released so the controller holds no object of the cached popup after Run.
    tutorialBox_.Reset();
    return result;
}

void SettingsScreenController::BindModePanel(kol::SettingsScreen& settings) {
    const auto panel = kol::FindRequiredObjectRecursive<kol::TPanel>(settings.GetObjects(), kModePanel);
    // The images and buttons are looked up only among the panel's direct children.
    const kol::TObjectList& objects = panel->GetChildList();
    timedBackground_ = kol::FindRequiredObject<kol::TImage>(objects, kTimedBackground);
    zenBackground_ = kol::FindRequiredObject<kol::TImage>(objects, kZenBackground);
    timedButton_ = kol::FindRequiredObject<kol::TButton>(objects, kTimedButton);
    zenButton_ = kol::FindRequiredObject<kol::TButton>(objects, kZenButton);
    timedSubscription_ = timedButton_->SubscribeControlEvents(*this);
    zenSubscription_ = zenButton_->SubscribeControlEvents(*this);
    screenSubscription_ =
        kol::EventSubscription(settings.GetEventSource(), static_cast<kol::ScreenEventSink*>(this));
}

void SettingsScreenController::ApplyTutorialSwitch() {
    if (tutorialBox_) {
        state_->SetTutorialDisabled(!tutorialBox_->IsChecked());
    }
}

void SettingsScreenController::OnScreenShow(kol::Screen* /*screen*/, int /*parameter*/) {
    // Refreshed at each showing, so Run puts back the mode of the latest showing.
    timedWhenShown_ = state_->GetAdventure().IsTimedMode();
    ShowModeBackground();
}

void SettingsScreenController::OnButtonClick(kol::TControl& button) {
    // Buttons with any other id are left alone here.
    const std::string name = button.GetId();
    if (name == kTimedButton) {
        Choose(true);
    } else if (name == kZenButton) {
        Choose(false);
    }
}

void SettingsScreenController::Choose(bool timed) {
    GameStateAdventure& adventure = state_->GetAdventure();
    // Outside a level, or when the mode does not change, nothing is asked; if the player declines,
    // the flag and the background stay as they were.
    if (inLevel_ && adventure.IsTimedMode() != timed && !AskToRestartLevel(*manager_)) {
        return;
    }
    adventure.SetTimedMode(timed);
    ShowModeBackground();
}

void SettingsScreenController::ShowModeBackground() {
    const bool timed = state_->GetAdventure().IsTimedMode();
    // Exactly one of the two backgrounds is enabled at any time.
    timedBackground_->SetEnabled(timed);
    zenBackground_->SetEnabled(!timed);
}

}  // namespace Ombrion
