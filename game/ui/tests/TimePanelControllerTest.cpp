/*
 * Tests the time panel controller on screens built by ShippedPanelBed from inline layouts. It
 * checks how the fill bar and its extra part, the running-out embers and sound, the time tool's
 * trails, overflow score texts, the tooltip and the binding respond to the game state's elapsed
 * time and events. Each test builds a controller for one mode over the fixture's screen and drives
 * it by calling Update with a frame time and a follow flag. It then reads back the shown share,
 * the bar images' source rectangles and the sounds playing in the bed's sound engine. Tests that
 * need other tuning or another layout rebuild the state or screen before MakePanel, because the
 * controller is built from both.
 */
#include "game/ui/TimePanelController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TText.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::RefCounterPtr;

// Mode indices passed to the controller and to GetExtension; the tests use 1 - mode to reach the
// other mode's level.
constexpr int32_t kAdventure = 0;
constexpr int32_t kTournament = 1;
// One frame at sixty frames a second, so Frames(200) covers about 3.33 s. At kBarSpeed that is
// more than the 2 s needed to cross the whole bar.
constexpr float kFrame = 1.0f / 60.0f;
// Upper bound on frames in the wait loops, so a trail or text that never finishes fails the test
// instead of hanging it.
constexpr int kFrameLimit = 2000;
// The shipped bar's height in pixels and its speed in shares a second.
constexpr int kBarPixels = 304;
// Worked: 0.5 s of updates moves the bar by 0.25, a quarter of the 304 pixels, which is 76 pixels.
constexpr float kBarSpeed = 0.5f;

// A level screen with the shipped time panel, and one without.
constexpr const char* kScreens =
    "<Level><TPanel><Time copy_contents=\"project/Panels/Time\"/></TPanel></Level>"
    "<Empty><TPanel><Other><Width>10</Width><Height>10</Height></Other></TPanel></Empty>"
    "<Bare><TPanel><Time><Width>10</Width><Height>10</Height><TImage><TimeProgress>"
    "<Source>gfx/time_fill</Source></TimeProgress></TImage></Time></TPanel></Bare>";

// Writes the three layouts and builds the Level screen with the shipped Time panel copied in. Each
// test makes the controller itself, so the mode and state can be chosen first.
class TimePanelControllerTest : public ::testing::Test {
protected:
    TimePanelControllerTest() {
        bed.WriteScreens(kScreens);
        screen = bed.MakeScreen("Level");
    }
    // Releases the controller before the screen it was built over.
    ~TimePanelControllerTest() override {
        panel.reset();
        screen.Reset();
    }

    // Replaces any earlier controller; the old one is destroyed when the unique pointer is
    // reassigned.
    void MakePanel(int32_t mode) {
        panel = std::make_unique<TimePanelController>(*screen, bed.GetStatePtr(), mode);
    }
    // The per-mode level record whose elapsed time the controller reads; setting it here is how
    // the tests move time.
    GameStateExtension& Level(int32_t mode) const { return bed.GetState().GetExtension(mode); }

    // Looks an object up anywhere in the screen's tree and throws when it is absent, so a layout
    // change fails loudly instead of dereferencing an empty pointer.
    template <typename T>
    T& Find(const std::string& name) const {
        RefCounterPtr<T> object;
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            throw std::runtime_error("missing " + name);
        }
        return *object;
    }
    kol::TSpriteBase& Bar() const { return Find<kol::TSpriteBase>("TimeProgress"); }
    kol::TSpriteBase& Extra() const { return Find<kol::TSpriteBase>("ExtraTimeProgress"); }
    // The pixels a bar image shows from the bottom, -1 while it is hidden.
    static int ShownPixels(kol::TSpriteBase& image) {
        if (!image.IsEnabled()) {
            return -1;
        }
        // The height of the source rectangle is taken as the shown pixel count: a share of 0.25 of
        // the 304-pixel bar gives 76.
        const kol::IntRect rect = image.GetSprite()->GetSourceRect();
        return rect.bottom - rect.top;
    }
    // Counts the sounds for one event currently found in the bed's sound engine; after StopAll
    // this is the number started since.
    int CountPlaying(const std::string& event) const {
        std::vector<RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }
    // Advances the controller count times with follow on, each step lasting the given seconds.
    void Frames(int count, float seconds = kFrame) const {
        for (int frame = 0; frame < count; ++frame) {
            panel->Update(seconds, true);
        }
    }
    // Frames until no time trail flies; false when the limit passed first.
    bool RunUntilTrailsArrived() const {
        for (int frame = 0; frame < kFrameLimit && panel->GetTimeTrailsInFlight() > 0; ++frame) {
            panel->Update(kFrame, true);
        }
        return panel->GetTimeTrailsInFlight() == 0;
    }
    // Converts a screen point to window pixels, the space in which UseTimeTool receives its start
    // point.
    FloatPoint WindowPoint(const FloatPoint& world) const { return MapScreenPointToWindow(*screen, world); }

    // Built over the shipped data root with a recording renderer. Declared first, so it is
    // destroyed after the screen and the controller.
    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::Recording};
    RefCounterPtr<kol::TScreen> screen;
    std::unique_ptr<TimePanelController> panel;
};

TEST_F(TimePanelControllerTest, TheBarFillsFromEmptyAtEveryLevelStart) {
    MakePanel(kAdventure);
    EXPECT_EQ(panel->GetShownShare(), 0.0f);
    panel->Update(0.5f, true);
    EXPECT_FLOAT_EQ(panel->GetShownShare(), 0.5f * kBarSpeed);
    EXPECT_EQ(ShownPixels(Bar()), kBarPixels / 4);
    EXPECT_EQ(ShownPixels(Extra()), -1);
    panel->Update(0.5f, true);
    EXPECT_FLOAT_EQ(panel->GetShownShare(), 2 * 0.5f * kBarSpeed);
    // The bar stops within a hundred-thousandth of the share it heads for.
    Frames(200);
    EXPECT_NEAR(panel->GetShownShare(), 1.0f, 1e-5f);
    EXPECT_EQ(ShownPixels(Bar()), kBarPixels);

    // The next level: empty again, filling at the same speed toward the time left.
    Level(kAdventure).SetElapsedTime(15.0f);
    panel->ResetForLevel();
    EXPECT_EQ(panel->GetShownShare(), 0.0f);
    panel->Update(1.0f, true);
    EXPECT_FLOAT_EQ(panel->GetShownShare(), kBarSpeed);
    panel->Update(1.0f, true);
    EXPECT_FLOAT_EQ(panel->GetShownShare(), 0.75f);
}

// With follow false and 45 s elapsed, the bar stays at 0, no warning is raised and no running-out
// sound starts.
TEST_F(TimePanelControllerTest, WithoutFollowOnlyTheTooltipIsLookedAfter) {
    MakePanel(kAdventure);
    Level(kAdventure).SetElapsedTime(45.0f);
    panel->Update(1.0f, false);
    EXPECT_EQ(panel->GetShownShare(), 0.0f);
    EXPECT_FALSE(panel->IsWarning());
    EXPECT_EQ(CountPlaying("time_running_out"), 0);
}

// A level without time shows an empty bar, never a share that is no number.
TEST_F(TimePanelControllerTest, ALevelTimeOfZeroShowsAnEmptyBar) {
    // Zero level times in both tournament settings. The state is rebuilt with this tuning before
    // the panel is made, so the controller reads it.
    RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
    tuning->tournament.levelTimeA = 0.0f;
    tuning->tournament.levelTimeB = 0.0f;
    bed.MakeState(tuning);
    MakePanel(kTournament);
    // Both at the start and with 5 s elapsed, 1.5 s of updates leave share 0 and zero pixels, not
    // a hidden bar (-1).
    for (const float elapsed : {0.0f, 5.0f}) {
        SCOPED_TRACE(elapsed);
        Level(kTournament).SetElapsedTime(elapsed);
        Frames(3, 0.5f);
        EXPECT_EQ(panel->GetShownShare(), 0.0f);
        EXPECT_EQ(ShownPixels(Bar()), 0);
    }
}

// The adventure level is 60 s, so 30 s elapsed is half left. The cases share one panel and run in
// order: 20 s after 45 s checks that the warning, embers and single sound turn off again, and 59 s
// that they return. ResetForLevel then hides the embers.
TEST_F(TimePanelControllerTest, TheWarningComesWithHalfTheTimeLeftAndNeverAtTheStart) {
    MakePanel(kAdventure);
    const struct {
        float elapsed;
        bool warning;
    } cases[] = {{0.0f, false}, {29.9f, false}, {30.0f, true}, {45.0f, true}, {20.0f, false}, {59.0f, true}};
    const kol::TParticleEmitter& embers = Find<kol::TParticleEmitter>("RunningOut");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Level(kAdventure).SetElapsedTime(c.elapsed);
        panel->Update(kFrame, true);
        EXPECT_EQ(panel->IsWarning(), c.warning);
        EXPECT_EQ(embers.IsEnabled(), c.warning);
        EXPECT_EQ(CountPlaying("time_running_out"), c.warning ? 1 : 0);
    }
    panel->ResetForLevel();
    EXPECT_FALSE(embers.IsEnabled());
}

// The shipped effects loop: the embers burn as long as the warning holds, and
// the time tool's trail emits all the way to the bar.
TEST_F(TimePanelControllerTest, TheShippedEffectsKeepBurningWhileTheyAreShown) {
    // With the warning on at 45 s and one trail from the time tool, each frame advances both the
    // controller and the screen's objects. The trail's emitter must still be playing on every
    // frame until it arrives.
    MakePanel(kAdventure);
    Level(kAdventure).SetElapsedTime(45.0f);
    const kol::TParticleEmitter& embers = Find<kol::TParticleEmitter>("RunningOut");
    panel->UseTimeTool(WindowPoint({1000.0f, 760.0f}), false);
    ASSERT_EQ(panel->GetTrails().GetTrailCount(), 1u);
    const RefCounterPtr<kol::TParticleEmitter> trail = panel->GetTrails().GetTrailEmitter(0);
    int frames = 0;
    for (; frames < kFrameLimit && panel->GetTimeTrailsInFlight() > 0; ++frames) {
        ASSERT_TRUE(trail->GetEmitter().IsPlaying()) << frames;
        panel->Update(kFrame, true);
        screen->GetObjects().Update(kFrame);
    }
    // The trail flew longer than its effect's one-second cycle.
    EXPECT_GT(frames, 60);
    // Five more seconds with the warning on: the embers must still emit and play after several of
    // their cycles.
    for (int frame = 0; frame < 300; ++frame) {
        panel->Update(kFrame, true);
        screen->GetObjects().Update(kFrame);
    }
    EXPECT_TRUE(embers.GetEmitter().IsEmitting());
    EXPECT_TRUE(embers.GetEmitter().IsPlaying());
}

// Each pass rebuilds state and panel. Solving the level or reaching 60 s stops the running-out
// sound, while the warning flag and the embers stay on.
TEST_F(TimePanelControllerTest, TheRunningOutSoundStopsOnceTheLevelIsSolvedOrTimedOut) {
    for (const bool solved : {true, false}) {
        SCOPED_TRACE(solved ? "solved" : "timed out");
        bed.MakeState(testing::MakeTestTuning());
        MakePanel(kAdventure);
        Level(kAdventure).SetElapsedTime(45.0f);
        panel->Update(kFrame, true);
        ASSERT_EQ(CountPlaying("time_running_out"), 1);
        if (solved) {
            bed.GetState().GetAdventure().GetMainRecord().levelSolved = true;
        } else {
            Level(kAdventure).SetElapsedTime(60.0f);
            ASSERT_TRUE(Level(kAdventure).IsTimeUp());
        }
        panel->Update(kFrame, true);
        EXPECT_TRUE(panel->IsWarning());
        EXPECT_TRUE(Find<kol::TParticleEmitter>("RunningOut").IsEnabled());
        EXPECT_EQ(CountPlaying("time_running_out"), 0);
    }
}

// The tool gives back its share of the limit (project/Game/Tools/Time: 0.333,
// upgraded 0.5) to the level of the panel's mode: the adventure of 60 s at
// 40 s, the tournament of 100 s at 60 s.
TEST_F(TimePanelControllerTest, TheTimeToolGivesBackItsShareInBothModes) {
    // Expected elapsed times: 40 - 60 * 0.333 = 20.02 and 40 - 30 = 10 for the adventure; 60 -
    // 33.3 = 26.7 and 60 - 50 = 10 for the tournament.
    const struct {
        int32_t mode;
        bool upgraded;
        float elapsedBefore;
        float elapsedAfter;
        const char* sound;
    } cases[] = {
        {kAdventure, false, 40.0f, 40.0f - 60.0f * 0.333f, "tool_2_timed_normal"},
        {kAdventure, true, 40.0f, 10.0f, "tool_2_timed_upgrade"},
        {kTournament, false, 60.0f, 60.0f - 100.0f * 0.333f, "tool_2_timed_normal"},
        {kTournament, true, 60.0f, 10.0f, "tool_2_timed_upgrade"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.upgraded ? " upgraded" : ""));
        bed.MakeState(testing::MakeTestTuning());
        MakePanel(c.mode);
        Level(c.mode).SetElapsedTime(c.elapsedBefore);
        // Clears sounds left from earlier passes, so the count sees only the tool's sound.
        bed.GetContext().GetSoundEngine().StopAll();
        panel->UseTimeTool(WindowPoint({500.0f, 400.0f}), c.upgraded);
        EXPECT_NEAR(Level(c.mode).GetElapsedTime(), c.elapsedAfter, 1e-3f);
        // The other mode's level keeps its elapsed time of zero.
        EXPECT_NEAR(Level(1 - c.mode).GetElapsedTime(), 0.0f, 1e-6f);
        EXPECT_EQ(CountPlaying(c.sound), 1);
        EXPECT_EQ(panel->GetTimeTrailsInFlight(), 1);
    }
    // The adventure books the gift as bonus time: the bar's first part.
    EXPECT_NEAR(bed.GetState().GetAdventure().GetMainRecord().bonusTime, 0.0f, 1e-6f);
    // The last loop pass was a tournament on its own fresh state, so the adventure bonus above is
    // still zero. In this fresh adventure run the gift of 19.98 s is booked as bonus, and the pay
    // limit drops to 40.02.
    bed.MakeState(testing::MakeTestTuning());
    MakePanel(kAdventure);
    Level(kAdventure).SetElapsedTime(40.0f);
    panel->UseTimeTool(WindowPoint({500.0f, 400.0f}), false);
    EXPECT_NEAR(bed.GetState().GetAdventure().GetMainRecord().bonusTime, 60.0f * 0.333f, 1e-3f);
    EXPECT_NEAR(Level(kAdventure).GetBonusPayLimit(), 60.0f - 60.0f * 0.333f, 1e-3f);
}

// The gift flies to the bar, which holds still until every trail has arrived.
TEST_F(TimePanelControllerTest, TheBarHoldsStillWhileTimeTrailsFly) {
    // 45 s of 60 elapsed gives a settled share of 0.25 before the tools are used.
    MakePanel(kAdventure);
    Level(kAdventure).SetElapsedTime(45.0f);
    Frames(200);
    ASSERT_NEAR(panel->GetShownShare(), 0.25f, 1e-5f);
    const float before = panel->GetShownShare();

    // Two tools from far-apart points, one of them upgraded, start two trails that arrive on
    // different frames.
    panel->UseTimeTool(WindowPoint({900.0f, 700.0f}), false);
    panel->UseTimeTool(WindowPoint({800.0f, 100.0f}), true);
    EXPECT_EQ(panel->GetTimeTrailsInFlight(), 2);
    EXPECT_EQ(panel->GetTrails().GetTrailCount(), 2u);
    int framesWithOneLeft = 0;
    // While any trail flies, the shown share must equal its value before the tools, even though
    // elapsed time has already dropped.
    for (int frame = 0; frame < kFrameLimit && panel->GetTimeTrailsInFlight() > 0; ++frame) {
        panel->Update(kFrame, true);
        framesWithOneLeft += panel->GetTimeTrailsInFlight() == 1 ? 1 : 0;
        if (panel->GetTimeTrailsInFlight() > 0) {
            EXPECT_EQ(panel->GetShownShare(), before);
        }
    }
    ASSERT_EQ(panel->GetTimeTrailsInFlight(), 0);
    // The trails arrived on different frames: the bar held still for the second.
    EXPECT_GT(framesWithOneLeft, 0);
    // The target uses the elapsed time after both gifts, read back from the level rather than
    // computed.
    const float target = 1.0f - Level(kAdventure).GetElapsedTime() / 60.0f;
    Frames(200);
    EXPECT_NEAR(panel->GetShownShare(), target, 1e-5f);
    // The bar shows the gift in its first part: from the top of the paid time to the fill.
    EXPECT_GT(ShownPixels(Extra()), ShownPixels(Bar()));
}

// A trail that cannot fly (the layout lacks the pattern) must not hold the bar for good.
TEST_F(TimePanelControllerTest, AToolTrailWithoutItsPatternDoesNotHoldTheBar) {
    // A layout with both bar images but no trail pattern, so the time tool cannot start a trail.
    bed.WriteScreens(
        "<Level><TPanel><Time><Width>64</Width><Height>384</Height><TImage><TimeProgress><Source>gfx/"
        "time_fill"
        "</Source></TimeProgress><ExtraTimeProgress><Source>gfx/time_extra</Source></ExtraTimeProgress></"
        "TImage>"
        "</Time></TPanel></Level>");
    screen = bed.MakeScreen("Level");
    MakePanel(kAdventure);
    Level(kAdventure).SetElapsedTime(45.0f);
    panel->UseTimeTool(WindowPoint({500.0f, 400.0f}), false);
    EXPECT_EQ(panel->GetTimeTrailsInFlight(), 0);
    EXPECT_EQ(panel->GetTrails().GetTrailCount(), 0u);
    // The bar's speed defaults to a share a second: it reaches the time left at once.
    panel->Update(1.0f, true);
    EXPECT_NEAR(panel->GetShownShare(), 1.0f - Level(kAdventure).GetElapsedTime() / 60.0f, 1e-5f);
}

// Fires OnTimeUp for the other mode first, which must play nothing, then for the panel's mode,
// which plays time_up once.
TEST_F(TimePanelControllerTest, TimeUpPlaysItsSoundOnlyForThePanelsMode) {
    for (const int32_t mode : {kAdventure, kTournament}) {
        SCOPED_TRACE(mode);
        MakePanel(mode);
        bed.GetContext().GetSoundEngine().StopAll();
        bed.GetState().Fire(&GameStateEventSink::OnTimeUp, bed.GetState(), 1 - mode);
        EXPECT_EQ(CountPlaying("time_up"), 0);
        bed.GetState().Fire(&GameStateEventSink::OnTimeUp, bed.GetState(), mode);
        EXPECT_EQ(CountPlaying("time_up"), 1);
    }
}

// A tournament overflow score of 1250 spawns one fading flying text, while the ScoreBonus pattern
// itself is left untouched.
TEST_F(TimePanelControllerTest, OverflowPointsFlyUpAsTextAndFade) {
    MakePanel(kTournament);
    bed.GetState().Fire(&GameStateEventSink::OnTimeOverflowScore, bed.GetState(), 1250);
    ASSERT_EQ(panel->GetFlyingTexts().size(), 1u);
    auto* effect = dynamic_cast<kol::FlyingTextFadingEffect*>(panel->GetFlyingTexts()[0].Get());
    ASSERT_NE(effect, nullptr);
    kol::TFlyingText& text = effect->GetText();
    EXPECT_TRUE(text.IsEnabled());
    EXPECT_EQ(text.GetText().GetTextGraphic().GetText(), "1250");
    // The pattern stays hidden and keeps its own text.
    const kol::TFlyingText& pattern = Find<kol::TFlyingText>("ScoreBonus");
    EXPECT_FALSE(pattern.IsEnabled());
    EXPECT_EQ(pattern.GetText().GetTextGraphic().GetText(), "+0");

    // The text's top is compared before and after half a second and a draw; a smaller top means it
    // moved up the screen.
    const float startY = text.GetGraphic()->GetBounds(true).top;
    panel->Update(0.5f, true);
    panel->Draw();
    EXPECT_LT(text.GetGraphic()->GetBounds(true).top, startY);
    // The effect leaves the list once it has faded; the frame limit keeps the loop finite.
    for (int frame = 0; frame < kFrameLimit && !panel->GetFlyingTexts().empty(); ++frame) {
        panel->Update(kFrame, true);
    }
    EXPECT_TRUE(panel->GetFlyingTexts().empty());
}

TEST_F(TimePanelControllerTest, TheTooltipShowsOverTheBarExceptOnAnAdventureMinigame) {
    const kol::FloatRect bar = Bar().GetGraphic()->GetBounds(true);
    // Both points lie 3 pixels above the bar's bottom: one at the bar's horizontal middle and one
    // 5 pixels right of it.
    const FloatPoint inside{(bar.left + bar.right) / 2.0f, bar.bottom - 3.0f};
    const FloatPoint outside{bar.right + 5.0f, bar.bottom - 3.0f};
    for (const int32_t mode : {kAdventure, kTournament}) {
        SCOPED_TRACE(mode);
        MakePanel(mode);
        ASSERT_NE(panel->GetTooltipController(), nullptr);
        // Outside a minigame, both modes show the tooltip over the bar only. In an adventure
        // minigame, only the tournament panel still shows it.
        bed.GetState().GetAdventure().SetMinigameActive(false);
        EXPECT_TRUE(panel->HasTooltipAt(inside));
        EXPECT_FALSE(panel->HasTooltipAt(outside));
        bed.GetState().GetAdventure().SetMinigameActive(true);
        EXPECT_EQ(panel->HasTooltipAt(inside), mode == kTournament);
        // Both strings start non-empty, so the test sees that GetTooltipText overwrites them, the
        // header with an empty string.
        std::string text = "old";
        std::string header = "old";
        panel->GetTooltipText(inside, text, header);
        EXPECT_EQ(text, kol::GetProjectText("GamefieldTooltips/timebar"));
        EXPECT_THAT(text, ::testing::HasSubstr("time left"));
        EXPECT_EQ(header, "");
    }
}

// The binding's position must be the bar's centre in screen space, mapped to window pixels.
TEST_F(TimePanelControllerTest, TheBindingPointsAtTheBarsMiddle) {
    MakePanel(kAdventure);
    const kol::FloatRect bar = Bar().GetGraphic()->GetBounds(true);
    const FloatPoint expected = WindowPoint({(bar.left + bar.right) / 2.0f, (bar.top + bar.bottom) / 2.0f});
    const RefCounterPtr<UIBinding> binding = panel->MakeBinding();
    EXPECT_NEAR(binding->GetPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(binding->GetPosition().y, expected.y, 1e-3f);
}

// Empty has no Time object at all; Bare has Time and TimeProgress but no ExtraTimeProgress. Each
// error must carry the engine's not-found text and the missing name.
TEST_F(TimePanelControllerTest, AMissingTimePanelOrBarIsTheEnginesObjectNotFoundError) {
    const struct {
        const char* screen;
        const char* missing;
    } cases[] = {{"Empty", "ObjectName = Time ("}, {"Bare", "ObjectName = ExtraTimeProgress ("}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Reassigning screen builds the layout under test before MakePanel runs inside
        // ThrownMessage.
        screen = bed.MakeScreen(c.screen);
        EXPECT_THAT(kol::testing::ThrownMessage([&] { MakePanel(kAdventure); }),
                    ::testing::AllOf(::testing::HasSubstr("T-object was not found"),
                                     ::testing::HasSubstr(c.missing)));
    }
}

}  // namespace
}  // namespace Ombrion
