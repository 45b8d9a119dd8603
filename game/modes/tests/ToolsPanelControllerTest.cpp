/*
 * Checks the tools panel controller end to end over a screen the test bed writes. Each test builds
 * a game state and a panel, drives it with Update frames, pointer and key events and game-state
 * events, and then reads back which slot images, prices, effects, sounds, tooltips and popups
 * show. AnsweringSink listens on the panel and RefusalSink on the game state, and both keep what
 * they hear in order, so a test can compare whole event sequences. Tunings, levels, balance and
 * run state are set before the frame whose result a test reads. Cooldowns advance with the screen
 * clock through ClockTime, while hint and shake waits advance with the frame steps.
 */
#include "game/modes/ToolsPanelController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "game/modes/tests/ToolsPanelTestBed.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// Answers every drop with the launch the test asks for, and records the
// events in their order: "drag <kind>", "end <kind>", "drop <kind>".
class AnsweringSink : public ToolsPanelControllerEventSink {
public:
    // Keeps the whole drag, so tests can check its x and y, and also a short event string with the
    // kind as a number; for the Bolt these tests expect "drag 4".
    void OnToolDragged(ToolsPanelController& /*panel*/, const ToolDrag& drag) override {
        drags.push_back(drag);
        events.push_back("drag " + std::to_string(drag.kind));
    }
    // The end of a drag carries only the kind. A cancelled drag leaves an "end" with no "drop"
    // after it.
    void OnToolDragEnded(ToolsPanelController& /*panel*/, int32_t kind) override {
        events.push_back("end " + std::to_string(kind));
    }
    // The drop comes by non-const reference so the sink can answer through it. The copy is pushed
    // before launched is written, so the recorded drops hold launched as the controller passed it
    // in.
    void OnToolDropped(ToolsPanelController& /*panel*/, ToolDropEvent& drop) override {
        drops.push_back(drop);
        events.push_back("drop " + std::to_string(drop.kind));
        // This answer decides whether the controller treats the drop as a launch. A test sets
        // launch to false to make RequestLaunch return false without starting a cooldown.
        drop.launched = launch;
    }

    // By default every drop is answered as launched, which is what the carry tests rely on to see
    // the tool cool down.
    bool launch = true;
    std::vector<ToolDrag> drags;
    std::vector<ToolDropEvent> drops;
    // The single ordered log that tests compare whole, for example "drag 4", "drag 4", "end 4",
    // "drop 4". It shows that a release ends the drag before the drop is heard.
    std::vector<std::string> events;
};

// Records the refusals the game state hears.
class RefusalSink : public GameStateEventSink {
public:
    // Only refusals are recorded. The APressOnATool test shows that pressing a locked tool adds
    // nothing here, while pressing a tool that costs too much does.
    void OnToolRefused(GameState& /*state*/, int32_t kind) override { refused.push_back(kind); }

    std::vector<int32_t> refused;
};

// Builds on the tools panel test bed, which provides the screen, the state, the panel, the account
// panel and the host. It adds helpers that drive the panel as a player would.
class ToolsPanelControllerTest : public testing::ToolsPanelTestBed {
protected:
    // The tool's cost and reuse time from a tuning of the test's own.
    void SetToolTuning(int32_t kind, int32_t cost, float reuseTime) {
        // Starts from a fresh test tuning each time, so only this kind's cost and reuse time
        // differ from the defaults.
        const RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
        tuning->tools[kind].cost = cost;
        tuning->tools[kind].reuseTime = reuseTime;
        // Making the state here replaces the game state, so the tests call this before they set
        // tool levels and before they make the panel.
        bed.MakeState(tuning);
    }
    // One controller update. The default is a 0.1 s step in the Playing state. The Solved, Lost
    // and Appearing states are passed in to test how the panel looks outside play.
    void Frame(float dt = 0.1f, int32_t playState = ToolsPanelController::Playing) const {
        panel->Update(dt, playState);
    }
    void Launch(int32_t kind) const {
        // The run state is set first because RequestLaunch on a stopped level returns false and
        // asks no listener, as ARefusedLaunch shows.
        State().GetExtension(panel->GetMode()).SetRunState(true);
        AnsweringSink sink;
        // This short-lived sink answers the drop as launched, so the request succeeds and the
        // cooldown starts. The subscription ends when the helper returns, so the test's own sinks
        // do not hear this launch.
        const kol::EventSubscription subscription(*panel, &sink);
        ASSERT_TRUE(panel->RequestLaunch(kind, {10, 10}, true));
    }
    std::string PriceText(int32_t kind) const {
        // The price is read from the slot's "C" text. Slot objects are named by the tool name plus
        // a suffix letter.
        return Find<kol::TText>(GetToolName(kind) + "C")->GetTextGraphic().GetText();
    }
    kol::Color PriceColour(int32_t kind) const {
        return Find<kol::TText>(GetToolName(kind) + "C")->GetTextGraphic().GetColor();
    }
    // Returns a reference so a test can move the screen clock forward by adding to it; the
    // cooldown cases are checked against this clock.
    float& ClockTime() const { return screen->GetClock().time; }

    // The window point inside slot n's A image, moved by the offset.
    static kol::WindowPoint SlotPoint(int32_t kind, int32_t dx = 0, int32_t dy = 0) {
        // The slot's left edge is kSlotLeft plus one kSlotStep per kind, and the point lies 20
        // pixels in from both edges. For the Bolt, whose ready image spans 340 to 380 by 400 to
        // 440 on this screen, the point is its centre. An offset of 4 stays under the 5-pixel drag
        // threshold, and an offset of 5 reaches it.
        return {static_cast<int32_t>(kSlotLeft + kSlotStep * static_cast<float>(kind)) + 20 + dx,
                static_cast<int32_t>(kSlotTop) + 20 + dy};
    }
    static kol::MouseButtonEvent LeftButtonAt(const kol::WindowPoint& point) {
        // Only the position is set. Every other field of the event keeps its default value.
        kol::MouseButtonEvent event;
        event.event.x = point.x;
        event.event.y = point.y;
        return event;
    }
    // Each pointer helper passes a null sender. Move sends only the inner mouse event.
    void Press(const kol::WindowPoint& point) const { panel->OnMouseDown(nullptr, LeftButtonAt(point)); }
    void Release(const kol::WindowPoint& point) const { panel->OnMouseUp(nullptr, LeftButtonAt(point)); }
    void Move(const kol::WindowPoint& point) const { panel->OnMouseMove(nullptr, LeftButtonAt(point).event); }
    // The panel of the adventure's running level with every tool at level 1.
    void MakePlayingPanel(int64_t balance = 1000) {
        // Levels are set before the panel is made, so its first frame already sees usable tools.
        State().SetAllToolLevels(1);
        MakePanel(kAdventure, balance);
        State().GetExtension(kAdventure).SetRunState(true);
        // One frame here gives the slots their ready look before the test presses or moves the
        // pointer.
        Frame();
    }
    // The text the tooltip shows, empty while hidden.
    std::string TooltipText() const {
        const kol::TPanel* tooltip = panel->GetTooltip().GetPanel();
        // A missing tooltip panel and a disabled one both read as empty text.
        if (tooltip == nullptr || !tooltip->IsEnabled()) {
            return "";
        }
        RefCounterPtr<kol::TText> text;
        // FindObject leaves text empty when the tooltip has no "Text" child, and the line below
        // then returns an empty string.
        tooltip->GetChildList().FindObject("Text", text);
        return text ? text->GetTextGraphic().GetText() : "";
    }
};

// These are the price colours the test expects for the Bolt: kRed when the balance equals its cost
// of 12345, and kBlue when the balance is one short.
constexpr kol::Color kRed{255, 0, 0, 255};
constexpr kol::Color kBlue{0, 0, 255, 255};

// What a slot shows by its tool's state in the mode, its cost against the
// shown balance and its cooldown. The Bolt costs 50 and cools down for 5 s.
TEST_F(ToolsPanelControllerTest, EachSlotShowsWhetherItsToolIsReady) {
    struct Case {
        const char* name;
        int32_t kind;
        std::function<void()> setUp;
        bool active;
        bool inactive;
        bool price;
        bool timeDisabled;
    };
    // Builds a set-up step instead of running one. It captures by value so the step can be stored
    // in the case table and run later, after MakePanel.
    const auto level = [this](int32_t kind, int32_t toolLevel, int64_t balance) {
        return [=, this] {
            State().SetToolLevel(kind, toolLevel);
            SetBalance(balance);
        };
    };
    // The test tuning's Bolt costs 50. A balance of exactly 50 makes it ready and 49 makes it
    // inactive, so a cost equal to the balance counts as affordable.
    const std::vector<Case> cases = {
        {"locked tool", ToolKind::Bolt, level(ToolKind::Bolt, 0, 1000), false, false, false, false},
        {"cost equal to the balance", ToolKind::Bolt, level(ToolKind::Bolt, 1, 50), true, false, true, false},
        {"cost above the balance", ToolKind::Bolt, level(ToolKind::Bolt, 1, 49), false, true, true, false},
        {"cooling down", ToolKind::Bolt,
         [&] {
             // The level step is called at once, and then the Bolt is launched. Moving the clock
             // 4.9 s into a 5 s reuse time leaves it cooling, with the price still shown.
             level(ToolKind::Bolt, 1, 1000)();
             Launch(ToolKind::Bolt);
             ClockTime() += 4.9f;
         },
         false, true, true, false},
        {"cooled down", ToolKind::Bolt,
         [&] {
             level(ToolKind::Bolt, 1, 1000)();
             Launch(ToolKind::Bolt);
             // At exactly 5.0 s the tool is ready again, so the end of the reuse time counts as
             // cooled down.
             ClockTime() += 5.0f;
         },
         true, false, true, false},
        {"time tool in zen play", ToolKind::Time,
         [&] {
             level(ToolKind::Time, 1, 1000)();
             // With timed mode off, the Time tool shows none of its images and no price.
             State().GetAdventure().SetTimedMode(false);
         },
         false, false, false, false},
        {"time tool in a minigame", ToolKind::Time,
         [&] {
             level(ToolKind::Time, 1, 1000)();
             State().GetAdventure().SetTimedMode(true);
             // In a minigame with timed play, the Time tool shows inactive and the shared
             // TimeDisabled object shows too.
             State().GetAdventure().SetMinigameActive(true);
         },
         false, true, true, true},
        {"octopus in timed play", ToolKind::Octopus,
         [&] {
             level(ToolKind::Octopus, 1, 1000)();
             // In timed play, the Octopus shows no image and no price at all.
             State().GetAdventure().SetTimedMode(true);
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh state and panel, so a launch, a timed mode or a minigame
        // flag set by an earlier case does not carry over.
        bed.MakeState(testing::MakeTestTuning());
        MakePanel();
        // The set-up runs after the panel is built, and the frame after it computes the look that
        // the case checks.
        c.setUp();
        Frame();
        const std::string name = GetToolName(c.kind);
        EXPECT_EQ(IsShown(name + "A"), c.active);
        EXPECT_EQ(IsShown(name + "I"), c.inactive);
        EXPECT_EQ(IsShown(name + "C"), c.price);
        EXPECT_EQ(IsShown(name + "BC"), c.price);
        EXPECT_EQ(IsShown("TimeDisabled"), c.timeDisabled);
        EXPECT_EQ(panel->IsToolReady(c.kind), c.active);
    }
}

TEST_F(ToolsPanelControllerTest, RightAfterConstructionNoToolCoolsDownWhateverItsReuseTime) {
    // A reuse time of a million seconds still leaves the Bolt ready, because no launch has
    // happened yet: cooldown starts only from a launch.
    SetToolTuning(ToolKind::Bolt, 50, 1.0e6f);
    MakePanel();
    State().SetToolLevel(ToolKind::Bolt, 1);
    Frame();
    EXPECT_TRUE(IsShown("BoltA"));
}

TEST_F(ToolsPanelControllerTest, ARefusedLaunchStartsNoCooldownAndAStoppedLevelAsksNoOne) {
    MakePanel();
    State().SetToolLevel(ToolKind::Bolt, 1);
    AnsweringSink sink;
    sink.launch = false;
    const kol::EventSubscription subscription(*panel, &sink);

    // While the level is stopped the request fails without any drop event, so listeners are never
    // asked.
    State().GetExtension(kAdventure).SetRunState(false);
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Bolt, {1, 2}, true));
    EXPECT_TRUE(sink.drops.empty());

    State().GetExtension(kAdventure).SetRunState(true);
    // While the level runs, the sink refuses the launch. The drop still reaches it with the given
    // point, and the third argument arrives as its clicked flag.
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Bolt, {1, 2}, false));
    ASSERT_EQ(sink.drops.size(), 1u);
    EXPECT_EQ(sink.drops[0].kind, ToolKind::Bolt);
    EXPECT_EQ(sink.drops[0].x, 1);
    EXPECT_EQ(sink.drops[0].y, 2);
    EXPECT_FALSE(sink.drops[0].clicked);
    Frame();
    // The A image still shows after the refused launch, so no cooldown began.
    EXPECT_TRUE(IsShown("BoltA"));

    // kToolCount is one past the last kind, so the request throws. ThrownMessage returns "(nothing
    // thrown)" only when nothing is thrown, and no drop is recorded.
    EXPECT_NE(kol::testing::ThrownMessage([&] {
                  panel->RequestLaunch(kToolCount, {0, 0}, true);
              }),
              "(nothing thrown)");
    EXPECT_EQ(sink.drops.size(), 1u);
}

// The light plays as a normal tool becomes ready, once, and not through
// the frames of its cooldown.
TEST_F(ToolsPanelControllerTest, TheLightPlaysWhenANormalToolBecomesReady) {
    // With a balance of 0 the Bolt is inactive at first, so neither its light nor its F effect
    // plays.
    MakePanel(kAdventure, 0);
    State().SetToolLevel(ToolKind::Bolt, 1);
    const RefCounterPtr<kol::TParticleEmitter> light = Find<kol::TParticleEmitter>("BoltL");
    EXPECT_FALSE(light->GetEmitter().IsEmitting());
    EXPECT_FALSE(Find<kol::TParticleEmitter>("BoltF")->GetEmitter().IsEmitting());
    Frame();
    EXPECT_FALSE(light->GetEmitter().IsEmitting());

    // Raising the balance makes the Bolt ready on the next frame, which starts the light.
    SetBalance(1000);
    Frame();
    EXPECT_TRUE(light->GetEmitter().IsEmitting());
    // The light is switched off by hand to check that a tool that stays ready does not restart it
    // on the next frame.
    light->GetEmitter().SetEmitting(false);
    Frame();
    EXPECT_FALSE(light->GetEmitter().IsEmitting());

    Launch(ToolKind::Bolt);
    // Ten frames with the clock moved 0.1 s each make 1.0 s of the 5 s cooldown, and the light
    // stays off through all of them.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        ClockTime() += 0.1f;
        EXPECT_FALSE(light->GetEmitter().IsEmitting()) << frame;
    }
    // Once the clock passes the reuse time, the tool becomes ready again and the light plays
    // again.
    ClockTime() += 5.0f;
    Frame();
    EXPECT_TRUE(light->GetEmitter().IsEmitting());
}

TEST_F(ToolsPanelControllerTest, AnUpgradedToolBecomesReadyWithoutLight) {
    MakePanel(kAdventure, 0);
    // UpdateToolImages switches the slot to its upgrade images after the level change, just as in
    // the test below.
    State().SetToolLevel(ToolKind::Bolt, 2);
    panel->UpdateToolImages();
    Frame();
    SetBalance(1000);
    Frame();
    EXPECT_TRUE(IsShown("BoltUpgradeA"));
    // An upgraded tool becoming ready shows its upgrade A image but starts no light.
    EXPECT_FALSE(Find<kol::TParticleEmitter>("BoltL")->GetEmitter().IsEmitting());
}

// The tournament and level 2 take the "Upgrade" images; the other look
// stays hidden, also after the level changes.
TEST_F(ToolsPanelControllerTest, UpgradedToolsShowTheirUpgradeImages) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t level;
        bool upgraded;
    };
    // In the tournament the upgrade images are used even at level 1, while the adventure uses them
    // only at level 2.
    for (const Case& c :
         {Case{"adventure, level 1", kAdventure, 1, false}, Case{"adventure, level 2", kAdventure, 2, true},
          Case{"tournament, level 1", kTournament, 1, true}}) {
        SCOPED_TRACE(c.name);
        State().SetAllToolLevels(c.level);
        MakePanel(c.mode);
        Frame();
        EXPECT_EQ(IsShown("BoltUpgradeA"), c.upgraded);
        EXPECT_EQ(IsShown("BoltA"), !c.upgraded);
        // The grab images stay hidden while nothing is carried, and the inactive images stay
        // hidden while the tool is ready.
        for (const char* hidden : {"BoltI", "BoltUpgradeI", "BoltG", "BoltUpgradeG"}) {
            EXPECT_FALSE(IsShown(hidden)) << hidden;
        }
    }

    State().SetAllToolLevels(1);
    MakePanel(kAdventure);
    Frame();
    // A level change while the panel exists takes effect only through UpdateToolImages. It
    // switches the Bolt alone, and the Crown keeps its normal image.
    State().SetToolLevel(ToolKind::Bolt, 2);
    panel->UpdateToolImages();
    Frame();
    EXPECT_TRUE(IsShown("BoltUpgradeA"));
    EXPECT_FALSE(IsShown("BoltA"));
    EXPECT_TRUE(IsShown("CrownA"));
}

TEST_F(ToolsPanelControllerTest, AfterTheLevelsEndTheSlotsKeepTheirLastLook) {
    State().SetAllToolLevels(1);
    MakePanel();
    Frame();
    ASSERT_TRUE(IsShown("BreaktileA"));
    // A balance of 0 would make Breaktile (cost 10) inactive, but in the Solved and Lost frames
    // its look stays frozen.
    SetBalance(0);
    for (const int32_t playState : {ToolsPanelController::Solved, ToolsPanelController::Lost}) {
        Frame(0.1f, playState);
        EXPECT_TRUE(IsShown("BreaktileA")) << playState;
    }
    // An Appearing frame computes the look again and shows the inactive image.
    Frame(0.1f, ToolsPanelController::Appearing);
    EXPECT_FALSE(IsShown("BreaktileA"));
    EXPECT_TRUE(IsShown("BreaktileI"));
}

TEST_F(ToolsPanelControllerTest, ThePriceIsTheCostAsMoneyInTheColourOfItsBalance) {
    SetToolTuning(ToolKind::Bolt, 12345, 1.0f);
    State().SetAllToolLevels(1);
    MakePanel(kAdventure, 12345);
    // The price text is already written at construction, before any frame. FormatMoney groups
    // thousands, so 12345 becomes "$12 345".
    EXPECT_EQ(PriceText(ToolKind::Bolt), "$12 345");
    EXPECT_EQ(PriceText(ToolKind::Bolt), kol::FormatMoney(12345));
    EXPECT_EQ(PriceText(ToolKind::Breaktile), kol::FormatMoney(10));

    Frame(0.25f);
    EXPECT_EQ(PriceColour(ToolKind::Bolt), kRed);
    // The Breaktile costs far less than the balance and its price shows white. With a balance of 0
    // below, it shows grey.
    EXPECT_EQ(PriceColour(ToolKind::Breaktile), (kol::Color{255, 255, 255, 255}));
    // The price fades in at twice the frame time.
    EXPECT_FLOAT_EQ(Find<kol::TText>("BoltC")->GetTextGraphic().GetAlpha(0), 0.5f);
    // At a rate of 2 per second, 0.25 s brings the alpha to 0.5. A further 0.5 s would bring it to
    // 1.5, and the alpha reads 1.0.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(Find<kol::TText>("BoltC")->GetTextGraphic().GetAlpha(0), 1.0f);

    SetBalance(12344);
    Frame();
    EXPECT_EQ(PriceColour(ToolKind::Bolt), kBlue);
    EXPECT_EQ(PriceColour(ToolKind::Breaktile), (kol::Color{255, 255, 255, 255}));
    SetBalance(0);
    Frame();
    EXPECT_EQ(PriceColour(ToolKind::Breaktile), (kol::Color{128, 128, 128, 255}));
}

TEST_F(ToolsPanelControllerTest, ALastingLanguageChangeWritesThePriceAgain) {
    MakePanel();
    EXPECT_EQ(PriceText(ToolKind::Bolt), "$50");
    // New framework texts give a money format. The cache is cleared so that the next read of the
    // texts picks them up.
    bed.GetEnvironment().GetData().WriteFrameworkTexts(kol::testing::EnglishText("Money", "{money} gold"));
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::Locale& locale = *kol::Locale::GetInstance();
    // A language change fired with true leaves the price as it was. Only the call with false
    // writes the price again with the new format.
    locale.GetListeners().Fire(&kol::LocaleEventSink::OnLanguageChanged, locale, true);
    EXPECT_EQ(PriceText(ToolKind::Bolt), "$50");
    locale.GetListeners().Fire(&kol::LocaleEventSink::OnLanguageChanged, locale, false);
    EXPECT_EQ(PriceText(ToolKind::Bolt), "50 gold");
}

// Every slot's price effect is a copy of "CostP", silent, at the centre of
// its price text, drawn where the template stands.
TEST_F(ToolsPanelControllerTest, ThePriceEffectsStandBeforeTheTemplateAtThePriceCentres) {
    // The screen and panel are built by hand so the template can be taken before the panel adds
    // its copies next to it.
    WriteScreen();
    MakeScreen();
    const RefCounterPtr<kol::TParticleEmitter> effectTemplate = Find<kol::TParticleEmitter>("CostP");
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    const kol::TObjectVector& objects =
        dynamic_cast<kol::TObjectContainer&>(*Find<kol::TObject>("MainPart")).GetChildList().GetObjects();
    // The effects stand together, the template last.
    std::vector<kol::TParticleEmitter*> effects;
    // The copies stand in one run in MainPart's children. The loop collects that run and stops at
    // the first other object after it.
    for (const RefCounterPtr<kol::TObjectBase>& object : objects) {
        if (object->GetId() == "CostP") {
            effects.push_back(dynamic_cast<kol::TParticleEmitter*>(object.Get()));
        } else if (!effects.empty()) {
            break;
        }
    }
    // There is one copy per tool plus the template, and the template comes last. The copy at index
    // k belongs to kind k.
    ASSERT_EQ(effects.size(), static_cast<size_t>(kToolCount) + 1);
    EXPECT_EQ(effects.back(), effectTemplate.Get());
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(effects[kind], nullptr);
        const kol::FloatRect bounds = Find<kol::TText>(GetToolName(kind) + "C")->GetBounds();
        const kol::FloatPoint position = effects[kind]->GetEmitter().GetPlacement().GetAnchoredPosition();
        // The effect stands at the centre of the price text's bounds; for example, a text spanning
        // 100 to 140 puts it at x 120.
        EXPECT_FLOAT_EQ(position.x, (bounds.left + bounds.right) / 2);
        EXPECT_FLOAT_EQ(position.y, (bounds.top + bounds.bottom) / 2);
        EXPECT_FALSE(effects[kind]->GetEmitter().IsEmitting());
        EXPECT_TRUE(effects[kind]->IsEnabled());
    }
}

TEST_F(ToolsPanelControllerTest, EachMissingRequiredObjectIsNamedInTheError) {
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
    // The upgrade A image is required when the panel is built for the tournament, which uses the
    // upgrade images.
    WriteScreen(ToolsPanel({"BoltUpgradeA"}));
    MakeScreen(kTournament);
    const std::string upgrade = kol::testing::ThrownMessage([&] {
        kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kTournament, *accountPanel, *host);
    });
    EXPECT_NE(upgrade.find("ObjectName = BoltUpgradeA"), std::string::npos) << upgrade;

    // An empty screen has no "Tools" panel, and the message names that instead.
    WriteScreen("");
    MakeScreen();
    const std::string tools = kol::testing::ThrownMessage([&] {
        kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    });
    EXPECT_NE(tools.find("ObjectName = Tools"), std::string::npos) << tools;
}

TEST_F(ToolsPanelControllerTest, TheGrabImagesAndPriceBackgroundsMayBeMissing) {
    std::vector<std::string> leftOut;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        // The G, UpgradeG and BC objects are left out for every tool. The panel is still built and
        // shows the ready image and the price.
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

// Pressing a ready tool takes it in hand: its G image stands on its A image
// and the game state knows a tool is carried. A press and a release without
// moving keep it in hand; moves under 5 pixels are not moves; the next
// release lets it go, dropped and not clicked.
TEST_F(ToolsPanelControllerTest, APickedToolIsCarriedAndDroppedByTheNextRelease) {
    MakePlayingPanel();
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    // The press alone picks the Bolt: it is dragged, the game state knows, and one tool_activate
    // sound plays.
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(panel->GetDraggedTool(), ToolKind::Bolt);
    EXPECT_TRUE(State().IsToolDragged());
    EXPECT_EQ(CountSounds("tool_activate"), 1);
    const RefCounterPtr<kol::TImage> grab = Find<kol::TImage>("BoltG");
    EXPECT_TRUE(grab->IsEnabled());
    EXPECT_EQ(grab->GetBounds().left, static_cast<float>(SlotPoint(ToolKind::Bolt).x)) << "under the pointer";

    // A (4, -4) offset stays under 5 pixels, so this is no move and the release keeps the tool in
    // hand.
    Move(SlotPoint(ToolKind::Bolt, 4, -4));
    Release(SlotPoint(ToolKind::Bolt, 4, -4));
    EXPECT_EQ(panel->GetDraggedTool(), ToolKind::Bolt);
    EXPECT_TRUE(sink.drops.empty());

    Move({400, 200});
    // Two drag events have been heard by this point, and the last one is at the pointer's new
    // position.
    ASSERT_EQ(sink.drags.size(), 2u);
    EXPECT_EQ(sink.drags.back().x, 400);
    EXPECT_EQ(sink.drags.back().y, 200);
    Release({400, 200});
    // The final release ends the drag before it drops the tool, which is why "end" precedes
    // "drop".
    EXPECT_EQ(sink.events, (std::vector<std::string>{"drag 4", "drag 4", "end 4", "drop 4"}));
    ASSERT_EQ(sink.drops.size(), 1u);
    EXPECT_FALSE(sink.drops[0].clicked);
    EXPECT_EQ(sink.drops[0].x, 400);
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_FALSE(State().IsToolDragged());
    EXPECT_FALSE(grab->IsEnabled());
    // The launched drop selects the Bolt in the adventure extension. On the next frame its A image
    // hides as the cooldown starts.
    EXPECT_EQ(State().GetExtension(kAdventure).GetSelectedTool(), ToolKind::Bolt);
    Frame();
    EXPECT_FALSE(IsShown("BoltA")) << "the launched tool cools down";
}

// The carried image follows the pointer: its first position is the pointer's
// world point, free of the panel's anchors.
TEST_F(ToolsPanelControllerTest, TheCarriedImageFollowsThePointerAndFiveClickPixelsMakeADrag) {
    MakePlayingPanel();
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    Press(SlotPoint(ToolKind::Crown));
    // A move of exactly 5 pixels counts as a drag, so the first release below drops the tool.
    Move(SlotPoint(ToolKind::Crown, 5, 0));
    const kol::ObjectPlacement& placement = Find<kol::TImage>("CrownG")->GetSprite()->GetPlacement();
    EXPECT_EQ(placement.anchorProvider, nullptr);
    const kol::WindowPoint point = SlotPoint(ToolKind::Crown, 5, 0);
    EXPECT_EQ(placement.positions[0],
              (kol::FloatPoint{static_cast<float>(point.x), static_cast<float>(point.y)}));
    // There is no finger offset on this form factor, and the image stands right at the pointer.
    EXPECT_EQ(placement.translations[3], (kol::FloatPoint{}));
    Release(point);
    ASSERT_EQ(sink.drops.size(), 1u) << "moved 5 pixels: the first release drops it";
    EXPECT_FALSE(sink.drops[0].clicked);
}

// A tool that runs by a click (the test tuning's Slingshot) is launched by
// the first release, clicked.
TEST_F(ToolsPanelControllerTest, ARunByClickToolIsLaunchedByItsFirstRelease) {
    MakePlayingPanel();
    // The assertion guards the tuning's premise: a tool that runs by click launches on its first
    // release, flagged as clicked.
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
TEST_F(ToolsPanelControllerTest, APressOnAToolThatCannotBePickedSaysWhy) {
    // A balance of 10 is less than the Bolt's cost of 50.
    MakePlayingPanel(10);
    RefusalSink refusals;
    const kol::EventSubscription refusalSubscription(State(), &refusals);
    const kol::TObjectVector& objects =
        dynamic_cast<kol::TObjectContainer&>(*Find<kol::TObject>("MainPart")).GetChildList().GetObjects();
    kol::TParticleEmitter* boltCost = nullptr;
    int costEffects = 0;
    // The counter is compared before it is incremented, so the match is the CostP copy whose index
    // equals the Bolt's kind, following the order shown in the price-effect test.
    for (const RefCounterPtr<kol::TObjectBase>& object : objects) {
        if (object->GetId() == "CostP" && costEffects++ == ToolKind::Bolt) {
            boltCost = dynamic_cast<kol::TParticleEmitter*>(object.Get());
        }
    }
    ASSERT_NE(boltCost, nullptr);
    EXPECT_FALSE(boltCost->GetEmitter().IsEmitting());
    // A press on a tool that costs too much starts its cost effect, plays tool_inactive and fires
    // one refusal. Nothing is picked.
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_TRUE(boltCost->GetEmitter().IsEmitting());
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_EQ(CountSounds("tool_inactive"), 1);
    EXPECT_EQ(refusals.refused, (std::vector<int32_t>{ToolKind::Bolt}));
    EXPECT_FALSE(State().IsToolDragged());

    // A level of 0 locks the Crown, and the frame shows it as locked before the presses.
    State().SetToolLevel(ToolKind::Crown, 0);
    Frame();
    const size_t popups = host->popups.size();
    Press(SlotPoint(ToolKind::Crown));
    EXPECT_EQ(CountSounds("tool_disabled"), 1);
    Press(SlotPoint(ToolKind::Crown));
    // Two presses on the locked Crown open one popup between them and mark its tutorial as shown.
    // The refusal count stays at 1, so locking is not a refusal.
    ASSERT_EQ(host->popups.size(), popups + 1);
    EXPECT_TRUE(State().IsTutorialShown("howtoplay_laterboni"));
    EXPECT_EQ(refusals.refused.size(), 1u);

    SetBalance(1000);
    // The launch puts the Bolt in cooldown. A press on it then plays no sound and picks nothing.
    Launch(ToolKind::Bolt);
    Frame();
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_EQ(CountSounds("tool_inactive"), 1);
    EXPECT_EQ(CountSounds("tool_activate"), 0);

    // On a stopped level even a ready Breaktile cannot be picked.
    State().GetExtension(kAdventure).SetRunState(false);
    Press(SlotPoint(ToolKind::Breaktile));
    EXPECT_EQ(panel->GetDraggedTool(), -1);
    EXPECT_EQ(CountSounds("tool_activate"), 0);
}

// Escape, the pointer leaving the window and the level's end put the tool
// back: the listeners hear the drag end and no drop.
TEST_F(ToolsPanelControllerTest, ACancelledDragEndsWithoutADrop) {
    // Each case cancels the drag in a different way: by key, by the pointer leaving, by a touch
    // cancel with an empty event, or by the game state's level-end event.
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
        // The panel is made again for each case so every cancel starts from an empty hand.
        MakePlayingPanel();
        AnsweringSink sink;
        const kol::EventSubscription subscription(*panel, &sink);
        Press(SlotPoint(ToolKind::Breakmany));
        Move({300, 100});
        cancel(*panel, State());
        EXPECT_EQ(panel->GetDraggedTool(), -1);
        EXPECT_FALSE(State().IsToolDragged());
        EXPECT_FALSE(IsShown("BreakmanyG"));
        // The release after a cancel drops nothing, so the log holds only the drag and its end.
        Release({300, 100});
        EXPECT_EQ(sink.events, (std::vector<std::string>{"drag 3", "end 3"}));
    }
    State().Fire(&GameStateEventSink::OnLevelEnded, State(), kTournament);
}

// A tool that becomes ready shows its hint after two seconds of play; the
// hint waits while the level does not run.
TEST_F(ToolsPanelControllerTest, ANewlyReadyToolShowsItsHintAfterTwoSecondsOfPlay) {
    MakePanel(kAdventure, 0);
    State().SetAllToolLevels(1);
    State().GetExtension(kAdventure).SetRunState(true);
    Frame();
    // The tools become ready while the play state is Appearing. Those 5.1 s do not count towards
    // the hint wait.
    SetBalance(1000);
    Frame(0.1f, ToolsPanelController::Appearing);
    Frame(5.0f, ToolsPanelController::Appearing);
    EXPECT_TRUE(host->popups.empty());
    // After 1.9 s of Playing there is still no hint. Another 0.2 s makes 2.1 s, which passes the
    // two-second wait.
    Frame(1.9f);
    EXPECT_TRUE(host->popups.empty());
    Frame(0.2f);
    ASSERT_EQ(host->popups.size(), 1u);
    // Every tool became ready at once; the last one's hint shows.
    EXPECT_TRUE(State().IsTutorialShown("howtoplay_tool8_normal"));
    // Three more seconds bring no second popup. Only one hint shows for the tools that became
    // ready together.
    Frame(3.0f);
    EXPECT_EQ(host->popups.size(), 1u);
}

// The tooltip names the tool, the play for the Time tool and the Octopus,
// its level, and whether it is in hand; tools not usable have none.
TEST_F(ToolsPanelControllerTest, TheTooltipOfASlotNamesTheToolItsLevelAndTheHand) {
    // The tooltip keys are Tool<kind>_normal, _upgrade and _normal_inuse, with Tool2_zen_normal
    // for the Octopus when timed mode is off.
    bed.GetEnvironment().GetData().WriteGameData(
        "xml/text_project.xml",
        "<Texts><ToolTooltips><Tool4_normal><EN>Bolt</EN></Tool4_normal><Tool4_upgrade><EN>Big bolt</EN>"
        "</Tool4_upgrade><Tool4_normal_inuse><EN>Bolt in hand</EN></Tool4_normal_inuse><Tool2_zen_normal>"
        "<EN>Octopus</EN></Tool2_zen_normal><Tool1_normal><EN>Breaktile</EN></Tool1_normal></ToolTooltips>"
        "</Texts>");
    // The cache is cleared so the new text file is read when the tooltips are looked up.
    kol::ResourceLoader::GetInstance()->ClearCache();
    State().GetAdventure().SetTimedMode(false);
    MakePlayingPanel();
    // The locked Crown and the Time tool, which is unusable in zen play, get no tooltip.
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
    // This point lies over no slot, so the tooltip hides.
    Move({145, 420});
    EXPECT_EQ(TooltipText(), "");

    Press(SlotPoint(ToolKind::Bolt));
    // While the tool is in hand the in-use text shows, even with the pointer away from the slot.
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

// While a tool is in hand it claims the pointer over everything; an empty
// hand claims nothing.
TEST_F(ToolsPanelControllerTest, TheToolInHandClaimsThePointer) {
    MakePlayingPanel();
    kol::MouseInputEvent free = LeftButtonAt({400, 200}).event;
    // With an empty hand, the hit test leaves the event unclaimed.
    panel->OnMouseHitTest(nullptr, free);
    EXPECT_EQ(free.hitName, "");
    Press(SlotPoint(ToolKind::Bolt));
    kol::MouseInputEvent carried = LeftButtonAt({400, 200}).event;
    // An existing claim by a menu button is overridden by the hit name of the tool in hand.
    carried.ClaimHit({1, 2, 3}, "Menu", "TButton");
    panel->OnMouseHitTest(nullptr, carried);
    EXPECT_EQ(carried.hitName, ToolsPanelController::kToolInHandHit);
}

// On a touch screen the carried image stands off the finger by
// "FingerOffset" of the game's settings, mirrored for a right hand; the
// desktop keeps it under the pointer.
TEST_F(ToolsPanelControllerTest, TheCarriedImageStandsOffTheFingerOnTheSideAwayFromTheHand) {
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
    // A FingerOffset of 30,-40 is mirrored in x for a right hand: on M1 the right hand gets (-30,
    // -40) and the left hand gets (30, -40).
    WriteProject(bed.GetEnvironment().GetData(), "<Game><FingerOffset>30,-40</FingerOffset></Game>");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formFactor) + (c.leftHanded ? " left" : " right"));
        const kol::testing::ScopedFormFactor formFactor(c.formFactor);
        kol::PlayerManager::GetInstance()->GetActivePlayer()->SetLeftHanded(c.leftHanded);
        MakePlayingPanel();
        Press(SlotPoint(ToolKind::Bolt));
        Move({400, 200});
        EXPECT_EQ(Find<kol::TImage>("BoltG")->GetSprite()->GetPlacement().translations[3], c.offset);
        // Escape empties the hand before the next case builds its panel.
        panel->OnKeyDown(nullptr, kol::kKeyEscape);
    }
    // The active player is global, so the test restores it to right-handed.
    kol::PlayerManager::GetInstance()->GetActivePlayer()->SetLeftHanded(false);
}

// On the small form factor the slots answer only once the drop-out is fully
// out, and a tool let go on its click area goes back without a launch.
TEST_F(ToolsPanelControllerTest, OnTheSmallFormFactorTheClickAreaTakesAToolBack) {
    State().SetAllToolLevels(1);
    WriteScreen(ToolsPanel({}, true));
    MakeScreen();
    // The form factor is set before the panel is constructed.
    const kol::testing::ScopedFormFactor small("M2");
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    State().GetExtension(kAdventure).SetRunState(true);
    AnsweringSink sink;
    const kol::EventSubscription subscription(*panel, &sink);
    Frame();
    Press(SlotPoint(ToolKind::Bolt));
    EXPECT_EQ(panel->GetDraggedTool(), -1) << "slid in";

    // Twelve frames with the renderer's clocks moved 0.1 s each make 1.2 s, which is enough to
    // slide the drop-out fully in either direction.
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
    // Letting the tool go on the click area ends the drag without any drop.
    Move({150, 420});
    Release({150, 420});
    EXPECT_EQ(sink.events, (std::vector<std::string>{"drag 4", "end 4"}));
    Press(SlotPoint(ToolKind::Bolt));
    Move({400, 200});
    // A drop outside the click area goes through as usual, and the count reaches one.
    Release({400, 200});
    EXPECT_EQ(sink.drops.size(), 1u);

    panel->GetDropout()->EndHold();
    slide();
    Press(SlotPoint(ToolKind::Crown));
    EXPECT_EQ(panel->GetDraggedTool(), -1) << "slid back in";
}

// After its random wait a ready tool shakes: the Bolt, the only one ready,
// turns by the board animation "bonus_shake".
TEST_F(ToolsPanelControllerTest, AfterItsWaitAReadyToolShakes) {
    // The rotation is summed over every capability component of the image sprite, so a turn in any
    // of them shows.
    const auto rotation = [&](const std::string& image) {
        float sum = 0.0f;
        for (int index = 0; index < kol::kCapabilityComponentCount; ++index) {
            sum += Find<kol::TImage>(image)->GetImageSprite().GetRotation(index);
        }
        return sum;
    };
    std::string tools = ToolsPanel();
    // With the minimum and maximum wait both at 1 s, the wait is exactly one second whatever the
    // random draw.
    tools.insert(tools.find("<Width>"),
                 "<Properties><ShakeDelayMin>1</ShakeDelayMin><ShakeDelayMax>1</ShakeDelayMax>"
                 "</Properties>");
    WriteScreen(tools);
    MakeScreen();
    // Only the Bolt is usable, so it is the only candidate to shake.
    State().SetAllToolLevels(0);
    State().SetToolLevel(ToolKind::Bolt, 1);
    panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), kAdventure, *accountPanel, *host);
    Frame(0.5f);
    // Two 0.5 s frames reach the 1 s wait, but at the start of the shake the image has not turned
    // yet.
    Frame(0.5f);
    EXPECT_EQ(rotation("BoltA"), 0.0f);
    Frame(0.5f);
    // Another 0.5 s into the "bonus_shake" animation turns the ready image by 45 degrees, while
    // the Crown's inactive image stays unturned.
    EXPECT_NEAR(rotation("BoltA"), 45.0f, 0.01f);
    EXPECT_EQ(rotation("CrownI"), 0.0f);
}

}  // namespace
}  // namespace Ombrion
