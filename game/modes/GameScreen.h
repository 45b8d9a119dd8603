#pragma once

#include <cstdint>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TCompositeScreen.h"
#include "engine/ui/TControl.h"
#include "game/modes/GameScreenEventSink.h"
#include "game/modes/GameScreenShell.h"
#include "game/state/GameState.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

class ToolAccountPanelController;

// Asks whether to start the level in play again, defaulting to No; true on
// Yes. Asked before a restart from the pause menu and before a change between
// timed and zen play inside a level.
bool AskToRestartLevel(kol::ScreenManager& manager);

// How a game screen was left, as the game root reads it after the screen's
// loop; the mode screens add codes of their own.
enum GameScreenResult : int32_t {
    kGameScreenNothingChosen = 0,
    kGameScreenMainMenu = 1,
    kGameScreenInstructions = 4,
    kGameScreenCredits = 5,
    kGameScreenTellAFriend = 6,
    kGameScreenSupport = 7,
    kGameScreenPrivacy = 8,
    kGameScreenTermsOfUse = 9,
    kGameScreenCloseProgram = 10,
};

// The common base of the screens on which levels are played. It owns what
// the modes share: the pause menu behind the control "Menu" (settings,
// instructions, restart and exit, with their confirmations), Escape's exit
// question, the cheat input on the cheat chord (only with the "debug"
// switch) and the commands every mode knows, the host's main-menu request,
// the end of the statistics' play period after an hour away, the tutorial
// popup template, and an event after each frame for what is drawn over the
// whole screen.
//
// Made once per mode and shown for every level: each show clears the result,
// each way out stores one (GameScreenResult) and closes the screen.
class GameScreen : public kol::TCompositeScreen,
                   public kol::EventSourceT<GameScreenEventSink>,
                   public kol::WindowEventSink {
public:
    // Seconds away from the screen after which its return starts a new play period.
    static constexpr int64_t kIdleSeconds = 3600;
    static constexpr const char* kPauseMenuPath = "project/Popups/PauseMenu";
    static constexpr const char* kExitPopupPath = "project/Popups/GameExit";

    // The screen described at the settings path; the mode index (0 adventure,
    // 1 tournament) selects the mode's bonus account. The shell outlives the
    // screen. Throws what the loaders throw for a missing layout or a missing
    // required object of the screen or of the tutorial popup.
    GameScreen(const std::string& settingsPath, const kol::RefCounterPtr<kol::ScreenManager>& manager,
               GameScreenShell& shell, const kol::RefCounterPtr<GameState>& state, int32_t modeIndex,
               kol::ProgressInfo progress);
    ~GameScreen() override;

    // Escape asks whether to leave; any other key while the cheat chord is
    // held opens the cheat input.
    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    // The children and the screen's own objects, then the overlay, then the
    // game-screen event.
    void Render() override;
    // The control "Menu" opens the pause menu.
    void OnButtonClick(kol::TControl& button) override;
    // The host's main-menu request leaves with kGameScreenMainMenu.
    void OnHostNotification(kol::Window* sender, const std::string& notification) override;

    // The mode's tool account panel.
    virtual ToolAccountPanelController& GetToolAccountPanel() = 0;
    // Starts the current level again.
    virtual void RestartLevel() = 0;

    // Stores the code as the result and closes the screen.
    void CloseWithCode(int32_t code);
    int32_t GetResultCode() const { return resultCode_; }
    int32_t GetModeIndex() const { return modeIndex_; }
    TutorialPopup& GetTutorialPopup() const { return *tutorialPopup_; }
    kol::ScreenManager& GetScreenManager() const { return *manager_; }
    GameState& GetGameState() const { return *gameState_; }
    // A mouse button is held on the window: the player's press or drag goes
    // on, and a popup that opens by itself waits for its end.
    bool IsPlayerPressing() const;
    // The calendar time of the last deactivation, 0 before the first.
    int64_t GetDeactivationTime() const { return deactivationTime_; }

protected:
    void OnShow(int parameter) override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Drawn after the children, before the game-screen event.
    virtual void RenderOverlay() {}
    // The commands every mode knows, on the lower-case text; true when the
    // text was one that needs no further test.
    virtual bool HandleCheatCommand(const std::string& command);

private:
    void RunPauseMenu();
    void RunSettings();
    void ConfirmExit();
    void RunCheatInput();
    // Runs the popup of the layout modally over the pause shade and answers its result.
    kol::ModalResult RunPopup(const std::string& layoutPath);

    kol::RefCounterPtr<kol::ScreenManager> manager_;
    GameScreenShell& shell_;
    kol::RefCounterPtr<GameState> gameState_;
    int32_t modeIndex_ = 0;
    kol::ScreenRefCounterPtr<TutorialPopup> tutorialPopup_;
    int32_t resultCode_ = kGameScreenNothingChosen;
    int64_t deactivationTime_ = 0;
    kol::EventSubscription windowSubscription_;
};

}  // namespace Ombrion
