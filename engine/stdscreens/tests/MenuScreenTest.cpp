#include "engine/stdscreens/MenuScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/PlatformServices.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/stdscreens/ScreenShade.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/MenuScreenTestSupport.h"

namespace kol {
namespace {

using Names = std::vector<std::string>;

class MenuScreenTest : public testing::MenuScreenFixture {
protected:
    int CountInfo(const std::string& line) const {
        const Names lines = InfoLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// A menu of a game, which opens its entries through the menu's operations
// as its script says.
class EntryMenu : public MenuScreen {
public:
    using MenuScreen::MenuScreen;
    using MenuScreen::RunPopup;
    using MenuScreen::ShowInPlace;

    void Update() override {
        script.RunUpdate();
        MenuScreen::Update();
    }

    testing::UpdateScript script;
};

// The drawn opacity of the first shade in the popup layer; 0 without one.
float ShadeOpacity(const ScreenManager& manager) {
    ScreenList& popups = manager.GetPopupLayer()->GetScreenList();
    for (int32_t id : popups.GetIds()) {
        const auto* sequence = dynamic_cast<const impl::TransitionSequence*>(popups.Find(id));
        if (sequence == nullptr || !sequence->GetNewestNode()) {
            continue;
        }
        const Screen& screen = sequence->GetNewestNode()->GetTransition()->GetScreen();
        if (const auto* shade = dynamic_cast<const impl::ScreenShade*>(&screen)) {
            return shade->GetEffectiveOpacity();
        }
    }
    return 0.0f;
}

// Providers whose answers the test switches.
class SwitchedMailProvider : public InfoMailProvider {
public:
    bool IsRateGameDisabled() const override { return disabled; }
    void OpenReviewPage(Window* /*window*/) override {}
    bool disabled = false;
};

class SwitchedPageProvider : public InfoPageProvider {
public:
    bool IsNewsletterDisabled() const override { return disabled; }
    void OpenMoreGamesPage() override { ++opened; }
    void OpenInfoPage(Window* /*window*/, const std::string& /*name*/) override {}
    void OpenExternalPage(Window* /*window*/, const std::string& /*name*/) override {}
    bool disabled = false;
    int opened = 0;
};

// Without any profile the player change asks for a new player, named
// "DefaultPlayerName" at first; the new active player closes the menu.
TEST_F(MenuScreenTest, WithoutProfilesChangePlayerCreatesOneAndTheMenuClosesForIt) {
    StartMenu();
    bool cancelAllowed = false;
    Answer([&](Screen&) { Click("ChangePlayer"); });
    Answer([&](Screen& popup) {
        cancelAllowed = dynamic_cast<NewPlayerScreen&>(popup).IsCancelAllowed();
        Press(kKeyAnyEnter);
    });
    const ModalResult result = ShowMenu();

    EXPECT_EQ(answerer->shown, (Names{"menu", "new player: Player"}));
    EXPECT_TRUE(cancelAllowed);
    EXPECT_EQ(PlayerNames(), Names{"Player"});
    EXPECT_EQ(result, ModalResult::MakeCommand("ChangePlayer"));
}

// With profiles the select-player popup opens; cancelling it keeps the menu,
// choosing another player closes it with "ChangePlayer".
TEST_F(MenuScreenTest, WithProfilesChangePlayerSelectsAndOnlyAChangeClosesTheMenu) {
    Players().SetActivePlayer(Players().CreatePlayer("Ann"));
    Players().CreatePlayer("Ben");
    StartMenu();
    std::vector<bool> answers;
    Answer([&](Screen&) {
        answers.push_back(menu->ChangePlayer());
        EXPECT_TRUE(menu->IsShown());
        Click("ChangePlayer");
    });
    Answer([&](Screen&) { Press(kKeyEscape); });
    Answer([&](Screen&) {
        Press(kKeyDown);
        Press(kKeyAnyEnter);
    });
    const ModalResult result = ShowMenu();

    EXPECT_EQ(answerer->shown, (Names{"menu", "select player", "select player"}));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "Ben");
    EXPECT_EQ(result, ModalResult::MakeCommand("ChangePlayer"));
}

// The exit question offers Yes and No with Cancel as the default; only Yes
// closes the menu, with no answer.
TEST_F(MenuScreenTest, ExitAsksAndOnlyYesClosesTheMenu) {
    StartMenu();
    MessageDescription asked;
    Answer([&](Screen&) {
        Click("Exit");
        EXPECT_TRUE(menu->IsShown());
        Press(kKeyEscape);
        EXPECT_TRUE(menu->IsShown());
        Click("Exit");
    });
    Answer([&](Screen& box) {
        asked = dynamic_cast<MessageScreen&>(box).GetMessage();
        CloseWith(ModalResult::kNo)(box);
    });
    Answer(CloseWith(ModalResult::kYes));
    const ModalResult result = ShowMenu();

    EXPECT_EQ(answerer->shown, (Names{"menu", "message: Leave?", "message: Leave?"}));
    EXPECT_EQ(asked.header, "Question");
    EXPECT_EQ(asked.buttons, MessageDescription::ReadButtonOrder());
    EXPECT_EQ(asked.defaultButton, kMessageButtonCancel);
    EXPECT_EQ(result, ModalResult{});
    EXPECT_FALSE(menu->IsShown());
}

// A message box without a layout answers with its default button, Cancel.
TEST_F(MenuScreenTest, WithoutAMessageLayoutExitKeepsTheMenu) {
    StartMenu();
    WriteFramework("");
    manager->GetStandardScreens().ClearCache();
    EXPECT_FALSE(menu->ConfirmExit());
}

TEST_F(MenuScreenTest, OtherButtonsCloseWithTheirNameAndMoreGamesOnlyLogs) {
    StartMenu();
    for (const char* name : {"Play", "NewsLetter", "RateGame"}) {
        Answer([&, name](Screen&) { Click(name); });
        EXPECT_EQ(ShowMenu(), ModalResult::MakeCommand(name)) << name;
    }
    Answer([&](Screen&) {
        Click("MoreGames");
        EXPECT_TRUE(menu->IsShown());
        menu->CloseWithResult({});
    });
    ShowMenu();
    Names events;
    for (const std::string& line : InfoLines()) {
        if (line.starts_with("LogEvent")) {
            events.push_back(line);
        }
    }
    EXPECT_EQ(events, Names{"LogEvent: 'Menu navigate' with parameters: More games"});
}

// On this platform the newsletter and rating buttons are on and the
// social-network buttons are never shown.
TEST_F(MenuScreenTest, ThePlatformServicesDecideWhichButtonsAreShown) {
    StartMenu();
    EXPECT_TRUE(Button("NewsLetter")->IsEnabled());
    EXPECT_TRUE(Button("RateGame")->IsEnabled());
    EXPECT_FALSE(Button("FBConnect")->IsEnabled());
    EXPECT_FALSE(Button("FBDisconnect")->IsEnabled());
}

TEST_F(MenuScreenTest, TheVersionLineShowsTheGameAndTheEngineVersion) {
    MenuScreen::SetGameVersion(1, 0, 22);
    StartMenu("{GameMajor}.{GameMinor}.{GameBuild} / {FrameworkMajor}.{FrameworkMinor}.{FrameworkBuild}");
    menu->Update();
    RefCounterPtr<TText> version;
    ASSERT_TRUE(menu->GetObjects().FindObject("Version", version));
    EXPECT_EQ(version->GetTextGraphic().GetText(), "1.0.22 / 3.1.3");

    MenuScreen::SetGameVersion(2, 5, 7);
    menu->Update();
    EXPECT_EQ(version->GetTextGraphic().GetText(), "2.5.7 / 3.1.3");
}

// A layout without a version text runs; a reload puts a new menu of the same
// layout in its place, which the factory's pointers follow.
TEST_F(MenuScreenTest, AMenuWithoutAVersionTextRunsAndReloadsInPlace) {
    StartMenu();
    menu->Update();
    const ScreenRefCounterPtr<MenuScreen> held(menu);
    menu->Reload(ProgressInfo());
    ASSERT_TRUE(held);
    EXPECT_NE(held.Get(), menu.Get());
    EXPECT_EQ(held->GetSettingsPath(), "framework/Screens/Menu");
}

// The player popups are made once and shared; the menu is made anew for
// each caller. Without their layouts nothing is made.
TEST_F(MenuScreenTest, TheFactoryCachesThePlayerPopupsAndBuildsAMenuPerCall) {
    StartMenu();
    StandardScreenFactory& screens = manager->GetStandardScreens();
    RefCounterPtr<NewPlayerScreen> newPlayer[2];
    RefCounterPtr<SelectPlayerScreen> selectPlayer[2];
    ScreenRefCounterPtr<Screen> menus[2];
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(screens.CreateNewPlayerScreen(newPlayer[call]));
        ASSERT_TRUE(screens.CreateSelectPlayerScreen(selectPlayer[call]));
        ASSERT_TRUE(screens.CreateScreen(StandardScreenKind::Menu, ProgressInfo(), menus[call]));
    }
    EXPECT_EQ(newPlayer[0], newPlayer[1]);
    EXPECT_EQ(selectPlayer[0], selectPlayer[1]);
    EXPECT_NE(menus[0].Get(), menus[1].Get());

    WriteFramework("");
    screens.ClearCache();
    RefCounterPtr<NewPlayerScreen> missingNewPlayer;
    RefCounterPtr<SelectPlayerScreen> missingSelectPlayer;
    EXPECT_FALSE(screens.CreateNewPlayerScreen(missingNewPlayer));
    EXPECT_FALSE(screens.CreateSelectPlayerScreen(missingSelectPlayer));
    EXPECT_FALSE(missingNewPlayer);
    EXPECT_FALSE(missingSelectPlayer);
    EXPECT_EQ(InfoLines().back(), "Standard screen is not found: framework/Popups/SelectPlayer.");
}

// The player chooses a profile without ads; they run again once the choice is over.
TEST_F(MenuScreenTest, AdsPauseWhileAProfileIsChosen) {
    WriteFramework("<Ads><OperatingSystem>Windows</OperatingSystem></Ads>");
    const AdsCenter& ads = *AdsCenter::GetInstance();
    ASSERT_TRUE(ads.IsRunning());
    Players().SetActivePlayer(Players().CreatePlayer("Ann"));
    StartMenu();
    std::vector<bool> running;
    Answer([&](Screen&) {
        Click("ChangePlayer");
        running.push_back(ads.IsRunning());
        menu->CloseWithResult({});
    });
    Answer([&](Screen&) {
        running.push_back(ads.IsRunning());
        Press(kKeyEscape);
    });
    ShowMenu();

    EXPECT_EQ(answerer->shown, (Names{"menu", "select player"}));
    EXPECT_EQ(running, (std::vector<bool>{false, true}));
}

// The mail provider's answer switches "RateGame" whenever the menu is
// activated, the page provider's "NewsLetter" at every update; "MoreGames"
// asks the page provider for its page.
TEST_F(MenuScreenTest, ThePromotionProvidersSwitchTheNewsletterAndRatingButtons) {
    const auto mail = MakeRef<SwitchedMailProvider>();
    const auto pages = MakeRef<SwitchedPageProvider>();
    InfoMailCenter::GetInstance()->SetMailProvider(mail);
    InfoMailCenter::GetInstance()->SetPageProvider(pages);
    const struct {
        bool rateGameDisabled;
        bool newsletterDisabled;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    StartMenu();
    for (const auto& c : cases) {
        mail->disabled = c.rateGameDisabled;
        pages->disabled = c.newsletterDisabled;
        menu->SetActive(false);
        menu->SetActive(true);
        menu->Update();
        EXPECT_EQ(Button("RateGame")->IsEnabled(), !c.rateGameDisabled) << c.rateGameDisabled;
        EXPECT_EQ(Button("NewsLetter")->IsEnabled(), !c.newsletterDisabled) << c.newsletterDisabled;
    }
    Answer([&](Screen&) {
        Click("MoreGames");
        menu->CloseWithResult({});
    });
    ShowMenu();
    EXPECT_EQ(pages->opened, 1);
}

// The menu and the cached player popups refer to the manager without holding
// it: the manager goes with its last holder, even before it released its screens.
TEST_F(MenuScreenTest, TheMenuAndThePlayerPopupsDoNotKeepTheManager) {
    Players().SetActivePlayer(Players().CreatePlayer("Ann"));
    StartMenu();
    RefCounterPtr<SelectPlayerScreen> selectPlayer;
    ASSERT_TRUE(manager->GetStandardScreens().CreateSelectPlayerScreen(selectPlayer));
    selectPlayer.Reset();
    manager->ShowScreen(menu, false, 0.0);
    menu.Reset();
    frameClock.runner = nullptr;
    manager.Reset();
    EXPECT_EQ(CountInfo("ScreenManager was destroyed."), 1);
}

// A game's entry popup runs over the menu, which stays open as the main
// screen and is dimmed by the shade once it has faded in (0.5 s).
TEST_F(MenuScreenTest, AnEntryPopupRunsOverTheOpenMenuUnderTheShade) {
    StartMenu();
    WriteScreens("<Popup><Width>200</Width><Height>100</Height><Position>center,center</Position></Popup>");
    const auto entryMenu = MakeRef<EntryMenu>(*manager, "framework/Screens/Menu", ProgressInfo());
    const auto popup =
        MakeRef<testing::ScriptedPopup>(context, Describe("Popup", ScreenKind::Popup), ProgressInfo());
    bool menuOpenBelow = false;
    Names layer;
    float shade = 0.0f;
    popup->script.At(15, [&] {
        menuOpenBelow = entryMenu->IsShown() && manager->GetCurrentMainScreen() == entryMenu.Get();
        layer = testing::DescribePopupLayer(*manager, {{popup.Get(), "popup"}});
        shade = ShadeOpacity(*manager);
        popup->CloseWithResult({});
    });
    entryMenu->script.At(2, [&] {
        entryMenu->RunPopup(popup);
        entryMenu->CloseWithResult(ModalResult::MakeCommand("Done"));
    });
    Answer([](Screen&) {});
    RunInLoop([&] { manager->ShowScreen(entryMenu, true, 0.0); });

    EXPECT_TRUE(menuOpenBelow);
    EXPECT_EQ(layer, (Names{"shade", "popup"}));
    EXPECT_FLOAT_EQ(shade, 0.5f);
    EXPECT_EQ(entryMenu->GetResult(), ModalResult::MakeCommand("Done"));
}

// A game's entry screen takes the menu's place until it closes; then the
// menu is the main screen again and its run goes on.
TEST_F(MenuScreenTest, AnEntryScreenTakesTheMenusPlaceUntilItCloses) {
    StartMenu();
    const auto entryMenu = MakeRef<EntryMenu>(*manager, "framework/Screens/Menu", ProgressInfo());
    const auto entry = MakeRef<testing::ScriptedScreen>(context);
    const Screen* mainWhileShown = nullptr;
    entry->script.At(3, [&] {
        mainWhileShown = manager->GetCurrentMainScreen();
        entry->Close();
    });
    const Screen* mainAfterwards = nullptr;
    bool menuShownAfterwards = false;
    entryMenu->script.At(2, [&] {
        entryMenu->ShowInPlace(entry);
        mainAfterwards = manager->GetCurrentMainScreen();
        menuShownAfterwards = entryMenu->IsShown();
        entryMenu->CloseWithResult(ModalResult::MakeCommand("Done"));
    });
    Answer([](Screen&) {});
    RunInLoop([&] { manager->ShowScreen(entryMenu, true, 0.0); });

    EXPECT_EQ(mainWhileShown, entry.Get());
    EXPECT_EQ(mainAfterwards, entryMenu.Get());
    EXPECT_TRUE(menuShownAfterwards);
    EXPECT_EQ(entryMenu->GetResult(), ModalResult::MakeCommand("Done"));
}

// "Welcome1" is laid out again at every update, so that it names the
// player who is active now.
TEST_F(MenuScreenTest, TheWelcomeTextFollowsTheActivePlayer) {
    Players().SetActivePlayer(Players().CreatePlayer("Ann"));
    StartMenu();
    RefCounterPtr<TText> welcome;
    ASSERT_TRUE(menu->GetObjects().FindObject("Welcome1", welcome));
    const auto shownWidth = [&] { return welcome->GetTextGraphic().GetLayout().GetWidth(); };
    menu->Update();
    const float firstWidth = shownWidth();
    Players().SetActivePlayer(Players().CreatePlayer("Bartholomew"));
    menu->Update();
    // Eight characters more, each 10 wide.
    EXPECT_FLOAT_EQ(shownWidth() - firstWidth, 80.0f);
}

}  // namespace
}  // namespace kol
