#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
#include "game/modes/AdventureBoardReactions.h"
#include "game/modes/AdventureLevelLostPopup.h"
#include "game/modes/AdventureLevelSolvedPopup.h"
#include "game/modes/AdventureScreenTuning.h"
#include "game/modes/AdventureTutorialView.h"
#include "game/modes/GameScreen.h"
#include "game/modes/LevelMusic.h"
#include "game/modes/LevelPanels.h"
#include "game/modes/MatchScreenAdventureStyler.h"
#include "game/modes/ToolLauncher.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/TutorialController.h"
#include "game/state/GameStateEventSink.h"
#include "game/ui/PanelMoveAnimation.h"
#include "game/ui/ResourcePanelController.h"
#include "game/ui/TimePanelController.h"
#include "game/ui/TrailEffects.h"

namespace Ombrion {

// How the adventure screen was left, beside the game screen's codes.
enum AdventureScreenResult : int32_t {
    // A level was solved (the construction screen follows), or a minigame or freeplay level.
    kAdventureLevelDone = 0,
    kAdventureMainMenu = 1,
};

// The screen on which the adventure's levels, its minigames and the freeplay
// levels are played. Each level gets a new board (a match screen as a
// child) among the panels of resources, time, tools and bonus account; the
// screen runs the adventure's level state every frame, takes the board down
// when the level is solved or its time is up, and shows the level-solved or
// level-lost popup. A solved level leaves the screen; a lost one starts
// again here unless the player leaves.
class AdventureScreen : public GameScreen,
                        public MatchScreenEventSink,
                        public GameStateEventSink,
                        public AdventureStylerScreen,
                        public TutorialPopupHost {
public:
    static constexpr const char* kDescriptionPath = "project/Screens/Adventure";

    enum class RunState : int32_t { Appearing = 0, Playing = 1, Solved = 2, Lost = 3 };

    // Builds the screen, its panels and the first board. Throws the engine's
    // not-found error when a required panel or object is missing.
    AdventureScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager, GameScreenShell& shell,
                    const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    ~AdventureScreen() override;

    void Update() override;
    void Render() override;
    void BeforeTransitionStart(kol::ScreenTransition& transition) override;
    void BeforeTransitionFinish(kol::ScreenTransition& transition) override;

    ToolAccountPanelController& GetToolAccountPanel() override { return *toolAccountPanel_; }
    void RestartLevel() override;
    // The cheat commands of the adventure beside the common ones.
    bool HandleCheatCommand(const std::string& command) override;

    // The board's events.
    void OnFieldAppeared(MatchResourceScreen& sender) override;
    void OnFieldSolvedDisappeared(MatchResourceScreen& sender) override;
    void OnFieldLostDisappeared(MatchResourceScreen& sender) override;
    // The game state was reset or loaded: the next show starts a new board.
    void OnProgressLoaded(GameState& state) override;

    // AdventureStylerScreen
    bool IsPlaying() const override { return runState_ == RunState::Playing; }
    kol::RefCounterPtr<kol::SettingsNode> GetProperties() const override { return GetPropertiesNode(); }

    // TutorialPopupHost
    const TutorialPopup& GetTutorialTemplate() const override { return GetTutorialPopup(); }
    void RunTutorialPopup(const kol::RefCounterPtr<TutorialPopup>& popup) override;

    // Set by the game root while a freeplay level is played here, cleared
    // when freeplay ends. Either way the next show starts a new board, whose
    // tutorial knows the mode, even for the level the screen showed last.
    void SetFreeplay(bool freeplay) {
        freeplay_ = freeplay;
        levelId_ = -1;
    }
    bool IsFreeplay() const { return freeplay_; }

    RunState GetRunState() const { return runState_; }
    int32_t GetLevelId() const { return levelId_; }
    MatchScreen& GetBoard() const { return *board_; }
    const AdventureScreenTuning& GetTuning() const { return tuning_; }
    const std::string& GetBackdropSource() const { return backdropSource_; }
    const LevelMusic& GetMusic() const { return music_; }
    TrailEffects& GetTrails() { return trails_; }
    ResourcePanelController& GetResourcePanel() const { return *resourcePanel_; }
    TimePanelController& GetTimePanel() { return timePanel_; }
    ToolsPanelController& GetToolsPanel() const { return *toolsPanel_; }
    TutorialController& GetTutorial() const { return *tutorial_; }
    AdventureTutorialView& GetTutorialView() const { return *tutorialView_; }
    AdventureBoardReactions& GetReactions() const { return *reactions_; }
    const std::vector<kol::RefCounterPtr<PanelMoveAnimation>>& GetPanelAnimations() const {
        return panels_->GetAnimations();
    }
    // Null before the first solved or lost level.
    AdventureLevelSolvedPopup* GetSolvedPopup() const { return solvedPopup_.Get(); }
    AdventureLevelLostPopup* GetLostPopup() const { return lostPopup_.Get(); }

protected:
    void OnShow(int parameter) override;
    // The trails still flying are let go.
    void OnClose() override;
    void RenderOverlay() override;
    void RenderUnderChildren() override;
    void RenderOverChildren() override;

private:
    void FindPanels();
    void StartBoard(kol::ProgressInfo progress);
    void AdvanceLevelState();
    void ReplaceBoard(kol::ProgressInfo progress);
    void MakeLevelObjects();
    kol::FloatPoint ComputeBoardOffset() const;
    void ShowLevelIndex();
    void RefreshModeVisibility() const;
    void ChooseBackdrop();
    void UpdatePlaying(float dt);
    void UpdatePanels(float dt);
    // Once the board rests: a solved level is won; a level whose time is up,
    // or whose stone no generator can ever drop, is lost.
    void CheckLevelEnd();
    void EndSolvedLevel();
    void EndLostLevel();
    void OnFieldGone();
    void RunSolvedFlow();
    void RunLostFlow();
    void PlaySound(const std::string& event) const;
    bool HandleResourceCheat(const std::string& command) const;
    void JumpToLevel(int64_t number);

    kol::RefCounterPtr<GameState> state_;
    MatchScreenAdventureStyler styler_;
    AdventureScreenTuning tuning_;
    kol::RefCounterPtr<MatchLogic> logic_;
    kol::ScreenRefCounterPtr<MatchScreen> board_;
    int32_t boardId_ = -1;

    kol::RefCounterPtr<kol::TPanel> tileAwards_;
    std::unique_ptr<LevelPanels> panels_;

    TimePanelController timePanel_;
    std::unique_ptr<ToolAccountPanelController> toolAccountPanel_;
    kol::RefCounterPtr<ToolsPanelController> toolsPanel_;
    TrailEffects trails_;
    kol::RefCounterPtr<ResourcePanelController> resourcePanel_;
    kol::RefCounterPtr<ToolLauncher> toolLauncher_;
    kol::RefCounterPtr<AdventureTutorialView> tutorialView_;
    kol::RefCounterPtr<TutorialController> tutorial_;
    kol::RefCounterPtr<AdventureBoardReactions> reactions_;

    // Shown by mode; each may be missing.
    kol::RefCounterPtr<kol::TPackedImage> background_;
    kol::RefCounterPtr<kol::TPackedImage> backgroundZen_;
    kol::RefCounterPtr<kol::TPackedImage> backgroundMinigame_;
    kol::RefCounterPtr<kol::TText> resourcesCaption_;
    kol::RefCounterPtr<kol::TText> resourcesCaptionMinigame_;
    kol::RefCounterPtr<kol::TText> timeCaption_;
    kol::RefCounterPtr<kol::TText> levelIndex_;

    std::string backdropSource_;
    kol::RefCounterPtr<kol::TPackedImage> backdrop_;
    kol::ScreenRefCounterPtr<AdventureLevelSolvedPopup> solvedPopup_;
    kol::ScreenRefCounterPtr<AdventureLevelLostPopup> lostPopup_;

    bool freeplay_ = false;
    int32_t levelId_ = -1;
    LevelMusic music_;
    RunState runState_ = RunState::Appearing;
    bool fieldGone_ = false;
    bool minuteEventSent_ = false;
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription boardSubscription_;
};

}  // namespace Ombrion
