/*
 * Tests the side-panel controller on the SidePanelsTestBed, which supplies the game state, the
 * panels, and the logs of sounds and asked actions. They cover which panel each building state
 * shows and how a new panel waits for the shown one's hide animation. They also cover the refusal
 * of unknown states, the benefit texts and icons per play mode, the cost check of the build and
 * upgrade buttons, and the errors for missing panel objects. The fixture starts from the states
 * "1,2,3,4" with the panels made; cases that need other states set them and make the panels again.
 */
#include "game/construction/AdditionalPanelController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/construction/tests/SidePanelsTestBed.h"

namespace Ombrion {
namespace {

using Names = std::vector<std::string>;
using kol::testing::ThrownMessage;

class AdditionalPanelControllerTest : public testing::SidePanelsTestBed {
protected:
    AdditionalPanelControllerTest() {
        SetStates("1,2,3,4");
        MakePanels();
    }
};

// Each case makes fresh panels, so no hide left from the previous case delays the next.
TEST_F(AdditionalPanelControllerTest, EachStateShowsItsPanel) {
    const struct {
        int32_t state;
        Names shown;
    } cases[] = {
        {Unlocked, {"BlueprintPanel"}},
        {BlueprintWon, {"BuildPanel"}},
        {Built, {"UpgradePanel"}},
        {Complete, {"DonePanel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        MakePanels();
        panels->ShowFor(1, c.state);
        EXPECT_EQ(ShownPanels(), c.shown);
        // The controller's panel must be the very object shown, compared by pointer.
        EXPECT_EQ(panels->GetPanel().Get(), Find<kol::TPanel>(c.shown.front()).Get());
        EXPECT_EQ(panels->GetBuilding(), 1);
        EXPECT_EQ(CountSounds("building_locked"), 0);
    }
}

// A locked building gets only its sound: no panel is shown and none is kept, so the next selection
// shows at once.
TEST_F(AdditionalPanelControllerTest, ALockedBuildingPlaysItsSoundAndShowsNoPanel) {
    panels->ShowFor(1, Locked);
    EXPECT_EQ(CountSounds("building_locked"), 1);
    EXPECT_EQ(ShownPanels(), Names{});
    EXPECT_FALSE(panels->GetPanel());

    // From a locked building to another, nothing waits for a hide.
    panels->ShowFor(2, BlueprintWon);
    EXPECT_EQ(ShownPanels(), Names{"BuildPanel"});
}

// The hide still runs after 0.5 seconds and is over by 1.1, when the upgrade panel comes in for
// building 2.
TEST_F(AdditionalPanelControllerTest, TheNextPanelComesInOnceTheShownOneHasLeft) {
    panels->ShowFor(1, BlueprintWon);
    FinishAnimations();
    panels->ShowFor(2, Built);
    EXPECT_EQ(ShownPanels(), Names{"BuildPanel"}) << "the build panel plays its hide animation first";
    Update(0.5f);
    EXPECT_EQ(ShownPanels(), Names{"BuildPanel"});
    Update(0.6f);
    EXPECT_EQ(ShownPanels(), Names{"UpgradePanel"});
    EXPECT_EQ(panels->GetBuilding(), 2);
    EXPECT_EQ(panels->GetPanelType(), Built);
}

// Of several selections made during one hide, only the last is kept; the ones between are never
// shown.
TEST_F(AdditionalPanelControllerTest, ClicksDuringAHideShowTheLastBuildingsPanel) {
    panels->ShowFor(1, BlueprintWon);
    panels->ShowFor(2, Built);
    panels->ShowFor(3, Complete);
    FinishAnimations();
    EXPECT_EQ(ShownPanels(), Names{"DonePanel"});
    EXPECT_EQ(panels->GetBuilding(), 3);
}

// Selecting the shown building again toggles it off: the building is cleared at once, while the
// panel stays until its hide ends.
TEST_F(AdditionalPanelControllerTest, SelectingTheShownBuildingAgainHidesItsPanel) {
    panels->ShowFor(2, Built);
    panels->ShowFor(2, Built);
    EXPECT_EQ(panels->GetBuilding(), -1);
    EXPECT_EQ(ShownPanels(), Names{"UpgradePanel"});
    FinishAnimations();
    EXPECT_EQ(ShownPanels(), Names{});
    EXPECT_FALSE(panels->GetPanel());

    // Nothing selected and nothing asked: nothing changes.
    panels->ShowFor(-1, Built);
    EXPECT_EQ(ShownPanels(), Names{});
}

// The screen deselects its building when it closes, which starts the panel's
// hide; the screen shown again refreshes the panel still leaving, whose
// building is gone. It keeps what it shows and leaves.
TEST_F(AdditionalPanelControllerTest, ARefreshOfTheLeavingPanelKeepsItsFill) {
    for (const int32_t building : {1, 2, 3}) {
        SCOPED_TRACE(building);
        MakePanels();
        // Each building is shown in its fixture state, so each pass checks a different panel.
        const int32_t state = State().GetBuildings().GetBuilding(building).state;
        panels->ShowFor(building, state);
        const std::string panel = ShownPanels().at(0);
        // The icon sources are taken while the panel shows, to be compared after the refresh that
        // follows the deselect.
        const Names images = ImageSources(panel);
        panels->ShowFor(building, state);
        ASSERT_EQ(panels->GetBuilding(), -1);

        panels->Refresh();
        EXPECT_EQ(ImageSources(panel), images);
        FinishAnimations();
        EXPECT_EQ(ShownPanels(), Names{});
    }
}

TEST_F(AdditionalPanelControllerTest, WithoutHideAnimationsThePanelsSwitchAtOnce) {
    // The panels are made without hide animations, so a switch or a deselect takes effect within
    // the same call.
    MakePanels(Panels(), false);
    panels->ShowFor(1, BlueprintWon);
    panels->ShowFor(2, Built);
    EXPECT_EQ(ShownPanels(), Names{"UpgradePanel"});
    panels->ShowFor(2, Built);
    EXPECT_EQ(ShownPanels(), Names{});
}

// Reset drops both the shown panel and the one waiting. Finishing the animations brings nothing
// back, and the next selection shows at once.
TEST_F(AdditionalPanelControllerTest, AResetLeavesNoPanelWaiting) {
    panels->ShowFor(1, BlueprintWon);
    panels->ShowFor(2, Built);
    panels->Reset();
    EXPECT_EQ(ShownPanels(), Names{});
    FinishAnimations();
    EXPECT_EQ(ShownPanels(), Names{});
    EXPECT_EQ(panels->GetBuilding(), -1);

    panels->ShowFor(3, Complete);
    EXPECT_EQ(ShownPanels(), Names{"DonePanel"});
}

// States outside the known ones throw with the state in the message and leave the shown building
// and panel as they were.
TEST_F(AdditionalPanelControllerTest, AStateThatIsNoBuildingStateIsRefused) {
    panels->ShowFor(1, BlueprintWon);
    EXPECT_EQ(ThrownMessage([&] { panels->ShowFor(2, 5); }), "No side panel for the building state 5.");
    EXPECT_EQ(ThrownMessage([&] { panels->ShowFor(2, -1); }), "No side panel for the building state -1.");
    EXPECT_EQ(panels->GetBuilding(), 1);
    EXPECT_EQ(ShownPanels(), Names{"BuildPanel"});
}

// The benefit texts and icons of each panel, by benefit and play mode.
TEST_F(AdditionalPanelControllerTest, PanelsShowTheBuildingsBenefit) {
    // The states string sets each building's state, and timed picks the play mode, which changes
    // the second building's benefit. A null text is not checked, and the images are the panel's
    // icon sources in order.
    const struct {
        const char* label;
        const char* states;
        int32_t building;
        bool timed;
        const char* panel;
        const char* benefitText;
        const char* upgradeText;
        Names images;
    } cases[] = {
        {"gold to build", "2,0,0,0", 0, true, "BuildPanel", "A better coin", nullptr, {"gfx/benefit_coin"}},
        {"time tool to build",
         "0,2,0,0",
         1,
         true,
         "BuildPanel",
         "Time",
         nullptr,
         {"gfx/benefit_tool2_timed"}},
        {"calm tool to build", "0,2,0,0", 1, false, "BuildPanel", "Calm", nullptr, {"gfx/benefit_tool2_zen"}},
        {"tool to build", "0,0,2,0", 2, false, "BuildPanel", "Breakmany", nullptr, {"gfx/benefit_tool3"}},
        {"super building to build",
         "4,4,4,2",
         3,
         true,
         "BuildPanel",
         "The whole city",
         nullptr,
         {"gfx/benefit_building4"}},
        {"gold to upgrade",
         "3,0,0,0",
         0,
         true,
         "UpgradePanel",
         "Coin two",
         "A better coin",
         {"gfx/benefit_coin2", "gfx/benefit_coin", "gfx/done"}},
        {"time tool to upgrade",
         "0,3,0,0",
         1,
         true,
         "UpgradePanel",
         "Time",
         "More time",
         {"gfx/benefit_tool2_timed", "gfx/benefit_tool2_timed_upgrade", "gfx/done"}},
        {"calm tool to upgrade",
         "0,3,0,0",
         1,
         false,
         "UpgradePanel",
         "Calm",
         "More calm",
         {"gfx/benefit_tool2_zen", "gfx/benefit_tool2_zen_upgrade", "gfx/done"}},
        {"gold done",
         "4,0,0,0",
         0,
         true,
         "DonePanel",
         nullptr,
         "Coin three",
         {"gfx/benefit_coin3", "gfx/done"}},
        {"tool done",
         "0,0,4,0",
         2,
         true,
         "DonePanel",
         nullptr,
         "Breakmany plus",
         {"gfx/benefit_tool3_upgrade", "gfx/done"}},
        {"super building done",
         "4,4,4,4",
         3,
         true,
         "DonePanel",
         nullptr,
         "The whole city",
         {"gfx/benefit_building4", "gfx/done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The states and the play mode are set before the panels are made and shown, so each case
        // fills from its own state.
        SetStates(c.states, "1,0,0", "2,0,0");
        State().GetAdventure().SetTimedMode(c.timed);
        MakePanels();
        panels->ShowFor(c.building, State().GetBuildings().GetBuilding(c.building).state);
        if (c.benefitText != nullptr) {
            EXPECT_EQ(TextOf(c.panel, "BenefitDescription"), c.benefitText);
        }
        if (c.upgradeText != nullptr) {
            EXPECT_EQ(TextOf(c.panel, "UpgradeDescription"), c.upgradeText);
        }
        EXPECT_EQ(ImageSources(c.panel), c.images);
    }
}

TEST_F(AdditionalPanelControllerTest, ARefillReplacesTheIconsAndALeavingPanelTakesThemAlong) {
    SetStates("3,0,0,0", "1,0,0");
    MakePanels();
    panels->ShowFor(0, Built);
    // Only the second string changes, from "1,0,0" to "2,0,0", which moves the shown benefit on to
    // coin three.
    SetStates("3,0,0,0", "2,0,0");
    panels->Refresh();
    EXPECT_EQ(ImageSources("UpgradePanel"), (Names{"gfx/benefit_coin3", "gfx/benefit_coin", "gfx/done"}));
    EXPECT_EQ(TextOf("UpgradePanel", "BenefitDescription"), "Coin three");

    panels->ShowFor(0, Built);
    FinishAnimations();
    // Once the leaving panel's hide has finished, only the done icon remains in it.
    EXPECT_EQ(ImageSources("UpgradePanel"), Names{"gfx/done"});
}

TEST_F(AdditionalPanelControllerTest, APanelWithoutBenefitDoneTakesItsIconsAtTheEnd) {
    SetStates("0,0,4,0");
    // The done panel is built without its BenefitDone object, so its icons are the benefit's
    // alone.
    MakePanels(Panels("DonePanel") + Panel("DonePanel", {"BenefitDone"}));
    panels->ShowFor(2, Complete);
    EXPECT_EQ(ImageSources("DonePanel"), Names{"gfx/benefit_tool3_upgrade"});
}

// With stones short of the cost the button is grayed with the not-enough
// caption, the emitter is off and the cost shows in the short text; and the
// action is refused however the button looks when it is pressed.
TEST_F(AdditionalPanelControllerTest, StonesShortOfTheCostGrayTheButtonAndRefuseTheAction) {
    // stones is the count when the panel fills and stonesAtPress the count at the press. covered
    // is the look expected, and asked is the actions the press should request.
    const struct {
        const char* label;
        const char* states;
        int32_t building;
        int32_t state;
        const char* panel;
        const char* button;
        int32_t stones;
        int32_t stonesAtPress;
        bool covered;
        Names asked;
    } cases[] = {
        {"build, one short", "0,2,0,0", 1, BlueprintWon, "BuildPanel", "Build", 5, 5, false, {}},
        {"build, exactly", "0,2,0,0", 1, BlueprintWon, "BuildPanel", "Build", 6, 6, true, {"build 1"}},
        {"build, more", "0,2,0,0", 1, BlueprintWon, "BuildPanel", "Build", 60, 60, true, {"build 1"}},
        {"build, none", "0,2,0,0", 1, BlueprintWon, "BuildPanel", "Build", 0, 0, false, {}},
        {"super build, one short", "4,4,4,2", 3, BlueprintWon, "BuildPanel", "Build", 19, 19, false, {}},
        {"upgrade, one short", "0,0,3,0", 2, Built, "UpgradePanel", "Upgrade", 9, 9, false, {}},
        {"upgrade, exactly", "0,0,3,0", 2, Built, "UpgradePanel", "Upgrade", 10, 10, true, {"upgrade 2"}},
        // The stones changed after the panel was filled: the press goes by the stones.
        {"build, shown covered, now short",
         "0,2,0,0",
         1,
         BlueprintWon,
         "BuildPanel",
         "Build",
         6,
         5,
         true,
         {}},
        {"upgrade, shown short, now covered",
         "0,0,3,0",
         2,
         Built,
         "UpgradePanel",
         "Upgrade",
         9,
         10,
         false,
         {"upgrade 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetStates(c.states);
        SetStones(c.stones);
        actions.asked.clear();
        MakePanels();
        panels->ShowFor(c.building, c.state);

        const auto button = FindIn<kol::TButton>(c.panel, c.button);
        EXPECT_EQ(button->GetCore().IsGrayed(), !c.covered);
        EXPECT_EQ(button->GetCaption()->GetTextGraphic().GetText(), c.covered ? c.button : "Too few stones");
        EXPECT_EQ(FindIn<kol::TParticleEmitter>(c.panel, std::string(c.button) + "PE")->IsEnabled(),
                  c.covered);
        const auto covered = FindIn<kol::TText>(c.panel, "CostValue");
        const auto tooExpensive = FindIn<kol::TText>(c.panel, "CostValueTooExpensive");
        EXPECT_EQ(covered->IsEnabled(), c.covered);
        EXPECT_EQ(tooExpensive->IsEnabled(), !c.covered);
        // The cost shown is the building cost for a won blueprint and the upgrading cost for a
        // built building.
        const int32_t cost = c.state == BlueprintWon
                                 ? State().GetBuildings().GetBuilding(c.building).buildingCost
                                 : State().GetBuildings().GetBuilding(c.building).upgradingCost;
        EXPECT_EQ((c.covered ? covered : tooExpensive)->GetTextGraphic().GetText(), std::to_string(cost));

        // The press checks the stones again, so the shown look does not decide it: 6 stones then 5
        // refuses the build, while 9 then 10 asks for the upgrade.
        SetStones(c.stonesAtPress);
        // The press reports true exactly when an action was asked for.
        EXPECT_EQ(panels->PressButton(c.button), !c.asked.empty());
        EXPECT_EQ(actions.asked, c.asked);
    }
}

// A refresh re-reads the stones: going from 5 to 6 against a cost of 6 ungrays the button,
// restores its caption and moves the cost to the covered text.
TEST_F(AdditionalPanelControllerTest, ARefreshFollowsTheStones) {
    SetStates("0,2,0,0");
    SetStones(5);
    panels->ShowFor(1, BlueprintWon);
    const auto button = FindIn<kol::TButton>("BuildPanel", "Build");
    ASSERT_TRUE(button->GetCore().IsGrayed());

    SetStones(6);
    panels->Refresh();
    EXPECT_FALSE(button->GetCore().IsGrayed());
    EXPECT_EQ(button->GetCaption()->GetTextGraphic().GetText(), "Build");
    EXPECT_TRUE(FindIn<kol::TText>("BuildPanel", "CostValue")->IsEnabled());
    EXPECT_FALSE(FindIn<kol::TText>("BuildPanel", "CostValueTooExpensive")->IsEnabled());
}

TEST_F(AdditionalPanelControllerTest, OnlyTheShownPanelsOwnActionIsAskedFor) {
    SetStates("0,2,3,0");
    SetStones(100);
    // With 100 stones the cost is never short, so each refusal here comes from the panel, not the
    // price.
    EXPECT_FALSE(panels->PressButton("Build")) << "no panel shown";
    panels->ShowFor(1, BlueprintWon);
    EXPECT_FALSE(panels->PressButton("Upgrade"));
    EXPECT_FALSE(panels->PressButton("GetBlueprint"));
    // Selecting building 1 a second time starts its panel's hide.
    panels->ShowFor(1, BlueprintWon);
    EXPECT_FALSE(panels->PressButton("Build")) << "the panel is leaving";
    EXPECT_EQ(actions.asked, Names{});
}

// Each case leaves one object out of one panel and expects the thrown message to name it; the icon
// samples are matched by name alone, without the ObjectName prefix.
TEST_F(AdditionalPanelControllerTest, AMissingObjectOfAPanelIsNamed) {
    const struct {
        const char* leftOutPanel;
        const char* leftOut;
        int32_t building;
        int32_t state;
        const char* message;
    } cases[] = {
        {"BuildPanel", "BuildPanel", 1, BlueprintWon, "ObjectName = BuildPanel"},
        {"BuildPanel", "BenefitDescription", 1, BlueprintWon, "ObjectName = BenefitDescription"},
        {"BuildPanel", "Build", 1, BlueprintWon, "ObjectName = Build"},
        {"BuildPanel", "BuildPE", 1, BlueprintWon, "ObjectName = BuildPE"},
        {"BuildPanel", "CostValue", 1, BlueprintWon, "ObjectName = CostValue"},
        {"BuildPanel", "CostValueTooExpensive", 1, BlueprintWon, "ObjectName = CostValueTooExpensive"},
        {"BuildPanel", "BenefitIconSample", 1, BlueprintWon, "BenefitIconSample"},
        {"UpgradePanel", "UpgradeDescription", 2, Built, "ObjectName = UpgradeDescription"},
        {"UpgradePanel", "UpgradedBenefitIconSample", 2, Built, "UpgradedBenefitIconSample"},
        {"DonePanel", "UpgradedBenefitIconSample", 3, Complete, "UpgradedBenefitIconSample"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftOut);
        const std::string panel =
            std::string(c.leftOutPanel) == c.leftOut ? std::string() : Panel(c.leftOutPanel, {c.leftOut});
        MakePanels(Panels(c.leftOutPanel) + panel);
        // The message is searched rather than compared whole, so only the named object has to
        // appear in it.
        const std::string message = ThrownMessage([&] { panels->ShowFor(c.building, c.state); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Ombrion
