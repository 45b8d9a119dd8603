#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/platform/Mail.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/run/Game.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/shell/FlowScreens.h"
#include "game/shell/GameAction.h"
#include "game/state/GameState.h"
#include "game/ui/BackgroundScreenStyler.h"

namespace Ombrion {

class ShellFlowScreens;

// Whether the run's log tells its play (PlayLog), for whoever drives the
// game from outside; the "debug" switch turns it on.
enum class PlayLogging { Off, On };

struct MailTexts {
    std::string subject;
    std::string body;
};

// The mail text with every "{url}", "{device}" and "{GameName}" replaced, and
// the subject with "{device}" and "{GameName}" replaced.
MailTexts ComposeTellAFriendMail(const TellAFriendTexts& texts);

// The game's root: it prepares the game behind the loading screen, loads the
// active player's progress, shows the intro and then runs the screen flow, a
// loop over GameAction codes in which each code picks one runner that shows a
// screen and answers the next code. A runner that answers 0 (the main menu)
// hands over to the pending action, which a level's runner sets before a side
// trip, so that the loop comes back to the level. However the loop ends (Quit,
// the window's close request, SIGTERM), the run ends the same way: a freeplay
// level still open gives the adventure back, the statistics' play period
// closes, and the progress is saved.
class OmbrionGame : public kol::Game, public kol::MailEventSink, public kol::WindowEventSink {
public:
    // The text the attention message shows when the progress cannot be loaded.
    static constexpr const char* kLoadFailedText = "Errors/GameStateLoad";
    static constexpr const char* kMailFailedText = "Errors/Mail";
    static constexpr const char* kMailOfflineText = "Errors/MailWhenNoConnection";
    // A property of the progress: the tutorial was switched on once for the player.
    static constexpr const char* kTutorialCheckedProperty = "TutorialChecked";
    // The command that leaves a side trip without going back to the level.
    static constexpr const char* kDropPendingCommand = "YQCWDRRVLQHUPUZMY_MQNJBYQELKDY_HTLWNLTM";
    // The cheat answer that shows the frame rate.
    static constexpr const char* kFrameRateCheat = "dargelunot";
    // Seconds of play after the last save after which a suspended window saves.
    static constexpr float kSuspendSaveSeconds = 10.0f;

    // The game on the engine's screens: the progress is made while preparing.
    explicit OmbrionGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                         PlayLogging playLogging = PlayLogging::Off);
    // The flow over other screens and a progress made before: for running the
    // loop and the end of the run on their own. The screens outlive the game.
    OmbrionGame(FlowScreens& screens, const kol::RefCounterPtr<GameState>& state);
    ~OmbrionGame() override;

    void GetAboutText(std::string* caption, std::string* text) override;
    // Prepares, shows the intro, runs the loop and ends the run; answers 0.
    int32_t Run() override;

    // The loop from the code on, while the game runs.
    void RunLoop(int32_t code);
    // The end of the run: freeplay ended, the play period closed, the
    // progress saved, the screens released.
    void EndRun();

    // Loads the active player's progress; a progress that cannot be loaded
    // is reported once and replaced by a fresh one. Then the tutorial check
    // and the once-per-player question of timed or zen play, when asked.
    void LoadGameState(bool checkTutorial, bool chooseMode);
    // Makes sure a player is active, letting the player make or choose one;
    // false when the player declined.
    bool EnsurePlayer(bool checkTutorial, bool chooseMode);
    // Switches the tutorial on the first time for the player.
    void EnsureTutorialChecked();

    // The runners: each answers the next code.
    int32_t RunIntro();
    int32_t RunMainMenu();
    int32_t RunConstruction();
    int32_t RunAdventureLevel(bool minigame);
    int32_t RunFreeplay();
    int32_t RunFreeplayLevel(int32_t level);
    int32_t ResumeFreeplayLevel();
    int32_t RunTournament();
    int32_t RunSettings();
    int32_t OpenInfoMailPage(const std::string& name);
    int32_t OpenExternalPage(const std::string& name);
    int32_t RunCredits();
    void RunInstructions();
    int32_t TellAFriend();
    int32_t RunRateGame();
    int32_t RunCheatInput();
    int32_t RunRecords();

    int32_t GetPendingAction() const { return pendingAction_; }
    void SetPendingAction(int32_t code) { pendingAction_ = code; }
    // A freeplay level is open: the adventure waits in its snapshot.
    bool IsInFreeplay() const { return adventureSnapshot_ != nullptr; }
    const kol::RefCounterPtr<GameState>& GetGameState() const { return state_; }

    // The mail left the mail program: the game stops listening; a mail sent
    // while the network cannot be reached is reported.
    void OnMailFinished(kol::Mail& mail, bool sent) override;
    // A window whose rendering is suspended saves the progress when more than
    // kSuspendSaveSeconds of play passed since the last save, unless a
    // freeplay level is open.
    void OnMinimizeChanged(kol::Window* sender) override;

private:
    void Prepare();
    // The runner of one code; codes outside the table show the main menu.
    int32_t RunAction(int32_t code);
    // Leaves freeplay: the screen out of freeplay mode, the statistics
    // counting again, the adventure and its account back from the snapshot.
    void EndFreeplay();
    // The level screens' exit codes of a side trip, mapped to their action
    // with the pending action set to return; -1 for other codes.
    int32_t MapSideTrip(int32_t exitCode, int32_t returnAction);
    static void LogMenuNavigate(const std::string& what);

    // The game's stylers serve the screens from the game's start to its end.
    GameScreenStylers stylers_;
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    PlayLogging playLogging_ = PlayLogging::Off;
    std::unique_ptr<ShellFlowScreens> ownedScreens_;
    FlowScreens* screens_ = nullptr;
    int32_t result_ = 0;
    kol::RefCounterPtr<GameState> state_;
    int32_t pendingAction_ = kActionMainMenu;
    kol::RefCounterPtr<kol::XmlNode> adventureSnapshot_;
    kol::RefCounterPtr<kol::XmlNode> accountSnapshot_;
    kol::EventSubscription windowSubscription_;
    kol::EventSubscription mailSubscription_;
};

// Makes the game's root for the engine run.
class OmbrionGameFactory : public kol::GameFactory {
public:
    explicit OmbrionGameFactory(PlayLogging playLogging = PlayLogging::Off) : playLogging_(playLogging) {}

    std::unique_ptr<kol::Game> CreateGame(const kol::RefCounterPtr<kol::ScreenManager>& manager) override;

private:
    PlayLogging playLogging_;
};

}  // namespace Ombrion
