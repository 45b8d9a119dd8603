#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TText.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/ToolAccountPanelController.h"
#include "game/board/screen/TutorialPopupHost.h"
#include "game/modes/GameScreen.h"
#include "game/modes/HighscoresPanelController.h"
#include "game/modes/LevelMusic.h"
#include "game/modes/LevelPanels.h"
#include "game/modes/MatchScreenTournamentStyler.h"
#include "game/modes/ToolLauncher.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/TournamentBoardReactions.h"
#include "game/modes/TournamentEndPopup.h"
#include "game/modes/TournamentScreenTuning.h"
#include "game/state/GameStateEventSink.h"
#include "game/ui/PanelMoveAnimation.h"
#include "game/ui/TimePanelController.h"
#include "game/ui/TrailEffects.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// How the tournament screen was left, beside the game screen's codes.
enum TournamentScreenResult : int32_t {
    kTournamentMainMenu = 1,
    kTournamentRecords = 2,
    // A level was won: the game root saves and shows the screen again.
    kTournamentLevelWon = 11,
};

// The screen of the tournament: levels one after another against the clock
// of the tournament's level state. Each level gets a new board (a match
// screen as a child) among the panels of time, tools, bonus account and
// highscores; a solved board takes itself down while the next level's board
// grows out of it, the symbols left on it carried over. A won level saves
// and closes the screen for the game root; when the time runs out the board
// is taken down, the end popup shows the run's score, the score is recorded
// and a new run begins. Made once and shown for every visit: a side trip
// through the pause menu keeps the run. The "Highscores" panel shows the
// live highscores around the run's score; the collected symbols fly to the
// run's line and the third how-to-play popup points at it.
class TournamentScreen : public GameScreen,
                         public MatchScreenEventSink,
                         public GameStateEventSink,
                         public kol::LocaleEventSink,
                         public TournamentStylerScreen,
                         public TutorialPopupHost {
public:
    static constexpr const char* kDescriptionPath = "project/Screens/Tournament";
    // Game seconds a music track plays at least before a level change replaces it.
    static constexpr float kMinTrackSeconds = 120.0f;

    enum class RunState : int32_t { Appearing = 0, Running = 1, LevelWon = 2, TimeUp = 3 };

    // Builds the screen, its panels, the first board and the end popup.
    // Throws the engine's not-found error when a required panel is missing.
    TournamentScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager, GameScreenShell& shell,
                     const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    ~TournamentScreen() override;

    void Update() override;
    void Render() override;
    void BeforeTransitionStart(kol::ScreenTransition& transition) override;
    void BeforeTransitionFinish(kol::ScreenTransition& transition) override;

    ToolAccountPanelController& GetToolAccountPanel() override { return *toolAccountPanel_; }
    // The level starts again from its own start: its score, its bonus money
    // and a fresh board with nothing carried over.
    void RestartLevel() override;
    // The cheat commands of the tournament beside the common ones.
    bool HandleCheatCommand(const std::string& command) override;

    // The boards' events; each acts only for the board it concerns.
    void OnFieldAppeared(MatchResourceScreen& sender) override;
    void OnFieldSolvedDisappeared(MatchResourceScreen& sender) override;
    void OnFieldLostDisappeared(MatchResourceScreen& sender) override;
    // The game state was reset or loaded: the next show starts a new board.
    void OnProgressLoaded(GameState& state) override;
    // A final language change rebuilds the level text.
    void OnLanguageChanged(kol::Locale& locale, bool temporary) override;

    // TournamentStylerScreen
    bool IsRunning() const override { return runState_ == RunState::Running; }
    kol::RefCounterPtr<kol::SettingsNode> GetProperties() const override { return GetPropertiesNode(); }
    MatchScreen* GetCurrentBoard() const override { return current_.screen.Get(); }
    MatchScreen* GetPreviousBoard() const override { return previous_.screen.Get(); }

    // TutorialPopupHost
    const TutorialPopup& GetTutorialTemplate() const override { return GetTutorialPopup(); }
    void RunTutorialPopup(const kol::RefCounterPtr<TutorialPopup>& popup) override;

    // The id of a how-to-play text in its form for the form factor: "_PC" on
    // the desktop, "_GameCenter" elsewhere.
    static std::string GetPlatformTutorialId(const std::string& id);

    RunState GetRunState() const { return runState_; }
    int32_t GetLevelIndex() const { return levelIndex_; }
    MatchScreen& GetBoard() const { return *current_.screen; }
    const TournamentScreenTuning& GetTuning() const { return tuning_; }
    const std::string& GetBackdropSource() const { return backdropSource_; }
    const LevelMusic& GetMusic() const { return music_; }
    TrailEffects& GetTrails() { return trails_; }
    TimePanelController& GetTimePanel() { return timePanel_; }
    ToolsPanelController& GetToolsPanel() const { return *toolsPanel_; }
    kol::TPanel& GetHighscoresPanel() const { return *highscores_; }
    HighscoresPanelController& GetHighscores() const { return *highscoresPanel_; }
    TournamentEndPopup& GetEndPopup() const { return *endPopup_; }
    // Null when the layout has no "Level" text.
    kol::TText* GetLevelText() const { return levelText_.Get(); }
    float GetHowToPlayTimer() const { return howToPlayTimer_; }
    const std::vector<kol::RefCounterPtr<PanelMoveAnimation>>& GetPanelAnimations() const {
        return panels_->GetAnimations();
    }
    // Where the collected symbols fly and the third how-to-play popup points:
    // the run's score in the highscores panel, or the panel's middle while
    // no line shows the run.
    kol::RefCounterPtr<UIBinding> MakeHighscoresBinding() const;

protected:
    void OnShow(int parameter) override;
    // The trails still flying are let go.
    void OnClose() override;
    void RenderOverlay() override;
    void RenderUnderChildren() override;
    void RenderOverChildren() override;

private:
    // A board on the screen: the match screen, its id among the children and
    // the screen's subscription to its events.
    struct BoardSlot {
        kol::ScreenRefCounterPtr<MatchScreen> screen;
        int32_t id = -1;
        kol::EventSubscription events;
    };

    void FindPanels();
    void StartBoard(kol::ProgressInfo progress);
    void MakeBoard(kol::ProgressInfo progress);
    void RemoveBoard(BoardSlot& slot);
    void UpdateRunning(float dt);
    void UpdatePanels(float dt);
    void UpdateHighscores(float dt) const;
    void CheckLevelEnd();
    void WinLevel();
    void LoseLevel();
    void FinishRun();
    void UpdateLevelText();
    void ChooseBackdrop();
    void MakeBackdrop();
    void ChangeMusic();
    void RunHowToPlaySchedule();
    void ShowHowToPlay(const std::string& id);
    void PlaySound(const std::string& event) const;
    void JumpToLevel(int64_t number);

    kol::RefCounterPtr<GameState> state_;
    MatchScreenTournamentStyler styler_;
    TournamentScreenTuning tuning_;
    kol::RefCounterPtr<MatchLogic> logic_;
    BoardSlot previous_;
    BoardSlot current_;

    kol::RefCounterPtr<kol::TPanel> highscores_;
    kol::RefCounterPtr<kol::TText> levelText_;
    std::unique_ptr<LevelPanels> panels_;

    TimePanelController timePanel_;
    std::unique_ptr<ToolAccountPanelController> toolAccountPanel_;
    kol::RefCounterPtr<ToolsPanelController> toolsPanel_;
    kol::RefCounterPtr<HighscoresPanelController> highscoresPanel_;
    TrailEffects trails_;
    kol::RefCounterPtr<ToolLauncher> toolLauncher_;
    kol::RefCounterPtr<TournamentBoardReactions> reactions_;

    std::string backdropSource_;
    kol::RefCounterPtr<kol::TPackedImage> backdrop_;
    kol::ScreenRefCounterPtr<TournamentEndPopup> endPopup_;

    bool runOver_ = false;
    int32_t levelIndex_ = -1;
    float howToPlayTimer_ = 0.0f;
    LevelMusic music_;
    // The game time at which the running track started.
    float trackStart_ = 0.0f;
    RunState runState_ = RunState::Appearing;
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription localeSubscription_;
};

}  // namespace Ombrion
