// Pictures of the shipped adventure screen and its level-end popups, drawn
// through the Direct3D 8 back end over the software device as a player sees
// them (every layer of the screen manager) and compared byte for byte with
// the references in tests/data. The first level of the shipped adventure is
// played by a player who has seen every how-to-play popup, on a board drawn
// with the engine's generator seeded with 1. Each test draws in
// a process of its own (PictureProcess.h). After a change to the screen, its
// popups, their layouts or art on purpose, rewrite them, look at them, and
// commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/modes/ombrion_modes_picture_tests
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenList.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionNode.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TImage.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/modes/AdventureLevelLostPopup.h"
#include "game/modes/AdventureLevelSolvedPopup.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/testing/ShippedAdventure.h"
#include "game/modes/tests/shipped/AdventureScreenTestBed.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/ToolRecord.h"
#include "game/ui/testing/PictureProcess.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {
namespace {

// Steps of the main loop a popup is given to reach what its picture shows.
constexpr int kPopupStepLimit = 600;

// The shipped adventure's first level in a run without the debug switch,
// which would show the level's number.
void PlayShippedFirstLevel(ShippedPanelBed& bed) {
    kol::InitializeRuntimeEnvironment(false, false);
    StartShippedFirstLevel(bed);
}

// The newest transition of the sequence that may run has finished; newer
// ones wait for their triggers (a shade's closing waits for its popup).
bool HasFinishedRunning(const kol::impl::TransitionSequence& sequence) {
    for (const kol::impl::TransitionNode* node = sequence.GetNewestNode().Get(); node != nullptr;
         node = node->GetOlder().Get()) {
        if (node->IsSettled()) {
            return node->GetTransition()->IsFinished();
        }
    }
    return true;
}

class AdventurePictureTest : public AdventureScreenTestBed {
protected:
    AdventurePictureTest()
        : AdventureScreenTestBed(kol::testing::TestRenderer::SoftwareDirect3D8, PlayShippedFirstLevel) {}

    // Every layer of the screen manager as the next frame draws it.
    void ExpectPicture(const std::string& reference) const {
        kol::Screen& root = *manager->GetRootScreen();
        root.PrepareRender();
        kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/" + reference,
                                             bed.Draw([&] { root.Render(); }));
    }

    // No panel slides, and no transition of the screen manager runs.
    bool IsAtRest() const {
        if (!ArePanelsStill()) {
            return false;
        }
        if (!HasFinishedRunning(*manager->GetMainSequence())) {
            return false;
        }
        const kol::ScreenList& popups = manager->GetPopupLayer()->GetScreenList();
        for (const int32_t id : popups.GetIds()) {
            const auto* sequence = dynamic_cast<const kol::impl::TransitionSequence*>(popups.Find(id));
            if (sequence != nullptr && !HasFinishedRunning(*sequence)) {
                return false;
            }
        }
        return true;
    }

    // Once the popup shows: its frames run until the screen is at rest and
    // the condition holds, then the picture is taken and the popup closes
    // with the command.
    void PictureOfThePopup(const std::string& reference, std::function<bool(kol::TModalScreen&)> ready,
                           const std::string& command) {
        answerer.answers.push_back([=, this](kol::TModalScreen& popup) {
            WaitForPicture(popup, reference, ready, command, kPopupStepLimit);
        });
    }

    // Every tool at level 1 and the balance in the account, shown at once.
    void GiveTools(int64_t balance) {
        RunInLoop([this, balance] {
            State().SetAllToolLevels(1);
            State().GetBonusAccount(GameMode::Adventure).SetAccount(balance);
            screen->GetToolAccountPanel().ResetToAccount();
        });
    }

    bool pictureTaken = false;

private:
    void WaitForPicture(kol::TModalScreen& popup, const std::string& reference,
                        const std::function<bool(kol::TModalScreen&)>& ready, const std::string& command,
                        int stepsLeft) {
        if (!IsAtRest() || !ready(popup)) {
            if (stepsLeft > 0) {
                screen->actions.push_back(
                    [=, this, &popup] { WaitForPicture(popup, reference, ready, command, stepsLeft - 1); });
                return;
            }
            ADD_FAILURE() << "The popup did not come to rest for " << reference;
        } else {
            ExpectPicture(reference);
            pictureTaken = true;
        }
        popup.CloseWithResult(kol::ModalResult::MakeCommand(command));
    }
};

// The board built up and its frame drawn in among the panels that have slid
// in: what the player sees when the first level starts.
TEST_F(AdventurePictureTest, TheScreenAtTheStartOfTheFirstLevel) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(StepUntilPlaying());
    ASSERT_TRUE(StepUntil([this] { return IsAtRest() && IsBuiltUp(screen->GetBoard().GetFieldDrawer()); }));
    EXPECT_EQ(screen->GetLevelId(), 0);
    EXPECT_TRUE(answerer.shown.empty());
    ExpectPicture("adventure_level_start.png");
}

// Every resource goal reached and the stone delivered with a third of the
// time left: the popup has counted the time and the three stars into the
// account.
TEST_F(AdventurePictureTest, TheSolvedPopupWithThreeStarsAtTheEndOfItsCount) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(StepUntilPlaying());
    PictureOfThePopup(
        "adventure_level_solved.png",
        [](kol::TModalScreen& popup) {
            return dynamic_cast<AdventureLevelSolvedPopup&>(popup).GetCounter().IsFinished();
        },
        "Next");

    RunInLoop([this] {
        GameStateAdventure& adventure = Adventure();
        for (int index = 0; index < 3; ++index) {
            adventure.SetResourceAmount(index, adventure.GetResourceAmount(index, true));
        }
        adventure.SetElapsedTime(adventure.GetTimeLimit() * 2.0f / 3.0f);
        adventure.GetCurrentRecord().stoneDelivered = true;
    });
    ASSERT_TRUE(StepUntil([this] { return !screen->IsShown(); }));

    EXPECT_TRUE(pictureTaken);
    ASSERT_NE(screen->GetSolvedPopup(), nullptr);
    EXPECT_EQ(screen->GetSolvedPopup()->GetCounter().GetStars(), 3);
}

// The time ran out with the resources half collected: the board is gone, the
// panels have slid out and the popup offers another try under its shade.
TEST_F(AdventurePictureTest, TheLostPopup) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(StepUntilPlaying());
    PictureOfThePopup(
        "adventure_level_lost.png", [](kol::TModalScreen&) { return true; }, "Menu");

    RunInLoop([this] {
        GameStateAdventure& adventure = Adventure();
        for (int index = 0; index < 3; ++index) {
            adventure.SetResourceAmount(index, adventure.GetResourceAmount(index, true) * 0.5f);
        }
        adventure.SetElapsedTime(adventure.GetTimeLimit());
    });
    ASSERT_TRUE(StepUntil([this] { return !screen->IsShown(); }));

    EXPECT_TRUE(pictureTaken);
    EXPECT_EQ(answerer.shown,
              std::vector<std::string>{"popup " + std::string(AdventureLevelLostPopup::kLayoutPath)});
}

// The tools panel with a tool in each state: the Breaktile, Breakmany and Bolt
// ready, the Time tool cooling down after its launch, the Slingshot, Crown and
// Meteor too dear for the 110 in the account, and the Wave not yet earned.
TEST_F(AdventurePictureTest, TheToolsPanelWithAToolInEachState) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(StepUntilPlaying());
    ASSERT_TRUE(Adventure().IsTimedMode());
    GiveTools(1000);
    State().SetToolLevel(ToolKind::Wave, 0);
    RunInLoop([this] {
        screen->GetToolsPanel().UpdateToolImages();
        ASSERT_TRUE(screen->GetToolsPanel().RequestLaunch(ToolKind::Time, {0, 0}, true));
    });
    GiveTools(110);
    State().SetToolLevel(ToolKind::Wave, 0);
    ASSERT_TRUE(StepUntil([this] { return IsAtRest(); }));
    for (int frame = 0; frame < 30; ++frame) {
        RunInLoop();
    }
    ToolsPanelController& panel = screen->GetToolsPanel();
    EXPECT_TRUE(panel.IsToolReady(ToolKind::Bolt));
    EXPECT_FALSE(panel.IsToolReady(ToolKind::Time));
    EXPECT_FALSE(panel.IsToolReady(ToolKind::Crown));
    ExpectPicture("tools_panel_states.png");
}

// The Crown taken from the panel and carried over the board: its image
// follows the pointer and the cells of its row are marked.
TEST_F(AdventurePictureTest, ACarriedCrownMarksItsRow) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(StepUntilPlaying());
    ASSERT_TRUE(StepUntil([this] { return IsAtRest() && IsBuiltUp(screen->GetBoard().GetFieldDrawer()); }));
    GiveTools(1000);
    ToolsPanelController& panel = screen->GetToolsPanel();
    RunInLoop([&] { panel.UpdateToolImages(); });
    const FieldDrawContext& board = screen->GetBoard().GetFieldDrawContext();
    const kol::WindowPoint cell = MapToWindow(board.GetScreen(), board.CellToScreen({3.5f, 4.5f}));
    RunInLoop([&] {
        panel.OnMouseDown(nullptr, AtPoint(SlotCentre(ToolKind::Crown)));
        panel.OnMouseMove(nullptr, AtPoint(cell).event);
    });
    ASSERT_EQ(panel.GetDraggedTool(), ToolKind::Crown);
    ExpectPicture("tool_crown_carried.png");
}

}  // namespace
}  // namespace Ombrion::testing
