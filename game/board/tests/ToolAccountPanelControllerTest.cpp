/*
 * Tests the panel that shows a game mode's bonus account. WriteData sets up the fonts, atlases,
 * effects, lock animation, tutorial layout and texts; MakePanel writes a level screen holding the
 * BonusAccount panel and builds the controller on it with a tutorial host that keeps popups
 * instead of running them. Each frame, Update moves the shown balance toward the account, less
 * what attached Bindings still hold back, and it also swaps the coin image, plays the lock
 * timeline and fires the twinkle. Refusals come in as an OnToolRefused event on the game state and
 * may queue the no-energy tutorial popup. The fixture tears down the controller before its host
 * and screen.
 */
#include "game/board/screen/ToolAccountPanelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardTestBed.h"
#include "game/state/GameStateExtension.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::RefCounterPtr;

// Modes index the game state's bonus accounts, so the same panel code shows a different balance
// per mode.
constexpr int32_t kAdventure = 0;
constexpr int32_t kTournament = 1;
// The tutorial id the panel queues on a refusal; WriteData gives it an English text under
// Tutorial.
constexpr const char* kNoEnergy = "howtoplay_noenergy";

// The panel "BonusAccount" with the given properties and children: the text
// "BonusMoney" in the font "Box" (10 pixels a character) at (200, 100), the
// emitters "CoinG" and "NotEnoughMoney", the coin of the atlas "gfx/coins"
// (its images coin_1 to coin_3 are 6, 7 and 8 pixels wide) and the lock,
// whose timeline "lock_close" lasts 4 frames of 0.125 s.
std::string PanelChildren(const std::vector<std::string>& left = {}) {
    // Leaving a name out of the list drops that child from the panel, which is how the
    // missing-object test builds each incomplete screen.
    const auto keep = [&](const std::string& name) {
        return std::find(left.begin(), left.end(), name) == left.end();
    };
    std::string children;
    if (keep("BonusMoney")) {
        children +=
            "<TText><BonusMoney><Source>Box</Source><Text>?</Text><Width>100</Width>"
            "<Position>left+200,top+100</Position><Center>0,0</Center></BonusMoney></TText>";
    }
    children += "<TParticleEmitter>";
    for (const char* name : {"CoinG", "NotEnoughMoney"}) {
        if (keep(name)) {
            children += std::string("<") + name + "><Source>fx/account.ptc</Source><EmitterName>Sparks" +
                        "</EmitterName><Position>left+10,top+10</Position></" + name + ">";
        }
    }
    children += "</TParticleEmitter><TImage>";
    if (keep("Coin")) {
        children += "<Coin><Source>gfx/coins</Source><Sprite>coin_1</Sprite></Coin>";
    }
    if (keep("TimeLock")) {
        children +=
            "<TimeLock><Source>gfx/lock</Source><AnimationScreen>test/Screens/Account</AnimationScreen>"
            "<Animation>lock_close</Animation></TimeLock>";
    }
    return children + "</TImage>";
}

// Wraps the panel in a Level screen; the properties are the panel's own and drive change times,
// speeds and twinkle pauses.
std::string LevelScreen(const std::string& properties, const std::string& children = PanelChildren()) {
    return "<Level><TPanel><BonusAccount><Width>400</Width><Height>200</Height><Properties>" + properties +
           "</Properties>" + children + "</BonusAccount></TPanel></Level>";
}

// The TutorialPopup template loads this layout from the Popups project data: a text message and
// eight arrow images, all disabled.
std::string TutorialLayout() {
    std::string arrows;
    for (const char* name :
         {"ArrowMM", "ArrowM0", "ArrowMP", "Arrow0M", "Arrow0P", "ArrowPM", "ArrowP0", "ArrowPP"}) {
        arrows +=
            std::string("<") + name + "><Source>gfx/lock</Source><Enabled>false</Enabled></" + name + ">";
    }
    return "<Tutorial><Width>200</Width><Height>100</Height><TText><Message><Source>Box</Source>"
           "<Width>180</Width></Message></TText><TImage>" +
           arrows + "</TImage></Tutorial>";
}

// Coin n starts at x = 10(n - 1) and is 5 + n wide, so coin_1 spans 0 to 6 and coin_3 spans 20 to
// 28, the 6 and 8 pixels the coin test expects. The cache is cleared at the end so loads read this
// data and not files from an earlier test.
void WriteData(const kol::testing::LoaderDataFolder& data) {
    data.WriteFrameworkSettings("");
    kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
    std::vector<kol::testing::AtlasEntry> coins;
    for (int n = 1; n <= 3; ++n) {
        const int left = 10 * (n - 1);
        coins.push_back(
            {"coin_" + std::to_string(n), {left, 0, left + 5 + n, 8}, {left, 0, left + 5 + n, 8}});
    }
    kol::testing::WriteAtlasDescription(data, "gfx/coins", coins);
    kol::testing::WriteDataPicture(data, "gfx/coins",
                                   kol::testing::MakeFilledPicture(30, 8, {220, 180, 40, 255}));
    kol::testing::WriteDataPicture(data, "gfx/lock",
                                   kol::testing::MakeFilledPicture(12, 12, {90, 90, 90, 255}));
    testing::WriteSparkEffects(data, "fx/account.ptc", {"Sparks"});
    data.WriteGameData("xml/animations.xml",
                       "<Animations><Account><ScreenName>test/Screens/Account</ScreenName>" +
                           testing::FadeAnimation("lock_close", 4) + "</Account></Animations>");
    data.WriteGameData("xml/project.xml", "<project><Popups>" + TutorialLayout() + "</Popups></project>");
    data.WriteGameData("xml/text_project.xml",
                       "<Texts><Tutorial><howtoplay_noenergy><EN>Not enough money.</EN></howtoplay_noenergy>"
                       "</Tutorial></Texts>");
    kol::ResourceLoader::GetInstance()->ClearCache();
}

// Keeps the popups the panel asks to run instead of running them.
class RecordingTutorialHost final : public TutorialPopupHost {
public:
    explicit RecordingTutorialHost(const testing::PanelBed& bed)
        : template_(
              kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo())) {}

    const TutorialPopup& GetTutorialTemplate() const override { return *template_; }
    void RunTutorialPopup(const RefCounterPtr<TutorialPopup>& popup) override { popups.push_back(popup); }

    std::vector<RefCounterPtr<TutorialPopup>> popups;

private:
    RefCounterPtr<TutorialPopup> template_;
};

class ToolAccountPanelControllerTest : public ::testing::Test {
protected:
    // The controller holds on to the screen and host it was built with, so it goes first, then the
    // host, then the screen.
    ~ToolAccountPanelControllerTest() override {
        panel.reset();
        host.reset();
        screen.Reset();
    }

    // Resetting the old controller first keeps it from outliving the screen it points into when
    // the screen is replaced.
    void MakePanel(const std::string& properties = "", int32_t mode = kAdventure) {
        // The panel goes before its screen.
        panel.reset();
        bed.WriteScreens(LevelScreen(properties));
        screen = bed.MakeScreen("Level");
        host = std::make_unique<RecordingTutorialHost>(bed);
        panel = std::make_unique<ToolAccountPanelController>(*screen, *host, bed.GetStatePtr(), mode);
    }
    BonusAccountState& Account(int32_t mode = kAdventure) const {
        return bed.GetState().GetBonusAccount(mode);
    }

    // A missing object throws at once, so a test fails with the name instead of using a null
    // pointer.
    template <typename T>
    RefCounterPtr<T> Find(const std::string& name) const {
        RefCounterPtr<T> object;
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            throw std::runtime_error("missing " + name);
        }
        return object;
    }
    kol::TObjectList& PanelList() const {
        return dynamic_cast<kol::TObjectContainer&>(*Find<kol::TObject>("BonusAccount")).GetChildList();
    }
    std::string ShownText() const { return Find<kol::TText>("BonusMoney")->GetTextGraphic().GetText(); }
    // Each call passes true for the active flag, the state in which the balance counts and the
    // animations play.
    void Frames(int count, float seconds) const {
        for (int frame = 0; frame < count; ++frame) {
            panel->Update(seconds, true);
        }
    }
    // Fires the refusal event on the state, which the panel receives as a subscriber; the 3 is
    // passed as the event's argument.
    void Refuse() const { bed.GetState().Fire(&GameStateEventSink::OnToolRefused, bed.GetState(), 3); }

    // The recording renderer keeps draw calls in memory, so panels can be built and drawn without
    // a window.
    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    RefCounterPtr<kol::TScreen> screen;
    std::unique_ptr<RecordingTutorialHost> host;
    std::unique_ptr<ToolAccountPanelController> panel;
};

// The balance reaches a change within the time the faster of the two speeds
// needs, counting frame by frame, whatever the frame rate: even where a
// frame's step is less than a unit.
TEST_F(ToolAccountPanelControllerTest, TheBalanceCountsToANewAccountWithinItsTimeAtAnyFrameRate) {
    // The expected speed is the larger of the change divided by its time and the lowest speed. For
    // 60 fps and 1000 in 1 s, that is 1000 a second, or 60 frames. For 144 fps and 10 with a
    // lowest speed of 1, it is 10 a second, 144 frames, about 0.07 a frame. For a change of 1 with
    // speed 0 it is 1 a second over 60 frames.
    const struct {
        int framesPerSecond;
        float changeTime;
        float lowestSpeed;
        int64_t change;
    } cases[] = {
        {60, 1.0f, 100.0f, 1000}, {144, 1.0f, 1.0f, 10},     {144, 1.0f, 100.0f, 10}, {240, 2.0f, 1.0f, 10},
        {144, 1.0f, 1.0f, -10},   {30, 1.0f, 100.0f, -1000}, {144, 0.5f, 2.0f, 3},    {60, 1.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.framesPerSecond) + " fps, change " + std::to_string(c.change));
        MakePanel("<AccountChangeTime>" + std::to_string(c.changeTime) + "</AccountChangeTime>" +
                  "<AccountChangeSpeed>" + std::to_string(c.lowestSpeed) + "</AccountChangeSpeed>");
        Account().SetAccount(5000);
        panel->ResetToAccount();
        ASSERT_EQ(panel->GetShownBalance(), 5000);
        Account().SetAccount(5000 + c.change);

        const double magnitude = std::fabs(static_cast<double>(c.change));
        const double speed = std::max(magnitude / c.changeTime, static_cast<double>(c.lowestSpeed));
        const int framesNeeded = static_cast<int>(std::ceil(magnitude / speed * c.framesPerSecond));
        const float frame = 1.0f / static_cast<float>(c.framesPerSecond);
        int64_t last = 5000;
        // One frame more than needed allows for float rounding in the frame time; by then the
        // balance must sit exactly on the account.
        for (int n = 0; n < framesNeeded + 1; ++n) {
            panel->Update(frame, true);
            const int64_t shown = panel->GetShownBalance();
            // Never back, never past the account.
            ASSERT_GE((shown - last) * (c.change > 0 ? 1 : -1), 0) << n;
            ASSERT_LE(std::llabs(shown - 5000), std::llabs(c.change)) << n;
            // The half-way check runs only for changes of 10 or more and allows a fifth of the
            // change, since smaller changes move in whole units.
            if (n == framesNeeded / 2 && magnitude >= 10) {
                EXPECT_NEAR(static_cast<double>(shown - 5000), static_cast<double>(c.change) / 2,
                            magnitude / 5)
                    << "half way";
            }
            last = shown;
        }
        EXPECT_EQ(panel->GetShownBalance(), 5000 + c.change);
        EXPECT_EQ(ShownText(), kol::FormatMoney(5000 + c.change));
    }
}

// A change of 1000 counts at 1000 a second, so 30 frames at 60 fps reach about half. Adding 10
// more keeps 1000 instead of dropping to 10 a second, so the 510 left take about 31 frames. After
// arrival the speed falls back to 100, the value this panel reports when no speed is set.
TEST_F(ToolAccountPanelControllerTest, ALaterChangeKeepsTheHigherSpeedUntilTheBalanceArrives) {
    MakePanel();
    panel->ResetToAccount();
    const int64_t start = Account().GetAccount();
    Account().SetAccount(start + 1000);
    Frames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(panel->GetCurrentSpeed(), 1000.0f);
    EXPECT_NEAR(static_cast<double>(panel->GetShownBalance() - start), 500.0, 2.0);
    Account().SetAccount(start + 1010);
    panel->Update(1.0f / 60.0f, true);
    EXPECT_FLOAT_EQ(panel->GetCurrentSpeed(), 1000.0f);
    // 510 left at 1000 a second.
    Frames(31, 1.0f / 60.0f);
    EXPECT_EQ(panel->GetShownBalance(), start + 1010);
    panel->Update(1.0f / 60.0f, true);
    EXPECT_FLOAT_EQ(panel->GetCurrentSpeed(), 100.0f);
}

// Zero and a negative change time both skip counting and show the account on the next update, in
// either direction.
TEST_F(ToolAccountPanelControllerTest, AChangeTimeOfZeroOrLessShowsANewAccountInTheNextFrame) {
    for (const char* time : {"0", "-1"}) {
        SCOPED_TRACE(time);
        MakePanel(std::string("<AccountChangeTime>") + time + "</AccountChangeTime>");
        panel->ResetToAccount();
        const int64_t start = Account().GetAccount();
        Account().SetAccount(start + 777);
        panel->Update(0.01f, true);
        EXPECT_EQ(panel->GetShownBalance(), start + 777);
        Account().SetAccount(start);
        panel->Update(0.01f, true);
        EXPECT_EQ(panel->GetShownBalance(), start);
    }
}

// The tournament panel shows only the tournament account; the adventure account of 7 must not show
// through.
TEST_F(ToolAccountPanelControllerTest, ResetShowsTheAccountAtOnce) {
    MakePanel("", kTournament);
    Account(kTournament).SetAccount(1234567);
    Account(kAdventure).SetAccount(7);
    panel->ResetToAccount();
    EXPECT_EQ(panel->GetShownBalance(), 1234567);
    EXPECT_EQ(ShownText(), kol::FormatMoney(1234567));
}

// With the active flag false, half a second passes without any count, and refusals neither play
// the effect, queue a popup nor mark the tutorial as shown.
TEST_F(ToolAccountPanelControllerTest, WhileNotActiveTheBalanceHoldsAndRefusalsDoNothing) {
    MakePanel();
    panel->ResetToAccount();
    const int64_t start = Account().GetAccount();
    Account().SetAccount(start + 500);
    panel->Update(0.5f, false);
    EXPECT_EQ(panel->GetShownBalance(), start);
    const auto refused = Find<kol::TParticleEmitter>("NotEnoughMoney");
    Refuse();
    EXPECT_FALSE(refused->GetEmitter().IsEmitting());
    EXPECT_TRUE(host->popups.empty());
    EXPECT_FALSE(bed.GetState().GetShownTutorials().contains(kNoEnergy));
}

// A trail in flight holds its amount back: the balance stops short of the
// account and counts on once the trail arrives.
TEST_F(ToolAccountPanelControllerTest, ATrailInFlightHoldsItsAmountBack) {
    // Attaching the binding adds its 50 to the incoming amount, so the shown target is the account
    // minus 50, which is the start, however many frames pass. Detach releases the amount and the
    // balance counts on.
    MakePanel();
    panel->ResetToAccount();
    const int64_t start = Account().GetAccount();
    const auto binding = kol::MakeRef<ToolAccountPanelController::Binding>(*panel, 50u);
    binding->Attach();
    Account().SetAccount(start + 50);
    EXPECT_EQ(panel->GetIncomingAmount(), 50);
    Frames(120, 1.0f / 60.0f);
    EXPECT_EQ(panel->GetShownBalance(), start);

    const auto bounds = Find<kol::TText>("BonusMoney")->GetBounds();
    const FloatPoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    // The binding's position is the balance text's centre mapped into window pixels, the point a
    // trail flies to.
    const FloatPoint window = MapScreenPointToWindow(*screen, centre);
    EXPECT_FLOAT_EQ(binding->GetPosition().x, window.x);
    EXPECT_FLOAT_EQ(binding->GetPosition().y, window.y);

    binding->Detach(-1);
    EXPECT_EQ(panel->GetIncomingAmount(), 0);
    Frames(120, 1.0f / 60.0f);
    EXPECT_EQ(panel->GetShownBalance(), start + 50);
}

// A trail that started before the level started again holds nothing back
// of the new level's account, and its arrival takes nothing off.
TEST_F(ToolAccountPanelControllerTest, ATrailOfTheLevelBeforeNeverPushesTheBalancePastTheAccount) {
    // ResetToAccount drops what bindings attached before it hold back, so the late binding's
    // Detach has nothing left to remove and the balance ends on the account.
    MakePanel();
    const auto late = kol::MakeRef<ToolAccountPanelController::Binding>(*panel, 40u);
    late->Attach();
    panel->ResetToAccount();
    EXPECT_EQ(panel->GetIncomingAmount(), 0);
    late->Detach(-1);
    EXPECT_EQ(panel->GetIncomingAmount(), 0);
    Frames(120, 1.0f / 60.0f);
    EXPECT_EQ(panel->GetShownBalance(), Account().GetAccount());
}

// Attaching twice counts the amount twice; dropping the last reference removes all of it. The kept
// binding then outlives the panel, and its GetPosition and Detach calls have to be callable after
// the panel is gone.
TEST_F(ToolAccountPanelControllerTest, ABindingThatGoesWhileAttachedHoldsNothingBackAndMayOutliveThePanel) {
    MakePanel();
    panel->ResetToAccount();
    auto binding = kol::MakeRef<ToolAccountPanelController::Binding>(*panel, 30u);
    binding->Attach();
    binding->Attach();
    EXPECT_EQ(panel->GetIncomingAmount(), 60);
    binding.Reset();
    EXPECT_EQ(panel->GetIncomingAmount(), 0);

    const auto kept = kol::MakeRef<ToolAccountPanelController::Binding>(*panel, 30u);
    kept->Attach();
    panel.reset();
    kept->GetPosition();
    kept->Detach(-1);
}

TEST_F(ToolAccountPanelControllerTest, AnAmountBeyondTheSignedRangeCountsAsTheLargest) {
    MakePanel();
    // The unsigned maximum is clamped to the largest signed value, and two attaches still total
    // that value instead of wrapping.
    const auto binding = kol::MakeRef<ToolAccountPanelController::Binding>(*panel, ~uint64_t{0});
    EXPECT_EQ(binding->GetAmount(), std::numeric_limits<int64_t>::max());
    binding->Attach();
    binding->Attach();
    EXPECT_EQ(panel->GetIncomingAmount(), std::numeric_limits<int64_t>::max());
    // The count runs to the far end of the range without overflowing on the
    // way; one frame moves at most 9.2e18.
    panel->Update(1.5f, true);
    EXPECT_LT(panel->GetShownBalance(), 0);
    panel->Update(1.5f, true);
    EXPECT_EQ(panel->GetShownBalance(), Account().GetAccount() - std::numeric_limits<int64_t>::max());
}

// Every refusal starts the effect, but only the first queues the popup, because it marks the
// tutorial as shown and later refusals find it so.
TEST_F(ToolAccountPanelControllerTest, EveryRefusalPlaysTheEffectAndThePopupComesOncePerPlayer) {
    MakePanel();
    panel->ResetToAccount();
    const auto refused = Find<kol::TParticleEmitter>("NotEnoughMoney");
    EXPECT_FALSE(refused->GetEmitter().IsEmitting());

    Refuse();
    EXPECT_TRUE(refused->GetEmitter().IsEmitting());
    ASSERT_EQ(host->popups.size(), 1u);
    const TutorialPopup& popup = *host->popups[0];
    EXPECT_EQ(popup.GetTutorialId(), kNoEnergy);
    // The arrow direction and the binding tie the hint to the balance text's centre, mapped into
    // window pixels.
    EXPECT_EQ(popup.GetDirection(), (ArrowDirection{-1, 1}));
    ASSERT_NE(popup.GetBinding(), nullptr);
    const auto bounds = Find<kol::TText>("BonusMoney")->GetBounds();
    const FloatPoint window =
        MapScreenPointToWindow(*screen, {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    EXPECT_FLOAT_EQ(popup.GetBinding()->GetPosition().x, window.x);
    EXPECT_FLOAT_EQ(popup.GetBinding()->GetPosition().y, window.y);
    // Above and to the right of the balance, at the graphics set's scale of 1.
    EXPECT_EQ(host->popups[0]->GetPlacement().translations[0], (FloatPoint{20.0f, -20.0f}));
    EXPECT_TRUE(bed.GetState().IsTutorialShown(kNoEnergy));

    refused->GetEmitter().SetEmitting(false);
    Refuse();
    EXPECT_TRUE(refused->GetEmitter().IsEmitting());
    EXPECT_EQ(host->popups.size(), 1u);
}

// With a graphics set scale of 1.5, the offset of 20, -20 becomes 30, -30.
TEST_F(ToolAccountPanelControllerTest, TheHintStandsOffTheBalanceByTheGraphicsSetsScale) {
    MakePanel();
    panel->ResetToAccount();
    kol::GraphicsSet larger;
    larger.name = "larger";
    larger.scale = 1.5f;
    kol::testing::SetCurrentGraphicsSet(larger);
    Refuse();
    ASSERT_EQ(host->popups.size(), 1u);
    EXPECT_EQ(host->popups[0]->GetPlacement().translations[0], (FloatPoint{30.0f, -30.0f}));
}

// Disabling tutorials stops the popup and leaves the shown list untouched, but the effect still
// plays.
TEST_F(ToolAccountPanelControllerTest, WithTutorialsOffARefusalOnlyPlaysTheEffect) {
    MakePanel();
    panel->ResetToAccount();
    bed.GetState().SetTutorialDisabled(true);
    Refuse();
    EXPECT_TRUE(Find<kol::TParticleEmitter>("NotEnoughMoney")->GetEmitter().IsEmitting());
    EXPECT_TRUE(host->popups.empty());
    EXPECT_FALSE(bed.GetState().GetShownTutorials().contains(kNoEnergy));
}

// The coin image of the account's coin level takes the old one's place in
// the panel's list.
TEST_F(ToolAccountPanelControllerTest, TheCoinImageFollowsTheCoinLevel) {
    MakePanel();
    const auto coinAt = [&](size_t index) {
        return dynamic_cast<kol::TImage*>(PanelList().GetObjects().at(index).Get());
    };
    // Counts every child named Coin to check that a swap replaces the image instead of adding a
    // second one.
    const auto findCoin = [&]() {
        const auto& objects = PanelList().GetObjects();
        size_t index = 0;
        size_t coins = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->GetId() == "Coin") {
                index = i;
                ++coins;
            }
        }
        EXPECT_EQ(coins, 1u);
        return index;
    };
    const size_t place = findCoin();
    ASSERT_NE(coinAt(place), nullptr);
    EXPECT_EQ(panel->GetShownCoin(), 0);
    EXPECT_EQ(coinAt(place)->GetPicture().spriteName, "coin_1");
    EXPECT_EQ(coinAt(place)->GetImageSprite().GetWidth(), 6);

    // Coin level 2 selects coin_3, one past the level, 8 pixels wide. An inactive update leaves
    // the shown coin at 0; only an active update makes the swap, and the new image keeps the old
    // one's place in the list.
    Account().SetCoin(2);
    panel->Update(0.0f, false);
    EXPECT_EQ(panel->GetShownCoin(), 0);
    panel->Update(0.0f, true);
    EXPECT_EQ(panel->GetShownCoin(), 2);
    EXPECT_EQ(findCoin(), place);
    EXPECT_EQ(coinAt(place)->GetPicture().spriteName, "coin_3");
    EXPECT_EQ(coinAt(place)->GetImageSprite().GetWidth(), 8);
}

// The timeline has 4 frames of 0.125 s, so it lasts 0.5 s. While elapsed time sits at the pay
// limit it stays at 0. One second past the limit, an update of 0.25 s moves it 2 frames, and ten
// more updates finish it. Setting elapsed time back to 0 rewinds it.
TEST_F(ToolAccountPanelControllerTest, TheLockRestsWhileBonusPaysAndPlaysOnceThePayTimeIsOver) {
    MakePanel();
    GameStateExtension& level = bed.GetState().GetExtension(kAdventure);
    ASSERT_NE(panel->GetLockAnimation(), nullptr);
    const kol::TimelineAnimation& lock = *panel->GetLockAnimation();
    // The time tool's gift moves the pay limit below the level's time.
    level.SetElapsedTime(level.GetTimeLimit());
    level.AddBonusTime(20.0f);
    const float limit = level.GetBonusPayLimit();
    ASSERT_LT(limit + 1.0f, level.GetTimeLimit());
    level.SetElapsedTime(limit);
    Frames(3, 0.1f);
    EXPECT_EQ(lock.GetPosition(), 0.0f);
    level.SetElapsedTime(limit + 1.0f);
    panel->Update(0.25f, true);
    EXPECT_FLOAT_EQ(lock.GetPosition(), 2.0f);
    Frames(10, 0.25f);
    EXPECT_TRUE(lock.IsFinished());
    level.SetElapsedTime(0.0f);
    panel->Update(0.1f, true);
    EXPECT_EQ(lock.GetPosition(), 0.0f);
    EXPECT_FALSE(lock.IsFinished());
}

// With equal shortest and longest pauses, the pause is always 0.5 s. After 0.4 s nothing happens,
// the next 0.1 s starts the twinkle, and the timer starts a new pause of 0.5 s.
TEST_F(ToolAccountPanelControllerTest, TheCoinTwinklesAfterEachPause) {
    MakePanel("<TwinkleDelayMin>0.5</TwinkleDelayMin><TwinkleDelayMax>0.5</TwinkleDelayMax>");
    const auto twinkle = Find<kol::TParticleEmitter>("CoinG");
    EXPECT_FALSE(twinkle->GetEmitter().IsEmitting());
    EXPECT_FLOAT_EQ(panel->GetTimeToNextTwinkle(), 0.5f);
    panel->Update(0.4f, true);
    EXPECT_FALSE(twinkle->GetEmitter().IsEmitting());
    panel->Update(0.1f, true);
    EXPECT_TRUE(twinkle->GetEmitter().IsEmitting());
    EXPECT_TRUE(twinkle->IsEnabled());
    EXPECT_FLOAT_EQ(panel->GetTimeToNextTwinkle(), 0.5f);
}

// Each update waits out exactly the current pause, so every one of the 20 twinkles draws a new
// pause that must lie between 2 and 3 seconds.
TEST_F(ToolAccountPanelControllerTest, TheTwinklePausesLieBetweenTheShortestAndTheLongest) {
    MakePanel("<TwinkleDelayMin>2</TwinkleDelayMin><TwinkleDelayMax>3</TwinkleDelayMax>");
    for (int n = 0; n < 20; ++n) {
        const float pause = panel->GetTimeToNextTwinkle();
        EXPECT_GE(pause, 2.0f);
        EXPECT_LE(pause, 3.0f);
        panel->Update(pause, true);
    }
}

// Each pass drops one child and expects construction to throw with that name; the last screen has
// no BonusAccount panel, and the error names the panel.
TEST_F(ToolAccountPanelControllerTest, EachMissingObjectIsNamedInTheError) {
    for (const char* name : {"BonusMoney", "CoinG", "NotEnoughMoney", "Coin", "TimeLock"}) {
        SCOPED_TRACE(name);
        bed.WriteScreens(LevelScreen("", PanelChildren({name})));
        screen = bed.MakeScreen("Level");
        RecordingTutorialHost tutorials(bed);
        const std::string message = kol::testing::ThrownMessage([&] {
            const ToolAccountPanelController made(*screen, tutorials, bed.GetStatePtr(), kAdventure);
        });
        EXPECT_NE(message.find("ObjectName = " + std::string(name)), std::string::npos) << message;
    }
    bed.WriteScreens("<Level><TPanel><Other><Width>10</Width><Height>10</Height></Other></TPanel></Level>");
    screen = bed.MakeScreen("Level");
    RecordingTutorialHost tutorials(bed);
    const std::string message = kol::testing::ThrownMessage(
        [&] { const ToolAccountPanelController made(*screen, tutorials, bed.GetStatePtr(), kAdventure); });
    EXPECT_NE(message.find("ObjectName = BonusAccount"), std::string::npos) << message;
}

// The tooltip covers the balance text's bounds only, five pixels outside either corner gives none.
// With no credits entry the text and header come back empty, and clearing the loader cache after
// writing the entry makes the next call read it.
TEST_F(ToolAccountPanelControllerTest, TheTooltipCoversTheBalanceText) {
    MakePanel();
    ASSERT_NE(panel->GetTooltipController(), nullptr);
    const auto bounds = Find<kol::TText>("BonusMoney")->GetBounds();
    EXPECT_TRUE(panel->HasTooltipAt({(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2}));
    EXPECT_FALSE(panel->HasTooltipAt({bounds.left - 5.0f, bounds.top}));
    EXPECT_FALSE(panel->HasTooltipAt({bounds.right + 5.0f, bounds.bottom}));

    std::string text = "?";
    std::string header = "?";
    panel->GetTooltipText({}, text, header);
    EXPECT_EQ(text, "");
    EXPECT_EQ(header, "");
    bed.GetEnvironment().GetData().WriteGameData(
        "xml/text_project.xml",
        "<Texts><GamefieldTooltips><credits><EN>Bonus money</EN></credits>"
        "</GamefieldTooltips></Texts>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    panel->GetTooltipText({}, text, header);
    EXPECT_EQ(text, "Bonus money");
}

}  // namespace
}  // namespace Ombrion
