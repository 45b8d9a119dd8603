#pragma once

#include <memory>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/InstructionsScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/construction/ConstructionUIScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/FreeplayScreen.h"
#include "game/modes/TournamentScreen.h"
#include "game/shell/FlowScreens.h"
#include "game/shell/OmbrionMenuScreen.h"
#include "game/shell/ShellLevelSettings.h"
#include "game/state/GameState.h"

namespace Ombrion {

class PlayLog;

// The game's screens on the engine's screen manager, over the player's
// progress. The main menu and the construction screen are made while the
// game prepares, the adventure and tournament screens on first use; all four
// are kept and shown again for every visit. The freeplay chooser lives for
// one visit of freeplay; the intro, credits, instructions, records and
// rate-game screens are made for one showing.
class ShellFlowScreens final : public FlowScreens {
public:
    static constexpr const char* kIntroPath = "framework/Screens/Intro";
    static constexpr const char* kInstructionsPath = "framework/Screens/Instructions";
    static constexpr const char* kRateGamePath = "framework/Screens/RateGame";
    // The instructions' buttons: "Back" greyed on the first slide and
    // "Forward" on the last one; the layout's "Close", which the mode leaves
    // alone, shows on every slide.
    static constexpr int kInstructionsButtons =
        kol::InstructionsScreen::kGrayBackOnFirstPage | kol::InstructionsScreen::kGrayForwardOnLastPage;

    // The how-to-play pages as the game shows them: paged only by their
    // buttons, never by time.
    static kol::RefCounterPtr<kol::InstructionsScreen> MakeInstructions(
        const kol::RefCounterPtr<kol::GameContext>& context);

    // The manager and the progress outlive the screens.
    ShellFlowScreens(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                     const kol::RefCounterPtr<GameState>& state);
    ~ShellFlowScreens() override;

    // From now on the log tells the run's play (PlayLog): the popups, the
    // levels, and the boards and the construction of the screens kept here.
    void StartPlayLog();

    // Made while the game prepares, with the loading screen's progress.
    void PrepareMenu(kol::ProgressInfo progress);
    void PrepareConstruction(kol::ProgressInfo progress);

    bool IsRunning() const override;
    void StopRunning() override;
    void ShowIntro() override;
    kol::ModalResult ShowMainMenu() override;
    kol::ModalResult ShowConstruction() override;
    void PrepareAdventure(bool refreshToolImages) override;
    void SetAdventureFreeplay(bool freeplay) override;
    int32_t ShowAdventure() override;
    int32_t ShowTournament() override;
    void OpenFreeplayChooser() override;
    FreeplayChoice ShowFreeplayChooser() override;
    void CloseFreeplayChooser() override;
    kol::ModalResult ShowSettings() override;
    TimedModeChoice ChooseTimedMode(bool forced) override;
    void ShowCredits() override;
    // Without the layout in the data, the instructions answer nothing chosen.
    kol::ModalResult ShowInstructions() override;
    void ShowRecords() override;
    // Without the layout in the data, the rating answers nothing chosen.
    kol::ModalResult ShowRateGame() override;
    std::string RunCheatInput() override;
    void ShowFrameRate() override;
    bool ChoosePlayer() override;
    void ShowAttention(const std::string& textId) override;
    // The information provider's pages; this platform has no provider.
    void OpenInfoPage(const std::string& name) override;
    void OpenExternalPage(const std::string& name) override;
    void OpenReviewPage() override;
    TellAFriendTexts ReadTellAFriendTexts() override;
    kol::Mail& GetMail() override;
    kol::Window* GetWindow() override;
    void ReleaseScreens() override;

private:
    // The black screen's progress while a level screen is made.
    kol::ProgressInfo MakeLevelProgress() const;

    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<GameState> state_;
    // The settings of a level's pause menu.
    ShellLevelSettings levelSettings_;
    kol::ScreenRefCounterPtr<OmbrionMenuScreen> menu_;
    kol::ScreenRefCounterPtr<ConstructionUIScreen> construction_;
    kol::ScreenRefCounterPtr<AdventureScreen> adventure_;
    kol::ScreenRefCounterPtr<TournamentScreen> tournament_;
    // Made anew for every visit of freeplay.
    kol::ScreenRefCounterPtr<FreeplayScreen> freeplayChooser_;
    // Declared after the screens it follows, so that it goes first; none
    // unless started.
    std::unique_ptr<PlayLog> playLog_;
};

}  // namespace Ombrion
