/*
 * Tests ResourcePanelController by building a real level screen from data files the fixture
 * writes: bar and icon pictures, a two-second restock tone, tooltip texts, turning animations and
 * a project layout with the "Resources" panel. Each test sets resource amounts as shares of the
 * level's target through SetShare, then drives the controller with ResetProgress and Update time
 * steps and checks the shown fill, bar source rectangles, done marks, emitters, icon rotations,
 * sounds and tooltips. Helpers find objects recursively in screen_, which MakePanel replaces on
 * every call. The constructor's order matters: the data and language are set before the context is
 * made, and the layout is written before level 0 starts.
 */
#include "game/ui/ResourcePanelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/graphics/Graphic.h"
#include "engine/media/CadiSound.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/testing/TestArt.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/tests/PopupTestBed.h"
#include "game/ui/tests/UiTestObjects.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion {
namespace {

using kol::testing::ThrownMessage;

// The bar's source rectangle keeps this width and height; only its top moves, to 100 minus the
// filled rows.
constexpr int kBarWidth = 20;
constexpr int kBarHeight = 100;
// Wider than any numbered icon (41 to 47), so the minigame icon can be told apart by its width
// alone.
constexpr int kMinigameIconWidth = 60;
// A timeline ends a hair before its last frame.
constexpr float kTurnTolerance = 0.001f;

// The panel "Resources" at (100, 500), 300 x 150, on the screen
// "project/Screens/Level": bars 20 x 100 at x = 120, 200 and 280, y = 520;
// icons from the template at the panel's left edge, 20 below its top, 80
// apart; every other part a graphic or a counting emitter. The bubbles run
// from 0.5 and 0.8 of the target, the bars move half the target a second.
// The icons appear by a turn to 90 degrees over two seconds; their filled
// timeline turns them by 30 degrees in one second.
class ResourcePanelControllerTest : public ::testing::Test {
protected:
    // The test object types are registered first so the layout written below can name TTestGraphic
    // and TTestEmitter.
    ResourcePanelControllerTest() {
        testing::RegisterUiTestObjectTypes();
        const kol::testing::LoaderDataFolder& data = environment_.GetData();
        data.WriteFrameworkSettings("");
        kol::testing::WriteDataPicture(
            data, "gfx/bar", kol::testing::MakeFilledPicture(kBarWidth, kBarHeight, {40, 140, 220, 255}));
        // Each icon as wide as 40 and its number, so that the icon shown tells its picture.
        for (int number = 1; number <= 7; ++number) {
            // Widths 41 to 47 for icon_1 to icon_7; a check on the sprite width then tells which
            // picture the template picked.
            kol::testing::WriteDataPicture(
                data, "gfx/icon_" + std::to_string(number),
                kol::testing::MakeFilledPicture(40 + number, 48, {220, 60, 50, 255}));
        }
        kol::testing::WriteDataPicture(
            data, "gfx/icon_minigame",
            kol::testing::MakeFilledPicture(kMinigameIconWidth, 48, {90, 60, 200, 255}));
        // The "restock" event plays tone.wav; at two seconds the tone is still playing when
        // CountRestocks looks for it right after its action.
        data.WriteGameData("xml/sfx.xml", "<sfx><restock><File>tone.wav</File></restock></sfx>");
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 2.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        // "resources" is the tooltip of an ordinary board and "resources_minigame" that of a
        // minigame board.
        data.WriteGameData("xml/text_project.xml",
                           "<Texts><GamefieldTooltips><resources><EN>Collect them</EN></resources>"
                           "<resources_minigame><EN>Collect the crystals</EN></resources_minigame>"
                           "</GamefieldTooltips></Texts>");
        // The appear animation turns to 90 degrees over 2 s, 45 a second; the filled one turns 30
        // degrees over 1 s.
        data.WriteGameData("xml/animations.xml",
                           "<Animations><Match><ScreenName>development/Screens/MatchAnimations</ScreenName>" +
                               testing::TurningAnimation("symbol_appear_construction", 2, 90) +
                               testing::TurningAnimation("resource_filled", 1, 30) + "</Match></Animations>");
        // Picks the EN entries of the texts above.
        kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
        // The sound events are read when the context is made.
        context_ = environment_.CreateContext();
        // Starting level 0 gives the adventure a current board, whose symbols the tests read to
        // pick icons and positions.
        WriteLevel(kAllObjects);
        Adventure().StartLevel(0);
    }

    // Every object of both the ordinary and the minigame panel, so each test can check which ones
    // the controller shows or hides for the mode of the board.
    static constexpr const char* kAllObjects =
        "<TTestGraphic><ResourcesBack/><MinigameBack/><ResourceGlowMinigame/>"
        "<ResourceDone1/><ResourceDone2/><ResourceDone3/>"
        "<ResourceGlow1/><ResourceGlow2/><ResourceGlow3/></TTestGraphic>"
        "<TImage><ResourceProgress1><Source>gfx/bar</Source><Position>left+20,top+20</Position>"
        "</ResourceProgress1><ResourceProgress2><Source>gfx/bar</Source><Position>left+100,top+20</Position>"
        "</ResourceProgress2><ResourceProgress3><Source>gfx/bar</Source><Position>left+180,top+20</Position>"
        "</ResourceProgress3><MinigameProgress><Source>gfx/bar</Source><Position>left+40,top+30</Position>"
        "</MinigameProgress></TImage>"
        "<TTestEmitter><BubblesLow1/><BubblesHigh1/><Filled1/><BubblesLow2/><BubblesHigh2/><Filled2/>"
        "<BubblesLow3/><BubblesHigh3/><Filled3/><MinigameBubblesLow/><MinigameBubblesHigh/><MinigameFilled/>"
        "<MinigameResourceIconEffect/></TTestEmitter>";

    // The level screen with the panel of the objects.
    void WriteLevel(const std::string& objects) const {
        // Bubble thresholds are shares of the target; ProgressChangeSpeed 0.5 moves the shown fill
        // by half the target a second; icons start at the panel's left, 20 below its top, 80
        // apart.
        WriteProjectSettings(
            "<Screens><Level><TPanel><Resources><Position>100,500</Position><Width>300</Width>"
            "<Height>150</Height><Properties><BubblesLow>0.5</BubblesLow><BubblesHigh>0.8</BubblesHigh>"
            "<ProgressChangeSpeed>0.5</ProgressChangeSpeed></Properties>"
            "<ResourceIconSample><Source>gfx/icon_</Source><IconOffset>80</IconOffset>"
            "<Position>left,top+20</Position></ResourceIconSample>"
            "<MinigameResourceIcon><Source>gfx/icon_minigame</Source></MinigameResourceIcon>" +
            objects + "</Resources></TPanel></Level></Screens>");
    }
    // The cache is cleared so the next screen made reads the file just written rather than an
    // earlier copy.
    void WriteProjectSettings(const std::string& elements) const {
        environment_.GetData().WriteGameData("xml/project.xml", "<project>" + elements + "</project>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    // Each call makes a fresh screen from the level's description, so object states start anew.
    kol::RefCounterPtr<kol::TScreen> MakeScreen() const {
        return kol::MakeRef<kol::TScreen>(
            context_, kol::ScreenDescription::Find("project/Screens/Level", kol::ScreenKind::Screen, nullptr),
            kol::ProgressInfo());
    }
    // Replaces screen_, so every later Find, Object or Emitter looks in the new panel's screen.
    kol::RefCounterPtr<ResourcePanelController> MakePanel() {
        screen_ = MakeScreen();
        return kol::MakeRef<ResourcePanelController>(*screen_, state_);
    }

    GameStateAdventure& Adventure() const { return state_->GetAdventure(); }
    // The `true` flag reads the level's target; SetShare sets the collected amount to share times
    // target, so with a target of 0 every share gives 0.
    float Target(int index) const { return Adventure().GetResourceAmount(index, true); }
    void SetShare(int index, float share) const {
        Adventure().SetResourceAmount(index, share * Target(index));
    }

    template <typename T>
    T& Find(const std::string& id) const {
        kol::RefCounterPtr<T> object;
        // Searches nested children too, since the bars and emitters sit inside the panel.
        if (!screen_->GetObjects().FindObjectRecursive(id, object)) {
            // Records the failure and throws so the test stops instead of dereferencing an empty
            // pointer.
            ADD_FAILURE() << "no object " << id;
            throw std::runtime_error("missing test object " + id);
        }
        return *object;
    }
    kol::TObject& Object(const std::string& id) const { return Find<kol::TObject>(id); }
    testing::CountingEmitter& Emitter(const std::string& id) const {
        return *Find<testing::EmitterObject>(id).emitter;
    }
    // n counts from 1 as in the object ids, while the controller's indices count from 0.
    kol::IntRect BarSource(int n) const {
        return Find<kol::TSpriteBase>("ResourceProgress" + std::to_string(n)).GetSprite()->GetSourceRect();
    }
    float DoneAlpha(int n) const {
        return dynamic_cast<kol::CapableGraphic&>(*Object("ResourceDone" + std::to_string(n)).GetGraphic())
            .GetAlpha(kol::kCombinedComponent);
    }
    // Reads the rotation the turning animations drive on the icon's graphic.
    static float IconRotation(const ResourcePanelController& panel, int index) {
        return dynamic_cast<kol::CapableGraphic&>(*panel.GetIcon(index)->GetGraphic()).GetRotation(1);
    }
    // The ids in the order of the panel's children, used to check where the controller inserted
    // the icons.
    std::vector<std::string> PanelIds() const {
        std::vector<std::string> ids;
        for (const auto& object : Find<kol::TPanel>("Resources").GetChildList().GetObjects()) {
            ids.push_back(object->GetId());
        }
        return ids;
    }
    // How many "restock" sounds the action started: every one that plays is
    // stopped before the action, and the tone outlasts it.
    int CountRestocks(const std::function<void()>& action) const {
        kol::CadiSoundEngine& sounds = context_->GetSoundEngine();
        // Stopping first means any restock still playing from an earlier step is not counted
        // again.
        sounds.StopEvent("restock");
        action();
        std::vector<kol::RefCounterPtr<kol::CadiSound>> playing;
        sounds.FindSounds(kol::CadiSoundPredicateForEvent("restock"), playing);
        return static_cast<int>(playing.size());
    }

    // Declared before context_ so the data folder exists when the context is created from it.
    kol::testing::GameContextTestEnvironment environment_;
    kol::RefCounterPtr<kol::GameContext> context_;
    // Made with the fixture, before the constructor body starts the level on it.
    kol::RefCounterPtr<GameState> state_ = testing::MakeTestGameState();
    kol::RefCounterPtr<kol::TScreen> screen_;
};

// 0.5 s at half the target a second shows 0.25, so 25 of 100 rows and a top of 75; the real share
// of 2 already passes the target, so the mark, sound and Filled1 restart come on the first update.
TEST_F(ResourcePanelControllerTest, AnAmountPastTheTargetMovesTheBarAtItsSpeedButMarksItDoneAtOnce) {
    const auto panel = MakePanel();
    panel->ResetProgress();
    SetShare(0, 2.0f);
    const int restocks = CountRestocks([&] { panel->Update(0.5f); });

    EXPECT_FLOAT_EQ(panel->GetShownFill(0), 0.25f);
    EXPECT_EQ(BarSource(1), (kol::IntRect{0, 75, kBarWidth, kBarHeight}));
    EXPECT_EQ(restocks, 1);
    EXPECT_TRUE(panel->IsDoneMarked(0));
    EXPECT_TRUE(Object("ResourceDone1").IsEnabled());
    EXPECT_EQ(Emitter("Filled1").resets, 1);
    EXPECT_TRUE(Emitter("Filled1").emitting);
    EXPECT_FALSE(Emitter("Filled2").emitting);

    // The bar goes on to the share, past the full bar, and stops there.
    EXPECT_EQ(CountRestocks([&] {
                  // Seven more steps add 7 × 0.25 = 1.75, bringing the fill to exactly 2.0 without
                  // a second sound or restart.
                  for (int frame = 0; frame < 7; ++frame) {
                      panel->Update(0.5f);
                  }
              }),
              0);
    EXPECT_FLOAT_EQ(panel->GetShownFill(0), 2.0f);
    // Past a full bar the top stays at 0.
    EXPECT_EQ(BarSource(1), (kol::IntRect{0, 0, kBarWidth, kBarHeight}));
    EXPECT_EQ(Emitter("Filled1").resets, 1);
}

// From 0.8 down to 0.5: 0.4 s at 0.5 a second takes 0.2 off, giving 0.6; the next step would give
// 0.4 but stops on the share.
TEST_F(ResourcePanelControllerTest, TheBarMovesBackWhenTheAmountFallsAndStopsOnTheShare) {
    const auto panel = MakePanel();
    SetShare(1, 0.8f);
    panel->ResetProgress();
    SetShare(1, 0.5f);
    panel->Update(0.4f);
    EXPECT_FLOAT_EQ(panel->GetShownFill(1), 0.6f);
    panel->Update(0.4f);
    EXPECT_FLOAT_EQ(panel->GetShownFill(1), 0.5f);
    panel->Update(0.4f);
    EXPECT_FLOAT_EQ(panel->GetShownFill(1), 0.5f);
}

// The bar of 100 rows shows the floor of the share's rows, from below.
TEST_F(ResourcePanelControllerTest, TheBarShowsTheLowerPartOfItsPicture) {
    // 0.333 fills floor(33.3) = 33 rows, top 67; 0.999 fills 99, top 1; 1.5 is held at a full bar,
    // top 0.
    const struct {
        float share;
        int top;
    } cases[] = {{0.0f, 100}, {0.333f, 67}, {0.5f, 50}, {0.999f, 1}, {1.0f, 0}, {1.5f, 0}};
    const auto panel = MakePanel();
    for (const auto& c : cases) {
        SetShare(2, c.share);
        panel->ResetProgress();
        // A zero step only applies the fill that ResetProgress set to the sprite.
        panel->Update(0.0f);
        EXPECT_EQ(BarSource(3), (kol::IntRect{0, c.top, kBarWidth, kBarHeight})) << c.share;
    }
}

// The low bubbles run from 0.5 up to below 0.8 and the high ones from 0.8 on, both thresholds
// included; never both at once.
TEST_F(ResourcePanelControllerTest, TheBubblesFollowTheRealShareAcrossTheirThresholds) {
    const struct {
        float share;
        bool low;
        bool high;
    } cases[] = {{0.3f, false, false}, {0.5f, true, false}, {0.6f, true, false},
                 {0.8f, false, true},  {0.9f, false, true}, {1.2f, false, true}};
    const auto panel = MakePanel();
    panel->ResetProgress();
    for (const auto& c : cases) {
        SetShare(0, c.share);
        // The bar has not moved yet: the bubbles go by the collected share.
        panel->Update(0.0f);
        EXPECT_EQ(Emitter("BubblesLow1").emitting, c.low) << c.share;
        EXPECT_EQ(Emitter("BubblesHigh1").emitting, c.high) << c.share;
        EXPECT_FALSE(Emitter("BubblesLow2").emitting) << c.share;
    }
}

TEST_F(ResourcePanelControllerTest, RestockSoundsOncePerReachingOfTheTarget) {
    const auto panel = MakePanel();
    panel->ResetProgress();
    const auto step = [&](float share) {
        SetShare(1, share);
        return CountRestocks([&] { panel->Update(0.1f); });
    };
    EXPECT_EQ(step(0.9f), 0);
    EXPECT_EQ(step(1.0f), 1);
    EXPECT_EQ(step(1.5f), 0);
    EXPECT_EQ(step(1.0f), 0);
    // The amount fell below the target: the mark goes, and comes again with the sound.
    EXPECT_EQ(step(0.7f), 0);
    EXPECT_FALSE(panel->IsDoneMarked(1));
    EXPECT_FALSE(Object("ResourceDone2").IsEnabled());
    EXPECT_EQ(step(1.1f), 1);
    // Filled2 restarted once on each of the two reachings.
    EXPECT_EQ(Emitter("Filled2").resets, 2);
}

// The mark fades in at 2 a second: 0.1 s gives 0.2, 0.2 s more 0.6; while hidden it keeps 0.6;
// shown again, 0.1 s gives 0.8 and 0.5 s more stops at 1.0.
TEST_F(ResourcePanelControllerTest, TheDoneMarkFadesInOnceAndKeepsItsFadeWhileHidden) {
    const auto panel = MakePanel();
    panel->ResetProgress();
    EXPECT_FLOAT_EQ(DoneAlpha(1), 0.0f);
    panel->Update(0.1f);
    EXPECT_FALSE(Object("ResourceDone1").IsEnabled());
    EXPECT_FLOAT_EQ(DoneAlpha(1), 0.0f);
    SetShare(0, 1.0f);
    panel->Update(0.1f);
    EXPECT_FLOAT_EQ(DoneAlpha(1), 0.2f);
    panel->Update(0.2f);
    EXPECT_FLOAT_EQ(DoneAlpha(1), 0.6f);
    SetShare(0, 0.5f);
    panel->Update(0.2f);
    EXPECT_FALSE(Object("ResourceDone1").IsEnabled());
    EXPECT_FLOAT_EQ(DoneAlpha(1), 0.6f);
    SetShare(0, 1.0f);
    panel->Update(0.1f);
    EXPECT_TRUE(Object("ResourceDone1").IsEnabled());
    EXPECT_FLOAT_EQ(DoneAlpha(1), 0.8f);
    panel->Update(0.5f);
    EXPECT_FLOAT_EQ(DoneAlpha(1), 1.0f);
}

// Six one-second steps are more than the four the staggered appear animations take, so the first
// icon rests at 90 degrees.
TEST_F(ResourcePanelControllerTest, TheFilledTimelineRunsOnlyWhileTheTargetIsReached) {
    const auto panel = MakePanel();
    panel->ResetProgress();
    for (int frame = 0; frame < 6; ++frame) {
        panel->Update(1.0f);
    }
    ASSERT_NEAR(IconRotation(*panel, 0), 90.0f, kTurnTolerance);
    SetShare(0, 1.0f);
    // Half of the one-second filled timeline is 15 of its 30 degrees; a quarter more gives 22.5.
    panel->Update(0.5f);
    // The filled timeline started over from its first frame, which has no turn.
    EXPECT_NEAR(IconRotation(*panel, 0), 15.0f, kTurnTolerance);
    panel->Update(0.25f);
    EXPECT_NEAR(IconRotation(*panel, 0), 22.5f, kTurnTolerance);
    SetShare(0, 0.5f);
    // Below the target the timeline stops and the icon keeps its turn.
    panel->Update(0.25f);
    EXPECT_NEAR(IconRotation(*panel, 0), 22.5f, kTurnTolerance);
}

// Icon i starts its appear turn i seconds after the first, moving 45 degrees a second to 90, which
// gives the rows expected after each one-second step.
TEST_F(ResourcePanelControllerTest, TheIconsAppearOneAfterTheOther) {
    const auto panel = MakePanel();
    const std::vector<std::vector<float>> turns = {
        {45.0f, 0.0f, 0.0f}, {90.0f, 45.0f, 0.0f}, {90.0f, 90.0f, 45.0f}, {90.0f, 90.0f, 90.0f}};
    for (const std::vector<float>& expected : turns) {
        panel->Update(1.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(IconRotation(*panel, i), expected[static_cast<size_t>(i)], kTurnTolerance) << i;
        }
    }
}

// The ordinary board shows its three bars, marks and emitters and hides every minigame object and
// the glows.
TEST_F(ResourcePanelControllerTest, AnOrdinaryBoardShowsThreeBarsWithTheIconsUnderTheBubbles) {
    const auto panel = MakePanel();
    EXPECT_FALSE(panel->IsMinigame());
    ASSERT_EQ(panel->GetResourceCount(), 3);
    // The done marks are shown, fully transparent, until the first frame hides those not reached.
    for (const char* id : {"ResourcesBack", "ResourceProgress1", "ResourceProgress3", "ResourceDone2",
                           "BubblesLow1", "BubblesHigh3", "Filled2"}) {
        EXPECT_TRUE(Object(id).IsEnabled()) << id;
    }
    EXPECT_FLOAT_EQ(DoneAlpha(2), 0.0f);
    for (const char* id : {"MinigameBack", "MinigameProgress", "MinigameBubblesLow", "ResourceGlow1",
                           "ResourceGlowMinigame", "MinigameResourceIconEffect", "MinigameFilled"}) {
        EXPECT_FALSE(Object(id).IsEnabled()) << id;
    }
    const std::vector<SymbolCode>& symbols = Adventure().GetCurrentRecord().board->GetSymbols();
    for (int i = 0; i < 3; ++i) {
        // The expected widths mean the template picks the picture numbered by the symbol code less
        // 99.
        EXPECT_EQ(panel->GetIcon(i)->GetSprite()->GetWidth(), 40 + symbols[static_cast<size_t>(i)] - 99) << i;
    }
    const std::vector<std::string> ids = PanelIds();
    const auto firstBubbles = std::find(ids.begin(), ids.end(), "BubblesLow1");
    ASSERT_NE(firstBubbles, ids.end());
    // The three icons are inserted right before BubblesLow1, so the bubbles draw over them.
    EXPECT_EQ(std::vector<std::string>(firstBubbles - 3, firstBubbles),
              (std::vector<std::string>(3, "ResourceIconSample")));
}

// Icon i sits at the panel's left, 100 + 80 × i, and at 500 + 20 = 520; the board's fourth and
// fifth symbols and Stone have no bar.
TEST_F(ResourcePanelControllerTest, GivesTheIconPositionOfTheBoardsResourceSymbolsOnly) {
    const auto panel = MakePanel();
    const std::vector<SymbolCode>& symbols = Adventure().GetCurrentRecord().board->GetSymbols();
    const struct {
        SymbolCode symbol;
        bool found;
        kol::FloatPoint position;
    } cases[] = {{symbols[0], true, {100.0f, 520.0f}},
                 {symbols[1], true, {180.0f, 520.0f}},
                 {symbols[2], true, {260.0f, 520.0f}},
                 {symbols[3], false, {}},
                 {symbols[4], false, {}},
                 {Symbol::Stone, false, {}}};
    for (const auto& c : cases) {
        // Preset to -1 so a found case must write the position.
        kol::FloatPoint position{-1.0f, -1.0f};
        EXPECT_EQ(panel->GetIconPosition(c.symbol, position), c.found) << c.symbol;
        if (c.found) {
            EXPECT_EQ(position, c.position) << c.symbol;
        }
    }
}

// The binding tracks the third icon's placement: lifting its translation by 40 lowers y and leaves
// x alone.
TEST_F(ResourcePanelControllerTest, ABindingFollowsTheLastIcon) {
    const auto panel = MakePanel();
    const kol::RefCounterPtr<UIBinding> binding = panel->MakeBinding();
    ASSERT_TRUE(binding);
    const kol::FloatPoint before = binding->GetPosition();
    panel->GetIcon(2)->GetGraphic()->GetPlacement().translations[1] = {0.0f, -40.0f};
    EXPECT_FLOAT_EQ(binding->GetPosition().x, before.x);
    EXPECT_LT(binding->GetPosition().y, before.y);
}

// The layout's distances are in the pixels of a graphics set of scale 1.
TEST_F(ResourcePanelControllerTest, TheIconsAreSpacedByTheGraphicsSetsScale) {
    // At scale 1.5 the panel's origin becomes (150, 750), the second icon's offset 80 becomes 120
    // and the drop of 20 becomes 30.
    kol::testing::SetCurrentGraphicsSetScale(1.5f);
    const auto panel = MakePanel();
    const SymbolCode second = Adventure().GetCurrentRecord().board->GetSymbols()[1];
    kol::FloatPoint position;
    ASSERT_TRUE(panel->GetIconPosition(second, position));
    EXPECT_EQ(position, (kol::FloatPoint{150.0f + 120.0f, 750.0f + 30.0f}));
}

TEST_F(ResourcePanelControllerTest, TheFormFactorM2ShowsNoTooltips) {
    kol::testing::SetCurrentFormFactor("M2");
    const bool tooltipsOnM2 = MakePanel()->GetTooltipController() != nullptr;
    // The form factor goes back to PC before the second panel, which must then have a tooltip
    // controller.
    kol::testing::SetCurrentFormFactor("PC");
    EXPECT_FALSE(tooltipsOnM2);
    EXPECT_NE(MakePanel()->GetTooltipController(), nullptr);
}

// ResetProgress shows the shares at once; a target reached here is marked without the restock
// sound or a Filled2 restart, even on the next update.
TEST_F(ResourcePanelControllerTest, ResetProgressShowsTheSharesAtOnceWithoutSound) {
    const auto panel = MakePanel();
    SetShare(0, 0.5f);
    SetShare(1, 1.0f);
    panel->ResetProgress();
    EXPECT_FLOAT_EQ(panel->GetShownFill(0), 0.5f);
    EXPECT_FLOAT_EQ(panel->GetShownFill(1), 1.0f);
    EXPECT_FLOAT_EQ(panel->GetShownFill(2), 0.0f);
    EXPECT_FALSE(panel->IsDoneMarked(0));
    EXPECT_TRUE(panel->IsDoneMarked(1));
    EXPECT_EQ(CountRestocks([&] { panel->Update(0.1f); }), 0);
    EXPECT_TRUE(Object("ResourceDone2").IsEnabled());
    EXPECT_EQ(Emitter("Filled2").resets, 0);
}

// Without a goal the bar is full and done: no share of nothing is taken.
TEST_F(ResourcePanelControllerTest, ATargetOfZeroShowsTheBarFullAndDone) {
    // Clearing the tuning's amounts leaves the level a target of 0, which the controller shows as
    // a full, done bar with no sound.
    const kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
    tuning->adventure.levelResAmount.clear();
    tuning->adventure.levelTime.clear();
    state_ = testing::MakeTestGameState(tuning);
    Adventure().StartLevel(0);
    ASSERT_EQ(Target(0), 0.0f);
    const auto panel = MakePanel();
    panel->ResetProgress();
    EXPECT_EQ(CountRestocks([&] { panel->Update(0.5f); }), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(std::isnan(panel->GetShownFill(i))) << i;
        EXPECT_FLOAT_EQ(panel->GetShownFill(i), 1.0f) << i;
        EXPECT_TRUE(panel->IsDoneMarked(i)) << i;
    }
    EXPECT_EQ(BarSource(2), (kol::IntRect{0, 0, kBarWidth, kBarHeight}));
    EXPECT_TRUE(Object("ResourceDone3").IsEnabled());
}

// The minigame board has one bar with the 60-wide minigame icon; its effect emitter is restarted
// once when the panel is made.
TEST_F(ResourcePanelControllerTest, AMinigameBoardHasOneBarAndItsOwnTooltip) {
    Adventure().SetMinigameActive(true);
    Adventure().StartMinigame(1);
    const auto panel = MakePanel();
    EXPECT_TRUE(panel->IsMinigame());
    ASSERT_EQ(panel->GetResourceCount(), 1);
    for (const char* id : {"MinigameBack", "MinigameProgress", "MinigameBubblesLow", "MinigameBubblesHigh",
                           "MinigameResourceIconEffect"}) {
        EXPECT_TRUE(Object(id).IsEnabled()) << id;
    }
    for (const char* id : {"ResourcesBack", "ResourceProgress1", "ResourceDone1", "BubblesLow1", "Filled1",
                           "MinigameFilled", "ResourceGlowMinigame"}) {
        EXPECT_FALSE(Object(id).IsEnabled()) << id;
    }
    EXPECT_EQ(panel->GetIcon(0)->GetSprite()->GetWidth(), kMinigameIconWidth);
    EXPECT_EQ(Emitter("MinigameResourceIconEffect").resets, 1);
    // The icon and its effect stand before the bubbles.
    const std::vector<std::string> ids = PanelIds();
    const auto bubbles = std::find(ids.begin(), ids.end(), "MinigameBubblesLow");
    // The icon and its effect must stand just before the minigame bubbles.
    ASSERT_GE(bubbles - ids.begin(), 2);
    EXPECT_EQ(*(bubbles - 2), "MinigameResourceIcon");
    EXPECT_EQ(*(bubbles - 1), "MinigameResourceIconEffect");

    const float target = Adventure().GetResourceAmount(0, true);
    // Collecting 0.9 of the target crosses the high threshold of 0.8.
    Adventure().OnSymbolCollected(GameStateAdventure::kMinigameGoalSymbol, target * 0.9f);
    panel->Update(0.0f);
    EXPECT_TRUE(Emitter("MinigameBubblesHigh").emitting);
    EXPECT_EQ(CountRestocks([&] {
                  // The last 0.1 reaches the target and starts exactly one restock.
                  Adventure().OnSymbolCollected(GameStateAdventure::kMinigameGoalSymbol, target * 0.1f);
                  panel->Update(0.1f);
              }),
              1);
    kol::FloatPoint position;
    EXPECT_TRUE(panel->GetIconPosition(GameStateAdventure::kMinigameGoalSymbol, position));

    // Preset to "?" so the test sees that both strings are written, the header as empty.
    std::string text = "?";
    std::string header = "?";
    panel->GetTooltipText({}, text, header);
    EXPECT_EQ(text, "Collect the crystals");
    EXPECT_EQ(header, "");
}

// The bars span x 120 to 280 + 20 = 300 and y 520 to 620; the right and bottom edges are not
// inside, 299 and 619 are.
TEST_F(ResourcePanelControllerTest, NoTooltipBeforeTheRectangleIsComputed) {
    const auto panel = MakePanel();
    ASSERT_NE(panel->GetTooltipController(), nullptr);
    // The bars cover x 120 to 300 and y 520 to 620.
    EXPECT_FALSE(panel->HasTooltipAt({150.0f, 560.0f}));
    panel->ComputeTooltipRect();
    const struct {
        kol::FloatPoint point;
        bool inside;
    } cases[] = {{{150.0f, 560.0f}, true},  {{120.0f, 520.0f}, true},  {{299.0f, 619.0f}, true},
                 {{119.0f, 560.0f}, false}, {{150.0f, 621.0f}, false}, {{310.0f, 560.0f}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(panel->HasTooltipAt(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    std::string text;
    std::string header;
    panel->GetTooltipText({150.0f, 560.0f}, text, header);
    EXPECT_EQ(text, "Collect them");
}

TEST_F(ResourcePanelControllerTest, AMissingTooltipTextIsEmpty) {
    // Texts without the tooltip entry leave the tooltip text empty rather than failing.
    environment_.GetData().WriteGameData("xml/text_project.xml", "<Texts/>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    const auto panel = MakePanel();
    std::string text = "?";
    std::string header = "?";
    panel->GetTooltipText({}, text, header);
    EXPECT_EQ(text, "");
}

// A missing object is reported by name; each case lacks the object named, the first in the
// controller's order that is absent.
TEST_F(ResourcePanelControllerTest, MissingRequiredObjectsRaiseTheObjectNotFoundError) {
    const struct {
        std::string objects;
        bool minigame;
        std::string missing;
    } cases[] = {
        {"<TImage><ResourceProgress1><Source>gfx/bar</Source></ResourceProgress1></TImage>"
         "<TTestGraphic><ResourceDone1/></TTestGraphic>",
         false, "ResourceProgress2"},
        {"<TImage><ResourceProgress1><Source>gfx/bar</Source></ResourceProgress1>"
         "<ResourceProgress2><Source>gfx/bar</Source></ResourceProgress2>"
         "<ResourceProgress3><Source>gfx/bar</Source></ResourceProgress3></TImage>"
         "<TTestGraphic><ResourceDone1/><ResourceDone2/></TTestGraphic>",
         false, "ResourceDone3"},
        // A bar must be an image whose source rectangle can be cut.
        {"<TTestGraphic><MinigameProgress/></TTestGraphic>", true, "MinigameProgress"},
    };
    for (const auto& c : cases) {
        // The minigame state stays set for the cases after this one.
        if (c.minigame) {
            Adventure().SetMinigameActive(true);
            Adventure().StartMinigame(1);
        }
        WriteLevel(c.objects);
        const std::string message = ThrownMessage([&] { MakePanel(); });
        EXPECT_NE(message.find("T-object was not found"), std::string::npos) << message;
        EXPECT_NE(message.find("ObjectName = " + c.missing + " "), std::string::npos) << message;
    }

    // A level without the Resources panel fails on the panel itself.
    WriteProjectSettings("<Screens><Level><TTestGraphic><Other/></TTestGraphic></Level></Screens>");
    EXPECT_NE(ThrownMessage([&] { MakePanel(); }).find("ObjectName = Resources "), std::string::npos);
}

// Without the icon template the ordinary panel has no bars: the back stays shown, the done mark is
// hidden, and updates, tooltip, binding and icon positions do nothing.
TEST_F(ResourcePanelControllerTest, WithoutAnIconTemplateTheOrdinaryPanelHasNoBars) {
    WriteProjectSettings(
        "<Screens><Level><TPanel><Resources><TTestGraphic><ResourcesBack/><ResourceDone1/></TTestGraphic>"
        "</Resources></TPanel></Level></Screens>");
    const auto panel = MakePanel();
    EXPECT_EQ(panel->GetResourceCount(), 0);
    EXPECT_TRUE(Object("ResourcesBack").IsEnabled());
    EXPECT_FALSE(Object("ResourceDone1").IsEnabled());
    panel->ResetProgress();
    panel->Update(0.5f);
    panel->ComputeTooltipRect();
    EXPECT_FALSE(panel->HasTooltipAt({0.0f, 0.0f}));
    EXPECT_FALSE(panel->MakeBinding());
    kol::FloatPoint position;
    EXPECT_FALSE(panel->GetIconPosition(Adventure().GetCurrentRecord().board->GetSymbols()[0], position));
}

// Making the controller adds three icons to the panel and releasing it removes them, so the
// screen's children match those before.
TEST_F(ResourcePanelControllerTest, ThePanelTakesItsIconsAwayWhenItGoes) {
    screen_ = MakeScreen();
    const std::vector<std::string> before = PanelIds();
    kol::RefCounterPtr<ResourcePanelController> panel =
        kol::MakeRef<ResourcePanelController>(*screen_, state_);
    EXPECT_EQ(PanelIds().size(), before.size() + 3);
    const kol::RefCounterPtr<UIBinding> binding = panel->MakeBinding();
    panel.Reset();
    EXPECT_EQ(PanelIds(), before);
    // A binding handed out keeps its icon.
    binding->GetPosition();
    // A new panel for the next board finds the screen as the first found it.
    panel = kol::MakeRef<ResourcePanelController>(*screen_, state_);
    EXPECT_EQ(PanelIds().size(), before.size() + 3);
}

}  // namespace
}  // namespace Ombrion
