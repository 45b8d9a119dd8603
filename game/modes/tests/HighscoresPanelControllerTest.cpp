// The highscores panel of a screen over the local highscore source: its
// lines, the scope check box a local source has no use for, the point the
// player's score stands at, and a second panel over the same table.
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/TCheckBox.h"
#include "game/modes/HighscoresPanelController.h"
#include "game/modes/tests/HighscoresPanelTestBed.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion {
namespace {

using testing::HighscoresPanel;
using testing::HighscoresPanelTestBed;

// The layout of the Scope check box, given to HighscoresPanel as its third argument. The tests
// find the box by the name Scope.
constexpr const char* kScopeBox =
    "<TCheckBox><Scope><Source>gfx/line_Empty</Source><Frames>2</Frames><Frames_false>1</Frames_false>"
    "<Position>left+0,top+0</Position></Scope></TCheckBox>";

// A game centre that is there, for one test (the singletons go after every
// test): the panel's source is then the social one, which has scopes.
class AvailableSocialCenter : public kol::GameSocialCenterDummyImpl {
public:
    // Stores this class as the game-centre singleton while holding the framework's recursive lock.
    // It has to run before the controller is built, because the controller picks its source at
    // construction.
    static void Install() {
        std::lock_guard<std::recursive_mutex> lock(kol::impl::GetFrameworkLock());
        kol::impl::GetFrameworkSingletonHolder<kol::GameSocialCenterDummyImpl>().Store(
            std::make_unique<AvailableSocialCenter>());
    }

    bool IsAvailable() const override { return true; }
};

class HighscoresPanelControllerTest : public HighscoresPanelTestBed {
protected:
    // This runs before the base destructor's Release. The controllers and the popup's panel
    // therefore go before the screens and panels they draw into. The second controller goes first
    // because it is built from the first one.
    ~HighscoresPanelControllerTest() override {
        second.Reset();
        controller.Reset();
        popupPanel.Reset();
        popup.Reset();
    }

    kol::RefCounterPtr<HighscoresPanelController> controller;
    // Built from controller over the popup's panel, so both controllers share one table.
    kol::RefCounterPtr<HighscoresPanelController> second;
    kol::RefCounterPtr<kol::TScreen> popup;
    kol::RefCounterPtr<kol::TPanel> popupPanel;
};

TEST_F(HighscoresPanelControllerTest, ALocalSourceShowsFiveLinesAndHidesTheScopeBox) {
    MakeScreen(HighscoresPanel("<ChangeTime>1</ChangeTime>", {}, kScopeBox));
    // The Entries panel stands 30 down in the layout before any controller exists. The last check
    // of this test sees the controller move it to 0.
    ASSERT_EQ(entries->GetPanelGraphic().GetPlacement().translations[0].y, 30.0f);
    controller = kol::MakeRef<HighscoresPanelController>(bed.GetStatePtr(), highscores);
    EXPECT_EQ(controller->GetDrawer().GetTable()->GetLineCount(), HighscoresPanelController::kLineCount);
    // Without an installed game centre, the controller's table gets a source without scopes.
    EXPECT_FALSE(controller->GetDrawer().GetTable()->GetSource()->SupportsScopes());
    const auto scope = Find<kol::TCheckBox>("Scope");
    // The box is disabled but left checked.
    EXPECT_FALSE(scope->IsEnabled());
    EXPECT_TRUE(scope->IsChecked());
    // The lines take the check box's room.
    EXPECT_EQ(entries->GetPanelGraphic().GetPlacement().translations[0].y, 0.0f);
}

TEST_F(HighscoresPanelControllerTest, ASourceWithScopesShowsFourLinesAndTheBoxSwitchesTheScope) {
    // Installed before MakeScreen and the controller, so the table's source is the social one with
    // scopes.
    AvailableSocialCenter::Install();
    MakeScreen(HighscoresPanel("<ChangeTime>1</ChangeTime>", {}, kScopeBox));
    controller = kol::MakeRef<HighscoresPanelController>(bed.GetStatePtr(), highscores);
    const HighscoresSource& source = *controller->GetDrawer().GetTable()->GetSource();
    ASSERT_TRUE(source.SupportsScopes());
    EXPECT_EQ(controller->GetDrawer().GetTable()->GetLineCount(),
              HighscoresPanelController::kLineCountWithScopes);
    EXPECT_EQ(controller->GetDrawer().GetLines().size(), 4u);
    const auto scope = Find<kol::TCheckBox>("Scope");
    EXPECT_TRUE(scope->IsEnabled());
    EXPECT_TRUE(scope->IsChecked());
    // With the box in use, the lines stay at 30, below it.
    EXPECT_EQ(entries->GetPanelGraphic().GetPlacement().translations[0].y, 30.0f);

    // Unchecking asks the source for scope 1 and keeps the default period. Checking again goes
    // back to scope 0.
    scope->SetChecked(false);
    EXPECT_EQ(source.GetScope(), 1);
    EXPECT_EQ(source.GetPeriod(), HighscoresSource::kDefaultPeriod);
    scope->SetChecked(true);
    EXPECT_EQ(source.GetScope(), 0);

    // A second panel over the same table reads the box from the shared source.
    controller->GetDrawer().GetTable()->GetSource()->Request(1, HighscoresSource::kDefaultPeriod);
    bed.WriteScreens("<End>" + HighscoresPanel("<ChangeTime>1</ChangeTime>", {}, kScopeBox) + "</End>");
    popup = bed.MakeScreen("End");
    ASSERT_TRUE(popup->GetObjects().FindObjectRecursive("Highscores", popupPanel));
    // This constructor takes the first controller's table and draws it into popupPanel.
    second = kol::MakeRef<HighscoresPanelController>(*controller, popupPanel);
    kol::RefCounterPtr<kol::TCheckBox> secondScope;
    ASSERT_TRUE(popup->GetObjects().FindObjectRecursive("Scope", secondScope));
    EXPECT_FALSE(secondScope->IsChecked());
}

TEST_F(HighscoresPanelControllerTest, WithoutAScopeBoxThePanelKeepsItsPlace) {
    // The default layout has no Scope box.
    MakeScreen();
    controller = kol::MakeRef<HighscoresPanelController>(bed.GetStatePtr(), highscores);
    EXPECT_EQ(entries->GetPanelGraphic().GetPlacement().translations[0].y, 30.0f);
    EXPECT_EQ(controller->GetDrawer().GetLines().size(), 5u);
}

// Nobody has scored yet: the player's line stands first with the tournament's score.
TEST_F(HighscoresPanelControllerTest, TheBindingFollowsThePlayersScoreText) {
    MakeScreen();
    controller = kol::MakeRef<HighscoresPanelController>(bed.GetStatePtr(), highscores);
    // One update with no time passed, before the player's line and the binding are read.
    controller->Update(0.0f);
    const HighscoresLineDrawer* player = controller->GetDrawer().GetPlayerLine();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetBasePosition(), 0);
    EXPECT_EQ(player->GetRankText()->GetTextGraphic().GetText(), "1");
    const kol::RefCounterPtr<PositionBinding> binding = controller->GetPositionBinding();
    ASSERT_TRUE(binding);
    const kol::FloatRect score = player->GetScoreText()->GetBounds();
    const kol::FloatPoint at = binding->GetPosition();
    // The binding sits at the centre of the score text. For bounds from 10 to 50, x is 30.
    EXPECT_FLOAT_EQ(at.x, (score.left + score.right) / 2);
    EXPECT_FLOAT_EQ(at.y, (score.top + score.bottom) / 2);
}

TEST_F(HighscoresPanelControllerTest, ASecondPanelShowsTheSameTable) {
    // Both screens get the same default panel, written in one call.
    bed.WriteScreens("<Scores>" + HighscoresPanel() + "</Scores><End>" + HighscoresPanel() + "</End>");
    screen = bed.MakeScreen("Scores");
    highscores = Find<kol::TPanel>("Highscores");
    popup = bed.MakeScreen("End");
    ASSERT_TRUE(popup->GetObjects().FindObjectRecursive("Highscores", popupPanel));
    controller = kol::MakeRef<HighscoresPanelController>(bed.GetStatePtr(), highscores);
    second = kol::MakeRef<HighscoresPanelController>(*controller, popupPanel);
    // Same table pointer, so one SetCurrentScore reaches the player's line on both panels.
    EXPECT_EQ(second->GetDrawer().GetTable(), controller->GetDrawer().GetTable());
    controller->GetDrawer().GetTable()->SetCurrentScore(420);
    for (const auto* panel : {controller.Get(), second.Get()}) {
        const HighscoresLineDrawer* player = panel->GetDrawer().GetPlayerLine();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetScoreText()->GetTextGraphic().GetText(), "420");
    }
}

}  // namespace
}  // namespace Ombrion
