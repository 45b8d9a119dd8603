// Checks the data the build lays out beside the game against what the
// board's drawers look up while a level is played: the match screen's
// templates with their types, the board's timeline animations with the
// particle effects and sounds their effect tracks name, and the sections of
// the build-up and take-down. A name missing here would only show in the
// middle of a game, as an exception or as an animation that silently does
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteAni.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallAnimation.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/cells/CellDrawerFrameFade.h"
#include "game/board/cells/CellDrawerSwapBalls.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/PlainBoardStyler.h"
#include "game/board/tools/ToolBoltDrawer.h"
#include "game/board/tools/ToolBreakmanyDrawer.h"
#include "game/board/tools/ToolBreaktileDrawer.h"
#include "game/board/tools/ToolCrownDrawer.h"
#include "game/board/tools/ToolMeteorDrawer.h"
#include "game/board/tools/ToolSlingshotDrawer.h"
#include "game/board/tools/ToolStrike.h"
#include "game/board/tools/ToolWaveDrawer.h"
#include "game/rules/MatchList.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Longer than any effect or animation of the board may take.
constexpr float kLongestEffect = 10.0f;

// The emitters that the board's drawers copy and switch off themselves: they
// emit for as long as the drawer wants. The crown's trails end at the board's
// edge, the bolt's marks and links at its strike.
const std::vector<std::string> kSteadyEmitters{
    "Help",           "MinigameSymbol",   "M4JokerSymbol",  "M5JokerSymbol",
    "StoneSymbol",    "SymbolMoveTrail",  "FrameAppears",   "M4JokerTrail",
    "M5JokerTrail",   "RemainingTiles",   "MinigameMarker", "ToolCrownTrail",
    "ToolBoltMarker", "ToolBoltMarkerUp", "ToolBoltLink1",  "ToolBoltLink1Up",
    "ToolBoltLink2",  "ToolBoltLink2Up",  "ToolWave1",      "ToolWave2"};
// The emitters that play once when a drawer starts them and must end by
// themselves, or the drawer that waits for them never ends.
const std::vector<std::string> kBurstEmitters{
    "LevelSolved",   "SymbolDestroy",   "BlockGlow",       "TileGlow",       "Twinkle",
    "ToolCrown",     "ToolBreaktile",   "ToolBreaktileUp", "ToolBreakmany",  "ToolBreakmanyUp",
    "ToolBoltStart", "ToolBoltStartUp", "ToolBigMeteor",   "ToolSmallMeteor"};
// The sound events of the tools panel and of the tools that strike the board.
const std::vector<std::string> kToolSounds{
    "tool_activate",     "tool_inactive",      "tool_disabled",  "tool_1_normal",  "tool_1_upgrade",
    "tool_2_zen_normal", "tool_2_zen_upgrade", "tool_3_normal",  "tool_3_upgrade", "tool_4_normal",
    "tool_4_upgrade",    "tool_6_normal",      "tool_6_upgrade", "dead_res1",      "dead_res2",
    "dead_res3",         "dead_res4",          "tool_7_normal",  "tool_7_upgrade", "tool_8_move",
    "tool_8_normal",     "tool_8_upgrade"};

// The effect records of an animation, as its effect track plays them.
class RecordingEffect : public kol::TimelineEffect {
public:
    void PlayEffects(const std::vector<kol::EffectRecord>& records) override {
        played.insert(played.end(), records.begin(), records.end());
    }
    std::vector<kol::EffectRecord> played;
};

class ShippedBoardDataTest : public ::testing::Test {
protected:
    void SetUp() override { BuildScreen(); }
    void BuildScreen() {
        screen_.Reset();
        logic_ =
            kol::MakeRef<MatchLogic>(testing::LoadPlayingField("picture_level.xml"), true, true, random_);
        screen_ = kol::MakeRef<MatchScreen>(logic_, bed_.GetContextPtr(), kol::ProgressInfo(), styler_);
    }
    // The cell nearest the board's middle, by rows, that a tool may hit.
    CellPosition FindToolTarget() const {
        const Field& field = logic_->GetField();
        const CellPosition middle{field.GetWidth() / 2, field.GetHeight() / 2};
        for (int32_t reach = 0; reach < field.GetWidth() + field.GetHeight(); ++reach) {
            for (int32_t y = middle.y - reach; y <= middle.y + reach; ++y) {
                for (int32_t x = middle.x - reach; x <= middle.x + reach; ++x) {
                    if (IsToolTarget(field, {x, y})) {
                        return {x, y};
                    }
                }
            }
        }
        ADD_FAILURE() << "no cell a tool may hit";
        return middle;
    }
    void TearDown() override { screen_.Reset(); }

    kol::RefCounterPtr<kol::TParticleEmitter> FindEmitter(const std::string& name) const {
        kol::RefCounterPtr<kol::TParticleEmitter> emitter;
        screen_->GetObjects().FindObjectRecursive(name, emitter);
        return emitter;
    }
    // True once a started copy of the emitter has played out within the time.
    bool PlaysOut(const kol::TParticleEmitter& pattern) const {
        const auto copy = kol::MakeRef<kol::TParticleEmitter>(pattern);
        copy->SetParentLink(nullptr);
        copy->SetEnabled(true);
        copy->GetEmitter().Restart();
        for (float elapsed = 0.0f; elapsed < kLongestEffect; elapsed += kFrame) {
            copy->Update(kFrame);
            if (!copy->GetEmitter().IsPlaying()) {
                return true;
            }
        }
        return false;
    }
    bool IsSoundEvent(const std::string& name) const {
        return screen_->GetContext().GetSoundEngine().GetLibrary().IsEventDefined(name);
    }
    std::vector<std::string> GetBoardAnimationNames() const {
        std::vector<std::string> names;
        const kol::XmlNode& entry = screen_->GetFieldDrawContext().GetAnimationLibrary().GetEntry();
        for (kol::RefCounterPtr<kol::XmlNode> child = entry.GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            if (child->GetName() == "Animation") {
                names.push_back(child->GetString("Name"));
            }
        }
        return names;
    }
    std::vector<float> GetBorderAlphas() const {
        std::vector<float> alphas;
        for (const kol::RefCounterPtr<CellDrawer>& drawer :
             screen_->GetFieldDrawer().GetLayer(CellDrawerBorder::kFieldLayer)) {
            if (auto* border = dynamic_cast<CellDrawerBorder*>(drawer.Get())) {
                alphas.push_back(border->GetSprite().GetAlpha(0));
            }
        }
        return alphas;
    }
    // Updates the drawer until it ends; the seconds it ran, or -1 when it
    // was still running after the longest time.
    static float RunToItsEnd(CellDrawer& drawer) {
        for (float elapsed = 0.0f; elapsed < kLongestEffect; elapsed += kFrame) {
            if (!drawer.Update(kFrame)) {
                return elapsed + kFrame;
            }
        }
        return -1.0f;
    }
    // The images the build-up animates: every ball's and every tile's.
    std::vector<kol::CapableGraphic*> GetAnimatedImages() const {
        std::vector<kol::CapableGraphic*> images;
        const FieldDrawer& field = screen_->GetFieldDrawer();
        for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(CellDrawerSymbol::kFieldLayer)) {
            const auto* ball = dynamic_cast<const CellDrawerBall*>(drawer.Get());
            if (ball != nullptr && ball->GetSymbolImage()) {
                images.push_back(ball->GetSymbolImage().Get());
            }
        }
        for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(CellDrawerTile::kFieldLayer)) {
            if (auto* tile = dynamic_cast<CellDrawerTile*>(drawer.Get())) {
                images.push_back(&tile->GetImage());
            }
        }
        return images;
    }
    kol::RefCounterPtr<kol::SettingsNode> GetSection(const std::string& name) const {
        return screen_->GetPropertiesNode()->GetChildRequired(name);
    }

    testing::ShippedPanelBed bed_{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::Recording};
    kol::RandomGenerator random_{7};
    PlainBoardStyler styler_;
    kol::RefCounterPtr<MatchLogic> logic_;
    kol::RefCounterPtr<MatchScreen> screen_;
};

TEST_F(ShippedBoardDataTest, TheTemplatesTheDrawersCopyAreThereWithTheirTypes) {
    const kol::TObjectList& objects = screen_->GetObjects();
    for (const char* name : {"Tile0", "Tile1", "Tile2", "Tile3", "TileMarker", "MinigameMarker"}) {
        kol::RefCounterPtr<kol::TImage> image;
        EXPECT_TRUE(objects.FindObjectRecursive(name, image)) << "image " << name;
    }
    for (const char* name : {"Chain1In", "Chain2In", "Chain1Out", "Chain2Out", "Block"}) {
        kol::RefCounterPtr<kol::TSpriteAni> animation;
        EXPECT_TRUE(objects.FindObjectRecursive(name, animation)) << "sprite animation " << name;
    }
    for (const std::vector<std::string>* names : {&kSteadyEmitters, &kBurstEmitters}) {
        for (const std::string& name : *names) {
            EXPECT_TRUE(FindEmitter(name)) << "particle emitter " << name;
        }
    }
}

TEST_F(ShippedBoardDataTest, EmittersThatPlayOnceEndByThemselvesAndSteadyOnesKeepPlaying) {
    for (const std::string& name : kBurstEmitters) {
        const kol::RefCounterPtr<kol::TParticleEmitter> emitter = FindEmitter(name);
        ASSERT_TRUE(emitter) << name;
        EXPECT_TRUE(PlaysOut(*emitter)) << name << " still plays after " << kLongestEffect << " s";
    }
    for (const std::string& name : kSteadyEmitters) {
        const kol::RefCounterPtr<kol::TParticleEmitter> emitter = FindEmitter(name);
        ASSERT_TRUE(emitter) << name;
        EXPECT_FALSE(PlaysOut(*emitter)) << name << " stopped by itself";
    }
}

// Every board animation plays to its end, and each effect its track names
// is an emitter of the screen that ends by itself or a sound event.
TEST_F(ShippedBoardDataTest, EveryBoardAnimationPlaysItsEffectsFromTheScreensEmittersAndSoundEvents) {
    const std::vector<std::string> names = GetBoardAnimationNames();
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(
            kol::MakeRef<kol::DummyCapableGraphic>(), nullptr);
        const auto effect = kol::MakeRef<RecordingEffect>();
        kol::RefCounterPtr<kol::TimelineAnimation> animation;
        ASSERT_TRUE(sprite->CreateAnimation(screen_->GetFieldDrawContext().GetAnimationLibrary(), name,
                                            effect, animation));
        float elapsed = 0.0f;
        for (; elapsed < kLongestEffect && !animation->IsFinished(); elapsed += kFrame) {
            animation->Update(kFrame * animation->GetSpeedFactor());
        }
        EXPECT_TRUE(animation->IsFinished());
        for (const kol::EffectRecord& record : effect->played) {
            if (record.type == kol::EffectRecord::kSound) {
                const std::string event = record.name.starts_with("~") ? record.name.substr(1) : record.name;
                EXPECT_TRUE(IsSoundEvent(event)) << "sound " << event;
                continue;
            }
            const kol::RefCounterPtr<kol::TParticleEmitter> emitter = FindEmitter(record.name);
            ASSERT_TRUE(emitter) << "particle effect " << record.name;
            EXPECT_TRUE(PlaysOut(*emitter)) << "particle effect " << record.name << " never ends";
        }
    }
}

struct SectionCase {
    const char* name;
    int32_t kind;
    bool appear;
};

// Each section builds the board up or takes it down with animations that
// exist, within its duration, and leaves the frame shown or gone.
TEST_F(ShippedBoardDataTest, EachBuildUpAndTakeDownSectionPlaysWithinItsDurationAndLeavesTheFrameRight) {
    const SectionCase cases[] = {
        {"FieldAppears", kFieldAppear, true},
        {"MinigameFieldAppears", kFieldAppear, true},
        {"FieldSolvedDisappears", kFieldSolvedDisappear, false},
        {"FieldLostDisappears", kFieldLostDisappear, false},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const kol::RefCounterPtr<kol::SettingsNode> section = GetSection(c.name);
        const float duration = section->GetFloat("Duration", 0.0f);
        ASSERT_GT(duration, 0.0f);
        EXPECT_TRUE(IsSoundEvent(section->GetString("Sound")));

        const auto field =
            kol::MakeRef<CellDrawerConstructField>(screen_->GetFieldDrawContextPtr(), c.kind, section);
        EXPECT_EQ(field->IsAppearing(), c.appear);
        ASSERT_FALSE(field->GetRecords().empty());
        for (const CellDrawerConstructField::CellRecord& record : field->GetRecords()) {
            ASSERT_TRUE(record.first && record.second) << "cell " << record.cell.x << ", " << record.cell.y;
        }
        const float ran = RunToItsEnd(*field);
        EXPECT_GT(ran, 0.0f);
        EXPECT_LE(ran, duration + kFrame);
        // Built up, every image stands in its place at its size; taken down, none shows.
        const std::vector<kol::CapableGraphic*> images = GetAnimatedImages();
        ASSERT_FALSE(images.empty());
        for (const kol::CapableGraphic* image : images) {
            const kol::FloatPoint offset = image->GetPlacement().positions[1];
            if (c.appear) {
                EXPECT_NEAR(offset.x, 0.0f, 0.01f);
                EXPECT_NEAR(offset.y, 0.0f, 0.01f);
                EXPECT_NEAR(image->GetScale(1).x, 1.0f, 0.01f);
                EXPECT_NEAR(image->GetRotation(1), 0.0f, 0.01f);
            }
            EXPECT_NEAR(image->GetAlpha(1), c.appear ? 1.0f : 0.0f, 0.01f);
        }

        kol::RefCounterPtr<CellDrawer> frame;
        if (c.appear) {
            frame = kol::MakeRef<CellDrawerFrameContour>(section, screen_->GetFieldDrawContextPtr());
        } else {
            frame = kol::MakeRef<CellDrawerFrameFade>(section, screen_->GetFieldDrawContextPtr());
        }
        EXPECT_GT(RunToItsEnd(*frame), 0.0f);
        const std::vector<float> alphas = GetBorderAlphas();
        ASSERT_FALSE(alphas.empty());
        for (const float alpha : alphas) {
            EXPECT_EQ(alpha, c.appear ? 1.0f : 0.0f);
        }
    }
}

TEST_F(ShippedBoardDataTest, TheToolsSoundEventsAreThere) {
    for (const std::string& event : kToolSounds) {
        EXPECT_TRUE(IsSoundEvent(event)) << event;
    }
}

// The hammer's blow moves the balls around it, which then stand in their
// places as before, within half a second.
TEST_F(ShippedBoardDataTest, TheBlastWaveShakesABallAndLeavesItAtRest) {
    kol::RefCounterPtr<CellDrawerBall> ball;
    ASSERT_TRUE(FindBallDrawer(screen_->GetFieldDrawer(), FindToolTarget(), ball));
    const auto shake = kol::MakeRef<CellDrawerBallAnimation>(*ball, screen_->GetFieldDrawContextPtr(),
                                                             ToolBreaktileDrawer::kBlastWaveAnimation, false);
    ASSERT_TRUE(shake->GetAnimation());
    const kol::CapableGraphic& image = *ball->GetSymbolImage();
    float farthestShift = 0.0f;
    float widestTurn = 0.0f;
    float ran = 0.0f;
    for (; ran < kLongestEffect && shake->Update(kFrame); ran += kFrame) {
        const kol::FloatPoint offset = image.GetPlacement().positions[1];
        farthestShift = std::max({farthestShift, std::abs(offset.x), std::abs(offset.y)});
        widestTurn = std::max(widestTurn, std::abs(image.GetRotation(1)));
    }
    EXPECT_GE(farthestShift, 2.0f);
    EXPECT_GE(widestTurn, 3.0f);
    EXPECT_LE(ran, 0.5f);
    const kol::FloatPoint offset = image.GetPlacement().positions[1];
    EXPECT_NEAR(offset.x, 0.0f, 0.01f);
    EXPECT_NEAR(offset.y, 0.0f, 0.01f);
    EXPECT_NEAR(image.GetScale(1).x, 1.0f, 0.01f);
    EXPECT_NEAR(image.GetScale(1).y, 1.0f, 0.01f);
    EXPECT_NEAR(image.GetRotation(1), 0.0f, 0.01f);
    EXPECT_NEAR(image.GetAlpha(1), 1.0f, 0.01f);
}

// Each tool that strikes cells, dropped on the shipped board with the shipped
// tuning and effects, strikes what it reaches and ends within three seconds:
// no tuning the drawer refuses, no effect it waits for that never ends.
TEST_F(ShippedBoardDataTest, EveryToolStrikesAndEndsWithTheShippedTuningAndEffects) {
    constexpr float kLongestTool = 3.0f;
    int32_t boltSteps[2] = {};
    int breakmanySizes[2] = {};
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        BuildScreen();
        const auto crown =
            ToolCrownDrawer::Create(screen_->GetFieldDrawContextPtr(), upgraded, FindToolTarget());
        ASSERT_TRUE(crown && crown->GetCrownEffect());
        const float crownRan = RunToItsEnd(*crown);
        EXPECT_GT(crownRan, crown->GetTrailsDelay());
        EXPECT_LE(crownRan, kLongestTool);
        EXPECT_TRUE(crown->HasStruck());
        EXPECT_EQ(crown->GetTrails().size(), upgraded ? 4u : 2u);

        BuildScreen();
        const auto bolt =
            ToolBoltDrawer::Create(screen_->GetFieldDrawContextPtr(), upgraded, FindToolTarget());
        ASSERT_TRUE(bolt);
        const float boltRan = RunToItsEnd(*bolt);
        EXPECT_GT(boltRan, 0.0f);
        EXPECT_LE(boltRan, kLongestTool);
        EXPECT_EQ(bolt->GetSteps(), bolt->GetCellCount());
        EXPECT_GT(bolt->GetSegments().size(), 1u);
        boltSteps[upgraded] = bolt->GetCellCount();

        BuildScreen();
        const auto breakmany =
            ToolBreakmanyDrawer::Create(screen_->GetFieldDrawContextPtr(), upgraded, FindToolTarget());
        ASSERT_TRUE(breakmany);
        size_t mostEffects = 0;
        float breakmanyRan = 0.0f;
        for (; breakmanyRan < kLongestEffect && breakmany->Update(kFrame); breakmanyRan += kFrame) {
            mostEffects = std::max(mostEffects, breakmany->GetEffects().size());
        }
        EXPECT_LE(breakmanyRan, kLongestTool);
        EXPECT_EQ(breakmany->GetRingsStruck(), static_cast<size_t>(breakmany->GetSize()));
        EXPECT_GE(mostEffects, 4u) << "a ring's cells flash together";
        breakmanySizes[upgraded] = breakmany->GetSize();

        BuildScreen();
        const auto breaktile =
            ToolBreaktileDrawer::Create(screen_->GetFieldDrawContextPtr(), upgraded, FindToolTarget());
        ASSERT_TRUE(breaktile && breaktile->GetEffect());
        const float breaktileRan = RunToItsEnd(*breaktile);
        EXPECT_GT(breaktileRan, 0.0f);
        EXPECT_LE(breaktileRan, kLongestTool);
    }
    // The upgraded tools reach further, as their tooltips promise.
    EXPECT_GT(boltSteps[1], boltSteps[0]);
    EXPECT_GT(breakmanySizes[1], breakmanySizes[0]);
    EXPECT_GE(breakmanySizes[0], 2) << "a burst of one cell would be the hammer's";
}

// The Wave on the shipped board, driven as the match screen drives it: its
// pairs are animated as swaps, the tool ends once its last wave has swept
// (the last one starts 0.6 s late and sweeps for 1 / 0.3 s), and the rules
// remove every line the shuffle made, leaving the board at rest without one.
TEST_F(ShippedBoardDataTest, TheWaveShufflesTheBoardAsSwapsAndTheRulesClearWhatLinesUp) {
    constexpr float kLongestWave = 4.5f;
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        BuildScreen();
        FieldDrawer& field = screen_->GetFieldDrawer();
        const size_t movable = ToolWaveDrawer::FindMovableSymbols(logic_->GetField()).size();
        const auto wave = ToolWaveDrawer::Create(screen_->GetFieldDrawContextPtr(), upgraded);
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->GetCells().size(), ToolWaveDrawer::CountToExchange(movable, upgraded));
        EXPECT_GE(wave->GetCells().size(), upgraded ? 20u : 10u) << "the picture level is full of balls";
        field.Add(wave, ToolWaveDrawer::kFieldLayer);

        size_t mostSwaps = 0;
        float ran = 0.0f;
        const auto running = [&] {
            const FieldDrawer::Layer& tools = field.GetLayer(ToolWaveDrawer::kFieldLayer);
            return std::any_of(tools.begin(), tools.end(),
                               [&](const auto& tool) { return tool.Get() == wave.Get(); });
        };
        for (; ran < kLongestEffect && running(); ran += kFrame) {
            logic_->Settle();
            field.Update(kFrame);
            const FieldDrawer::Layer& balls = field.GetLayer(CellDrawerSymbol::kFieldLayer);
            mostSwaps =
                std::max<size_t>(mostSwaps, std::count_if(balls.begin(), balls.end(), [](const auto& d) {
                                     return dynamic_cast<const CellDrawerSwapBalls*>(d.Get()) != nullptr;
                                 }));
        }
        EXPECT_LE(ran, kLongestWave);
        EXPECT_GT(ran, 1.0f / ToolWaveDrawer::kDefaultSpeed);
        EXPECT_EQ(wave->GetExchanged(), wave->GetCells().size());
        EXPECT_GE(mostSwaps, 1u);

        for (float rest = 0.0f;
             rest < kLongestEffect && (logic_->GetHeldCellCount() > 0 || logic_->NeedsSettle());
             rest += kFrame) {
            logic_->Settle();
            field.Update(kFrame);
        }
        EXPECT_EQ(logic_->GetHeldCellCount(), 0);
        MatchList lines(logic_->GetField());
        logic_->FindSettledMatches(lines);
        EXPECT_TRUE(lines.GetLines().empty());
    }
}

// The shipped meteors pass the check of the tuning on the shipped board, all
// strike, and the tool ends within three seconds; the upgraded tool and the
// tournament reach a larger share of the board.
TEST_F(ShippedBoardDataTest, TheMeteorsStrikeAndEndWithTheShippedTuningAndEffects) {
    constexpr float kLongestTool = 3.0f;
    float shares[3] = {};
    const struct {
        int32_t mode;
        bool upgraded;
    } cases[] = {{ToolMeteorDrawer::kAdventureMode, false},
                 {ToolMeteorDrawer::kAdventureMode, true},
                 {ToolMeteorDrawer::kTournamentMode, true}};
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        BuildScreen();
        const ToolMeteorDrawer::Settings settings =
            ToolMeteorDrawer::ReadSettings(screen_->GetFieldDrawContext().GetField());
        const auto meteors = ToolMeteorDrawer::Create(screen_->GetFieldDrawContextPtr(), settings,
                                                      cases[index].mode, cases[index].upgraded);
        const float ran = RunToItsEnd(*meteors);
        EXPECT_GT(ran, settings.impactTime);
        EXPECT_LE(ran, kLongestTool);
        ASSERT_GE(meteors->GetMeteors().size(), 2u);
        for (const ToolMeteorDrawer::Meteor& meteor : meteors->GetMeteors()) {
            EXPECT_GE(meteor.localTime, settings.impactTime) << "every meteor has struck";
        }
        shares[index] = meteors->GetMaxDestruction();
    }
    EXPECT_GT(shares[1], shares[0]);
    EXPECT_GT(shares[2], shares[0]);
}

// The slingshot with the shipped sling, tuning, effects and sounds: pulled
// full down and let go, the ball flies up and off the screen within a few
// seconds, striking on its way.
TEST_F(ShippedBoardDataTest, TheSlingshotShootsAndEndsWithTheShippedSling) {
    for (const char* event : {"tool_5_normal", "tool_5_upgrade", "tool_5_elastic", "tool_5_shoot"}) {
        EXPECT_TRUE(IsSoundEvent(event)) << event;
    }
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        BuildScreen();
        for (const char* name : {"ToolSlingshotSpeed", "ToolSlingshotSpeedUp"}) {
            const kol::RefCounterPtr<kol::TParticleEmitter> speed = FindEmitter(name);
            ASSERT_TRUE(speed) << name;
            EXPECT_FALSE(PlaysOut(*speed)) << name << " trails the ball for as long as it flies";
        }
        const auto sling = ToolSlingshotDrawer::Create(screen_->GetFieldDrawContextPtr(), bed_.GetStatePtr(),
                                                       FindToolTarget(), upgraded);
        ASSERT_TRUE(sling && sling->GetSling());
        SlingDrawer& band = *sling->GetSling();
        EXPECT_GT(band.GetHalfPegSpan(), 0.0f);
        EXPECT_GT(band.GetMaxDistance(), band.GetHalfPegSpan());
        const kol::FloatPoint centre = band.GetPosition();
        band.Aim({centre.x, centre.y + 1000.0f});
        sling->Shoot();
        ASSERT_TRUE(band.GetSpeedEffect());
        const float ran = RunToItsEnd(*sling);
        EXPECT_GT(ran, 0.0f);
        EXPECT_LE(ran, 3.0f);
        EXPECT_TRUE(band.IsReleased());
        EXPECT_FALSE(sling->HasInput());
    }
}

}  // namespace
}  // namespace Ombrion
