// Carrying a tool from the tools panel: a press takes a ready tool in hand,
// the pointer carries it and a release lets it go for a launch; what a press
// on a tool that cannot be taken does, and what puts a tool back.
#include "game/modes/ToolsPanelController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "game/modes/tests/ToolsPanelControllerTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::AnsweringSink;
using testing::RefusalSink;
using ToolsPanelCarryTest = testing::ToolsPanelControllerTestBed;

// Pressing a ready tool takes it in hand: its G image stands on its A image
// and the game state knows a tool is carried. A press and a release without
// moving keep it in hand; moves under 5 pixels are not moves; the next
// release lets it go, dropped and not clicked.
TEST_F(ToolsPanelCarryTest, APickedToolIsCarriedAndDroppedByTheNextRelease) {
    MakePlayingPanel();
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(panel->GetDraggedTool(), ToolKind::Bolt);
    EXPECT_TRUE(State().IsToolDragged());
    EXPECT_EQ(CountSounds("tool_activate"), 1);
    const RefCounterPtr<kol::TImage> grab = Find<kol::TImage>("BoltG");
    EXPECT_TRUE(grab->IsEnabled());
    EXPECT_EQ(grab->GetBounds().left, static_cast<float>(SlotPoint(ToolKind::Bolt).x)) << "under the pointer";

    Move(SlotPoint(ToolKind::Bolt, 4, -4));
    Release(SlotPoint(ToolKind::Bolt, 4, -4));
    EXPECT_EQ(panel->GetDraggedTool(), ToolKind::Bolt);
    EXPECT_TRUE(sink.drops.empty());

    Move({400, 200});
    ASSERT_EQ(sink.drags.size(), 2u);
    EXPECT_EQ(sink.drags.back().x, 400);
    EXPECT_EQ(sink.drags.back().y, 200);
    Release({400, 200});
    EXPECT_EQ(sink.events, (std::vector<std::string>{"drag 4", "drag 4", "end 4", "drop 4"}));
    ASSERT_EQ(sink.drops.size(), 1u);
    EXPECT_FALSE(sink.drops[0].clicked);
    EXPECT_EQ(sink.drops[0].x, 400);
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_FALSE(State().IsToolDragged());
    EXPECT_FALSE(grab->IsEnabled());
    EXPECT_EQ(State().GetExtension(kAdventure).GetSelectedTool(), ToolKind::Bolt);
    Frame();
    EXPECT_FALSE(IsShown("BoltA")) << "the launched tool cools down";
}

// The carried image follows the pointer: its first position is the pointer's
// world point, free of the panel's anchors.
TEST_F(ToolsPanelCarryTest, TheCarriedImageFollowsThePointerAndFiveClickPixelsMakeADrag) {
    MakePlayingPanel();
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    Press(SlotPoint(ToolKind::Crown));
    Move(SlotPoint(ToolKind::Crown, 5, 0));
    const kol::ObjectPlacement& placement = Find<kol::TImage>("CrownG")->GetSprite()->GetPlacement();
    EXPECT_EQ(placement.anchorProvider, nullptr);
    const kol::WindowPoint point = SlotPoint(ToolKind::Crown, 5, 0);
    EXPECT_EQ(placement.positions[0],
              (kol::FloatPoint{static_cast<float>(point.x), static_cast<float>(point.y)}));
    EXPECT_EQ(placement.translations[3], (kol::FloatPoint{}));
    Release(point);
    ASSERT_EQ(sink.drops.size(), 1u) << "moved 5 pixels: the first release drops it";
    EXPECT_FALSE(sink.drops[0].clicked);
}

// A tool that runs by a click (the test tuning's Slingshot) is launched by
// the first release, clicked.
TEST_F(ToolsPanelCarryTest, ARunByClickToolIsLaunchedByItsFirstRelease) {
    MakePlayingPanel();
    ASSERT_TRUE(State().GetToolRecord(ToolKind::Slingshot).runByClick);
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    Press(SlotPoint(ToolKind::Slingshot));
    Release(SlotPoint(ToolKind::Slingshot));
    ASSERT_EQ(sink.drops.size(), 1u);
    EXPECT_EQ(sink.drops[0].kind, ToolKind::Slingshot);
    EXPECT_TRUE(sink.drops[0].clicked);
    EXPECT_EQ(panel->GetDraggedTool(), -1);
}

// What a press on a slot that cannot be picked does: a tool too dear says so
// and the account panel hears of it; a tool not yet earned points to its
// tutorial once; a cooling tool and a level that does not run do nothing.
TEST_F(ToolsPanelCarryTest, APressOnAToolThatCannotBePickedSaysWhy) {
    MakePlayingPanel(10);
    RefusalSink refusals;
    const kol::EventSubscription refusalSubscription(State(), &refusals);
    const kol::TObjectVector& objects =
        dynamic_cast<kol::TObjectContainer&>(*Find<kol::TObject>("MainPart")).GetChildList().GetObjects();
    kol::TParticleEmitter* boltCost = nullptr;
    int costEffects = 0;
    for (const RefCounterPtr<kol::TObjectBase>& object : objects) {
        if (object->GetId() == "CostP" && costEffects++ == ToolKind::Bolt) {
            boltCost = dynamic_cast<kol::TParticleEmitter*>(object.Get());
        }
    }
    ASSERT_NE(boltCost, nullptr);
    EXPECT_FALSE(boltCost->GetEmitter().IsEmitting());
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_TRUE(boltCost->GetEmitter().IsEmitting());
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_EQ(CountSounds("tool_inactive"), 1);
    EXPECT_EQ(refusals.refused, (std::vector<int32_t>{ToolKind::Bolt}));
    EXPECT_FALSE(State().IsToolDragged());

    State().SetToolLevel(ToolKind::Crown, 0);
    Frame();
    const size_t popups = host->popups.size();
    Press(SlotPoint(ToolKind::Crown));
    EXPECT_EQ(CountSounds("tool_disabled"), 1);
    Press(SlotPoint(ToolKind::Crown));
    ASSERT_EQ(host->popups.size(), popups + 1);
    EXPECT_TRUE(State().IsTutorialShown("howtoplay_laterboni"));
    EXPECT_EQ(refusals.refused.size(), 1u);

    SetBalance(1000);
    Launch(ToolKind::Bolt);
    Frame();
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_EQ(CountSounds("tool_inactive"), 1);
    EXPECT_EQ(CountSounds("tool_activate"), 0);

    State().GetExtension(kAdventure).SetRunState(false);
    Press(SlotPoint(ToolKind::Breaktile));
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_EQ(CountSounds("tool_activate"), 0);
}

// Escape, the pointer leaving the window and the level's end put the tool
// back: the listeners hear the drag end and no drop.
TEST_F(ToolsPanelCarryTest, ACancelledDragEndsWithoutADrop) {
    const std::vector<std::pair<const char*, std::function<void(ToolsPanelController&, GameState&)>>>
        cancels = {
            {"escape", [](ToolsPanelController& p, GameState&) { p.OnKeyDown(nullptr, kol::kKeyEscape); }},
            {"mouse left", [](ToolsPanelController& p, GameState&) { p.OnMouseLeave(nullptr); }},
            {"touch cancelled", [](ToolsPanelController& p, GameState&) { p.OnTouchCancel(nullptr, {}); }},
            {"level ended",
             [](ToolsPanelController& /*panel*/, GameState& state) {
                 state.Fire(&GameStateEventSink::OnLevelEnded, state, kAdventure);
             }},
        };
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        MakePlayingPanel();
        AnsweringSink sink;
        const kol::EventSubscription subscription(*panel, &sink);
        Press(SlotPoint(ToolKind::Breakmany));
        Move({300, 100});
        cancel(*panel, State());
        EXPECT_EQ(panel->GetDraggedTool(), -1);
        EXPECT_FALSE(State().IsToolDragged());
        EXPECT_FALSE(IsShown("BreakmanyG"));
        Release({300, 100});
        EXPECT_EQ(sink.events, (std::vector<std::string>{"drag 3", "end 3"}));
    }
    State().Fire(&GameStateEventSink::OnLevelEnded, State(), kTournament);
}

// While a tool is in hand it claims the pointer over everything; an empty
// hand claims nothing.
TEST_F(ToolsPanelCarryTest, TheToolInHandClaimsThePointer) {
    MakePlayingPanel();
    kol::MouseInputEvent free = LeftButtonAt({400, 200}).event;
    panel->OnMouseHitTest(nullptr, free);
    EXPECT_EQ(free.hitName, "");
    Press(SlotPoint(ToolKind::Bolt));
    kol::MouseInputEvent carried = LeftButtonAt({400, 200}).event;
    carried.ClaimHit({1, 2, 3}, "Menu", "TButton");
    panel->OnMouseHitTest(nullptr, carried);
    EXPECT_EQ(carried.hitName, ToolInHand::kHitName);
}

// On a touch screen the carried image stands off the finger by
// "FingerOffset" of the game's settings, mirrored for a right hand; the
// desktop keeps it under the pointer.
TEST_F(ToolsPanelCarryTest, TheCarriedImageStandsOffTheFingerOnTheSideAwayFromTheHand) {
    struct Case {
        const char* formFactor;
        bool leftHanded;
        kol::FloatPoint offset;
    };
    const Case cases[] = {
        {"PC", false, {0.0f, 0.0f}},
        {"M1", false, {-30.0f, -40.0f}},
        {"M1", true, {30.0f, -40.0f}},
    };
    WriteProject(bed.GetEnvironment().GetData(), "<Game><FingerOffset>30,-40</FingerOffset></Game>");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formFactor) + (c.leftHanded ? " left" : " right"));
        const kol::testing::ScopedFormFactor formFactor(c.formFactor);
        kol::PlayerManager::GetInstance()->GetActivePlayer()->SetLeftHanded(c.leftHanded);
        MakePlayingPanel();
        Press(SlotPoint(ToolKind::Bolt));
        Move({400, 200});
        EXPECT_EQ(Find<kol::TImage>("BoltG")->GetSprite()->GetPlacement().translations[3], c.offset);
        panel->OnKeyDown(nullptr, kol::kKeyEscape);
    }
    kol::PlayerManager::GetInstance()->GetActivePlayer()->SetLeftHanded(false);
}

// On the small form factor the slots answer only once the drop-out is fully
// out, and a tool let go on its click area goes back without a launch.
TEST_F(ToolsPanelCarryTest, OnTheSmallFormFactorTheClickAreaTakesAToolBack) {
    State().SetAllToolLevels(1);
    WriteScreen(ToolsPanel({}, true));
    MakeScreen();
    const kol::testing::ScopedFormFactor small("M2");
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    State().GetExtension(kAdventure).SetRunState(true);
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    Frame();
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(panel->GetDraggedTool(), -1) << "slid in";

    const auto slide = [&] {
        for (int frame = 0; frame < 12; ++frame) {
            bed.GetContext().GetRenderer()->AdvanceClocks(0.1f);
            Frame();
        }
    };
    ASSERT_NE(panel->GetDropout(), nullptr);
    panel->GetDropout()->BeginHold();
    slide();
    Press(SlotPoint(ToolKind::Bolt));
    ASSERT_EQ(panel->GetDraggedTool(), ToolKind::Bolt) << "slid out";
    Move({150, 420});
    Release({150, 420});
    EXPECT_EQ(sink.events, (std::vector<std::string>{"drag 4", "end 4"}));
    Press(SlotPoint(ToolKind::Bolt));
    Move({400, 200});
    Release({400, 200});
    EXPECT_EQ(sink.drops.size(), 1u);

    panel->GetDropout()->EndHold();
    slide();
    Press(SlotPoint(ToolKind::Crown));
    EXPECT_EQ(panel->GetDraggedTool(), -1) << "slid back in";
}

}  // namespace
}  // namespace Ombrion
