/*
 * Carries what every level screen shares: key and button handlers open popups through the screen
 * manager, and each way out stores a GameScreenResult code and closes through CloseWithCode. The
 * pause menu dispatches on its popup's command text. Settings may leave through one of the outside
 * pages or restart the level when timed play was toggled. A return after more than kIdleSeconds
 * away ends the statistics' play period. Cheat text typed while the chord is held goes to
 * HandleCheatCommand, which modes extend.
 */
#include "game/modes/GameScreen.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/core/base/Clock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/Window.h"
#include "engine/stdscreens/CursorScreen.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/MessageDescription.h"
#include "game/modes/CheatChord.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {
namespace {

// A settings command text and the code the screen closes with when the settings are left by it.
struct SettingsExit {
    const char* command;
    GameScreenResult code;
};

// The settings' buttons that lead to a page outside the level, in the order they are tested.
constexpr std::array<SettingsExit, 5> kSettingsExits = {{
    {"Credits", kGameScreenCredits},
    {"TellAFriend", kGameScreenTellAFriend},
    {"Support", kGameScreenSupport},
    {"Privacy", kGameScreenPrivacy},
    {"TermsOfUse", kGameScreenTermsOfUse},
}};

// Meteor costs credited per bonus cheat: with a meteor costing 40, the account gains 200.
constexpr int64_t kMeteorCostsPerBonusCheat = 5;

// A loaded balance may lie anywhere in the 64-bit range: the sum stops at the
// range's ends instead of wrapping round.
int64_t AddWithinRange(int64_t value, int64_t amount) {
    int64_t sum = 0;
    // On wrap the sign of amount tells which end was passed: max - 1 plus 5 answers max, min + 1
    // plus -5 answers min.
    if (__builtin_add_overflow(value, amount, &sum)) {
        return amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

}  // namespace

bool AskToRestartLevel(kol::ScreenManager& manager) {
    const kol::MessageDescription question(
        kol::GetText("Common/Question"), kol::GetProjectText("Popups/ConfirmRestart/ConfirmationText"),
        {kol::kMessageButtonYes, kol::kMessageButtonNo}, kol::kMessageButtonNo, std::string());
    // Any answer but Yes, including the default No, counts as no restart.
    return manager.ShowMessage(question, 0.0) == kol::ModalResult::kYes;
}

GameScreen::GameScreen(const std::string& settingsPath, const kol::RefCounterPtr<kol::ScreenManager>& manager,
                       GameScreenShell& shell, const kol::RefCounterPtr<GameState>& state, int32_t modeIndex,
                       kol::ProgressInfo progress)
    : TCompositeScreen(manager->GetContextPtr(),
                       kol::ScreenDescription::Find(settingsPath, kol::ScreenKind::Screen, nullptr),
                       progress.CreateSubProgress("GameScreen", 0.0f, 0.95f)),
      manager_(manager),
      shell_(shell),
      gameState_(state),
      modeIndex_(modeIndex) {
    // The screen's loading fills 0 to 0.95 of the progress, the tutorial popup the rest.
    tutorialPopup_ = kol::MakeRef<TutorialPopup>(GetContextPtr(), gameState_,
                                                 progress.CreateSubProgress("TutorialPopup", 0.95f, 1.0f));
    windowSubscription_ = kol::EventSubscription(*GetContext().GetWindow(), this);
}

GameScreen::~GameScreen() = default;

void GameScreen::CloseWithCode(int32_t code) {
    resultCode_ = code;
    // The code is stored before closing so that whoever reads GetResultCode after the loop sees
    // it.
    Close();
}

bool GameScreen::IsPlayerPressing() const {
    const kol::MouseInputEventSource& mouse = GetContext().GetWindow()->GetInput().GetMouse();
    // Any of the mouse buttons counts.
    for (int button = 0; button < kol::kMouseButtonCount; ++button) {
        if (mouse.IsButtonDown(button)) {
            return true;
        }
    }
    return false;
}

void GameScreen::OnShow(int parameter) {
    TCompositeScreen::OnShow(parameter);
    // Cleared after the base's show so that the previous level's result is not read again.
    resultCode_ = kGameScreenNothingChosen;
}

void GameScreen::OnDeactivated() {
    TCompositeScreen::OnDeactivated();
    deactivationTime_ = kol::GetClock().GetCalendarTime();
}

void GameScreen::OnActivated() {
    TCompositeScreen::OnActivated();
    // 0 means never deactivated, so the first activation skips the idle test.
    if (deactivationTime_ == 0) {
        return;
    }
    // Strictly longer: away 3601 seconds ends the period, 3600 does not.
    if (kol::GetClock().GetCalendarTime() - deactivationTime_ > kIdleSeconds) {
        gameState_->GetStatistics().EndPlayPeriod();
    }
}

void GameScreen::Render() {
    TCompositeScreen::Render();
    RenderOverlay();
    Fire(&GameScreenEventSink::OnGameScreenEvent, *this);
}

void GameScreen::OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) {
    TCompositeScreen::OnKeyDown(sender, key);
    // Escape returns here, so it never also opens the cheat input.
    if (key == kol::kKeyEscape) {
        ConfirmExit();
        return;
    }
    if (IsCheatChordHeld(sender)) {
        RunCheatInput();
    }
}

void GameScreen::OnButtonClick(kol::TControl& button) {
    // Other buttons are left to the base.
    if (button.GetId() == "Menu") {
        RunPauseMenu();
    }
}

void GameScreen::OnHostNotification(kol::Window* /*sender*/, const std::string& notification) {
    if (notification == kol::TModalScreen::kCloseNotification) {
        CloseWithCode(kGameScreenMainMenu);
    }
}

kol::ModalResult GameScreen::RunPopup(const std::string& layoutPath) {
    const auto popup = kol::MakeRef<kol::TModalScreen>(
        GetContextPtr(), kol::ScreenDescription::Find(layoutPath, kol::ScreenKind::Popup, nullptr),
        kol::ProgressInfo());
    manager_->ShowModal(popup, true, 0.0);
    return popup->GetResult();
}

void GameScreen::RunPauseMenu() {
    const kol::ModalResult result = RunPopup(kPauseMenuPath);
    // A result that is not a command, such as the popup simply closing, changes nothing.
    if (result.kind != kol::ModalResult::kCommand) {
        return;
    }
    if (result.text == "Settings") {
        RunSettings();
    } else if (result.text == "Instructions") {
        CloseWithCode(kGameScreenInstructions);
    } else if (result.text == "Restart") {
        if (AskToRestartLevel(*manager_)) {
            RestartLevel();
        }
    } else if (result.text == "Exit") {
        ConfirmExit();
    } else if (result.text == "MainMenu") {
        CloseWithCode(kGameScreenMainMenu);
    }
}

// A change between timed and zen play made in the settings takes effect by
// running the level again.
void GameScreen::RunSettings() {
    GameStateAdventure& adventure = gameState_->GetAdventure();
    const bool wasTimed = adventure.IsTimedMode();
    const kol::ModalResult result = shell_.RunSettingsInLevel(*gameState_);
    // The first matching command wins and the rest are not tested.
    for (const SettingsExit& exit : kSettingsExits) {
        if (kol::ModalResult::IsCommand(result, exit.command)) {
            CloseWithCode(exit.code);
            break;
        }
    }
    // Tested after the exits, so a toggled mode restarts the level even when the settings also
    // closed the screen.
    if (adventure.IsTimedMode() != wasTimed) {
        RestartLevel();
    }
}

void GameScreen::ConfirmExit() {
    const kol::ModalResult result = RunPopup(kExitPopupPath);
    if (kol::ModalResult::IsCommand(result, "MainMenu")) {
        CloseWithCode(kGameScreenMainMenu);
    } else if (kol::ModalResult::IsCommand(result, "CloseProgram")) {
        // The code is stored before the program is told to stop running.
        CloseWithCode(kGameScreenCloseProgram);
        // Every loop ends, and with them the program.
        GetContext().SetRunning(false);
    }
}

void GameScreen::RunCheatInput() {
    const std::string command = RunDebugCheatInput(*manager_);
    // An empty answer is ignored.
    if (!command.empty()) {
        HandleCheatCommand(command);
    }
}

bool GameScreen::HandleCheatCommand(const std::string& command) {
    if (command == "quasbimor") {
        BonusAccountState& account = gameState_->GetBonusAccount(modeIndex_);
        const int64_t meteorCost = gameState_->GetToolRecord(Meteor).cost;
        // The credit saturates at the 64-bit ends rather than wrapping.
        account.SetAccount(AddWithinRange(account.GetAccount(), kMeteorCostsPerBonusCheat * meteorCost));
        return true;
    }
    if (command == "dargelunot") {
        // Without a cursor layer nothing is shown, but the answer is still false.
        if (kol::impl::CursorScreen* cursorLayer = manager_->GetCursorLayer()) {
            cursorLayer->ShowFrameRate();
        }
        // Answers false, so that a mode's own commands are still tested.
        return false;
    }
#ifndef NDEBUG
    // Ends the program abnormally, to exercise the crash guard and its report
    // upload; a release build has no such command.
    if (command == "vetiq") {
        // Only in builds without NDEBUG.
        std::abort();
    }
#endif
    return false;
}

}  // namespace Ombrion
