#pragma once

#include <string>

#include "engine/core/app/PlayerManagerEventSink.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/PlatformServices.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"

namespace kol {

class ScreenManager;

namespace impl {

// What every menu of a run shares: the game's version for the version line,
// and whether the missing sound hardware is yet to be reported (once a run).
class MenuRunState : public FrameworkSingleton {
public:
    static MenuRunState* GetInstance() { return GetFrameworkSingleton<MenuRunState>(); }

    int gameMajor = 0;
    int gameMinor = 0;
    int gameBuild = 0;
    bool soundNoticePending = true;
};

}  // namespace impl

// The engine's main menu: welcome texts, the version line and buttons. It is
// a modal full screen that the game's flow shows and whose result names the
// pressed button: "Welcome2" and "ChangePlayer" open the player change,
// "Exit" asks before closing with no answer, "MoreGames" asks for the
// more-games page, and any other button closes with a command of its name.
// A change of the active player closes it with the command "ChangePlayer".
// It tells the player once a run, over whichever menu is shown first, that no
// sound hardware was found.
//
// Layout: a "TScreen" with the optional buttons "NewsLetter", "RateGame",
// "ChangePlayer", "FBConnect", "FBDisconnect" and the optional texts
// "Welcome1", "Welcome2" and "Version", whose text may hold the version
// macros ("{GameMajor}", "{FrameworkMajor}" ...).
class MenuScreen : public TModalScreen, public PlayerManagerEventSink, public FacebookEventSink {
public:
    MenuScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress);
    ~MenuScreen() override;

    // The game's version that the version line shows; the engine run stores
    // it when it starts.
    static void SetGameVersion(int major, int minor, int build);

    // Opens the select-player popup, or the new-player popup while there is
    // no profile; true when the popup answered.
    bool ChangePlayer();
    // True when the player answers Yes to "Messages/GameExit".
    bool ConfirmExit();
    void OpenMoreGames();
    void UpdateFacebookButtons();
    void UpdateNewsLetterButton();
    void UpdateRateGameButton();
    // Whether the menu may show its start-up notice now.
    virtual bool IsReadyForNotices() { return true; }

    // No key closes the menu.
    void OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode /*key*/) override {}
    void Reload(ProgressInfo progress) override;
    // Refreshes the texts and the newsletter button, and shows the pending
    // sound-hardware notice.
    void Update() override;
    void OnButtonClick(TControl& button) override;
    void OnActivePlayerChanged(PlayerManager& manager, const RefCounterPtr<Player>& previous) override;
    void OnFacebookLoggedIn() override { UpdateFacebookButtons(); }
    void OnFacebookLoggedOut() override { UpdateFacebookButtons(); }

protected:
    void OnActivated() override;

    // For the menus of games, which open their own entries the way the menu
    // opens the player change: the popup runs over the open menu, shaded.
    void RunPopup(const RefCounterPtr<TModalScreen>& popup);
    // For the menus of games: the screen takes the menu's place until it
    // closes, then the menu is the main screen again and its run goes on.
    void ShowInPlace(const RefCounterPtr<Screen>& screen);
    ScreenManager& GetManager() const { return manager_; }

private:
    void FindObjects();
    void RefreshTexts();
    void ShowSoundNoticeWhenDue();

    ScreenManager& manager_;
    RefCounterPtr<TButton> newsLetterButton_;
    RefCounterPtr<TButton> rateGameButton_;
    RefCounterPtr<TText> welcome1Text_;
    RefCounterPtr<TText> versionText_;
    // The version text with its macros, as the layout gives it.
    std::string versionTemplate_;
    RefCounterPtr<TButton> facebookConnectButton_;
    RefCounterPtr<TButton> facebookDisconnectButton_;
    EventSubscription playerSubscription_;
    EventSubscription facebookSubscription_;
};

}  // namespace kol
