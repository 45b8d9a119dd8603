// What each slot of the tools panel shows: its images by the tool's state in
// the mode, its price and cooldown, its light and upgrade, its shake; and the
// objects the panel requires of its layout.
#include "game/modes/ToolsPanelController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "game/modes/tests/ToolsPanelControllerTestBed.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::AnsweringSink;
using ToolsPanelSlotsTest = testing::ToolsPanelControllerTestBed;

// The colour the Bolt's price takes while its cost is covered: the layout's ColorActive "ff0000",
// expected here with full alpha.
constexpr kol::Color kRed{255, 0, 0, 255};
// The colour the Bolt's price takes while its cost is not covered, the layout's ColorInactive
// "0000ffff".
constexpr kol::Color kBlue{0, 0, 255, 255};

// What a slot shows by its tool's state in the mode, its cost against the
// shown balance and its cooldown. The Bolt costs 50 and cools down for 5 s.
TEST_F(ToolsPanelSlotsTest, EachSlotShowsWhetherItsToolIsReady) {
    struct Case {
        const char* name;
        int32_t kind;
        std::function<void()> setUp;
        bool active;
        bool inactive;
        bool price;
        bool timeDisabled;
    };
    // Builds a set-up closure rather than acting at once, so each case can run it after its own
    // fresh panel is made; it captures by value so it stays valid after this call returns.
    const auto level = [this](int32_t kind, int32_t toolLevel, int64_t balance) {
        return [=, this] {
            State().SetToolLevel(kind, toolLevel);
            SetBalance(balance);
        };
    };
    // With a cost of 50, a balance of 50 makes the Bolt active with its price, 49 makes it
    // inactive with its price still shown, and level 0 hides both images and the price whatever
    // the balance.
    const std::vector<Case> cases = {
        {"locked tool", ToolKind::Bolt, level(ToolKind::Bolt, 0, 1000), false, false, false, false},
        {"cost equal to the balance", ToolKind::Bolt, level(ToolKind::Bolt, 1, 50), true, false, true, false},
        {"cost above the balance", ToolKind::Bolt, level(ToolKind::Bolt, 1, 49), false, true, true, false},
        {"cooling down", ToolKind::Bolt,
         [&] {
             // The closure from level is called at once; the launch then starts the Bolt's 5 s
             // cooldown, and 4.9 s later it has not run out, so the slot is inactive though its
             // cost is covered.
             level(ToolKind::Bolt, 1, 1000)();
             Launch(ToolKind::Bolt);
             ClockTime() += 4.9f;
         },
         false, true, true, false},
        {"cooled down", ToolKind::Bolt,
         [&] {
             level(ToolKind::Bolt, 1, 1000)();
             Launch(ToolKind::Bolt);
             // At exactly 5.0 s the cooldown counts as over, so the boundary belongs to the ready
             // side.
             ClockTime() += 5.0f;
         },
         true, false, true, false},
        {"time tool in zen play", ToolKind::Time,
         [&] {
             level(ToolKind::Time, 1, 1000)();
             // Without timed mode the Time tool shows no image and no price, even at level 1 with
             // money to spare.
             State().GetAdventure().SetTimedMode(false);
         },
         false, false, false, false},
        {"time tool in a minigame", ToolKind::Time,
         [&] {
             level(ToolKind::Time, 1, 1000)();
             // In timed mode with a minigame running, the Time slot turns inactive and the shared
             // TimeDisabled image appears.
             State().GetAdventure().SetTimedMode(true);
             State().GetAdventure().SetMinigameActive(true);
         },
         false, true, true, true},
        {"octopus in timed play", ToolKind::Octopus,
         [&] {
             level(ToolKind::Octopus, 1, 1000)();
             // The Octopus in timed mode shows neither image nor price, the mirror of the Time
             // tool in zen play.
             State().GetAdventure().SetTimedMode(true);
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state and panel for every case, so a launch, a clock change or a mode flag from
        // an earlier case cannot carry over.
        bed.MakeState(testing::MakeTestTuning());
        MakePanel();
        // The set-up runs after the panel exists; the slots take their look from it only on the
        // next Frame.
        c.setUp();
        Frame();
        const std::string name = GetToolName(c.kind);
        EXPECT_EQ(IsShown(name + "A"), c.active);
        EXPECT_EQ(IsShown(name + "I"), c.inactive);
        EXPECT_EQ(IsShown(name + "C"), c.price);
        EXPECT_EQ(IsShown(name + "BC"), c.price);
        EXPECT_EQ(IsShown("TimeDisabled"), c.timeDisabled);
        // The panel's own readiness query must agree with the active image in every case.
        EXPECT_EQ(panel->IsToolReady(c.kind), c.active);
    }
}

// A reuse time of a million seconds would keep the Bolt inactive for the whole test if
// construction started a cooldown; the active image on the first frame shows it does not.
TEST_F(ToolsPanelSlotsTest, RightAfterConstructionNoToolCoolsDownWhateverItsReuseTime) {
    SetToolTuning(ToolKind::Bolt, 50, 1.0e6f);
    MakePanel();
    State().SetToolLevel(ToolKind::Bolt, 1);
    Frame();
    EXPECT_TRUE(IsShown("BoltA"));
}

TEST_F(ToolsPanelSlotsTest, ARefusedLaunchStartsNoCooldownAndAStoppedLevelAsksNoOne) {
    MakePanel();
    State().SetToolLevel(ToolKind::Bolt, 1);
    // The sink answers every launch request with a refusal and records each drop it is asked
    // about.
    AnsweringSink sink;
    sink.launch = false;
    const kol::EventSubscription subscription(*panel, &sink);

    // While the level does not run, the request fails before the sink is asked, so no drop is
    // recorded.
    State().GetExtension(kAdventure).SetRunState(false);
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Bolt, {1, 2}, true));
    EXPECT_TRUE(sink.drops.empty());

    State().GetExtension(kAdventure).SetRunState(true);
    // While the level runs, the sink receives one drop carrying the kind, the point and the
    // clicked flag, and its refusal makes the request fail.
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Bolt, {1, 2}, false));
    ASSERT_EQ(sink.drops.size(), 1u);
    EXPECT_EQ(sink.drops[0].kind, ToolKind::Bolt);
    EXPECT_EQ(sink.drops[0].x, 1);
    EXPECT_EQ(sink.drops[0].y, 2);
    EXPECT_FALSE(sink.drops[0].clicked);
    // The refused launch started no cooldown: the next frame still shows the Bolt as active.
    Frame();
    EXPECT_TRUE(IsShown("BoltA"));

    // kToolCount is one past the last kind; comparing against the text "(nothing thrown)" checks
    // that the call throws, and the drop count after it shows the sink was not asked.
    EXPECT_NE(kol::testing::ThrownMessage([&] {
                  panel->RequestLaunch(kToolCount, {0, 0}, true);
              }),
              "(nothing thrown)");
    EXPECT_EQ(sink.drops.size(), 1u);
}

// The light plays as a normal tool becomes ready, once, and not through
// the frames of its cooldown.
TEST_F(ToolsPanelSlotsTest, TheLightPlaysWhenANormalToolBecomesReady) {
    // A balance of 0 leaves the Bolt unaffordable at first, so it is not yet ready and its light
    // and F emitter stay idle.
    MakePanel(kAdventure, 0);
    State().SetToolLevel(ToolKind::Bolt, 1);
    const RefCounterPtr<kol::TParticleEmitter> light = Find<kol::TParticleEmitter>("BoltL");
    EXPECT_FALSE(light->GetEmitter().IsEmitting());
    EXPECT_FALSE(Find<kol::TParticleEmitter>("BoltF")->GetEmitter().IsEmitting());
    Frame();
    EXPECT_FALSE(light->GetEmitter().IsEmitting());

    // Covering the cost makes the tool ready on this frame, which starts the light.
    SetBalance(1000);
    Frame();
    EXPECT_TRUE(light->GetEmitter().IsEmitting());
    // Stopping the light by hand checks that a tool which stays ready does not restart it each
    // frame.
    light->GetEmitter().SetEmitting(false);
    Frame();
    EXPECT_FALSE(light->GetEmitter().IsEmitting());

    // Ten frames of 0.1 s cover one second of the 5 s cooldown; the light must stay off
    // throughout.
    Launch(ToolKind::Bolt);
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        ClockTime() += 0.1f;
        EXPECT_FALSE(light->GetEmitter().IsEmitting()) << frame;
    }
    // The clock now passes the end of the cooldown, so the tool becomes ready again and the light
    // plays a second time.
    ClockTime() += 5.0f;
    Frame();
    EXPECT_TRUE(light->GetEmitter().IsEmitting());
}

TEST_F(ToolsPanelSlotsTest, AnUpgradedToolBecomesReadyWithoutLight) {
    MakePanel(kAdventure, 0);
    State().SetToolLevel(ToolKind::Bolt, 2);
    // The level change reaches the slot's images only through UpdateToolImages.
    panel->UpdateToolImages();
    Frame();
    SetBalance(1000);
    Frame();
    // The upgraded look becomes ready like the normal one, but its light never starts.
    EXPECT_TRUE(IsShown("BoltUpgradeA"));
    EXPECT_FALSE(Find<kol::TParticleEmitter>("BoltL")->GetEmitter().IsEmitting());
}

// The tournament and level 2 take the "Upgrade" images; the other look
// stays hidden, also after the level changes.
TEST_F(ToolsPanelSlotsTest, UpgradedToolsShowTheirUpgradeImages) {
    // upgraded says whether the Bolt must show its "Upgrade" active image instead of its normal
    // one.
    struct Case {
        const char* name;
        int32_t mode;
        int32_t level;
        bool upgraded;
    };
    for (const Case& c :
         {Case{"adventure, level 1", kAdventure, 1, false}, Case{"adventure, level 2", kAdventure, 2, true},
          Case{"tournament, level 1", kTournament, 1, true}}) {
        SCOPED_TRACE(c.name);
        // The levels are set before the panel is built, so the panel picks its look from them at
        // construction.
        State().SetAllToolLevels(c.level);
        MakePanel(c.mode);
        Frame();
        EXPECT_EQ(IsShown("BoltUpgradeA"), c.upgraded);
        EXPECT_EQ(IsShown("BoltA"), !c.upgraded);
        // A ready tool hides both its inactive images and both its grab images, whichever look it
        // uses.
        for (const char* hidden : {"BoltI", "BoltUpgradeI", "BoltG", "BoltUpgradeG"}) {
            EXPECT_FALSE(IsShown(hidden)) << hidden;
        }
    }

    State().SetAllToolLevels(1);
    MakePanel(kAdventure);
    Frame();
    // A level change after construction reaches the images only through UpdateToolImages; the
    // Crown, still at level 1, keeps its normal look.
    State().SetToolLevel(ToolKind::Bolt, 2);
    panel->UpdateToolImages();
    Frame();
    EXPECT_TRUE(IsShown("BoltUpgradeA"));
    EXPECT_FALSE(IsShown("BoltA"));
    EXPECT_TRUE(IsShown("CrownA"));
}

TEST_F(ToolsPanelSlotsTest, AfterTheLevelsEndTheSlotsKeepTheirLastLook) {
    State().SetAllToolLevels(1);
    MakePanel();
    Frame();
    ASSERT_TRUE(IsShown("BreaktileA"));
    // With the balance at 0 every tool would become unaffordable, yet in the Solved and Lost play
    // states the slots are not redrawn.
    SetBalance(0);
    for (const int32_t playState : {ToolsPanelController::Solved, ToolsPanelController::Lost}) {
        Frame(0.1f, playState);
        EXPECT_TRUE(IsShown("BreaktileA")) << playState;
    }
    // Back in the Appearing state the slots update again, and the Breaktile turns inactive.
    Frame(0.1f, ToolsPanelController::Appearing);
    EXPECT_FALSE(IsShown("BreaktileA"));
    EXPECT_TRUE(IsShown("BreaktileI"));
}

TEST_F(ToolsPanelSlotsTest, ThePriceIsTheCostAsMoneyInTheColourOfItsBalance) {
    // The Bolt's cost is set to 12345 with a one-second reuse time, and the balance is made equal
    // to it.
    SetToolTuning(ToolKind::Bolt, 12345, 1.0f);
    State().SetAllToolLevels(1);
    MakePanel(kAdventure, 12345);
    // FormatMoney groups the thousands with a space and puts the currency sign first; the
    // Breaktile keeps the default cost of 10.
    EXPECT_EQ(PriceText(ToolKind::Bolt), "$12 345");
    EXPECT_EQ(PriceText(ToolKind::Bolt), kol::FormatMoney(12345));
    EXPECT_EQ(PriceText(ToolKind::Breaktile), kol::FormatMoney(10));

    Frame(0.25f);
    // A balance of 12345 covers the Bolt's cost of 12345, so its price takes the active colour;
    // the Breaktile, with no colours in the layout, stays white.
    EXPECT_EQ(PriceColour(ToolKind::Bolt), kRed);
    EXPECT_EQ(PriceColour(ToolKind::Breaktile), (kol::Color{255, 255, 255, 255}));
    // The price fades in at twice the frame time.
    EXPECT_FLOAT_EQ(Find<kol::TText>("BoltC")->GetTextGraphic().GetAlpha(0), 0.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(Find<kol::TText>("BoltC")->GetTextGraphic().GetAlpha(0), 1.0f);

    SetBalance(12344);
    Frame();
    // One short of the cost switches the Bolt's price to the inactive colour, while the
    // Breaktile's cost of 10 is still covered.
    EXPECT_EQ(PriceColour(ToolKind::Bolt), kBlue);
    EXPECT_EQ(PriceColour(ToolKind::Breaktile), (kol::Color{255, 255, 255, 255}));
    SetBalance(0);
    Frame();
    // Once even the Breaktile cannot be afforded, its price, with no colours of its own, turns
    // grey.
    EXPECT_EQ(PriceColour(ToolKind::Breaktile), (kol::Color{128, 128, 128, 255}));
}

TEST_F(ToolsPanelSlotsTest, ALastingLanguageChangeWritesThePriceAgain) {
    MakePanel();
    EXPECT_EQ(PriceText(ToolKind::Bolt), "$50");
    bed.GetEnvironment().GetData().WriteFrameworkTexts(kol::testing::EnglishText("Money", "{money} gold"));
    // The cache is cleared so the new "Money" text is read when the price is formatted again.
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::Locale& locale = *kol::Locale::GetInstance();
    // With the flag true the price keeps its old text; only the call with false formats it again,
    // as "50 gold".
    locale.GetListeners().Fire(&kol::LocaleEventSink::OnLanguageChanged, locale, true);
    EXPECT_EQ(PriceText(ToolKind::Bolt), "$50");
    locale.GetListeners().Fire(&kol::LocaleEventSink::OnLanguageChanged, locale, false);
    EXPECT_EQ(PriceText(ToolKind::Bolt), "50 gold");
}

// Every slot's price effect is a copy of "CostP", silent, at the centre of
// its price text, drawn where the template stands.
TEST_F(ToolsPanelSlotsTest, ThePriceEffectsStandBeforeTheTemplateAtThePriceCentres) {
    WriteScreen();
    MakeScreen();
    const RefCounterPtr<kol::TParticleEmitter> effectTemplate = Find<kol::TParticleEmitter>("CostP");
    // The panel is built right after the screen, with no frame between, so the effects are checked
    // as construction leaves them.
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    const kol::TObjectVector& objects =
        dynamic_cast<kol::TObjectContainer&>(*Find<kol::TObject>("MainPart")).GetChildList().GetObjects();
    // The effects stand together, the template last.
    std::vector<kol::TParticleEmitter*> effects;
    // Collects the first run of consecutive "CostP" children and stops at the first other object
    // after it.
    for (const RefCounterPtr<kol::TObjectBase>& object : objects) {
        if (object->GetId() == "CostP") {
            effects.push_back(dynamic_cast<kol::TParticleEmitter*>(object.Get()));
        } else if (!effects.empty()) {
            break;
        }
    }
    // One copy per tool plus the template itself.
    ASSERT_EQ(effects.size(), static_cast<size_t>(kToolCount) + 1);
    EXPECT_EQ(effects.back(), effectTemplate.Get());
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(effects[kind], nullptr);
        const kol::FloatRect bounds = Find<kol::TText>(GetToolName(kind) + "C")->GetBounds();
        const kol::FloatPoint position = effects[kind]->GetEmitter().GetPlacement().GetAnchoredPosition();
        // Each copy's anchored position is the centre of its slot's price text bounds.
        EXPECT_FLOAT_EQ(position.x, (bounds.left + bounds.right) / 2);
        EXPECT_FLOAT_EQ(position.y, (bounds.top + bounds.bottom) / 2);
        EXPECT_FALSE(effects[kind]->GetEmitter().IsEmitting());
        // The copies start silent but enabled.
        EXPECT_TRUE(effects[kind]->IsEnabled());
    }
}

TEST_F(ToolsPanelSlotsTest, EachMissingRequiredObjectIsNamedInTheError) {
    // Each required object is left out in turn, and construction must throw an error that names it
    // as "ObjectName = " followed by the name.
    for (const char* name :
         {"MainPart", "BoltA", "BoltI", "BoltL", "BoltF", "BoltC", "TimeDisabled", "CostP"}) {
        SCOPED_TRACE(name);
        WriteScreen(ToolsPanel({name}));
        MakeScreen();
        const std::string message = kol::testing::ThrownMessage([&] {
            kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
        });
        EXPECT_NE(message.find("ObjectName = " + std::string(name)), std::string::npos) << message;
    }
    WriteScreen(ToolsPanel({"BoltUpgradeA"}));
    // The tournament uses the upgrade looks, so leaving out BoltUpgradeA there must fail
    // construction with its name in the error.
    MakeScreen(kTournament);
    const std::string upgrade = kol::testing::ThrownMessage([&] {
        kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kTournament, *accountPanel, *host);
    });
    EXPECT_NE(upgrade.find("ObjectName = BoltUpgradeA"), std::string::npos) << upgrade;

    // With no tools panel at all, the error names "Tools" itself.
    WriteScreen("");
    MakeScreen();
    const std::string tools = kol::testing::ThrownMessage([&] {
        kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    });
    EXPECT_NE(tools.find("ObjectName = Tools"), std::string::npos) << tools;
}

TEST_F(ToolsPanelSlotsTest, TheGrabImagesAndPriceBackgroundsMayBeMissing) {
    std::vector<std::string> leftOut;
    // Every tool loses its two grab images and its price background; construction must still
    // succeed and the Bolt slot still shows its image and price.
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        for (const char* letter : {"G", "UpgradeG", "BC"}) {
            leftOut.push_back(GetToolName(kind) + letter);
        }
    }
    WriteScreen(ToolsPanel(leftOut));
    MakeScreen();
    State().SetAllToolLevels(1);
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    Frame();
    EXPECT_TRUE(IsShown("BoltA"));
    EXPECT_TRUE(IsShown("BoltC"));
}

// After its random wait a ready tool shakes: the Bolt, the only one ready,
// turns by the board animation "bonus_shake".
TEST_F(ToolsPanelSlotsTest, AfterItsWaitAReadyToolShakes) {
    // Sums the image's rotation over all its capability components, so a turn on any one of them
    // counts.
    const auto rotation = [&](const std::string& image) {
        float sum = 0.0f;
        for (int index = 0; index < kol::kCapabilityComponentCount; ++index) {
            sum += Find<kol::TImage>(image)->GetImageSprite().GetRotation(index);
        }
        return sum;
    };
    std::string tools = ToolsPanel();
    // Inserted before the first "<Width>", the properties fix the random shake wait to exactly 1
    // s.
    tools.insert(tools.find("<Width>"),
                 "<Properties><ShakeDelayMin>1</ShakeDelayMin><ShakeDelayMax>1</ShakeDelayMax>"
                 "</Properties>");
    WriteScreen(tools);
    MakeScreen();
    State().SetAllToolLevels(0);
    State().SetToolLevel(ToolKind::Bolt, 1);
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    // After 1.0 s of frames the wait has only just passed, so the Bolt has not yet turned.
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(rotation("BoltA"), 0.0f);
    Frame(0.5f);
    // Half a second into "bonus_shake", which turns 90 degrees over one second, gives 45 degrees.
    EXPECT_NEAR(rotation("BoltA"), 45.0f, 0.01f);
    // The Crown, at level 0, is not ready and never shakes.
    EXPECT_EQ(rotation("CrownI"), 0.0f);
}

}  // namespace
}  // namespace Ombrion
