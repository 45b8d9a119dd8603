/*
 * Runs the adventure mode: it builds a board (a MatchLogic and a MatchScreen added to the screen
 * list) for the adventure's current level, drives the game clock, panels and tutorial each frame,
 * and ends the level once the board is idle and solved, out of time or blocked. After the board's
 * disappearing animation sets fieldGone_, the next active Update shows the solved or lost popup,
 * then either closes the screen with a result code or builds a fresh board. runState_ goes
 * Appearing, Playing, then Solved or Lost, and gates the clock and the end check. levelId_
 * remembers the statistics level the board was built for, so OnShow can notice a change. The
 * screen also switches the mode's backgrounds, loads and frees a random backdrop around
 * transitions, and handles text cheat commands.
 */
#include "game/modes/AdventureScreen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Random.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "game/board/field/CellDrawerTest.h"
#include "game/modes/LevelEndChoices.h"
#include "game/modes/LevelJumpCheat.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/SoundEventNames.h"
#include "game/state/TutorialIds.h"

namespace Ombrion {

namespace {

// A modal popup pauses the clocks of the screens under it: while the solved
// popup shows, the board's "LevelSolved" sparks run on the popup's clock, so
// that they fly on under it instead of standing still.
class LevelSolvedOnPopupClock : public kol::ScreenEventSink {
public:
    explicit LevelSolvedOnPopupClock(MatchScreen& board) : board_(board) {}
    // The screen argument is ignored; seconds is the popup's own step, so the sparks keep the pace
    // of the shown popup.
    void OnScreenUpdate(kol::Screen* /*screen*/, float seconds) override {
        board_.UpdateLevelSolved(seconds);
    }

private:
    // Held by reference: the sink lives on the stack of RunSolvedFlow only, while board_ keeps the
    // board alive.
    MatchScreen& board_;
};

// Compared with the platform's current form factor in Render, where the tools panel is then drawn
// once more over the tooltips.
constexpr int kFormFactorM2 = 2;
// Backdrop numbers run from 1 to this count: ChooseBackdrop takes Random() % 10 + 1, so a draw of
// 23 picks backdrop 4.
constexpr int kBackdropCount = 10;
// Seconds of total play after which the board's tutorial hears of the first minute.
constexpr float kPlayMinute = 60.0f;
// What the level-index cheat gives the account per level skipped.
constexpr int64_t kJumpBonusPerLevel = 130;

// Objects found with FindOptionalObject may be null, so a layout without one of them is simply
// skipped.
void SetShown(kol::TObject* object, bool shown) {
    if (object != nullptr) {
        object->SetEnabled(shown);
    }
}

}  // namespace

// The load progress is split in halves: the screen's own objects fill 0 to 0.5 and the board fills
// 0.5 to 1. toolsPanel_ dereferences toolAccountPanel_, so that member has to be built first;
// members are built in their declaration order, not in the order of this list.
AdventureScreen::AdventureScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                 GameScreenShell& shell, const kol::RefCounterPtr<GameState>& state,
                                 kol::ProgressInfo progress)
    : GameScreen(kDescriptionPath, manager, shell, state, GameMode::Adventure,
                 progress.CreateSubProgress("AdventureScreen Objects", 0.0f, 0.5f)),
      state_(state),
      styler_(*this, state),
      tuning_(AdventureScreenTuning::Read(*GetPropertiesNode())),
      timePanel_(*this, state, GameMode::Adventure),
      toolAccountPanel_(
          std::make_unique<ToolAccountPanelController>(*this, *this, state, GameMode::Adventure)),
      toolsPanel_(
          kol::MakeRef<ToolsPanelController>(*this, state, GameMode::Adventure, *toolAccountPanel_, *this)),
      trails_(*this, *GetPropertiesNode()),
      music_(GetContext().GetSoundEngine()) {
    // The panels lie under the board; the board's upper layers are drawn over them.
    SetContentOnTop(false);
    // Has to come before StartBoard: ReplaceBoard and MakeLevelObjects use panels_, tileAwards_
    // and levelIndex_.
    FindPanels();
    // Subscribes as a GameStateEventSink, which is how OnProgressLoaded reaches this screen.
    stateSubscription_ = kol::EventSubscription(*state_, static_cast<GameStateEventSink*>(this));
    StartBoard(progress.CreateSubProgress("MatchScreen", 0.5f, 1.0f));
    ChooseBackdrop();
}

AdventureScreen::~AdventureScreen() {
    // The subscriptions go first, so no state or board event reaches the screen while its parts
    // are being torn down.
    stateSubscription_.Reset();
    boardSubscription_.Reset();
    solvedPopup_.Reset();
    lostPopup_.Reset();
    backdrop_.Reset();
    reactions_.Reset();
    tutorial_.Reset();
    tutorialView_.Reset();
    toolLauncher_.Reset();
    resourcePanel_.Reset();
    // The board is taken off the screen list before board_ and logic_ let go of it; boardId_ is -1
    // when no board was added.
    if (boardId_ != -1) {
        GetScreenList().Remove(boardId_);
    }
    board_.Reset();
    logic_.Reset();
    // The styler is told last, after everything that was built with it is gone.
    styler_.ReleaseState();
}

void AdventureScreen::FindPanels() {
    const kol::TObjectList& objects = GetObjects();
    panels_ = std::make_unique<LevelPanels>(objects);
    tileAwards_ = kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "TileAwards");
    levelIndex_ = kol::FindRequiredObjectRecursive<kol::TText>(objects, "LevelIndex");
    // The background and caption objects are searched only among the UI panel's children and may
    // be absent.
    const kol::TObjectList& inUI = panels_->GetUI().GetChildList();
    background_ = kol::FindOptionalObject<kol::TPackedImage>(inUI, "Background");
    backgroundZen_ = kol::FindOptionalObject<kol::TPackedImage>(inUI, "BackgroundZen");
    backgroundMinigame_ = kol::FindOptionalObject<kol::TPackedImage>(inUI, "BackgroundMinigame");
    resourcesCaption_ = kol::FindOptionalObject<kol::TText>(inUI, "ResourcesCaption");
    resourcesCaptionMinigame_ = kol::FindOptionalObject<kol::TText>(inUI, "ResourcesCaptionMinigame");
    timeCaption_ = kol::FindOptionalObject<kol::TText>(inUI, "TimeCaption");
}

void AdventureScreen::StartBoard(kol::ProgressInfo progress) {
    // Moves the adventure on first, so that levelId_ and the new board reflect the level about to
    // be played.
    AdvanceLevelState();
    // Stays Appearing until OnFieldAppeared, so neither the clock nor the end check runs during
    // the board's entry.
    runState_ = RunState::Appearing;
    levelId_ = state_->GetAdventure().GetStatisticsLevelIndex();
    ReplaceBoard(progress);
}

// A solved level goes on with the next main level (a solved minigame with the
// level after the one before it); a level whose time is up, or whose stone
// could never drop, starts again.
void AdventureScreen::AdvanceLevelState() {
    GameStateAdventure& adventure = state_->GetAdventure();
    // The minigame flag is cleared before the main level is advanced, so a solved minigame leads
    // back into the main run.
    if (adventure.IsLevelSolved() && adventure.IsMinigameActive()) {
        adventure.SetMinigameActive(false);
    }
    if (adventure.IsLevelSolved()) {
        // The next level is counted from the main record: a main level of 4 starts level 5.
        adventure.StartLevel(adventure.GetMainRecord().level + 1);
    } else if (adventure.IsTimeUp() || (logic_ && logic_->IsStoneBlocked())) {
        adventure.RestartLevel();
    }
}

void AdventureScreen::ReplaceBoard(kol::ProgressInfo progress) {
    // Takes down the previous board and everything tied to it before the new logic is made.
    if (boardId_ != -1) {
        GetScreenList().Remove(boardId_);
        boardId_ = -1;
    }
    boardSubscription_.Reset();
    reactions_.Reset();
    tutorial_.Reset();
    tutorialView_.Reset();
    toolLauncher_.Reset();
    const GameStateAdventure& adventure = state_->GetAdventure();
    const int32_t levelIndex = adventure.GetMainRecord().level;
    // The joker flags compare a 0-based index with 1-based tuning levels: with minJoker1Level 5,
    // the first joker is on from index 4, the fifth level.
    logic_ =
        kol::MakeRef<MatchLogic>(adventure.GetCurrentRecord().board, levelIndex >= tuning_.minJoker1Level - 1,
                                 levelIndex >= tuning_.minJoker2Level - 1);
    board_ = kol::MakeRef<MatchScreen>(logic_, GetContextPtr(), progress, styler_);
    // The offset depends on timed play and the minigame, so the mode must already be set for this
    // level.
    board_->GetFieldDrawContext().SetFieldCenter(ComputeBoardOffset());
    RefreshModeVisibility();
    // Needs board_ and logic_ for this level, so it follows their creation.
    MakeLevelObjects();
    boardSubscription_ =
        kol::EventSubscription(board_->GetMatchScreenEvents(), static_cast<MatchScreenEventSink*>(this));
    // Hold gives the screen list its own reference; boardId_ is what later removes it.
    boardId_ = GetScreenList().Add(board_.Hold());
    panels_->Move(PanelMoveAnimation::Direction::In);
    timePanel_.ResetForLevel();
    resourcePanel_->ResetProgress();
    toolAccountPanel_->ResetToAccount();
    if (kol::IsDebugSwitchOn()) {
        ShowLevelIndex();
    }
}

void AdventureScreen::MakeLevelObjects() {
    // resourcePanel_ is made first because tutorialView_ and reactions_ both take it, and
    // tutorialView_ must exist before tutorial_.
    resourcePanel_ = kol::MakeRef<ResourcePanelController>(*this, state_);
    toolLauncher_ =
        kol::MakeRef<ToolLauncher>(board_->GetFieldDrawContextPtr(), *toolsPanel_, timePanel_, state_);
    tutorialView_ = kol::MakeRef<AdventureTutorialView>(*this, *board_, *resourcePanel_, freeplay_);
    tutorial_ = kol::MakeRef<TutorialController>(logic_, board_->GetMatchScreenEvents(), state_,
                                                 *tutorialView_, TutorialSettings::Read());
    kol::RefCounterPtr<kol::CapableGraphic> stone;
    kol::RefCounterPtr<kol::TImage> stoneImage;
    // Without a "Stone" image among the TileAwards children, reactions_ gets a null stone graphic.
    if (tileAwards_->GetChildList().FindObject("Stone", stoneImage)) {
        stone = kol::RefCounterPtr<kol::CapableGraphic>(stoneImage->GetSprite());
    }
    reactions_ = kol::MakeRef<AdventureBoardReactions>(
        *board_, state_, tuning_, AdventurePanels{*resourcePanel_, *toolAccountPanel_, trails_, stone});
}

// On the small form factor the time bar takes room only in timed play outside the minigame.
kol::FloatPoint AdventureScreen::ComputeBoardOffset() const {
    const GameStateAdventure& adventure = state_->GetAdventure();
    return panels_->ComputeBoardOffset(adventure.IsTimedMode() && !adventure.IsMinigameActive());
}

void AdventureScreen::ShowLevelIndex() {
    // levelId_ counts from 0, so index 0 shows as "level1".
    levelIndex_->ShowText("level" + std::to_string(levelId_ + 1));
}

void AdventureScreen::RefreshModeVisibility() const {
    const GameStateAdventure& adventure = state_->GetAdventure();
    const bool timed = adventure.IsTimedMode();
    const bool minigame = adventure.IsMinigameActive();
    // Exactly one of the three backgrounds is enabled: Background in timed play, BackgroundZen in
    // zen play, BackgroundMinigame during a minigame.
    SetShown(background_.Get(), timed && !minigame);
    SetShown(backgroundZen_.Get(), !timed && !minigame);
    SetShown(backgroundMinigame_.Get(), minigame);
    SetShown(resourcesCaption_.Get(), !minigame);
    SetShown(resourcesCaptionMinigame_.Get(), minigame);
    SetShown(timeCaption_.Get(), timed && !minigame);
    // The time panel is required, so its pointer is never null here.
    SetShown(&panels_->GetTime(), timed && !minigame);
}

// One of the numbered backdrops of the sample's source, at random.
void AdventureScreen::ChooseBackdrop() {
    const kol::RefCounterPtr<kol::SettingsNode> sample =
        GetPropertiesNode()->GetChildRequired("TObjects")->GetChildRequired("BackgroundSample");
    // The source name is kept so that BeforeTransitionStart can rebuild the same backdrop after it
    // was released.
    backdropSource_ = sample->GetString("Source{ff}") + std::to_string(kol::Random() % kBackdropCount + 1);
    backdrop_ = kol::MakeRef<kol::TPackedImage>(*this, sample, nullptr, backdropSource_);
}

void AdventureScreen::OnShow(int parameter) {
    GameScreen::OnShow(parameter);
    const bool boardRunning = runState_ == RunState::Appearing || runState_ == RunState::Playing;
    // Builds a new board when the last one has ended, or when the adventure's level differs from
    // the board's, as after OnProgressLoaded set levelId_ to -1.
    if (!boardRunning || levelId_ != state_->GetAdventure().GetStatisticsLevelIndex()) {
        // Only a show with parameter 0 also draws a new backdrop.
        if (parameter == 0) {
            ChooseBackdrop();
        }
        StartBoard(kol::ProgressInfo());
    }
    RefreshModeVisibility();
}

void AdventureScreen::RestartLevel() {
    // Resets the level's own state only while it is being played; otherwise AdvanceLevelState in
    // StartBoard decides what comes next.
    if (runState_ == RunState::Playing) {
        state_->GetAdventure().RestartLevel();
    }
    StartBoard(kol::ProgressInfo());
}

void AdventureScreen::OnProgressLoaded(GameState& /*state*/) {
    // -1 never matches a statistics level index, so the next OnShow rebuilds the board from the
    // loaded progress.
    levelId_ = -1;
    trails_.Clear();
}

void AdventureScreen::RunTutorialPopup(const kol::RefCounterPtr<TutorialPopup>& popup) {
    GetScreenManager().ShowModal(popup, false, 0.0);
}

void AdventureScreen::Update() {
    const float dt = GetClock().delta;
    if (runState_ == RunState::Playing) {
        UpdatePlaying(dt);
    }
    UpdatePanels(dt);
    const GameStateAdventure& adventure = state_->GetAdventure();
    // Board input and animation stop as soon as the level is solved or its time is up, even before
    // CheckLevelEnd has run.
    board_->SetPaused(adventure.IsLevelSolved() || adventure.IsTimeUp());
    // The end is judged only while no cell is held and nothing is left to settle, so a move in
    // progress finishes first.
    const bool logicIdle = logic_->GetHeldCellCount() < 1 && !logic_->NeedsSettle();
    if (runState_ == RunState::Playing && logicIdle) {
        CheckLevelEnd();
    }
    // The end flow runs only while the screen is active, so it waits if something else is in
    // front.
    if (fieldGone_ && IsActive()) {
        OnFieldGone();
    }
    reactions_->UpdateMinigameCountdown();
    GameScreen::Update();
}

void AdventureScreen::UpdatePlaying(float dt) {
    state_->AddGameTime(dt);
    state_->GetAdventure().Update(dt);
    state_->GetStatistics().AddPlayTime(dt);
    // The flag keeps this to a single firing once total game time reaches 60 seconds.
    if (state_->GetGameTime() >= kPlayMinute && !minuteEventSent_) {
        minuteEventSent_ = true;
        board_->GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnTutorialEvent8, *board_);
    }
}

void AdventureScreen::UpdatePanels(float dt) {
    panels_->Update();
    resourcePanel_->Update(dt);
    if (state_->GetAdventure().IsTimedMode()) {
        // The time panel is stepped only in timed play; its second argument turns false once the
        // level is solved.
        timePanel_.Update(dt, runState_ != RunState::Solved);
    }
    toolAccountPanel_->Update(dt, runState_ == RunState::Playing);
    // The tools panel receives the run state as its raw integer value.
    toolsPanel_->Update(dt, static_cast<int32_t>(runState_));
    tutorial_->Update(dt);
    tutorialView_->Update(dt);
    trails_.Update(dt);
}

void AdventureScreen::CheckLevelEnd() {
    const GameStateAdventure& adventure = state_->GetAdventure();
    // Solved is checked first: a level solved in the same frame its time runs out counts as
    // solved.
    if (adventure.IsLevelSolved()) {
        EndSolvedLevel();
    } else if (adventure.IsTimeUp() || logic_->IsStoneBlocked()) {
        EndLostLevel();
    } else {
        reactions_->RefreshBonusSymbol();
    }
}

void AdventureScreen::EndSolvedLevel() {
    // Leaving Playing stops UpdatePlaying and further end checks.
    runState_ = RunState::Solved;
    board_->StartLevelSolved(true);
    PlaySound(kLevelWonSound);
    GameStateAdventure& adventure = state_->GetAdventure();
    // In freeplay neither the freeplay level is raised nor the popup prepared; OnFieldGone closes
    // without showing it.
    if (!freeplay_) {
        adventure.RaiseFreeplayAvailableLevel(adventure.GetMainRecord().level);
        // Made once and reused; Prepare sets it up again for each solved level.
        if (!solvedPopup_) {
            solvedPopup_ = kol::MakeRef<AdventureLevelSolvedPopup>(GetContextPtr(), kol::ProgressInfo());
        }
        solvedPopup_->Prepare(state_);
    }
    adventure.SetRunState(false);
    state_->Fire(&GameStateEventSink::OnLevelEnded, *state_, GameMode::Adventure);
}

void AdventureScreen::EndLostLevel() {
    runState_ = RunState::Lost;
    board_->StartLevelLost();
    GameStateAdventure& adventure = state_->GetAdventure();
    if (!lostPopup_) {
        lostPopup_ = kol::MakeRef<AdventureLevelLostPopup>(GetContextPtr(), kol::ProgressInfo());
    }
    lostPopup_->Prepare(adventure);
    adventure.SetRunState(false);
    state_->Fire(&GameStateEventSink::OnLevelEnded, *state_, GameMode::Adventure);
    // The time-up sound is played only when a minigame is lost.
    if (adventure.IsMinigameActive()) {
        PlaySound(kTimeUpSound);
    }
}

// The board has been taken down: only its ground stays, the panels leave, and
// the level's end is shown.
void AdventureScreen::OnFieldGone() {
    FieldDrawer& drawer = board_->GetFieldDrawer();
    std::vector<kol::RefCounterPtr<CellDrawer>> upper;
    // Layer 0 is kept; the drawers of every higher layer are gathered first and only then removed,
    // so no removal happens during a walk of a layer.
    for (int layer = 1; layer < FieldDrawer::kLayerCount; ++layer) {
        drawer.CollectIf(upper, layer, CellDrawerTestAll());
    }
    for (const kol::RefCounterPtr<CellDrawer>& entry : upper) {
        drawer.Remove(*entry);
    }
    // Cleared before the flows run, so the next Update does not start them again.
    fieldGone_ = false;
    panels_->Move(PanelMoveAnimation::Direction::Out);
    if (runState_ != RunState::Solved) {
        RunLostFlow();
    } else if (freeplay_) {
        CloseWithCode(kAdventureLevelDone);
    } else if (state_->GetAdventure().IsMinigameActive()) {
        // The minigame is over before the save that follows it: a restart
        // neither resumes it nor wins its blueprint a second time.
        AdvanceLevelState();
        CloseWithCode(kAdventureLevelDone);
    } else {
        RunSolvedFlow();
    }
}

void AdventureScreen::RunSolvedFlow() {
    // lostPopup_ may still be null here when no level has been lost yet.
    ResetMoreTime(state_->GetAdventure(), lostPopup_.Get());
    trails_.Clear();
    LevelSolvedOnPopupClock sparks(*board_);
    // The sparks follow the popup's clock only for as long as this subscription lives, which is
    // the length of this call.
    const kol::EventSubscription sparksSubscription(solvedPopup_->GetEventSource(),
                                                    static_cast<kol::ScreenEventSink*>(&sparks));
    GetScreenManager().ShowModal(solvedPopup_.Hold(), false, 0.0);
    // The popup's result is read as soon as ShowModal returns; leaving to the menu gives
    // kAdventureMainMenu, anything else kAdventureLevelDone.
    CloseWithCode(IsLeaveToMenu(solvedPopup_->GetResult()) ? kAdventureMainMenu : kAdventureLevelDone);
    state_->SaveToProfile();
}

void AdventureScreen::RunLostFlow() {
    PlaySound(kLevelLostSound);
    trails_.Clear();
    GetScreenManager().ShowModal(lostPopup_.Hold(), true, 0.0);
    // More time chosen in the popup is granted before StartBoard, whose AdvanceLevelState looks at
    // IsTimeUp.
    GrantChosenMoreTime(state_->GetAdventure(), *lostPopup_);
    if (IsLeaveToMenu(lostPopup_->GetResult())) {
        CloseWithCode(kAdventureMainMenu);
    } else {
        StartBoard(kol::ProgressInfo());
        music_.PlayNext(state_->GetAdventure().IsMinigameActive());
    }
    // Progress is saved after a lost level only outside freeplay.
    if (!freeplay_) {
        state_->SaveToProfile();
    }
}

void AdventureScreen::PlaySound(const std::string& event) const {
    GetContext().GetSoundEngine().Play(event);
}

void AdventureScreen::OnFieldAppeared(MatchResourceScreen& /*sender*/) {
    runState_ = RunState::Playing;
    // Only from here on do the game clock and the end check run.
    state_->GetAdventure().SetRunState(true);
    state_->Fire(&GameStateEventSink::OnLevelStarted, *state_, GameMode::Adventure);
}

void AdventureScreen::OnFieldSolvedDisappeared(MatchResourceScreen& /*sender*/) {
    // Handled by the next active Update, not within this event.
    fieldGone_ = true;
    if (!freeplay_) {
        state_->GetStatistics().LogAdventureLevel();
    }
}

void AdventureScreen::OnFieldLostDisappeared(MatchResourceScreen& /*sender*/) {
    fieldGone_ = true;
}

// What the trails carry is credited already.
void AdventureScreen::OnClose() {
    GameScreen::OnClose();
    trails_.Clear();
}

void AdventureScreen::BeforeTransitionStart(kol::ScreenTransition& transition) {
    GameScreen::BeforeTransitionStart(transition);
    // A closing transition only stops the music.
    if (!transition.IsOpening()) {
        music_.Stop();
        return;
    }
    // Rebuilds the backdrop that BeforeTransitionFinish released, from the same kept source, so
    // the picture stays the same.
    if (!backdrop_ && !backdropSource_.empty()) {
        const kol::RefCounterPtr<kol::SettingsNode> sample =
            GetPropertiesNode()->GetChildRequired("TObjects")->GetChildRequired("BackgroundSample");
        backdrop_ = kol::MakeRef<kol::TPackedImage>(*this, sample, nullptr, backdropSource_);
    }
    music_.PlayNext(state_->GetAdventure().IsMinigameActive());
}

// The backdrop's picture is let go while the screen is not shown. The cache
// would keep its atlas pages until its next sweep, so that every backdrop a
// player has met stayed in memory; it lets go of them now.
void AdventureScreen::BeforeTransitionFinish(kol::ScreenTransition& transition) {
    GameScreen::BeforeTransitionFinish(transition);
    if (!transition.IsOpening()) {
        backdrop_.Reset();
        GetContext().GetGraphicCache()->ReleaseUnused(nullptr);
    }
}

void AdventureScreen::Render() {
    // The tooltips are drawn after the base rendering, so they lie over the rest of the screen.
    GameScreen::Render();
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    if (kol::TooltipController* tooltip = resourcePanel_->GetTooltipController()) {
        tooltip->GetTooltip().Draw();
    }
    toolsPanel_->DrawTooltip();
    if (kol::TooltipController* tooltip = toolAccountPanel_->GetTooltipController()) {
        tooltip->GetTooltip().Draw();
    }
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2) {
        panels_->GetTools().Draw();
    }
    levelIndex_->Draw();
}

void AdventureScreen::RenderOverlay() {
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    // Trails are drawn as an overlay, and the time panel only in timed play.
    trails_.Draw();
    if (state_->GetAdventure().IsTimedMode()) {
        timePanel_.Draw();
    }
}

void AdventureScreen::RenderUnderChildren() {
    // backdrop_ is null while the screen is hidden, so nothing is drawn then.
    if (backdrop_) {
        const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
        backdrop_->Draw();
    }
    GameScreen::RenderUnderChildren();
}

void AdventureScreen::RenderOverChildren() {
    GameScreen::RenderOverChildren();
    // The board's upper layers are drawn over the panels, as set by SetContentOnTop(false).
    board_->DrawUpper();
}

bool AdventureScreen::HandleCheatCommand(const std::string& command) {
    // The base screen's commands are tried first, so they win over any of these.
    if (GameScreen::HandleCheatCommand(command)) {
        return true;
    }
    GameStateAdventure& adventure = state_->GetAdventure();
    if (command == "zubokatfel") {
        // Only marks the level solved and fires OnLevelSolved; CheckLevelEnd ends it on the next
        // idle frame.
        adventure.GetCurrentRecord().levelSolved = true;
        state_->Fire(&GameStateEventSink::OnLevelSolved, *state_, GameMode::Adventure);
        state_->GetStatistics().SetCheatUsed();
        return true;
    }
    if (command == "pexudrofa") {
        // Sets the elapsed time to the level's limit.
        adventure.SetElapsedTime(adventure.GetTimeLimit());
        return true;
    }
    if (command == "brodwixtanelupsy" || command == "kafsimotrebulwenq") {
        // Both commands set every tool level: the first to 1, the second to 2.
        state_->SetAllToolLevels(command == "brodwixtanelupsy" ? 1 : 2);
        toolsPanel_->UpdateToolImages();
        return true;
    }
    if (HandleResourceCheat(command)) {
        return true;
    }
    // Any command ReadLevelJumpCheat reads as a number moves to that level.
    if (const std::optional<int64_t> number = ReadLevelJumpCheat(command)) {
        JumpToLevel(*number);
        return true;
    }
    return false;
}

// Fills one resource by a quarter of its goal, or every one to its goal.
bool AdventureScreen::HandleResourceCheat(const std::string& command) const {
    GameStateAdventure& adventure = state_->GetAdventure();
    constexpr int kResourceCount = 3;
    if (command == "gimbersavultohek") {
        // GetResourceAmount with true gives the goal, which becomes the current amount for each of
        // the three resources.
        for (int index = 0; index < kResourceCount; ++index) {
            adventure.SetResourceAmount(index, adventure.GetResourceAmount(index, true));
        }
        state_->GetStatistics().SetCheatUsed();
        return true;
    }
    for (int index = 0; index < kResourceCount; ++index) {
        // The command's last letter picks the resource: 'a' is index 0, 'c' index 2.
        if (command == std::string("wembitaclof") + static_cast<char>('a' + index)) {
            // Adds a quarter of the goal: with a goal of 40 and 12 collected, the amount becomes
            // 22.
            adventure.SetResourceAmount(index, adventure.GetResourceAmount(index, false) +
                                                   adventure.GetResourceAmount(index, true) * 0.25f);
            state_->GetStatistics().SetCheatUsed();
            return true;
        }
    }
    return false;
}

// Jumps to the level of the number (from 1), kept to the levels that exist,
// with the account a player would about have there.
void AdventureScreen::JumpToLevel(int64_t number) {
    // Number 0 does nothing.
    if (number == 0) {
        return;
    }
    // A level count of at least 1 keeps the clamp's range valid even with no levels.
    const int32_t levelCount = std::max(state_->GetLevelCount(), 1);
    // With 150 levels, 200 gives index 149 and -5 gives index 0.
    const auto index = static_cast<int32_t>(std::clamp<int64_t>(number, 1, levelCount) - 1);
    state_->MarkStoryShown(kIntroStory);
    state_->GetAdventure().StartLevel(index);
    // The account is set, not added to: index 149 gives 130 × 149 = 19370.
    state_->GetBonusAccount(GameMode::Adventure).SetAccount(kJumpBonusPerLevel * index);
    StartBoard(kol::ProgressInfo());
}

}  // namespace Ombrion
