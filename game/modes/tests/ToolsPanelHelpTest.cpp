// The help the tools panel gives: the hint of a newly ready tool and the
// tooltips of its slots and of the tool in hand.
#include "game/modes/ToolsPanelController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "game/modes/tests/ToolsPanelControllerTestBed.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {
namespace {

using ToolsPanelHelpTest = testing::ToolsPanelControllerTestBed;

// A tool that becomes ready shows its hint after two seconds of play; the
// hint waits while the level does not run.
TEST_F(ToolsPanelHelpTest, ANewlyReadyToolShowsItsHintAfterTwoSecondsOfPlay) {
    MakePanel(kAdventure, 0);
    State().SetAllToolLevels(1);
    State().GetExtension(kAdventure).SetRunState(true);
    Frame();
    SetBalance(1000);
    Frame(0.1f, ToolsPanelController::Appearing);
    Frame(5.0f, ToolsPanelController::Appearing);
    EXPECT_TRUE(host->popups.empty());
    Frame(1.9f);
    EXPECT_TRUE(host->popups.empty());
    Frame(0.2f);
    ASSERT_EQ(host->popups.size(), 1u);
    // Every tool became ready at once; the last one's hint shows.
    EXPECT_TRUE(State().IsTutorialShown("howtoplay_tool8_normal"));
    Frame(3.0f);
    EXPECT_EQ(host->popups.size(), 1u);
}

// The tooltip names the tool, the play for the Time tool and the Octopus,
// its level, and whether it is in hand; tools not usable have none.
TEST_F(ToolsPanelHelpTest, TheTooltipOfASlotNamesTheToolItsLevelAndTheHand) {
    bed.GetEnvironment().GetData().WriteGameData(
        "xml/text_project.xml",
        "<Texts><ToolTooltips><Tool4_normal><EN>Bolt</EN></Tool4_normal><Tool4_upgrade><EN>Big bolt</EN>"
        "</Tool4_upgrade><Tool4_normal_inuse><EN>Bolt in hand</EN></Tool4_normal_inuse><Tool2_zen_normal>"
        "<EN>Octopus</EN></Tool2_zen_normal><Tool1_normal><EN>Breaktile</EN></Tool1_normal></ToolTooltips>"
        "</Texts>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    State().GetAdventure().SetTimedMode(false);
    MakePlayingPanel();
    State().SetToolLevel(ToolKind::Crown, 0);
    Frame();
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {ToolKind::Bolt, "Bolt"}, {ToolKind::Octopus, "Octopus"}, {ToolKind::Breaktile, "Breaktile"},
        {ToolKind::Crown, ""},    {ToolKind::Time, ""},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(kind);
        Move(SlotPoint(kind));
        EXPECT_EQ(TooltipText(), text);
    }
    Move({145, 420});
    EXPECT_EQ(TooltipText(), "");

    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(TooltipText(), "Bolt in hand");
    Move({400, 100});
    EXPECT_EQ(TooltipText(), "Bolt in hand");
    panel->OnKeyDown(nullptr, kol::kKeyEscape);
    EXPECT_EQ(TooltipText(), "");

    State().SetToolLevel(ToolKind::Bolt, 2);
    panel->UpdateToolImages();
    Frame();
    Move(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(TooltipText(), "Big bolt");
}

}  // namespace
}  // namespace Ombrion
