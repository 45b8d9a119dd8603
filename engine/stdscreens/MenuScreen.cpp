/*
 * Runs the engine's main menu. The constructor finds the optional layout objects, sets up the
 * buttons, keeps the raw version text as a template and subscribes to player and social-login
 * events. Each Update refreshes the welcome layout and re-expands the version line from
 * impl::MenuRunState, a singleton that every menu of a run shares. It also shows the
 * sound-hardware notice once a run. Button clicks lead to the player change, the exit question,
 * the more-games page, or a close with the button's name. RunPopup, ShowInPlace and ChangePlayer
 * hold a reference to the menu while the manager runs other screens.
 */
#include "engine/stdscreens/MenuScreen.h"

#include <utility>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/media/Sound.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/ui/MessageDescription.h"

namespace kol {
namespace {

// Every button in the layout is optional, so a missing one is skipped rather than dereferenced.
void SetEnabledWhenPresent(const RefCounterPtr<TButton>& button, bool enabled) {
    if (button) {
        button->SetEnabled(enabled);
    }
}

}  // namespace

MenuScreen::MenuScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress)
    : TModalScreen(manager.GetContextPtr(), ScreenDescription::Find(layoutPath, ScreenKind::Screen, nullptr),
                   std::move(progress)),
      manager_(manager) {
    FindObjects();
    UpdateNewsLetterButton();
    UpdateRateGameButton();
    // The desktop's social-network service is never available: its buttons go.
    SetEnabledWhenPresent(facebookConnectButton_, false);
    SetEnabledWhenPresent(facebookDisconnectButton_, false);
    // Once dropped, these references stay empty, so UpdateFacebookButtons later finds nothing to
    // change.
    facebookConnectButton_.Reset();
    facebookDisconnectButton_.Reset();
    if (versionText_) {
        // The text is read once, before RefreshTexts overwrites it, so the macros are still there
        // for every later expansion.
        versionTemplate_ = versionText_->GetDisplayText();
    }
    playerSubscription_ =
        EventSubscription(*PlayerManager::GetInstance(), static_cast<PlayerManagerEventSink*>(this));
    facebookSubscription_ =
        EventSubscription(*Facebook::GetInstance(), static_cast<FacebookEventSink*>(this));
}

MenuScreen::~MenuScreen() = default;

void MenuScreen::SetGameVersion(int major, int minor, int build) {
    // The version goes into the shared singleton rather than a menu, so menus created later show
    // it too.
    impl::MenuRunState& state = *impl::MenuRunState::GetInstance();
    state.gameMajor = major;
    state.gameMinor = minor;
    state.gameBuild = build;
}

void MenuScreen::FindObjects() {
    const TObjectList& objects = GetObjects();
    objects.FindObject("NewsLetter", newsLetterButton_);
    objects.FindObject("RateGame", rateGameButton_);
    objects.FindObject("Welcome1", welcome1Text_);
    objects.FindObject("Version", versionText_);
    objects.FindObject("FBConnect", facebookConnectButton_);
    objects.FindObject("FBDisconnect", facebookDisconnectButton_);
}

bool MenuScreen::ChangePlayer() {
    // Ads stay away while the player chooses a profile.
    const AdsPause adsPause;
    // The reference keeps the menu alive through the popup's run, even if something else releases
    // it meanwhile, such as the close caused by a change of the active player.
    const RefCounterPtr<MenuScreen> keepAlive(this);
    RefCounterPtr<TModalScreen> popup;
    if (!manager_.GetStandardScreens().CreatePlayerChoicePopup(popup)) {
        // With no player-choice popup available, nothing is shown and the answer is false.
        return false;
    }
    RunPopup(popup);
    // Any kind but kNone counts as an answer, so a cancelled popup gives false.
    return popup->GetResult().kind != ModalResult::kNone;
}

void MenuScreen::RunPopup(const RefCounterPtr<TModalScreen>& popup) {
    const RefCounterPtr<MenuScreen> keepAlive(this);
    manager_.ShowModal(popup, true, 0.0);
}

void MenuScreen::ShowInPlace(const RefCounterPtr<Screen>& screen) {
    const RefCounterPtr<MenuScreen> keepAlive(this);
    manager_.ShowScreen(screen, true, 0.0);
    // The replacement screen is shown first. The menu is then shown again as the main screen, with
    // keepAlive keeping it in existence across both calls.
    manager_.ShowScreen(keepAlive, false, 0.0);
}

bool MenuScreen::ConfirmExit() {
    const MessageDescription question(GetText("Common/Question"), GetText("Messages/GameExit"),
                                      MessageDescription::ReadButtonOrder(), kMessageButtonCancel,
                                      std::string());
    // Only kYes confirms; No, Cancel or any other close gives false.
    return manager_.ShowMessage(question, 0.0) == ModalResult::kYes;
}

void MenuScreen::OpenMoreGames() {
    // The event is logged even when there is no page provider and nothing opens.
    LogStatisticsEvent("Menu navigate", {"More games"});
    if (InfoPageProvider* pages = InfoMailCenter::GetInstance()->GetPageProvider()) {
        pages->OpenMoreGamesPage();
    }
}

void MenuScreen::UpdateFacebookButtons() {
    const bool connected = Facebook::GetInstance()->IsConnected();
    SetEnabledWhenPresent(facebookConnectButton_, !connected);
    SetEnabledWhenPresent(facebookDisconnectButton_, connected);
}

void MenuScreen::UpdateNewsLetterButton() {
    const InfoPageProvider* pages = InfoMailCenter::GetInstance()->GetPageProvider();
    // Without a page provider the newsletter button stays enabled; with one, it follows the
    // provider's disabled flag.
    SetEnabledWhenPresent(newsLetterButton_, pages == nullptr || !pages->IsNewsletterDisabled());
}

void MenuScreen::UpdateRateGameButton() {
    const InfoMailProvider* mail = InfoMailCenter::GetInstance()->GetMailProvider();
    // The same rule as the newsletter button, applied to the mail provider's rate-game flag.
    SetEnabledWhenPresent(rateGameButton_, mail == nullptr || !mail->IsRateGameDisabled());
}

void MenuScreen::Reload(ProgressInfo progress) {
    ReplaceWith(MakeRef<MenuScreen>(manager_, GetDescription().GetPath(), std::move(progress)));
}

void MenuScreen::Update() {
    TModalScreen::Update();
    // Called every frame, so the version line is rebuilt from the template and the current shared
    // version each time.
    RefreshTexts();
    UpdateNewsLetterButton();
    ShowSoundNoticeWhenDue();
}

void MenuScreen::RefreshTexts() {
    if (welcome1Text_) {
        welcome1Text_->GetTextGraphic().UpdateLayout();
    }
    if (!versionText_) {
        return;
    }
    const impl::MenuRunState& state = *impl::MenuRunState::GetInstance();
    versionText_->ShowText(
        ExpandGameTextMacros(versionTemplate_, state.gameMajor, state.gameMinor, state.gameBuild));
}

void MenuScreen::ShowSoundNoticeWhenDue() {
    impl::MenuRunState& state = *impl::MenuRunState::GetInstance();
    // The notice needs four things: it is still pending, the menu is active, it is ready for
    // notices, and no sound hardware is present. When hardware is present the flag stays set, and
    // the check is repeated each frame.
    if (!state.soundNoticePending || !IsActive() || !IsReadyForNotices() ||
        GetContext().GetSound().IsHardwarePresent()) {
        return;
    }
    // The flag is cleared before the notice is shown, so no later menu in the run repeats it.
    state.soundNoticePending = false;
    manager_.ShowAttention(GetText("Errors/NoSoundcard"));
}

void MenuScreen::OnButtonClick(TControl& button) {
    const std::string name = button.GetId();
    if (name == "Welcome2" || name == "ChangePlayer") {
        // The result is ignored here; if the popup changes the active player,
        // OnActivePlayerChanged closes the menu.
        ChangePlayer();
    } else if (name == "Exit") {
        if (ConfirmExit()) {
            // An empty result is the menu's "no answer" close.
            CloseWithResult({});
        }
    } else if (name == "MoreGames") {
        OpenMoreGames();
    } else {
        // Every button not named above closes the menu with its id as the command.
        CloseWithCommand(button);
    }
}

void MenuScreen::OnActivePlayerChanged(PlayerManager& /*manager*/,
                                       const RefCounterPtr<Player>& /*previous*/) {
    // The menu closes whichever player was active before.
    CloseWithResult(ModalResult::MakeCommand("ChangePlayer"));
}

void MenuScreen::OnActivated() {
    // The button states are checked again each time the menu becomes active, for example after a
    // popup over it closes.
    TModalScreen::OnActivated();
    UpdateNewsLetterButton();
    UpdateFacebookButtons();
    UpdateRateGameButton();
}

void RegisterMenuScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::Menu, &MakeStandardScreen<MenuScreen>);
}

}  // namespace kol
