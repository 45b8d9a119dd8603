/*
 * Tests of AdventureLevelSolvedPopup on a level bed with a six-level test tuning, level index 4
 * started and 1000 on the adventure bonus account. They check that missing layout objects are
 * reported by name and that Prepare credits the reward before the popup shows while the displayed
 * money counts up to it. They also cover untimed play, the header and resource icons, the star
 * jump animation, minigames that credit nothing and the resource icon sample. Counting runs Update
 * at 60 frames a second, capped at 5000 frames.
 */
#include "game/modes/AdventureLevelSolvedPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/ParticleEmitter.h"
#include "game/modes/tests/LevelPopupTestBed.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// One frame at 60 per second. The 5000 frame cap, about 83 seconds of popup time, makes a counter
// that never finishes fail the test rather than hang it.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 5000;

// 10 + 2 per level for each star, 4 per second of overtime.
constexpr const char* kGamePoints =
    "<PointsForOvertime><A>4</A><B>0</B></PointsForOvertime><PointsForOverload><A>10</A><B>2</B>"
    "</PointsForOverload>";
// The popup's height in timed mode (300) and in untimed mode (240), checked by the timed and zen
// tests.
constexpr const char* kHeights = "<Height_TM>300</Height_TM><Height_ZM>240</Height_ZM>";

class AdventureLevelSolvedPopupTest : public testing::LevelPopupTestBed {
protected:
    AdventureLevelSolvedPopupTest() {
        WriteProject(SolvedLayout("", kHeights), kGamePoints);
        bed.MakeState(testing::MakeTestTuning(6));
        // Level index 4, shown in the header as "Level 5/6".
        Adventure().StartLevel(4);
        Account().SetAccount(1000);
    }

    GameStateAdventure& Adventure() const { return bed.GetState().GetAdventure(); }
    BonusAccountState& Account() const { return bed.GetState().GetBonusAccount(GameMode::Adventure); }
    kol::RefCounterPtr<AdventureLevelSolvedPopup> MakePopup() const {
        return kol::MakeRef<AdventureLevelSolvedPopup>(bed.GetContextPtr(), kol::ProgressInfo());
    }
    // Level index 4 solved after the given seconds with the given amount of each resource (goals of 18).
    void Solve(bool timed, float elapsed, float collected) const {
        Adventure().SetTimedMode(timed);
        Adventure().SetElapsedTime(elapsed);
        // All three resources get the same amount, so an amount of 18 meets every goal.
        for (int index = 0; index < 3; ++index) {
            Adventure().SetResourceAmount(index, collected);
        }
    }
    template <typename T>
    static T& Find(const AdventureLevelSolvedPopup& popup, const std::string& name) {
        kol::RefCounterPtr<T> object;
        if (!popup.GetObjects().FindObject(name, object)) {
            throw std::runtime_error("missing " + name);
        }
        return *object;
    }
    static std::string Money(const AdventureLevelSolvedPopup& popup) {
        return Find<kol::TText>(popup, "BonusMoney").GetTextGraphic().GetText();
    }
    static bool IsShown(const AdventureLevelSolvedPopup& popup, const std::string& name) {
        return Find<kol::TObject>(popup, name).IsEnabled();
    }
    // The pixels the time bar shows: the longer of its two visible parts, which lie over each other.
    static int BarPixels(const AdventureLevelSolvedPopup& popup) {
        int pixels = 0;
        for (const char* name : {"TimeProgress", "ExtraTimeProgress"}) {
            const kol::TSpriteBase& part = Find<kol::TSpriteBase>(popup, name);
            const kol::IntRect source = part.GetSprite()->GetSourceRect();
            // Disabled parts are ignored, and the wider of the enabled source rectangles is the
            // length shown.
            pixels = part.IsEnabled() ? std::max(pixels, source.right - source.left) : pixels;
        }
        return pixels;
    }
    // Frames until the count ends; false when the limit passed first.
    static bool RunCount(AdventureLevelSolvedPopup& popup) {
        popup.GetClock().delta = kFrame;
        // Stops at whichever comes first, the end of the count or the frame cap.
        for (int frame = 0; frame < kFrameLimit && !popup.GetCounter().IsFinished(); ++frame) {
            popup.Update();
        }
        return popup.GetCounter().IsFinished();
    }
    int CountSounds(const std::string& event) const {
        std::vector<kol::RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }
};

TEST_F(AdventureLevelSolvedPopupTest, NeedsItsObjects) {
    for (const char* missing : {"BonusMoney", "Star2", "Bonusstar3", "TimeProgress"}) {
        std::string layout = SolvedLayout("", "");
        const std::string open = std::string("<") + missing + ">";
        const std::string close = std::string("</") + missing + ">";
        const size_t from = layout.find(open);
        // Erases from the opening tag through the end of the closing tag. The layout is rebuilt
        // each round, so only one object is missing at a time.
        layout.erase(from, layout.find(close) + close.size() - from);
        WriteProject(layout, kGamePoints);
        // Only checks that the thrown message names the missing object.
        EXPECT_NE(kol::testing::ThrownMessage([&] { MakePopup(); }).find(missing), std::string::npos)
            << missing;
    }
}

// The reward is on the account before the popup shows; the popup counts it up
// from the account before the reward.
TEST_F(AdventureLevelSolvedPopupTest, CreditsBeforeShowingAndCountsUpToTheCredit) {
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakePopup();
    // 15 s of more time make the limit 95 s, above the pay limit of 80 s.
    Adventure().GetMainRecord().moreTimeCounter = 1;
    // Three stars at 10 + 2 × 4 = 18 each make 54. Overtime is paid only up to the 80 s pay limit:
    // 80 − 67.5 = 12.5 s at 4 a second makes 50, giving 1000 + 104 = 1104 below.
    Solve(true, 67.5f, 18.0f);
    ASSERT_FLOAT_EQ(Adventure().GetTimeLimit(), 95.0f);
    ASSERT_TRUE(popup->Prepare(bed.GetStatePtr()));
    // Credited already by Prepare, while the shown money still starts from the 1000 held before.
    EXPECT_EQ(Account().GetAccount(), 1104);
    EXPECT_EQ(Money(*popup), kol::FormatMoney(1000));
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        EXPECT_TRUE(IsShown(*popup, star)) << star;
    }
    EXPECT_FALSE(IsShown(*popup, "Bonusstar1"));
    EXPECT_FLOAT_EQ(popup->GetBounds().bottom - popup->GetBounds().top, 300.0f);

    // Before counting, the bar shows the counter's share of time left over 200 pixels, within a
    // tolerance of one pixel.
    const float fill = popup->GetCounter().GetTimeLeft() / popup->GetCounter().GetTimeLimit();
    EXPECT_NEAR(BarPixels(*popup), 200.0f * fill, 1.0f);

    popup->Show(0);
    ASSERT_TRUE(RunCount(*popup));
    EXPECT_EQ(BarPixels(*popup), 0) << "the bar empties past the pay limit's part too";
    EXPECT_EQ(Money(*popup), kol::FormatMoney(1104));
    EXPECT_EQ(Account().GetAccount(), 1104) << "counting credits nothing more";
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        EXPECT_TRUE(IsShown(*popup, star)) << star << " stays shown once counted";
        EXPECT_EQ(dynamic_cast<kol::CapableGraphic&>(*Find<kol::TSpriteBase>(*popup, star).GetGraphic())
                      .GetScale(0),
                  (kol::FloatPoint{1.0f, 1.0f}))
            << star;
    }
    EXPECT_TRUE(IsShown(*popup, "Bonusstar3"));
    EXPECT_TRUE(IsShown(*popup, "Bonustime"));
    // The time effect runs at the speed the counter reports.
    EXPECT_FLOAT_EQ(Find<kol::TParticleEmitter>(*popup, "Bonustime").GetSpeedMultiplier(),
                    popup->GetCounter().GetEmitterSpeed());
    // One time_unload sound for the time paid and one star_fly for each of the three stars.
    EXPECT_EQ(CountSounds("time_unload"), 1);
    EXPECT_EQ(CountSounds("star_fly"), 3);
}

TEST_F(AdventureLevelSolvedPopupTest, ZenPlayPaysNoTimeAndHidesTheBar) {
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakePopup();
    Solve(false, 67.5f, 18.0f);
    ASSERT_TRUE(popup->Prepare(bed.GetStatePtr()));
    // Untimed play pays only the 54 for stars: 1000 + 54.
    EXPECT_EQ(Account().GetAccount(), 1054);
    EXPECT_FLOAT_EQ(popup->GetBounds().bottom - popup->GetBounds().top, 240.0f);
    EXPECT_FALSE(IsShown(*popup, "TimeProgress"));
    EXPECT_FALSE(IsShown(*popup, "ExtraTimeProgress"));
    EXPECT_FALSE(IsShown(*popup, "BackgroundElements"));
    EXPECT_TRUE(IsShown(*popup, "BackgroundElementsZen"));
    // The untimed background is moved 30 up.
    EXPECT_EQ(
        Find<kol::TObject>(*popup, "BackgroundElementsZen").GetGraphic()->GetPlacement().translations[0].y,
        -30.0f);
    ASSERT_TRUE(RunCount(*popup));
    EXPECT_EQ(Money(*popup), kol::FormatMoney(1054));
    EXPECT_EQ(CountSounds("time_unload"), 0);
    EXPECT_FALSE(IsShown(*popup, "Bonustime"));
}

TEST_F(AdventureLevelSolvedPopupTest, ShowsTheLevelAndItsResources) {
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakePopup();
    Solve(true, 67.5f, 0.0f);
    Adventure().SetResourceAmount(1, 18.0f);
    ASSERT_TRUE(popup->Prepare(bed.GetStatePtr()));
    // Index 4 out of 6 levels is shown counting from 1.
    EXPECT_EQ(Find<kol::TText>(*popup, "Styler_HeaderText").GetTextGraphic().GetText(), "Level 5/6 solved");
    EXPECT_EQ(
        std::vector<bool>({IsShown(*popup, "Star1"), IsShown(*popup, "Star2"), IsShown(*popup, "Star3")}),
        std::vector<bool>({false, true, false}));
    const std::vector<SymbolCode>& symbols = Adventure().GetCurrentRecord().board->GetSymbols();
    for (int index = 0; index < 3; ++index) {
        const kol::TPackedImage* icon = popup->GetResourceIcon(index);
        ASSERT_NE(icon, nullptr);
        const kol::IntRect source = icon->GetSprite()->GetSourceRect();
        // The test art makes each icon's source 10 + symbol − 99 pixels wide, so the width tells
        // which symbol it shows; for example symbol 101 gives 12.
        EXPECT_EQ(source.right - source.left, 10 + symbols[static_cast<size_t>(index)] - 99)
            << "each picture is as wide as its number";
        // Icons are placed 50 apart by index: at 0, 50 and 100.
        EXPECT_EQ(icon->GetSprite()->GetPlacement().translations[0].x, 50.0f * static_cast<float>(index));
    }

    // A second level remakes the icons instead of adding more.
    const size_t objects = popup->GetObjects().GetObjects().size();
    // Preparing again must replace the icons rather than add to the object list.
    ASSERT_TRUE(popup->Prepare(bed.GetStatePtr()));
    EXPECT_EQ(popup->GetObjects().GetObjects().size(), objects);
}

// A star grows to its jump size and back, keeping its aspect ratio, and stays
// at the layout's size once counted; the next level starts it from there.
TEST_F(AdventureLevelSolvedPopupTest, StarsJumpAndStayOnceCounted) {
    // A jump size of 150 should peak at a scale of 1.5, with a jump time of 0.1 s.
    WriteProject(SolvedLayout("", "<StarJumpSize>150</StarJumpSize><StarJumpTime>0.1</StarJumpTime>"),
                 kGamePoints);
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakePopup();
    auto& star = dynamic_cast<kol::CapableGraphic&>(*Find<kol::TSpriteBase>(*popup, "Star1").GetGraphic());
    // A size left over from before is not the layout's.
    star.SetScale(2.0f, 1.0f, 0);
    // An untimed solve after 10 s with every goal met.
    Solve(false, 10.0f, 18.0f);
    for (int level = 0; level < 2; ++level) {
        ASSERT_TRUE(popup->Prepare(bed.GetStatePtr()));
        // Prepare brings the star back to the layout's scale of 1 from whatever scale was left
        // before.
        EXPECT_EQ(star.GetScale(0), (kol::FloatPoint{1.0f, 1.0f}));
        popup->GetClock().delta = kFrame;
        float highest = 1.0f;
        for (int frame = 0; frame < kFrameLimit && !popup->GetCounter().IsFinished(); ++frame) {
            popup->Update();
            // Records the largest x scale, and checks on every frame that x and y stay equal.
            highest = std::max(highest, star.GetScale(0).x);
            EXPECT_FLOAT_EQ(star.GetScale(0).x, star.GetScale(0).y);
        }
        ASSERT_TRUE(popup->GetCounter().IsFinished());
        EXPECT_NEAR(highest, 1.5f, 0.01f);
        EXPECT_EQ(star.GetScale(0), (kol::FloatPoint{1.0f, 1.0f}));
        EXPECT_TRUE(IsShown(*popup, "Star1"));
        // Nudged just off the layout scale, so the second round checks that Prepare resets it
        // again.
        star.SetScale(1.0001f, 1.0001f, 0);
    }
}

TEST_F(AdventureLevelSolvedPopupTest, CreditsNothingInAMinigame) {
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakePopup();
    Solve(true, 67.5f, 18.0f);
    // The level is solved, but with a minigame active Prepare returns false and the account stays
    // at 1000.
    Adventure().StartMinigame(0);
    Adventure().SetMinigameActive(true);
    EXPECT_FALSE(popup->Prepare(bed.GetStatePtr()));
    EXPECT_EQ(Account().GetAccount(), 1000);
}

TEST_F(AdventureLevelSolvedPopupTest, NeedsTheResourceIconSample) {
    std::string layout = SolvedLayout("", "");
    const size_t from = layout.find("<ResourceIconSample>");
    const std::string close = "</ResourceIconSample>";
    // Without the sample, construction still succeeds and Prepare throws a message naming it.
    layout.erase(from, layout.find(close) + close.size() - from);
    WriteProject(layout, kGamePoints);
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakePopup();
    Solve(true, 67.5f, 18.0f);
    EXPECT_NE(
        kol::testing::ThrownMessage([&] { popup->Prepare(bed.GetStatePtr()); }).find("ResourceIconSample"),
        std::string::npos);
}

}  // namespace
}  // namespace Ombrion
