/*
 * Drives the game's screen flow. Run registers the popup transition, starts the menu music and
 * offers a crash report. Prepare then builds the progress and the screens behind the loading bar,
 * and RunLoop passes each action code through RunAction to a runner that answers the next code
 * until the screens stop running. The runners share pendingAction_: a level's runner sets it
 * before a side trip, and the loop takes it in place of the next main-menu code. Freeplay borrows
 * the adventure's state and keeps the real adventure and bonus account as XML snapshots. A
 * non-null snapshot means freeplay is open, and EndFreeplay restores both before anything is
 * saved.
 */
#include "game/shell/OmbrionGame.h"

#include <array>
#include <string_view>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Window.h"
#include "engine/run/CrashMonitor.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreen.h"
#include "game/modes/TournamentScreen.h"
#include "game/shell/GameVersion.h"
#include "game/shell/ShellFlowScreens.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/SoundEventNames.h"
#include "game/ui/BackgroundScreenStyler.h"
#include "game/ui/PopupTransitionFactory.h"

namespace Ombrion {

namespace {

// The event LogMenuNavigate sends, with the page's name as its one parameter.
constexpr const char* kMenuNavigateEvent = "Menu navigate";
constexpr const char* kReviewStartedEvent = "Review started";
// What "Menu navigate" names for a page of the information provider.
constexpr const char* kInfoPageParameter = "iMolvex";

// A command of a screen and the code it leads to.
struct CommandCode {
    std::string_view command;
    int32_t code;
};

// The main menu's commands that lead straight to a code.
constexpr std::array kMainMenuCodes{
    CommandCode{"Exit", kActionQuit},
    CommandCode{"Adventure", kActionConstruction},
    CommandCode{"Tournament", kActionTournament},
    CommandCode{"Freeplay", kActionFreeplay},
    CommandCode{"Settings", kActionSettings},
    CommandCode{"Credits", kActionCredits},
    CommandCode{"Instructions", kActionInstructions},
    CommandCode{"TellAFriend", kActionTellAFriend},
};

// The settings' commands that lead straight to a code.
constexpr std::array kSettingsCodes{
    CommandCode{"Support", kActionSupportPage},     CommandCode{"Credits", kActionCredits},
    CommandCode{"TellAFriend", kActionTellAFriend}, CommandCode{"Privacy", kActionPrivacyPage},
    CommandCode{"TermsOfUse", kActionTermsPage},
};

// The code of the result's command in the table, -1 when it has none.
template <size_t N>
int32_t FindCommandCode(const kol::ModalResult& result, const std::array<CommandCode, N>& table) {
    // Only command results are looked up; any other kind answers -1 before the scan. The first
    // entry whose text matches wins. Callers treat any negative answer as "not in the table", so
    // every table code must be zero or more.
    if (result.kind != kol::ModalResult::kCommand) {
        return -1;
    }
    for (const CommandCode& entry : table) {
        if (result.text == entry.command) {
            return entry.code;
        }
    }
    return -1;
}

bool IsCommand(const kol::ModalResult& result, const char* command) {
    return kol::ModalResult::IsCommand(result, command);
}

}  // namespace

// "{url}" is replaced in the body first, so "{device}" or "{GameName}" inside the URL are replaced
// too. Example: with game name "G" and URL "u", the body "Play {GameName}: {url}" becomes "Play G:
// u".
MailTexts ComposeTellAFriendMail(const TellAFriendTexts& texts) {
    MailTexts mail{texts.mailSubject, texts.mailText};
    kol::ReplaceAll(mail.body, "{url}", texts.url);
    for (std::string* text : {&mail.body, &mail.subject}) {
        kol::ReplaceAll(*text, "{device}", texts.device);
        kol::ReplaceAll(*text, "{GameName}", texts.gameName);
    }
    return mail;
}

// screens_ and state_ stay empty until Prepare builds them inside Run.
OmbrionGame::OmbrionGame(const kol::RefCounterPtr<kol::ScreenManager>& manager, PlayLogging playLogging)
    : manager_(manager), playLogging_(playLogging) {}

// manager_ is left unset, so this game is driven through RunLoop and EndRun directly rather than
// through Run.
OmbrionGame::OmbrionGame(FlowScreens& screens, const kol::RefCounterPtr<GameState>& state)
    : screens_(&screens), state_(state) {}

OmbrionGame::~OmbrionGame() {
    // Both subscriptions are reset before the members are destroyed.
    mailSubscription_.Reset();
    windowSubscription_.Reset();
    kol::GetDebugLog(kol::LogSeverityInfo) << "OmbrionGame destroyed";
}

void OmbrionGame::GetAboutText(std::string* caption, std::string* text) {
    // Uses the compile-time kGameVersion, unlike the credits screen, which reads the menu run
    // state.
    kol::GetAboutText(kGameVersion.major, kGameVersion.minor, kGameVersion.build, caption, text);
}

int32_t OmbrionGame::Run() {
    kol::GameContext& context = manager_->GetContext();
    // The window subscription starts before Prepare, so OnMinimizeChanged can arrive while state_
    // is still empty; it checks for that.
    windowSubscription_ = kol::EventSubscription(*context.GetWindow(), this);
    result_ = 0;
    // RunIntro answers kActionMainMenu. The loop then swaps in this pending main-menu code, and
    // RunAction's default case shows the menu.
    pendingAction_ = kActionMainMenu;
    kol::CustomTransitionRegistry::GetInstance()->Register(kol::MakeRef<PopupTransitionFactory>());
    context.GetScreenMusic().Push(kMainMusic);
    if (kol::CrashMonitor::GetInstance()->PreviousRunCrashed()) {
        kol::CrashMonitor::OfferCrashReport(*manager_);
    }
    Prepare();
    RunLoop(RunIntro());
    EndRun();
    // The transition factory is unregistered only after EndRun has released the screens.
    kol::CustomTransitionRegistry::GetInstance()->Unregister(kPopupTransitionName);
    return result_;
}

// The loading screen's bar runs through the stages; the progress of the
// active player is loaded once it exists, before the screens that show it.
void OmbrionGame::Prepare() {
    // Each stage fills a slice of one bar: sounds 0–0.05, levels 0.05–0.15, menu 0.15–0.6,
    // construction 0.6–1.0.
    kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Menu");
    {
        const kol::ProgressInfo sounds = progress.CreateSubProgress("Prepare Sounds", 0.0f, 0.05f);
        manager_->GetContext().GetSoundEngine().GetLibrary().PreloadFiles();
    }
    {
        kol::ProgressInfo levels = progress.CreateSubProgress("Levels", 0.05f, 0.15f);
        state_ = kol::MakeRef<GameState>(levels);
    }
    ownedScreens_ = std::make_unique<ShellFlowScreens>(manager_, state_);
    // From here screens_ points at the owned screens; the other constructor sets it from its
    // argument.
    screens_ = ownedScreens_.get();
    if (playLogging_ == PlayLogging::On) {
        ownedScreens_->StartPlayLog();
    }
    // At startup there is no tutorial check and no mode question; these come with the first
    // construction, tournament or freeplay visit.
    LoadGameState(false, false);
    ownedScreens_->PrepareMenu(progress.CreateSubProgress("MenuScreen", 0.15f, 0.6f));
    ownedScreens_->PrepareConstruction(progress.CreateSubProgress("ConstructionScreen", 0.6f, 1.0f));
    progress.SetProgress(1.0f);
}

void OmbrionGame::RunLoop(int32_t code) {
    // Example: a level leaves for the instructions, so MapSideTrip answers kActionInstructions
    // with kActionAdventureLevel pending. RunInstructions answers kActionMainMenu, and this swap
    // turns that into kActionAdventureLevel and clears the pending code, so it is used once.
    while (screens_->IsRunning()) {
        if (code == kActionMainMenu) {
            code = pendingAction_;
            pendingAction_ = kActionMainMenu;
        }
        // A freeplay level is left open only for the trip to the instructions
        // and the way back to it; whatever else comes next gets the adventure back.
        if (IsInFreeplay() && code != kActionFreeplayResume && code != kActionInstructions) {
            EndFreeplay();
        }
        code = RunAction(code);
    }
}

// Runners that answer nothing are followed here by kActionMainMenu, which lets the loop take up a
// pending code.
int32_t OmbrionGame::RunAction(int32_t code) {
    switch (code) {
        case kActionAdventureLevel:
            return RunAdventureLevel(false);
        case kActionConstruction:
            return RunConstruction();
        case kActionMinigame:
            return RunAdventureLevel(true);
        case kActionTournament:
            return RunTournament();
        case kActionFreeplay:
            return RunFreeplay();
        case kActionFreeplayResume:
            return ResumeFreeplayLevel();
        case kActionSettings:
            return RunSettings();
        case kActionCredits:
            RunCredits();
            return kActionMainMenu;
        case kActionTellAFriend:
            TellAFriend();
            return kActionMainMenu;
        case kActionSupportPage:
            return OpenExternalPage("support");
        case kActionPrivacyPage:
            return OpenExternalPage("privacy");
        case kActionTermsPage:
            return OpenExternalPage("terms");
        case kActionInstructions:
            RunInstructions();
            return kActionMainMenu;
        case kActionRecords:
            RunRecords();
            return kActionMainMenu;
        case kActionQuit:
            // Stopping the screens makes the loop's test fail, so the loop ends after this action.
            screens_->StopRunning();
            return kActionMainMenu;
        default:
            // Also reached by kActionMainMenu itself.
            return RunMainMenu();
    }
}

// The statistics' period and the save come after freeplay has given the
// adventure back, so that a freeplay level is never saved as the adventure.
void OmbrionGame::EndRun() {
    // There is no ads provider on this platform; the centre only stops running.
    kol::AdsCenter::GetInstance()->SuspendAds();
    EndFreeplay();
    state_->GetStatistics().EndPlayPeriod();
    state_->SaveToProfile();
    // The subscriptions end before the screens are released.
    windowSubscription_.Reset();
    mailSubscription_.Reset();
    screens_->ReleaseScreens();
}

void OmbrionGame::LoadGameState(bool checkTutorial, bool chooseMode) {
    // Only kol::Exception is caught; any other exception leaves this method.
    try {
        state_->LoadFromProfile();
    } catch (const kol::Exception&) {
        // The state has reset itself already; the reset here is the root's
        // own word that the run goes on afresh.
        screens_->ShowAttention(kLoadFailedText);
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "Game is restarted because of game state loading failed.";
        state_->Reset();
    }
    // The tutorial check and the mode question run after the load, so they act on the loaded
    // progress, whether it loaded or was reset.
    if (checkTutorial) {
        EnsureTutorialChecked();
    }
    if (chooseMode) {
        screens_->ChooseTimedMode(false);
    }
}

bool OmbrionGame::EnsurePlayer(bool checkTutorial, bool chooseMode) {
    // When a player is already active, the progress is not loaded again; only the requested checks
    // run.
    if (!kol::PlayerManager::GetInstance()->GetActivePlayer()->GetId().IsNull()) {
        if (checkTutorial) {
            EnsureTutorialChecked();
        }
        if (chooseMode) {
            screens_->ChooseTimedMode(false);
        }
        return true;
    }
    // A declined choice returns without loading or asking anything.
    if (!screens_->ChoosePlayer()) {
        return false;
    }
    LoadGameState(checkTutorial, chooseMode);
    return true;
}

void OmbrionGame::EnsureTutorialChecked() {
    // The property is compared with the string "true". Only the first call per progress switches
    // the tutorial on, so a player who turns it off later keeps it off.
    if (state_->GetProperty(kTutorialCheckedProperty) != "true") {
        state_->SetProperty(kTutorialCheckedProperty, "true");
        state_->SetTutorialDisabled(false);
    }
}

int32_t OmbrionGame::RunIntro() {
    kol::GetDebugLog(kol::LogSeverityInfo) << "Showing the intro.";
    screens_->ShowIntro();
    return kActionMainMenu;
}

int32_t OmbrionGame::RunMainMenu() {
    kol::GetDebugLog(kol::LogSeverityInfo) << "Showing the menu.";
    const kol::ModalResult result = screens_->ShowMainMenu();
    // A result of kind none, or screens that stopped while the menu showed, both lead to quit.
    if (!screens_->IsRunning() || result.kind == kol::ModalResult::kNone) {
        return kActionQuit;
    }
    if (const int32_t code = FindCommandCode(result, kMainMenuCodes); code >= 0) {
        return code;
    }
    if (IsCommand(result, "Cheat")) {
        return RunCheatInput();
    }
    if (IsCommand(result, "Records")) {
        return RunRecords();
    }
    if (IsCommand(result, "RateGame")) {
        return RunRateGame();
    }
    if (IsCommand(result, "NewsLetter") || IsCommand(result, "Feedback")) {
        // The command's own text, "NewsLetter" or "Feedback", names the page to open.
        return OpenInfoMailPage(result.text);
    }
    if (IsCommand(result, "ChangePlayer")) {
        // The tutorial check and the mode question wait for the player's next adventure.
        LoadGameState(false, false);
    }
    return kActionMainMenu;
}

int32_t OmbrionGame::RunConstruction() {
    const kol::AdsPause ads;
    // Construction is the visit that runs both the tutorial check and the timed-mode question.
    if (!EnsurePlayer(true, true)) {
        return kActionMainMenu;
    }
    const kol::ModalResult result = screens_->ShowConstruction();
    if (IsCommand(result, "Play")) {
        return kActionAdventureLevel;
    }
    if (IsCommand(result, "GetBlueprint")) {
        return kActionMinigame;
    }
    return kActionMainMenu;
}

// Example: a tournament leaves with kGameScreenCredits. The answer is kActionCredits with
// kActionTournament pending, so the tournament returns after the credits. Any other exit code
// answers -1 and leaves the pending code unchanged.
int32_t OmbrionGame::MapSideTrip(int32_t exitCode, int32_t returnAction) {
    int32_t code = -1;
    switch (exitCode) {
        case kGameScreenInstructions:
            code = kActionInstructions;
            break;
        case kGameScreenCredits:
            code = kActionCredits;
            break;
        case kGameScreenTellAFriend:
            code = kActionTellAFriend;
            break;
        case kGameScreenSupport:
            code = kActionSupportPage;
            break;
        case kGameScreenPrivacy:
            code = kActionPrivacyPage;
            break;
        case kGameScreenTermsOfUse:
            code = kActionTermsPage;
            break;
        default:
            return -1;
    }
    pendingAction_ = returnAction;
    return code;
}

int32_t OmbrionGame::RunAdventureLevel(bool minigame) {
    const kol::AdsPause ads;
    screens_->PrepareAdventure(true);
    GameStateAdventure& adventure = state_->GetAdventure();
    // A progress saved during a minigame loads with it running; outside the
    // blueprint's button the adventure goes on with its main level.
    adventure.SetMinigameActive(minigame);
    if (minigame) {
        adventure.StartMinigame(0);
    }
    const int32_t exitCode = screens_->ShowAdventure();
    // The save comes before the minigame flag is cleared, so a progress saved here keeps a running
    // minigame.
    state_->SaveToProfile();
    if (minigame) {
        adventure.SetMinigameActive(false);
    }
    // A finished level goes back to the construction screen.
    if (exitCode == kAdventureLevelDone) {
        return kActionConstruction;
    }
    const int32_t trip = MapSideTrip(exitCode, kActionAdventureLevel);
    return trip >= 0 ? trip : kActionMainMenu;
}

int32_t OmbrionGame::RunFreeplay() {
    const kol::AdsPause ads;
    if (!EnsurePlayer(false, false)) {
        return kActionMainMenu;
    }
    screens_->OpenFreeplayChooser();
    int32_t next = kActionMainMenu;
    // kActionFreeplay from a level, after a cancelled mode choice or a finished level, shows the
    // chooser again. Any other code, such as a side trip to the instructions, leaves the loop and
    // is answered once the chooser is closed.
    while (screens_->IsRunning()) {
        const FreeplayChoice choice = screens_->ShowFreeplayChooser();
        if (!IsCommand(choice.result, "Play")) {
            break;
        }
        const int32_t code = RunFreeplayLevel(choice.level);
        if (code != kActionFreeplay) {
            next = code;
            break;
        }
    }
    screens_->CloseFreeplayChooser();
    return next;
}

int32_t OmbrionGame::RunFreeplayLevel(int32_t level) {
    // The mode is asked for every freeplay level. A cancel answers before any snapshot is taken,
    // so freeplay never opens.
    const TimedModeChoice mode = screens_->ChooseTimedMode(true);
    if (mode.cancelled) {
        return kActionFreeplay;
    }
    GameStateAdventure& adventure = state_->GetAdventure();
    BonusAccountState& account = state_->GetBonusAccount(GameMode::Adventure);
    // From this assignment on, IsInFreeplay is true. The adventure and its bonus account are
    // copied before the level changes either of them.
    adventureSnapshot_ = kol::XmlFactory::CreateDocument("Adventure");
    adventure.SaveToXml(*adventureSnapshot_);
    accountSnapshot_ = kol::XmlFactory::CreateDocument("BonusAccount");
    account.SaveToXml(*accountSnapshot_);

    adventure.SetMinigameActive(false);
    adventure.StartLevel(level);
    // The adventure's bonus account is replaced by the level's freeplay account, and the
    // statistics are told that freeplay is running.
    account.SetAccount(adventure.GetFreeplayBonusAccount(level));
    state_->GetStatistics().SetFreeplay(true);
    adventure.SetTimedMode(mode.timed);
    screens_->PrepareAdventure(false);
    screens_->SetAdventureFreeplay(true);
    return ResumeFreeplayLevel();
}

int32_t OmbrionGame::ResumeFreeplayLevel() {
    // A pending resume whose freeplay has already ended, for example through the settings' drop
    // command, falls back to the main menu.
    if (!IsInFreeplay()) {
        return kActionMainMenu;
    }
    const kol::AdsPause ads;
    const int32_t exitCode = screens_->ShowAdventure();
    // Only the instructions keep the level open. RunLoop does not end freeplay for
    // kActionInstructions or kActionFreeplayResume, so the same level resumes afterwards.
    if (exitCode == kGameScreenInstructions) {
        pendingAction_ = kActionFreeplayResume;
        return kActionInstructions;
    }
    EndFreeplay();
    // A finished level returns to the chooser; any other exit goes to the main menu.
    return exitCode == kAdventureLevelDone ? kActionFreeplay : kActionMainMenu;
}

void OmbrionGame::EndFreeplay() {
    // Calling this again, or outside freeplay, does nothing.
    if (!IsInFreeplay()) {
        return;
    }
    screens_->SetAdventureFreeplay(false);
    state_->GetStatistics().SetFreeplay(false);
    state_->GetAdventure().LoadFromXml(*adventureSnapshot_);
    state_->GetBonusAccount(GameMode::Adventure).LoadFromXml(*accountSnapshot_);
    // The snapshots are cleared last, which turns IsInFreeplay false only after the state is
    // restored.
    adventureSnapshot_ = {};
    accountSnapshot_ = {};
}

int32_t OmbrionGame::RunTournament() {
    const kol::AdsPause ads;
    // The tutorial is checked, but the timed-mode question is not asked for the tournament.
    if (!EnsurePlayer(true, false)) {
        return kActionMainMenu;
    }
    const int32_t exitCode = screens_->ShowTournament();
    // Saved after every tournament screen, whatever its exit code.
    state_->SaveToProfile();
    // The records lead only to the main menu, as their button says.
    if (exitCode == kTournamentRecords) {
        return RunRecords();
    }
    // A won level starts the tournament screen again.
    if (exitCode == kTournamentLevelWon) {
        return kActionTournament;
    }
    const int32_t trip = MapSideTrip(exitCode, kActionTournament);
    return trip >= 0 ? trip : kActionMainMenu;
}

int32_t OmbrionGame::RunSettings() {
    const kol::ModalResult result = screens_->ShowSettings();
    if (const int32_t code = FindCommandCode(result, kSettingsCodes); code >= 0) {
        return code;
    }
    if (IsCommand(result, "Feedback")) {
        return OpenInfoMailPage("Feedback");
    }
    if (IsCommand(result, "Review")) {
        return RunRateGame();
    }
    // Clears any pending code, so the loop stays at the main menu instead of going back to a
    // level.
    if (IsCommand(result, kDropPendingCommand)) {
        pendingAction_ = kActionMainMenu;
    }
    return kActionMainMenu;
}

void OmbrionGame::LogMenuNavigate(const std::string& what) {
    kol::ApplicationStatistics::GetInstance()->LogEvent(kMenuNavigateEvent, kol::MakeStringVector(what));
}

// Every info page is logged under the same parameter, while external pages log their own name.
int32_t OmbrionGame::OpenInfoMailPage(const std::string& name) {
    const kol::AdsPause ads;
    screens_->OpenInfoPage(name);
    LogMenuNavigate(kInfoPageParameter);
    return kActionMainMenu;
}

int32_t OmbrionGame::OpenExternalPage(const std::string& name) {
    const kol::AdsPause ads;
    screens_->OpenExternalPage(name);
    LogMenuNavigate(name);
    return kActionMainMenu;
}

int32_t OmbrionGame::RunCredits() {
    const kol::AdsPause ads;
    screens_->ShowCredits();
    LogMenuNavigate("Credits");
    return kActionMainMenu;
}

void OmbrionGame::RunInstructions() {
    const kol::AdsPause ads;
    const kol::ModalResult result = screens_->ShowInstructions();
    if (IsCommand(result, kDropPendingCommand)) {
        pendingAction_ = kActionMainMenu;
    }
    LogMenuNavigate("Instructions");
}

int32_t OmbrionGame::TellAFriend() {
    kol::Mail& mail = screens_->GetMail();
    // The subscription starts before sending so that OnMailFinished reaches this game. It is
    // dropped again if sending throws.
    mailSubscription_ = kol::EventSubscription(mail, this);
    const MailTexts texts = ComposeTellAFriendMail(screens_->ReadTellAFriendTexts());
    kol::MailMessage& message = mail.GetMessage();
    // Clearing first removes anything left in the shared message from an earlier mail.
    message.Clear();
    message.subject = texts.subject;
    message.SetBody(texts.body);
    try {
        kol::SendMail(mail, screens_->GetWindow());
    } catch (const kol::Exception& error) {
        mailSubscription_.Reset();
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The mail to a friend was not sent: " << error.GetMessage();
        screens_->ShowAttention(kMailFailedText);
    }
    return kActionMainMenu;
}

void OmbrionGame::OnMailFinished(kol::Mail& /*mail*/, bool sent) {
    mailSubscription_.Reset();
    // Only a mail reported as sent while the network cannot be reached shows the notice.
    if (sent && !kol::Reachability::GetInstance()->IsReachable()) {
        screens_->ShowAttention(kMailOfflineText);
    }
}

int32_t OmbrionGame::RunRateGame() {
    const kol::AdsPause ads;
    // "Rate" is logged whenever the dialog opens; the review event is logged only when the player
    // chooses to rate.
    LogMenuNavigate("Rate");
    const kol::ModalResult result = screens_->ShowRateGame();
    if (IsCommand(result, "Rate")) {
        screens_->OpenReviewPage();
        kol::ApplicationStatistics::GetInstance()->LogEvent(kReviewStartedEvent);
    }
    return kActionMainMenu;
}

int32_t OmbrionGame::RunCheatInput() {
    // The input is lowered before the comparison, so case does not matter.
    if (kol::ToLowerUtf8(screens_->RunCheatInput()) == kFrameRateCheat) {
        screens_->ShowFrameRate();
    }
    return kActionMainMenu;
}

int32_t OmbrionGame::RunRecords() {
    const kol::AdsPause ads;
    screens_->ShowRecords();
    return kActionMainMenu;
}

void OmbrionGame::OnMinimizeChanged(kol::Window* sender) {
    // A freeplay level is never saved as the adventure: the adventure waits
    // in its snapshot, and the save at the end of the run holds it.
    if (sender == nullptr || state_ == nullptr || !sender->IsRenderingSuspended() || IsInFreeplay()) {
        return;
    }
    // The comparison is strict. Example: 130 s of game time with the last save at 115 gives 15 >
    // 10, so it saves; with the last save at 120, 10 is not greater and nothing is saved.
    if (state_->GetGameTime() - state_->GetLastSavedGameTime() > kSuspendSaveSeconds) {
        state_->SaveToProfile();
    }
}

std::unique_ptr<kol::Game> OmbrionGameFactory::CreateGame(
    const kol::RefCounterPtr<kol::ScreenManager>& manager) {
    // Every game this factory makes gets the factory's play-logging choice.
    return std::make_unique<OmbrionGame>(manager, playLogging_);
}

}  // namespace Ombrion
