/*
 * Implements the game's screen flow on the engine's screen manager. Long-lived screens are kept in
 * ScreenRefCounterPtr members, shown through Hold(), and their result or code is read after
 * ShowScreen returns; short-lived screens are made, shown and dropped within one call. Once
 * started, the play log follows every kept level and construction screen, both those made before
 * it started and those made later, and ReleaseScreens makes it forget them before the members are
 * cleared. Information pages and review pages go through the engine's mail center and do nothing
 * without a provider.
 */
#include "game/shell/ShellFlowScreens.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/Mail.h"
#include "engine/platform/PlatformServices.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/BlackScreen.h"
#include "engine/stdscreens/CursorScreen.h"
#include "engine/stdscreens/InstructionsScreen.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/stdscreens/TextInputPopup.h"
#include "game/modes/FreeplayScreen.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/OmbrionRecordsScreen.h"
#include "game/modes/ToolsPanelController.h"
#include "game/playlog/PlayLog.h"
#include "game/shell/OmbrionCreditsScreen.h"
#include "game/shell/SelectTimedModeScreen.h"
#include "game/shell/SettingsScreenController.h"

namespace Ombrion {

namespace {

// A layout counts as present when the settings found for its path carry a non-empty path.
bool HasLayout(const std::string& path) {
    return !kol::GetSettings(path)->GetPath().empty();
}

}  // namespace

ShellFlowScreens::ShellFlowScreens(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                   const kol::RefCounterPtr<GameState>& state)
    : manager_(manager), state_(state), levelSettings_(*manager) {}

ShellFlowScreens::~ShellFlowScreens() = default;

void ShellFlowScreens::StartPlayLog() {
    // A second call keeps the log that is already running.
    if (playLog_) {
        return;
    }
    playLog_ = std::make_unique<PlayLog>(*manager_, *state_);
    // Screens made before the start are followed here; those made afterwards are followed where
    // they are made. The menu is not followed.
    if (construction_) {
        playLog_->FollowConstruction(*construction_);
    }
    if (adventure_) {
        playLog_->FollowAdventure(*adventure_);
    }
    if (tournament_) {
        playLog_->FollowTournament(*tournament_);
    }
}

void ShellFlowScreens::PrepareMenu(kol::ProgressInfo progress) {
    // Replaces any earlier menu, which then starts its opening afresh.
    menu_ = kol::MakeRef<OmbrionMenuScreen>(*manager_, state_, std::move(progress));
}

void ShellFlowScreens::PrepareConstruction(kol::ProgressInfo progress) {
    construction_ = kol::MakeRef<ConstructionUIScreen>(manager_, state_, std::move(progress));
    if (playLog_) {
        playLog_->FollowConstruction(*construction_);
    }
}

bool ShellFlowScreens::IsRunning() const {
    return manager_->GetContext().IsRunning();
}

void ShellFlowScreens::StopRunning() {
    manager_->GetContext().SetRunning(false);
}

void ShellFlowScreens::ShowIntro() {
    const auto intro = kol::MakeRef<kol::SlideShowScreen>(manager_->GetContextPtr(), kIntroPath);
    // A click or a key goes on to the next slide; Escape skips the rest.
    intro->SetOptions(kol::SlideShowScreen::kAdvanceOnPointer | kol::SlideShowScreen::kAdvanceOnKey);
    manager_->ShowScreen(intro, true, 0.0);
}

kol::ModalResult ShellFlowScreens::ShowMainMenu() {
    // The menu stays in menu_ after the showing, so the next visit shows the same screen with its
    // opening already over.
    manager_->ShowScreen(menu_.Hold(), true, 0.0);
    return menu_->GetResult();
}

kol::ModalResult ShellFlowScreens::ShowConstruction() {
    // PrepareConstruction must have run before, since construction_ is used as it stands.
    manager_->ShowScreen(construction_.Hold(), true, 0.0);
    return construction_->GetResult();
}

kol::ProgressInfo ShellFlowScreens::MakeLevelProgress() const {
    // The black screen shows an empty text.
    return kol::MakeBlackScreenProgress(*manager_, "");
}

void ShellFlowScreens::PrepareAdventure(bool refreshToolImages) {
    // The first call builds the screen; refreshToolImages only updates a screen that already
    // exists.
    if (!adventure_) {
        adventure_ = kol::MakeRef<AdventureScreen>(manager_, levelSettings_, state_, MakeLevelProgress());
        if (playLog_) {
            playLog_->FollowAdventure(*adventure_);
        }
    } else if (refreshToolImages) {
        adventure_->GetToolsPanel().UpdateToolImages();
    }
}

void ShellFlowScreens::SetAdventureFreeplay(bool freeplay) {
    if (adventure_) {
        adventure_->SetFreeplay(freeplay);
    }
}

int32_t ShellFlowScreens::ShowAdventure() {
    // Prepared without a refresh, so a screen built earlier is shown as it is.
    PrepareAdventure(false);
    manager_->ShowScreen(adventure_.Hold(), true, 0.0);
    return adventure_->GetResultCode();
}

int32_t ShellFlowScreens::ShowTournament() {
    if (!tournament_) {
        // Built on the first visit only and kept for later ones.
        tournament_ = kol::MakeRef<TournamentScreen>(manager_, levelSettings_, state_, MakeLevelProgress());
        if (playLog_) {
            playLog_->FollowTournament(*tournament_);
        }
    }
    manager_->ShowScreen(tournament_.Hold(), true, 0.0);
    return tournament_->GetResultCode();
}

void ShellFlowScreens::OpenFreeplayChooser() {
    // Each call builds a new chooser and replaces the previous one.
    freeplayChooser_ = kol::MakeRef<FreeplayScreen>(manager_, state_, MakeLevelProgress());
}

FreeplayChoice ShellFlowScreens::ShowFreeplayChooser() {
    manager_->ShowScreen(freeplayChooser_.Hold(), true, 0.0);
    // The result and the selected level are both read after the chooser has closed.
    return {freeplayChooser_->GetResult(), freeplayChooser_->GetSelectedLevel()};
}

void ShellFlowScreens::CloseFreeplayChooser() {
    // Dropped, so the next visit builds a new chooser.
    freeplayChooser_ = nullptr;
}

kol::ModalResult ShellFlowScreens::ShowSettings() {
    SettingsScreenController settings(manager_, state_);
    // The controller lives on the stack for this call, and false means the popup is not opened
    // from inside a level.
    return settings.Run(false);
}

TimedModeChoice ShellFlowScreens::ChooseTimedMode(bool forced) {
    TimedModeChoice choice;
    // The qualified name calls the free function, not this member.
    Ombrion::ChooseTimedMode(*manager_, *state_, &choice.timed, &choice.cancelled, forced);
    return choice;
}

void ShellFlowScreens::ShowCredits() {
    const auto credits = kol::MakeRef<OmbrionCreditsScreen>(
        manager_->GetContextPtr(), OmbrionCreditsScreen::kLayoutPath, kol::ProgressInfo());
    manager_->ShowScreen(credits, true, 0.0);
}

kol::RefCounterPtr<kol::InstructionsScreen> ShellFlowScreens::MakeInstructions(
    const kol::RefCounterPtr<kol::GameContext>& context) {
    const auto instructions = kol::MakeRef<kol::InstructionsScreen>(context, kInstructionsPath);
    instructions->SetButtonMode(kInstructionsButtons);
    instructions->SetDisplayTime(0.0f);
    return instructions;
}

kol::ModalResult ShellFlowScreens::ShowInstructions() {
    if (!HasLayout(kInstructionsPath)) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "The data hold no instructions.";
        // An empty result, after a warning in the debug log.
        return {};
    }
    const kol::RefCounterPtr<kol::InstructionsScreen> instructions =
        MakeInstructions(manager_->GetContextPtr());
    manager_->ShowScreen(instructions, true, 0.0);
    return instructions->GetResult();
}

void ShellFlowScreens::ShowRecords() {
    const auto records = kol::MakeRef<OmbrionRecordsScreen>(
        manager_->GetContextPtr(), CreateHighscoresSource(state_), kol::ProgressInfo());
    manager_->ShowModal(records, false, 0.0);
}

kol::ModalResult ShellFlowScreens::ShowRateGame() {
    if (!HasLayout(kRateGamePath)) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "The data hold no rating screen.";
        return {};
    }
    const auto screen = kol::MakeRef<kol::TModalScreen>(
        manager_->GetContextPtr(),
        kol::ScreenDescription::Find(kRateGamePath, kol::ScreenKind::Screen, nullptr), kol::ProgressInfo());
    manager_->ShowScreen(screen, true, 0.0);
    return screen->GetResult();
}

std::string ShellFlowScreens::RunCheatInput() {
    return kol::RunCheatInputPopup(*manager_);
}

void ShellFlowScreens::ShowFrameRate() {
    manager_->GetCursorLayer()->ShowFrameRate();
}

bool ShellFlowScreens::ChoosePlayer() {
    kol::RefCounterPtr<kol::TModalScreen> popup;
    // False also when the data hold no player choice popup; otherwise true only on OK.
    if (!manager_->GetStandardScreens().CreatePlayerChoicePopup(popup)) {
        return false;
    }
    manager_->ShowModal(popup, true, 0.0);
    return popup->GetResult().kind == kol::ModalResult::kOk;
}

void ShellFlowScreens::ShowAttention(const std::string& textId) {
    manager_->ShowAttention(kol::GetText(textId));
}

void ShellFlowScreens::OpenInfoPage(const std::string& name) {
    // A null provider leaves the call without effect.
    if (kol::InfoPageProvider* pages = kol::InfoMailCenter::GetInstance()->GetPageProvider()) {
        pages->OpenInfoPage(GetWindow(), name);
    }
}

void ShellFlowScreens::OpenExternalPage(const std::string& name) {
    if (kol::InfoPageProvider* pages = kol::InfoMailCenter::GetInstance()->GetPageProvider()) {
        pages->OpenExternalPage(GetWindow(), name);
    }
}

void ShellFlowScreens::OpenReviewPage() {
    if (kol::InfoMailProvider* rating = kol::InfoMailCenter::GetInstance()->GetMailProvider()) {
        rating->OpenReviewPage(GetWindow());
    }
}

TellAFriendTexts ShellFlowScreens::ReadTellAFriendTexts() {
    TellAFriendTexts texts;
    texts.mailText = kol::GetText("TellAFriend/MailText");
    texts.mailSubject = kol::GetText("TellAFriend/MailSubject");
    // When the key is missing, the URL is empty.
    texts.url = kol::GetFrameworkSettings()->GetString("URLs/TellAFriendURL{ff}", "");
    texts.device = kol::SystemInfo::GetInstance()->GetPlatformName();
    // The game's name is the engine settings' title, which names the window too.
    texts.gameName = kol::GetFrameworkSettings()->GetString("GameTitle");
    return texts;
}

kol::Mail& ShellFlowScreens::GetMail() {
    return *kol::Mail::GetInstance();
}

kol::Window* ShellFlowScreens::GetWindow() {
    // The raw window pointer stays owned by the context.
    return manager_->GetContext().GetWindow().Get();
}

void ShellFlowScreens::ReleaseScreens() {
    if (playLog_) {
        // The log forgets the screens first, while they still exist.
        playLog_->ForgetScreens();
    }
    // Afterwards the adventure and tournament screens are rebuilt on their next use; the menu and
    // construction screens need their Prepare calls again.
    menu_ = nullptr;
    freeplayChooser_ = nullptr;
    adventure_ = nullptr;
    tournament_ = nullptr;
    construction_ = nullptr;
}

}  // namespace Ombrion
