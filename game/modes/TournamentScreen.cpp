#include "game/modes/TournamentScreen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/app/Locale.h"
#include "engine/core/base/Random.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/PlatformServices.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TObjectList.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/HighscoresTable.h"
#include "game/modes/LevelEndChoices.h"
#include "game/modes/LevelJumpCheat.h"
#include "game/rules/MatchLogic.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/GameStateTournament.h"
#include "game/state/SoundEventNames.h"
#include "game/state/TutorialIds.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBinding.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

namespace {

constexpr int kFormFactorPC = 0;
constexpr int kFormFactorM2 = 2;
constexpr int kBackdropCount = 10;
// What the level cheat gives the account per level skipped.
constexpr int64_t kJumpBonusPerLevel = 2000;
// Far beyond any run, and small enough that the level's time limit stays finite.
constexpr int64_t kMaxJumpIndex = 1000000;
constexpr const char* kRecordsCommand = "Records";
// Anchor codes of an object placement: the middle of the screen, across and down.
constexpr int kAnchorHorizontalMiddle = 5;
constexpr int kAnchorVerticalMiddle = 6;

// The run's score in the highscores panel, in window pixels, read on every
// request so that it follows the line as it climbs and the panel as it
// slides; the middle of the panel while no line shows the run (the table has
// not placed it yet). It holds no reference: its users (the screen's own
// trails and its modal how-to-play popups) never outlive the screen and its
// panel, and a counted screen here would keep the screen alive through the
// trails it owns.
class PlayerScoreBinding : public PositionBinding {
public:
    PlayerScoreBinding(const HighscoresPanelController& controller, const kol::TPanel& panel)
        : controller_(controller), panel_(panel) {}

    kol::FloatPoint GetPosition() const override {
        if (const kol::RefCounterPtr<PositionBinding> score = controller_.GetPositionBinding()) {
            return score->GetPosition();
        }
        const kol::FloatRect bounds = panel_.GetPanelBounds(true);
        return MapScreenPointToWindow(panel_.GetScreen(),
                                      {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    }

private:
    const HighscoresPanelController& controller_;
    const kol::TPanel& panel_;
};

}  // namespace

TournamentScreen::TournamentScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                   GameScreenShell& shell, const kol::RefCounterPtr<GameState>& state,
                                   kol::ProgressInfo progress)
    : GameScreen(kDescriptionPath, manager, shell, state, GameMode::Tournament,
                 progress.CreateSubProgress("TournamentScreen Objects", 0.0f, 0.2f)),
      state_(state),
      styler_(*this),
      tuning_(TournamentScreenTuning::Read(*GetPropertiesNode())),
      timePanel_(*this, state, GameMode::Tournament),
      toolAccountPanel_(
          std::make_unique<ToolAccountPanelController>(*this, *this, state, GameMode::Tournament)),
      toolsPanel_(
          kol::MakeRef<ToolsPanelController>(*this, state, GameMode::Tournament, *toolAccountPanel_, *this)),
      trails_(*this, *GetPropertiesNode()),
      levelIndex_(state->GetTournament().GetLevel()),
      music_(GetContext().GetSoundEngine()) {
    // The panels lie under the board; the board's upper layers are drawn over them.
    SetContentOnTop(false);
    FindPanels();
    highscoresPanel_ = kol::MakeRef<HighscoresPanelController>(state_, highscores_);
    StartBoard(progress.CreateSubProgress("MatchScreen", 0.2f, 0.95f));
    ChooseBackdrop();
    stateSubscription_ = kol::EventSubscription(*state_, static_cast<GameStateEventSink*>(this));
    endPopup_ = kol::MakeRef<TournamentEndPopup>(
        GetContextPtr(), progress.CreateSubProgress("TournamentEndPopup", 0.95f, 1.0f));
    localeSubscription_ = kol::EventSubscription(kol::Locale::GetInstance()->GetListeners(),
                                                 static_cast<kol::LocaleEventSink*>(this));
}

TournamentScreen::~TournamentScreen() {
    localeSubscription_.Reset();
    stateSubscription_.Reset();
    endPopup_.Reset();
    backdrop_.Reset();
    reactions_.Reset();
    toolLauncher_.Reset();
    RemoveBoard(previous_);
    RemoveBoard(current_);
    logic_.Reset();
}

void TournamentScreen::FindPanels() {
    const kol::TObjectList& objects = GetObjects();
    panels_ = std::make_unique<LevelPanels>(objects);
    highscores_ = kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "Highscores");
    objects.FindObjectRecursive("Level", levelText_);
}

kol::RefCounterPtr<UIBinding> TournamentScreen::MakeHighscoresBinding() const {
    return kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PlayerScoreBinding>(*highscoresPanel_, *highscores_));
}

// A run whose time ran out while the screen was away (a loaded state past its
// limit) is recorded before its next board; a new run follows.
void TournamentScreen::StartBoard(kol::ProgressInfo progress) {
    GameStateTournament& tournament = state_->GetTournament();
    if (tournament.IsTimeUp()) {
        tournament.RecordScore();
        tournament.ResetRun(false);
    }
    RemoveBoard(previous_);
    previous_.screen = current_.screen.Hold();
    previous_.id = std::exchange(current_.id, -1);
    previous_.events = std::move(current_.events);
    current_.screen.Reset();
    runState_ = RunState::Appearing;
    levelIndex_ = tournament.GetLevel();
    MakeBoard(std::move(progress));
    if (previous_.screen) {
        previous_.screen->StartLevelSolved(false);
    }
    panels_->Move(PanelMoveAnimation::Direction::In);
    timePanel_.ResetForLevel();
    toolAccountPanel_->ResetToAccount();
    UpdateLevelText();
}

void TournamentScreen::MakeBoard(kol::ProgressInfo progress) {
    reactions_.Reset();
    toolLauncher_.Reset();
    logic_ = kol::MakeRef<MatchLogic>(state_->GetTournament().GetBoard(), true, true);
    const auto board = kol::MakeRef<MatchScreen>(logic_, GetContextPtr(), std::move(progress), styler_);
    board->GetFieldDrawContext().SetFieldCenter(panels_->ComputeBoardOffset(true));
    toolLauncher_ =
        kol::MakeRef<ToolLauncher>(board->GetFieldDrawContextPtr(), *toolsPanel_, timePanel_, state_);
    reactions_ = kol::MakeRef<TournamentBoardReactions>(
        *board, state_, tuning_, TournamentPanels{*toolAccountPanel_, trails_, MakeHighscoresBinding()});
    current_.screen = board;
    current_.events =
        kol::EventSubscription(board->GetMatchScreenEvents(), static_cast<MatchScreenEventSink*>(this));
    current_.id = GetScreenList().Add(board);
}

void TournamentScreen::RemoveBoard(BoardSlot& slot) {
    slot.events.Reset();
    if (slot.id != -1) {
        GetScreenList().Remove(slot.id);
        slot.id = -1;
    }
    slot.screen.Reset();
}

void TournamentScreen::UpdateLevelText() {
    if (levelText_) {
        levelText_->ShowText(kol::GetText("Common/Level") + ": " +
                             std::to_string(state_->GetTournament().GetLevel() + 1));
    }
}

// One of the numbered backdrops of the sample's source, at random.
void TournamentScreen::ChooseBackdrop() {
    const kol::RefCounterPtr<kol::SettingsNode> sample =
        GetPropertiesNode()->GetChildRequired("TObjects")->GetChildRequired("BackgroundSample");
    backdropSource_ = sample->GetString("Source{ff}") + std::to_string(kol::Random() % kBackdropCount + 1);
    MakeBackdrop();
}

void TournamentScreen::MakeBackdrop() {
    const kol::RefCounterPtr<kol::SettingsNode> sample =
        GetPropertiesNode()->GetChildRequired("TObjects")->GetChildRequired("BackgroundSample");
    backdrop_ = kol::MakeRef<kol::TPackedImage>(*this, sample, nullptr, backdropSource_);
}

// A track keeps playing for its first two minutes of play; the next one is
// never the same.
void TournamentScreen::ChangeMusic() {
    const float now = state_->GetGameTime();
    if (!music_.GetTrack().empty() && now - trackStart_ < kMinTrackSeconds) {
        return;
    }
    music_.PlayNext(false);
    trackStart_ = now;
}

void TournamentScreen::OnShow(int parameter) {
    GameScreen::OnShow(parameter);
    const bool levelEnded = runState_ == RunState::LevelWon || runState_ == RunState::TimeUp;
    if (levelEnded || levelIndex_ != state_->GetTournament().GetLevel()) {
        if (parameter == 0) {
            ChooseBackdrop();
        }
        RemoveBoard(current_);
        StartBoard(kol::ProgressInfo());
    }
    // Other players' scores may have changed while the screen was away.
    HighscoresSource& source = *highscoresPanel_->GetDrawer().GetTable()->GetSource();
    source.Request(source.GetScope(), source.GetPeriod());
}

void TournamentScreen::RestartLevel() {
    GameStateTournament& tournament = state_->GetTournament();
    GameStateTournament::Saved saved = tournament.Capture();
    saved.score = saved.rememberedScore;
    // Without the old board nothing is carried over into the new one.
    saved.board = nullptr;
    tournament.Restore(saved);
    BonusAccountState& account = state_->GetBonusAccount(GameMode::Tournament);
    account.SetAccount(account.GetRememberedAccount());
    tournament.StartLevel(saved.level);
    StartBoard(kol::ProgressInfo());
}

void TournamentScreen::OnProgressLoaded(GameState& /*state*/) {
    levelIndex_ = -1;
    trails_.Clear();
}

void TournamentScreen::OnLanguageChanged(kol::Locale& /*locale*/, bool temporary) {
    if (!temporary) {
        UpdateLevelText();
    }
}

void TournamentScreen::RunTutorialPopup(const kol::RefCounterPtr<TutorialPopup>& popup) {
    GetScreenManager().ShowModal(popup, false, 0.0);
}

void TournamentScreen::Update() {
    const float dt = GetClock().delta;
    if (runState_ == RunState::Running) {
        UpdateRunning(dt);
    }
    UpdatePanels(dt);
    const GameStateTournament& tournament = state_->GetTournament();
    current_.screen->SetPaused(tournament.IsLevelSolved() || tournament.IsTimeUp());
    const bool logicIdle = logic_->GetHeldCellCount() < 1 && !logic_->NeedsSettle();
    if (runState_ == RunState::Running && logicIdle) {
        CheckLevelEnd();
    }
    if (runOver_ && IsActive()) {
        runOver_ = false;
        panels_->Move(PanelMoveAnimation::Direction::Out);
        FinishRun();
    }
    GameScreen::Update();
}

void TournamentScreen::UpdateRunning(float dt) {
    state_->AddGameTime(dt);
    state_->GetTournament().Update(dt);
    state_->GetStatistics().AddPlayTime(dt);
}

void TournamentScreen::UpdatePanels(float dt) {
    panels_->Update();
    timePanel_.Update(dt, runState_ != RunState::LevelWon);
    toolAccountPanel_->Update(dt, runState_ == RunState::Running);
    toolsPanel_->Update(dt, static_cast<int32_t>(runState_));
    UpdateHighscores(dt);
    trails_.Update(dt);
    howToPlayTimer_ += dt;
}

void TournamentScreen::UpdateHighscores(float dt) const {
    highscoresPanel_->GetDrawer().GetTable()->SetCurrentScore(state_->GetTournament().GetScore());
    highscoresPanel_->Update(dt);
}

// A solved level wins over a time that ran out in the same frame.
void TournamentScreen::CheckLevelEnd() {
    const GameStateTournament& tournament = state_->GetTournament();
    if (tournament.IsLevelSolved()) {
        WinLevel();
    } else if (tournament.IsTimeUp()) {
        LoseLevel();
    } else {
        RunHowToPlaySchedule();
    }
}

void TournamentScreen::WinLevel() {
    runState_ = RunState::LevelWon;
    GameStateTournament& tournament = state_->GetTournament();
    tournament.SetRunState(false);
    state_->Fire(&GameStateEventSink::OnLevelEnded, *state_, GameMode::Tournament);
    tournament.StartLevel(tournament.GetLevel() + 1);
    PlaySound(kLevelWonSound);
    state_->SaveToProfile();
    StartBoard(kol::ProgressInfo());
    ChangeMusic();
    CloseWithCode(kTournamentLevelWon);
}

void TournamentScreen::LoseLevel() {
    endPopup_->Prepare(*highscoresPanel_, state_);
    runState_ = RunState::TimeUp;
    state_->GetTournament().SetRunState(false);
    state_->Fire(&GameStateEventSink::OnLevelEnded, *state_, GameMode::Tournament);
    current_.screen->StartLevelLost();
    state_->SaveToProfile();
}

// The lost board has gone: the end popup shows, the run is recorded (before
// the popup when the scores go to the social service, so that its list
// holds the run) and a new run begins unless the player leaves.
void TournamentScreen::FinishRun() {
    GameStateTournament& tournament = state_->GetTournament();
    const bool social = kol::GameSocialCenter::GetInstance()->IsAvailable();
    if (social) {
        tournament.RecordScore();
    }
    PlaySound(kLevelLostSound);
    trails_.Clear();
    state_->GetStatistics().LogTournamentRun();
    GetScreenManager().ShowModal(endPopup_.Hold(), true, 0.0);
    if (!social) {
        tournament.RecordScore();
    }
    tournament.ResetRun(false);
    const kol::ModalResult& result = endPopup_->GetResult();
    if (IsLeaveToMenu(result)) {
        CloseWithCode(kTournamentMainMenu);
    } else if (kol::ModalResult::IsCommand(result, kRecordsCommand)) {
        CloseWithCode(kTournamentRecords);
    } else {
        RemoveBoard(current_);
        StartBoard(kol::ProgressInfo());
        ChangeMusic();
    }
}

void TournamentScreen::PlaySound(const std::string& event) const {
    GetContext().GetSoundEngine().Play(event);
}

std::string TournamentScreen::GetPlatformTutorialId(const std::string& id) {
    return GetFormFactorTutorialId(id, kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorPC);
}

// The first popup comes with the board, or once a press that held it back
// has ended; the second follows the first after a while of play, the third
// the second. None opens while the player presses or drags.
void TournamentScreen::RunHowToPlaySchedule() {
    const std::string third = GetPlatformTutorialId(kTournamentThirdTutorial);
    if (state_->IsTutorialShown(third) || IsPlayerPressing()) {
        return;
    }
    if (!state_->IsTutorialShown(kTournamentFirstTutorial)) {
        ShowHowToPlay(kTournamentFirstTutorial);
    } else if (state_->IsTutorialShown(kTournamentSecondTutorial)) {
        if (howToPlayTimer_ >= tuning_.delayTutorial3) {
            ShowHowToPlay(third);
        }
    } else if (state_->IsTutorialShown(kTournamentFirstTutorial) &&
               howToPlayTimer_ >= tuning_.delayTutorial2) {
        ShowHowToPlay(kTournamentSecondTutorial);
    }
}

void TournamentScreen::ShowHowToPlay(const std::string& id) {
    if (state_->IsTutorialShown(id)) {
        return;
    }
    const bool second = id == kTournamentSecondTutorial;
    ArrowDirection direction{0, 0};
    if (second) {
        direction.x = kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2 ? 1 : -1;
    } else if (id == GetPlatformTutorialId(kTournamentThirdTutorial)) {
        direction.x = -1;
    }
    const kol::RefCounterPtr<TutorialPopup> popup =
        ShowTutorialPopup(std::string(), direction, GetTutorialPopup(), id);
    if (id == kTournamentFirstTutorial) {
        popup->PlaceAt({0.0f, 0.0f}, {0.0f, 0.0f}, kAnchorHorizontalMiddle, kAnchorVerticalMiddle);
    } else if (second) {
        popup->PlaceAtBinding(timePanel_.MakeBinding(), {0.0f, 0.0f});
    } else {
        popup->PlaceAtBinding(MakeHighscoresBinding(), {0.0f, 0.0f});
    }
    howToPlayTimer_ = 0.0f;
    state_->MarkTutorialShown(id);
    RunTutorialPopup(popup);
}

void TournamentScreen::OnFieldAppeared(MatchResourceScreen& sender) {
    if (&sender != current_.screen.Get()) {
        return;
    }
    runState_ = RunState::Running;
    state_->GetTournament().SetRunState(true);
    state_->Fire(&GameStateEventSink::OnLevelStarted, *state_, GameMode::Tournament);
    howToPlayTimer_ = 0.0f;
    if (!IsPlayerPressing()) {
        ShowHowToPlay(kTournamentFirstTutorial);
    }
}

void TournamentScreen::OnFieldSolvedDisappeared(MatchResourceScreen& sender) {
    if (&sender == previous_.screen.Get()) {
        RemoveBoard(previous_);
    }
}

void TournamentScreen::OnFieldLostDisappeared(MatchResourceScreen& sender) {
    if (&sender == current_.screen.Get()) {
        runOver_ = true;
    }
}

// What the trails carry is credited already.
void TournamentScreen::OnClose() {
    GameScreen::OnClose();
    trails_.Clear();
}

void TournamentScreen::BeforeTransitionStart(kol::ScreenTransition& transition) {
    GameScreen::BeforeTransitionStart(transition);
    if (!transition.IsOpening()) {
        music_.Stop();
        return;
    }
    if (!backdrop_ && !backdropSource_.empty()) {
        MakeBackdrop();
    }
    ChangeMusic();
}

// The backdrop's picture is let go while the screen is not shown.
void TournamentScreen::BeforeTransitionFinish(kol::ScreenTransition& transition) {
    GameScreen::BeforeTransitionFinish(transition);
    if (!transition.IsOpening()) {
        backdrop_.Reset();
    }
}

void TournamentScreen::Render() {
    GameScreen::Render();
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    toolsPanel_->DrawTooltip();
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2) {
        panels_->GetTools().Draw();
    }
}

void TournamentScreen::RenderOverlay() {
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    trails_.Draw();
    timePanel_.Draw();
}

void TournamentScreen::RenderUnderChildren() {
    if (backdrop_) {
        const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
        backdrop_->Draw();
    }
    GameScreen::RenderUnderChildren();
}

void TournamentScreen::RenderOverChildren() {
    GameScreen::RenderOverChildren();
    current_.screen->DrawUpper();
    if (previous_.screen) {
        previous_.screen->DrawUpper();
    }
}

bool TournamentScreen::HandleCheatCommand(const std::string& command) {
    if (GameScreen::HandleCheatCommand(command)) {
        return true;
    }
    GameStateTournament& tournament = state_->GetTournament();
    if (command == "zubokatfel") {
        GameStateTournament::Saved saved = tournament.Capture();
        saved.levelSolved = true;
        tournament.Restore(saved);
        tournament.SetRunState(runState_ == RunState::Running);
        state_->Fire(&GameStateEventSink::OnLevelSolved, *state_, GameMode::Tournament);
        return true;
    }
    if (command == "pexudrofa") {
        tournament.SetElapsedTime(tournament.GetTimeLimit());
        return true;
    }
    if (command == "brodwixtanelupsy") {
        state_->SetAllToolLevels(1);
        toolsPanel_->UpdateToolImages();
        return true;
    }
    if (const std::optional<int64_t> number = ReadLevelJumpCheat(command)) {
        if (*number == 0) {
            return false;
        }
        JumpToLevel(*number);
        return true;
    }
    return false;
}

// A new run from the level of the number (from 1; a number below 1 counts as
// 1), with the account a player would about have there.
void TournamentScreen::JumpToLevel(int64_t number) {
    const auto index = static_cast<int32_t>(std::clamp<int64_t>(number, 1, kMaxJumpIndex + 1) - 1);
    GameStateTournament& tournament = state_->GetTournament();
    tournament.ResetRun(false);
    tournament.StartLevel(index);
    state_->GetBonusAccount(GameMode::Tournament).SetAccount(kJumpBonusPerLevel * index);
    StartBoard(kol::ProgressInfo());
}

}  // namespace Ombrion
