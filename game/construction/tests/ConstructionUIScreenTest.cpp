/*
 * Tests of ConstructionUIScreen through the ConstructionUIScreenTestBed fixture. MakeScreen builds
 * a screen from a comma-separated list of building states in index order and a stone count.
 * OpenScreen shows it, Click presses a named button, Step and StepFor advance time, and States
 * reads the building states back. The cases cover the build and upgrade buttons, the stone balance
 * and its "newstone" announcement, the choice of story and tutorial popups and their order, panel
 * hit testing, chooser hover highlights, closing results, and a reset of the game state while the
 * screen is open.
 */
#include "game/construction/ConstructionUIScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Graphic.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TButtonAnimation.h"
#include "game/construction/tests/BuildingViewTestBed.h"
#include "game/construction/tests/ConstructionUIScreenTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

using ConstructionUIScreenTest = testing::ConstructionUIScreenTestBed;

struct ShortStonesCase {
    const char* name;
    const char* states;
    int32_t stones;
    int32_t building;
    const char* button;
    const char* expectedStates;
};

// In this bed a build needs 5 stones and an upgrade needs 8. For example, "2,1,0,0" with 5 stones
// builds building 0 to state 3 and also unlocks building 2, giving "3,1,1,0".
TEST_F(ConstructionUIScreenTest, TheSidePanelsActionIsRefusedWhileTheStonesFallShortWhateverItsButtonShows) {
    const std::vector<ShortStonesCase> cases = {
        {"build short", "2,1,0,0", 4, 0, "Build", "2,1,0,0"},
        {"upgrade short", "3,1,0,0", 7, 0, "Upgrade", "3,1,0,0"},
        {"build covered", "2,1,0,0", 5, 0, "Build", "3,1,1,0"},
        {"upgrade covered", "3,1,0,0", 8, 0, "Upgrade", "4,1,0,0"},
    };
    for (const ShortStonesCase& test : cases) {
        SCOPED_TRACE(test.name);
        MakeScreen(test.states, test.stones);
        OpenScreen();
        screen->SelectBuilding(test.building);
        const auto button = Button(test.button);
        // A case counts as covered exactly when its expected states differ from its starting
        // states. The button must be grayed in every other case.
        const bool covered = std::string(test.states) != test.expectedStates;
        EXPECT_EQ(button->GetCore().IsGrayed(), !covered);

        // The button is ungrayed by hand so that the click reaches the screen. The screen must
        // then refuse the action by checking the stones itself.
        kol::SetButtonGrayed(*button, false);
        Click(test.button);

        EXPECT_EQ(States(), test.expectedStates);
    }
}

struct PlayCase {
    const char* name;
    const char* states;
    int32_t level;
    bool solved;
    bool expectedGrayed;
};

// With 3 levels, Play is grayed only once level index 2 is solved or all four buildings are at
// state 4. "4,4,4,2" leaves the super building unfinished, so Play stays active.
TEST_F(ConstructionUIScreenTest, PlayIsGrayedOnceTheCityIsDoneOrEveryLevelIsPlayed) {
    // The test game state has 3 levels.
    const std::vector<PlayCase> cases = {
        {"first level", "1,0,0,0", 0, false, false},
        {"second to last level solved", "1,0,0,0", 1, true, false},
        {"last level not yet solved", "1,0,0,0", 2, false, false},
        {"last level solved", "1,0,0,0", 2, true, true},
        {"super building complete", "4,4,4,4", 0, false, true},
        {"super building only built up to its blueprint", "4,4,4,2", 0, false, false},
    };
    for (const PlayCase& test : cases) {
        SCOPED_TRACE(test.name);
        LevelRecord& level = State().GetAdventure().GetMainRecord();
        level.level = test.level;
        level.levelSolved = test.solved;
        MakeScreen(test.states, 0);
        OpenScreen();
        EXPECT_EQ(Button("Play")->GetCore().IsGrayed(), test.expectedGrayed);
    }
}

// Both Play and Menu hide the screen and return the button's name as the command. Neither sets a
// blueprint building.
TEST_F(ConstructionUIScreenTest, TheScreenClosesWithTheNameOfTheButtonThatLeftIt) {
    for (const char* name : {"Play", "Menu"}) {
        SCOPED_TRACE(name);
        MakeScreen("1,0,0,0", 0);
        OpenScreen();
        Click(name);
        EXPECT_FALSE(screen->IsShown());
        EXPECT_TRUE(kol::ModalResult::IsCommand(screen->GetResult(), name));
        EXPECT_EQ(State().GetBuildings().GetBlueprintBuilding(), -1);
    }
}

// The screen is shown again after every level: its buttons hide as it
// closes and pop up again as it opens.
TEST_F(ConstructionUIScreenTest, TheButtonsPopUpAgainEachTimeTheScreenComesBack) {
    // One screen is opened twice. Each visit ends with a simulated closing transition, and the
    // next opening must bring the buttons back to full alpha and scale.
    MakeScreen("1,0,0,0", 0);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        OpenScreen();
        StepFor(1.0f);
        for (const char* name : {"Down", "Play"}) {
            const kol::impl::TButtonAnimation& look = Button(name)->GetCore().GetAnimation();
            EXPECT_NEAR(look.GetAlpha(kol::kCombinedComponent), 1.0f, 1e-3f) << name;
            EXPECT_NEAR(look.GetScale(kol::kCombinedComponent).x, 1.0f, 1e-3f) << name;
        }
        Click("Play");
        screen->OnTransitionFinished(*kol::MakeRef<kol::ScreenTransition>(screen, false));
        EXPECT_FLOAT_EQ(Button("Play")->GetCore().GetAnimation().GetAlpha(kol::kCombinedComponent), 0.0f);
    }
}

// Selecting building 2 a second time deselects it, yet GetBlueprint still records 2. The blueprint
// goes to the last building selected, not to the current selection.
TEST_F(ConstructionUIScreenTest, LeavingForTheBlueprintChoosesTheLastSelectedBuilding) {
    MakeScreen("3,1,1,0", 0);
    OpenScreen();
    screen->SelectBuilding(2);
    screen->SelectBuilding(2);
    ASSERT_EQ(screen->GetSelectedBuilding(), -1);

    Click("GetBlueprint");

    EXPECT_FALSE(screen->IsShown());
    EXPECT_TRUE(kol::ModalResult::IsCommand(screen->GetResult(), "GetBlueprint"));
    EXPECT_EQ(State().GetBuildings().GetBlueprintBuilding(), 2);
}

struct RestartCase {
    const char* name;
    // Set on the restarted game before its minigame is solved.
    const char* statesAfterRestart;
    bool minigame;
    const char* expectedStates;
};

// The blueprint choice survives a save and load. Solving a minigame afterwards moves building 2
// from 1 to 2 only while it is still at 1. A solved main level gives no blueprint.
TEST_F(ConstructionUIScreenTest, TheMinigameAfterARestartGivesItsBlueprintToTheChosenBuildingOnly) {
    const std::vector<RestartCase> cases = {
        {"still waiting", "3,1,1,0", true, "3,1,2,0"},
        {"no longer waiting", "3,1,2,0", true, "3,1,2,0"},
        {"a main level gives none", "3,1,1,0", false, "3,1,1,0"},
    };
    for (const RestartCase& test : cases) {
        SCOPED_TRACE(test.name);
        MakeScreen("3,1,1,0", 0);
        OpenScreen();
        screen->SelectBuilding(2);
        Click("GetBlueprint");
        const kol::RefCounterPtr<kol::XmlNode> saved = State().SaveToDocument();
        // The old screen is released before a new one is made over the restarted state.
        screen.Reset();

        const kol::RefCounterPtr<GameState> restarted = testing::MakeTestGameState();
        restarted->LoadFromDocument(*saved);
        restarted->GetBuildings().ApplyStates(test.statesAfterRestart, "", "");
        screen = MakeScreenOver(restarted);
        restarted->GetAdventure().SetMinigameActive(test.minigame);
        restarted->Fire(&GameStateEventSink::OnLevelSolved, *restarted, GameMode::Adventure);

        EXPECT_EQ(restarted->GetBuildings().Capture().states, test.expectedStates);
        screen.Reset();
    }
}

struct BuildUnlockCase {
    const char* name;
    bool upgrade;
    const char* states;
    int32_t building;
    const char* expectedStates;
    int expectedUnlockSounds;
    const char* unlockSound;
};

// Traced cases: building 0 on "2,0,0,0" becomes 3 and unlocks building 1, the first locked normal
// building. On "3,2,0,0", building 0 is already unlocked, so building 2 is unlocked. "3,3,2,0" has
// no locked normal building left, so no sound plays. Only the upgrade that brings every normal
// building to 4 unlocks the super building and plays the lastbuilding sound.
TEST_F(ConstructionUIScreenTest, ABuildUnlocksTheFirstLockedNormalBuildingAndTheLastUpgradeTheSuperBuilding) {
    const std::vector<BuildUnlockCase> cases = {
        {"build", false, "2,0,0,0", 0, "3,1,0,0", 1, "buildingside_unlock"},
        {"build skips what is not locked", false, "3,2,0,0", 1, "3,3,1,0", 1, "buildingside_unlock"},
        {"build of the last locked one", false, "3,3,2,0", 2, "3,3,3,0", 0, "buildingside_unlock"},
        {"upgrade before the last", true, "3,3,3,0", 1, "3,4,3,0", 0, "buildingside_lastbuilding_unlock"},
        {"last upgrade", true, "4,4,3,0", 2, "4,4,4,1", 1, "buildingside_lastbuilding_unlock"},
    };
    for (const BuildUnlockCase& test : cases) {
        SCOPED_TRACE(test.name);
        MakeScreen(test.states, 100);
        OpenScreen();
        const int soundsBefore = CountSounds(test.unlockSound);
        screen->SelectBuilding(test.building);
        Click(test.upgrade ? "Upgrade" : "Build");
        EXPECT_EQ(States(), test.expectedStates);
        EXPECT_EQ(CountSounds(test.unlockSound) - soundsBefore, test.expectedUnlockSounds);
        // After the action, the side panel shows the type that matches the building's new state.
        EXPECT_EQ(screen->GetSidePanels().GetPanelType(),
                  State().GetBuildings().GetBuilding(test.building).state);
    }
}

struct StoryCase {
    const char* name;
    const char* states;
    std::vector<std::string> shownStories;
    int32_t level;
    bool solved;
    const char* expectedStory;
    std::vector<std::string> expectedTutorials;
};

// Traced rules: an unlocked super building ("4,4,4,1") comes before the intro. A finished city
// gives the outro. A solved first level with the intro already seen gives "Intro_construct" and
// queues "howtoplay_map". An unsolved first level, or every story already seen, gives no story.
TEST_F(ConstructionUIScreenTest, TheFirstStoryRuleThatHoldsPicksTheStoryOfTheVisit) {
    const std::vector<StoryCase> cases = {
        {"a new game starts with the intro", "1,0,0,0", {}, 0, false, "Intro", {}},
        {"the super building unlocked comes first", "4,4,4,1", {}, 0, false, "LastBuilding", {}},
        {"then the intro", "4,4,4,1", {"LastBuilding"}, 0, false, "Intro", {}},
        {"the city done", "4,4,4,4", {"Intro", "LastBuilding"}, 2, true, "Outro", {}},
        {"after the first level", "2,1,0,0", {"Intro"}, 0, true, "Intro_construct", {"howtoplay_map"}},
        {"the first level not solved", "2,1,0,0", {"Intro"}, 0, false, "", {}},
        {"every story told",
         "4,4,4,4",
         {"Intro", "Intro_construct", "LastBuilding", "Outro"},
         2,
         true,
         "",
         {}},
    };
    for (const StoryCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The reset clears stories and other state left over from the previous case before this
        // case marks its own.
        State().Reset();
        for (const std::string& story : test.shownStories) {
            State().MarkStoryShown(story);
        }
        LevelRecord& level = State().GetAdventure().GetMainRecord();
        level.level = test.level;
        level.levelSolved = test.solved;
        MakeScreen(test.states, 0);
        OpenScreen();
        EXPECT_EQ(screen->GetPendingStory(), test.expectedStory);
        std::vector<std::string> queued;
        for (const TutorialRequest& request : screen->GetTutorialQueue().GetRequests()) {
            queued.push_back(request.id);
        }
        EXPECT_EQ(queued, test.expectedTutorials);
    }
}

// The build starts a building animation on the map. The pending intro must not pop up while that
// animation runs. It pops up one frame after the animation finishes and is then marked shown.
TEST_F(ConstructionUIScreenTest, APendingStoryWaitsForTheMapsBuildingAnimations) {
    MakeScreen("2,0,0,0", 5);
    OpenScreen();
    screen->SelectBuilding(0);
    Click("Build");
    ASSERT_TRUE(screen->GetMap().HasPendingBuildings());
    ASSERT_EQ(screen->GetPendingStory(), "Intro");

    StepFor(0.5f);
    EXPECT_TRUE(screen->popups.empty());

    // The 100-frame cap only keeps a stuck animation from hanging the test. The assert below
    // reports the failure.
    for (int frame = 0; frame < 100 && screen->GetMap().HasPendingBuildings(); ++frame) {
        Step();
    }
    ASSERT_FALSE(screen->GetMap().HasPendingBuildings());
    Step();
    ASSERT_FALSE(screen->popups.empty());
    EXPECT_EQ(screen->popups.front(), "story Intro");
    EXPECT_TRUE(State().IsStoryShown("Intro"));
}

// Once the level is marked solved, Refresh picks "Intro_construct" while the tutorial from the
// build is still queued. The story pops up alone in one frame, and the tutorial follows in the
// next frame.
TEST_F(ConstructionUIScreenTest, OnePopupAFrameAndTheStoryBeforeTheTutorials) {
    State().MarkStoryShown("Intro");
    MakeScreen("2,0,0,0", 5);
    OpenScreen();
    screen->SelectBuilding(0);
    Click("Build");
    State().GetAdventure().GetMainRecord().levelSolved = true;
    screen->Refresh();
    ASSERT_EQ(screen->GetPendingStory(), "Intro_construct");
    ASSERT_FALSE(screen->GetTutorialQueue().IsEmpty());

    for (int frame = 0; frame < 100 && screen->popups.empty(); ++frame) {
        Step();
    }
    EXPECT_EQ(screen->popups, std::vector<std::string>{"story Intro_construct"});
    Step();
    EXPECT_EQ(screen->popups,
              (std::vector<std::string>{"story Intro_construct", "tutorial howtoplay_map_unlock"}));
}

TEST_F(ConstructionUIScreenTest, TutorialsSwitchedOffDropTheQueueWithoutAPopup) {
    State().MarkStoryShown("Intro");
    MakeScreen("2,0,0,0", 5);
    OpenScreen();
    screen->SelectBuilding(0);
    Click("Build");
    ASSERT_FALSE(screen->GetTutorialQueue().IsEmpty());
    // Tutorials are switched off after the request was queued, so the screen must drop the request
    // when it tries to show it, without a popup.
    State().SetTutorialDisabled(true);

    StepFor(3.0f);

    EXPECT_TRUE(screen->popups.empty());
    EXPECT_TRUE(screen->GetTutorialQueue().IsEmpty());
}

struct PressCase {
    const char* name;
    kol::FloatPoint point;
    int32_t expectedSelected;
};

// Once the panels have slid in, the map positions of buildings 2 and 0 lie under the description
// panel and the chooser, so pressing there selects nothing. Building 1 is in the open and is
// picked. The pressed-on-panel flag must be cleared once the press ends.
TEST_F(ConstructionUIScreenTest, APressOnAPanelNeverPicksTheBuildingUnderIt) {
    const std::vector<PressCase> cases = {
        {"on the description panel over building 2", testing::BuildingViewTestBed::MapPosition(2), -1},
        {"on the chooser's panel, between its entries, over building 0",
         testing::BuildingViewTestBed::MapPosition(0), -1},
        {"on building 1 in the open", testing::BuildingViewTestBed::MapPosition(1), 1},
    };
    for (const PressCase& test : cases) {
        SCOPED_TRACE(test.name);
        MakeScreen("1,1,1,0", 0);
        OpenScreen();
        // The panels slide in; the stories wait for another test.
        State().MarkStoryShown("Intro");
        StepFor(3.0f);
        PressAt(test.point);
        EXPECT_EQ(screen->GetSelectedBuilding(), test.expectedSelected);
        EXPECT_FALSE(screen->IsPressedOnPanel());
    }
}

// The shown balance keeps the highest count announced so far. Traced: 10 is the start, 15 is
// announced, 12 keeps 15 shown, a return to 15 is silent, and 16 is announced.
TEST_F(ConstructionUIScreenTest, NewStonesAreAnnouncedOnlyBeyondTheMostAnnouncedBefore) {
    MakeScreen("2,0,0,0", 10);
    OpenScreen();
    struct Step {
        int32_t stones;
        bool announced;
        int32_t shown;
    };
    const std::vector<Step> steps = {
        {10, false, 10}, {15, true, 15}, {12, false, 15}, {15, false, 15}, {16, true, 16}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.stones);
        const int before = CountSounds("newstone");
        State().GetAdventure().SetStonesCount(step.stones);
        screen->Refresh();
        EXPECT_EQ(CountSounds("newstone") - before, step.announced ? 1 : 0);
        EXPECT_EQ(screen->GetShownBalance(), step.shown);
    }
}

TEST_F(ConstructionUIScreenTest, ABuildDoesNotAnnounceTheStonesItSpent) {
    MakeScreen("2,0,0,0", 10);
    OpenScreen();
    const int before = CountSounds("newstone");
    screen->SelectBuilding(0);
    Click("Build");
    // After the build spends stones, a balance of 9 is still not announced and 11 is. The mark
    // stays at 10 and does not fall with the spending.
    screen->Refresh();
    State().GetAdventure().SetStonesCount(9);
    screen->Refresh();
    EXPECT_EQ(CountSounds("newstone"), before);
    State().GetAdventure().SetStonesCount(11);
    screen->Refresh();
    EXPECT_EQ(CountSounds("newstone"), before + 1);
}

TEST_F(ConstructionUIScreenTest, TheStoneCheatAddsTheTypedCountAndAnnouncesIt) {
    struct Case {
        const char* typed;
        bool handled;
        int32_t expectedStones;
    };
    // The prefix is matched regardless of case, and the number after it is added to the stones. A
    // missing or non-numeric count is still handled but adds nothing. Any other prefix is not
    // handled.
    const std::vector<Case> cases = {
        {"rapvoltexim25", true, 35},   {"RapVoltExim7", true, 17}, {"rapvoltexim", true, 10},
        {"rapvolteximmany", true, 10}, {"rapvolt25", false, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        MakeScreen("2,0,0,0", 10);
        OpenScreen();
        EXPECT_EQ(screen->HandleCheatCommand(test.typed), test.handled);
        EXPECT_EQ(State().GetAdventure().GetStonesCount(), test.expectedStones);
        EXPECT_EQ(screen->GetShownBalance(), test.expectedStones);
        // Chooser entry 0 becomes available at 5 stones or more, so the cheat must refresh the
        // chooser at once.
        EXPECT_EQ(screen->GetChooser().GetEntry(0).available, test.expectedStones >= 5);
    }
}

TEST_F(ConstructionUIScreenTest, RestingOnAChooserEntryLightsItsBuildingUpAfterTheThreshold) {
    struct Case {
        const char* name;
        const char* states;
        bool selectFirst;
        bool expectedHighlight;
    };
    // Only a building waiting for its blueprint (state 1) or waiting to be built (state 2) lights
    // up, and only while no building is selected.
    const std::vector<Case> cases = {
        {"a building waiting for its blueprint", "1,0,0,0", false, true},
        {"a building waiting to be built", "2,1,0,0", false, true},
        {"a built building", "3,1,0,0", false, false},
        {"while a building is selected", "1,1,0,0", true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        State().MarkStoryShown("Intro");
        MakeScreen(test.states, 0);
        OpenScreen();
        StepFor(3.0f);
        if (test.selectFirst) {
            screen->SelectBuilding(1);
        }
        // Entry 0 of the chooser, in view at the top of the strip.
        kol::MouseInputEvent move;
        move.x = 60;
        move.y = 100;
        screen->OnMouseMove(nullptr, move);

        // After 0.5 s there is no highlight yet. After 1.5 s in total the threshold has passed.
        StepFor(0.5f);
        EXPECT_FALSE(screen->GetMap().HasHighlight(0));
        StepFor(1.0f);
        EXPECT_EQ(screen->GetMap().HasHighlight(0), test.expectedHighlight);
    }
}

TEST_F(ConstructionUIScreenTest, ALoadedProgressResetsTheSelectionAndAnnouncesTheWholeBalance) {
    MakeScreen("1,1,0,0", 10);
    OpenScreen();
    screen->SelectBuilding(1);
    ASSERT_EQ(screen->GetSelectedBuilding(), 1);

    // Resetting the state while the screen is open clears the selection, the chooser mark and the
    // side panel's building, and it drops the shown balance to 0. Any later balance, here 3, is
    // therefore announced again.
    State().Reset();

    EXPECT_EQ(screen->GetSelectedBuilding(), -1);
    EXPECT_EQ(screen->GetChooser().GetMarkedEntry(), -1);
    EXPECT_EQ(screen->GetSidePanels().GetBuilding(), -1);
    EXPECT_EQ(screen->GetShownBalance(), 0);
    State().GetAdventure().SetStonesCount(3);
    const int before = CountSounds("newstone");
    screen->Refresh();
    EXPECT_EQ(CountSounds("newstone"), before + 1);
}

}  // namespace
}  // namespace Ombrion
