/*
 * Tests the build-up of the board: FieldBuildUpTiming's start windows for the two animations of a
 * cell, the parsing of an animation's option list, the vertical zigzag lift, and
 * CellDrawerConstructField. That drawer gives each real cell a record of a first and a second
 * timeline animation, with starts drawn inside the windows. It holds cells and marks them
 * Appearing until they are built, and it tells the match screen's listeners once when all are
 * done. The fixture writes a tile atlas, a chain picture, the animations "rise" and "drop", and
 * screen settings with 40 by 30 cells; MakeBoard puts a tile and a ball on each real cell.
 */
#include "game/board/cells/CellDrawerConstructField.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/ui/KeyFrameKinds.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/field/FieldBuildUpTiming.h"
#include "game/board/tests/BoardTestBed.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;

// Each loop steps 0.05 s and fails after kFrameLimit frames, so a drawer that never ends fails the
// test instead of hanging it.
constexpr float kFrame = 0.05f;
constexpr int kFrameLimit = 1000;

// A timeline of frames of 0.125 s that moves its sprite from (0, 0) back to (0, 0).
std::string MoveAnimation(const std::string& name, int frames) {
    // Each frame lasts 0.125 s, so "rise" with 4 frames runs 0.5 s and "drop" with 2 runs 0.25 s;
    // both key frames sit at (0, 0), so any other first position must come from the drawer.
    return "<Animation><Name>" + name + "</Name><TimelineAnimation><FrameCount>" + std::to_string(frames) +
           "</FrameCount><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type>"
           "<Frame>0</Frame><FrameTime>0.125</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation>"
           "<ObjectId>TimelineSprite</ObjectId><KeyFrame><Type>position</Type><Frame>0</Frame>"
           "<Position>0,0</Position></KeyFrame><KeyFrame><Type>position</Type><Frame>" +
           std::to_string(frames) +
           "</Frame><Position>0,0</Position></KeyFrame></ObjectAnimation></TimelineAnimation></Animation>";
}

constexpr const char* kTileImage =
    "<TImage><Tile0><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_0</Sprite>"
    "<Center>0.5,0.5</Center></Tile0></TImage>";
constexpr const char* kChains =
    "<TSpriteAni><Chain1In><Source>gfx/board/chain</Source></Chain1In><Chain2In><Source>gfx/board/chain</"
    "Source>"
    "</Chain2In><Chain1Out><Source>gfx/board/chain</Source></Chain1Out><Chain2Out><Source>gfx/board/chain"
    "</Source></Chain2Out></TSpriteAni>";

// Records the field animations the match screen's listeners hear of.
class FieldAnimationListener : public MatchScreenEventSink {
public:
    void OnFieldAnimationDone(CellDrawer& /*sender*/, int32_t kind) override { kinds.push_back(kind); }
    std::vector<int32_t> kinds;
};

// A board of real cells with a tile and a symbol on each, and the animations
// "rise" (0.5 s) and "drop" (0.25 s).
class CellDrawerConstructFieldTest : public ::testing::Test {
protected:
    CellDrawerConstructFieldTest() {
        bed.WriteAtlas("gfx/board/tiles", {{"tile_0", 4}});
        kol::testing::WriteDataPicture(bed.GetBed().GetEnvironment().GetData(), "gfx/board/chain",
                                       kol::testing::MakeFilledPicture(8, 8, {90, 90, 90, 255}));
        bed.GetBed().GetEnvironment().GetData().WriteGameData(
            "xml/animations.xml", std::string("<Animations><Match><ScreenName>") +
                                      FieldDrawContext::kAnimationsName + "</ScreenName>" +
                                      MoveAnimation("rise", 4) + MoveAnimation("drop", 2) +
                                      "</Match></Animations>");
        // Clearing the loader's cache makes it read the files written above instead of anything
        // loaded earlier.
        kol::ResourceLoader::GetInstance()->ClearCache();
        // The cell size of 40 by 30 is the pixel scale that the placement test uses.
        bed.WriteMatchScreen("<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40,30</CellSize>",
                             "<Ids>1</Ids><Source>gfx/board/borders</Source>",
                             std::string(kTileImage) + kChains);
    }

    // The parts of a board of width x height real cells, each with its tile and its symbol.
    std::unique_ptr<testing::BoardParts> MakeBoard(int width, int height, bool minigame = false) {
        auto parts =
            std::make_unique<testing::BoardParts>(bed, testing::MakeMatchLogic(width, height, minigame));
        const Field& field = parts->logic->GetField();
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                const Cell* cell = field.GetCellAt({x, y});
                // Cells that are missing or not real get no tile and no ball, and so no record.
                if (cell == nullptr || !cell->IsReal()) {
                    continue;
                }
                parts->drawer->Add(MakeRef<CellDrawerTile>(CellPosition{x, y}, parts->context, 0),
                                   CellDrawerTile::kFieldLayer);
                parts->drawer->Add(MakeRef<CellDrawerBall>(CellPosition{x, y}, parts->context, 100),
                                   CellDrawerSymbol::kFieldLayer);
            }
        }
        return parts;
    }

    // Wraps the keys in a FieldAppears node with no parent settings.
    static RefCounterPtr<kol::SettingsNode> Settings(const std::string& keys) {
        return MakeRef<kol::SettingsNode>(std::vector<RefCounterPtr<kol::XmlNode>>{kol::testing::ParseXml(
                                              "<FieldAppears>" + keys + "</FieldAppears>")},
                                          nullptr);
    }

    testing::BoardTestBed bed;
};

// Searches the records in order; a cell without one throws, so the test fails at the lookup.
const CellDrawerConstructField::CellRecord& RecordAt(const CellDrawerConstructField& field,
                                                     const CellPosition& cell) {
    for (const CellDrawerConstructField::CellRecord& record : field.GetRecords()) {
        if (record.cell == cell) {
            return record;
        }
    }
    throw std::runtime_error("no record at " + cell.ToString());
}

// Returns the first position key frame of the first object animation that has one, or (0, 0) if
// none has.
FloatPoint FirstPosition(const kol::TimelineAnimation& animation) {
    for (const auto& objectAnimation : animation.GetObjectAnimations()) {
        const kol::KeyFrameVector& track = objectAnimation->GetTrack(kol::kPositionTrack);
        if (!track.empty()) {
            return static_cast<const kol::PositionKeyFrame&>(*track.front()).GetValue();
        }
    }
    return {};
}

TEST(FieldBuildUpTimingTest, EachAnimationStartsWithinItsWindowSoThatItEndsInTime) {
    // Worked case "whole duration": the second must end by 2 s, so it starts by 2 - 0.5 = 1.5; the
    // first must end before that, so it starts by 1.5 - 0.5 = 1.0. With second end 0.75, the
    // second's latest start is 1.5 - 0.5 = 1.0 and the first's is 0.5. A second start percent of
    // 0.9 gives 1.8, which is pulled back to its latest, 1.5. An animation of length 0 leaves its
    // end unreduced, and duration 0 makes both windows negative.
    const struct {
        const char* what;
        float duration;
        FieldBuildUpPercents percents;
        float first;
        float second;
        FieldBuildUpTiming expected;
    } cases[] = {
        {"whole duration", 2.0f, {0.0f, 1.0f, 0.0f, 1.0f}, 0.5f, 0.5f, {0.0f, 1.0f, 0.0f, 1.5f}},
        {"first within its own end", 2.0f, {0.0f, 0.5f, 0.0f, 1.0f}, 0.5f, 0.5f, {0.0f, 0.5f, 0.0f, 1.5f}},
        {"late first start", 2.0f, {0.25f, 0.5f, 0.0f, 1.0f}, 0.5f, 0.5f, {0.5f, 0.5f, 0.0f, 1.5f}},
        {"second start percent", 2.0f, {0.0f, 1.0f, 0.5f, 1.0f}, 0.5f, 0.5f, {0.0f, 1.0f, 1.0f, 1.5f}},
        {"second start past its latest",
         2.0f,
         {0.0f, 1.0f, 0.9f, 1.0f},
         0.5f,
         0.5f,
         {0.0f, 1.0f, 1.5f, 1.5f}},
        {"both must end by the second end",
         2.0f,
         {0.0f, 1.0f, 0.0f, 0.75f},
         0.5f,
         0.5f,
         {0.0f, 0.5f, 0.0f, 1.0f}},
        {"no second animation", 2.0f, {0.0f, 1.0f, 0.0f, 1.0f}, 0.5f, 0.0f, {0.0f, 1.5f, 0.0f, 2.0f}},
        {"no animations", 2.0f, {0.0f, 1.0f, 0.0f, 1.0f}, 0.0f, 0.0f, {0.0f, 2.0f, 0.0f, 2.0f}},
        {"duration 0: at once", 0.0f, {0.0f, 1.0f, 0.0f, 1.0f}, 0.5f, 0.5f, {0.0f, -1.0f, -0.5f, -0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FieldBuildUpTiming timing =
            FieldBuildUpTiming::Compute(c.duration, c.percents, c.first, c.second);
        EXPECT_FLOAT_EQ(timing.firstEarliest, c.expected.firstEarliest);
        EXPECT_FLOAT_EQ(timing.firstLatest, c.expected.firstLatest);
        EXPECT_FLOAT_EQ(timing.secondEarliest, c.expected.secondEarliest);
        EXPECT_FLOAT_EQ(timing.secondLatest, c.expected.secondLatest);
        // FirstStart with fraction 0.5 is expected halfway through the first window.
        EXPECT_FLOAT_EQ(timing.FirstStart(0.5f), (c.expected.firstEarliest + c.expected.firstLatest) / 2.0f);
    }
}

TEST(FieldBuildUpTimingTest, TheAnimationListNamesTheTimelineAndItsOptions) {
    // The first item, trimmed, is the name; "nope", "centerpos", "vzigzag" and "independent" set
    // the flags, and unknown items are skipped. A lone "nope" is taken as the name and also sets
    // withoutEffect.
    const struct {
        const char* text;
        FieldBuildUpAnimationChoice expected;
    } cases[] = {
        {"", {"", false, false, false, false}},
        {"rise", {"rise", false, false, false, false}},
        {"rise,nope", {"rise", true, false, false, false}},
        {"rise, centerpos", {"rise", false, true, false, false}},
        {" rise ,vzigzag,independent", {"rise", false, false, true, true}},
        {"nope", {"nope", true, false, false, false}},
        {"rise,unknown,nope", {"rise", true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldBuildUpAnimationChoice choice = FieldBuildUpAnimationChoice::Parse(c.text);
        EXPECT_EQ(choice.name, c.expected.name);
        EXPECT_EQ(choice.withoutEffect, c.expected.withoutEffect);
        EXPECT_EQ(choice.fromCentre, c.expected.fromCentre);
        EXPECT_EQ(choice.verticalZigzag, c.expected.verticalZigzag);
        EXPECT_EQ(choice.independent, c.expected.independent);
    }
}

TEST(FieldBuildUpTimingTest, TheVerticalZigzagLiftsLowerRowsLessAndAlternatesTheDirection) {
    // On a 10 by 9 board the bottom row lifts 9 at column 1 and grows by 0.5 per column to 12.5 at
    // column 8, while row 7 runs the other way, from 17 at column 1 down to 13.5 at column 8.
    const struct {
        CellPosition cell;
        float lift;
    } cases[] = {{{1, 8}, 9.0f},  {{2, 8}, 9.5f},  {{8, 8}, 12.5f},
                 {{1, 7}, 17.0f}, {{8, 7}, 13.5f}, {{1, 6}, 17.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.ToString());
        EXPECT_FLOAT_EQ(VerticalZigzagLift(c.cell, 10, 9), c.lift);
    }
}

// Each option with the random fraction 0 for every draw, then 1: the starts
// lie at the ends of their windows, and the centre cell of "centerpos"
// starts at the earliest whatever the draw.
TEST_F(CellDrawerConstructFieldTest, TheStartsOfEachOptionLieWithinTheirWindows) {
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(3, 3);
    // A centerpos on the second animation alone also moves the centre cell's first start to the
    // earliest, as the fourth option expects.
    const struct {
        const char* first;
        const char* second;
        bool centreEarliest;
        bool secondCentreEarliest;
    } options[] = {
        {"rise", "drop", false, false},
        {"rise,nope", "drop,nope", false, false},
        {"rise,centerpos", "drop", true, false},
        {"rise", "drop,centerpos", true, true},
        {"rise,vzigzag", "drop,vzigzag", false, false},
        {"rise,independent", "drop", false, false},
    };
    const std::string percents =
        "<Duration>4</Duration><FirstStartPercent>0.125</FirstStartPercent><FirstEndPercent>0.5</"
        "FirstEndPercent>"
        "<SecondStartPercent>0.25</SecondStartPercent><SecondEndPercent>0.875</SecondEndPercent>";
    // rise 0.5 s: first from 0.5 to 1.5; drop 0.25 s: second from 1 to 3.25.
    const FieldBuildUpTiming expected{0.5f, 1.5f, 1.0f, 3.25f};
    const Field& field = parts->logic->GetField();
    const CellPosition centre{field.GetWidth() / 2, field.GetHeight() / 2};
    for (const auto& option : options) {
        for (const int draw : {0, kol::RandomGenerator::kMax}) {
            SCOPED_TRACE(std::string(option.first) + " / " + option.second + " draw " + std::to_string(draw));
            // Enough copies of the draw that every cell's draws in the constructor get the same
            // value.
            testing::ScriptedRandom random(std::vector<int>(100, draw));
            const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
            const auto animation = MakeRef<CellDrawerConstructField>(
                parts->context, 0,
                Settings(percents + "<FirstAnimation>" + option.first + "</FirstAnimation><SecondAnimation>" +
                         option.second + "</SecondAnimation>"));
            ASSERT_EQ(animation->GetRecords().size(), 9u);
            for (const CellDrawerConstructField::CellRecord& record : animation->GetRecords()) {
                SCOPED_TRACE(record.cell.ToString());
                ASSERT_TRUE(record.first && record.second);
                const bool isCentre = record.cell == centre;
                // The earliest start is expected for a draw of 0 or for the centre cell under
                // centerpos, and the latest otherwise.
                const float firstStart = draw == 0 || (isCentre && option.centreEarliest)
                                             ? expected.firstEarliest
                                             : expected.firstLatest;
                const float secondStart = draw == 0 || (isCentre && option.secondCentreEarliest)
                                              ? expected.secondEarliest
                                              : expected.secondLatest;
                EXPECT_FLOAT_EQ(record.firstStart, firstStart);
                EXPECT_FLOAT_EQ(record.secondStart, secondStart);
            }
        }
    }
}

TEST_F(CellDrawerConstructFieldTest, EveryCellIsBuiltByTheEndOfTheDurationAndTheEndIsToldOnce) {
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(4, 3);
    FieldAnimationListener listener;
    const kol::EventSubscription subscription(parts->screen->GetMatchScreenEvents(), &listener);
    // Kinds 0 and 2 both check that the finish reports the kind that was given to the constructor.
    for (const int32_t kind : {0, 2}) {
        SCOPED_TRACE(kind);
        listener.kinds.clear();
        const auto animation = MakeRef<CellDrawerConstructField>(
            parts->context, kind,
            Settings("<Duration>2</Duration><FirstAnimation>rise</FirstAnimation>"
                     "<SecondAnimation>drop</SecondAnimation>"));
        parts->drawer->Add(animation, 7);
        int frames = 0;
        // The field drops the drawer from layer 7 once its Update returns false, which marks the
        // end of the build-up.
        while (!parts->drawer->GetLayer(7).empty()) {
            parts->drawer->Update(kFrame);
            ASSERT_LT(++frames, kFrameLimit);
        }
        // Starts drawn within the windows end every cell by 2 s, give or take a frame.
        EXPECT_LE(static_cast<float>(frames) * kFrame, 2.0f + 2.0f * kFrame);
        EXPECT_EQ(listener.kinds, (std::vector<int32_t>{kind}));
        // A further update after the end must not report the finish again.
        parts->drawer->Update(kFrame);
        EXPECT_EQ(listener.kinds.size(), 1u);
    }
}

TEST_F(CellDrawerConstructFieldTest, CentreAndZigzagPlacementsMoveTheFirstKeyFrame) {
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(4, 3);
    const Field& field = parts->logic->GetField();
    const int32_t width = field.GetWidth();
    const int32_t height = field.GetHeight();
    const CellPosition centre{width / 2, height / 2};
    // On this 4 by 3 board the centre is (2, 1), so cell (0, 0) is expected to start "rise" at
    // (80, 30), two cells right and one down.
    const auto animation = MakeRef<CellDrawerConstructField>(
        parts->context, 0,
        Settings("<Duration>2</Duration><FirstAnimation>rise,centerpos</FirstAnimation>"
                 "<SecondAnimation>drop,vzigzag</SecondAnimation>"));
    for (const CellDrawerConstructField::CellRecord& record : animation->GetRecords()) {
        SCOPED_TRACE(record.cell.ToString());
        const FloatPoint toCentre{static_cast<float>(centre.x - record.cell.x) * 40.0f,
                                  static_cast<float>(centre.y - record.cell.y) * 30.0f};
        EXPECT_EQ(FirstPosition(*record.first), toCentre);
        // The zigzag lift counts in rows and is scaled by the 30-pixel cell height, upwards.
        const FloatPoint lifted{0.0f, -VerticalZigzagLift(record.cell, width, height) * 30.0f};
        EXPECT_EQ(FirstPosition(*record.second), lifted);
        // The first frame is applied at once: the tile starts at the centre.
        kol::RefCounterPtr<CellDrawerTile> tile;
        for (const auto& drawer : parts->drawer->GetLayer(CellDrawerTile::kFieldLayer)) {
            if (drawer->GetCellPosition() == record.cell) {
                // MakeBoard puts only tiles in the tile layer, so the cast matches what it adds.
                tile = RefCounterPtr<CellDrawerTile>(static_cast<CellDrawerTile*>(drawer.Get()));
            }
        }
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->GetImage().GetPlacement().positions[1], toCentre);
    }
}

TEST_F(CellDrawerConstructFieldTest, TheSecondWaitsForTheFirstUnlessIndependent) {
    // A 1 by 1 board gives a single record, so the two starts can be read off directly.
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(1, 1);
    for (const bool independent : {false, true}) {
        SCOPED_TRACE(independent);
        // The first's window is 1 s to 1 s; every draw is 0, so the second starts at 0 s.
        testing::ScriptedRandom random({});
        const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
        const auto animation = MakeRef<CellDrawerConstructField>(
            parts->context, 0,
            Settings(std::string("<Duration>2</Duration><FirstStartPercent>0.5</FirstStartPercent>"
                                 "<FirstAnimation>rise</FirstAnimation><SecondAnimation>rise") +
                     (independent ? ",independent" : "") + "</SecondAnimation>"));
        ASSERT_EQ(animation->GetRecords().size(), 1u);
        // A copy, but its animation pointers still refer to those the drawer runs.
        const CellDrawerConstructField::CellRecord record = animation->GetRecords().front();
        ASSERT_FLOAT_EQ(record.firstStart, 1.0f);
        ASSERT_FLOAT_EQ(record.secondStart, 0.0f);
        // Ten frames make 0.5 s, before the first's start at 1 s: the first has not moved, and the
        // second has advanced only if it is independent.
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_TRUE(animation->Update(kFrame));
        }
        EXPECT_FLOAT_EQ(record.first->GetPosition(), 0.0f);
        EXPECT_EQ(record.second->GetPosition() > 0.0f, independent);
        int frames = 10;
        while (animation->Update(kFrame)) {
            ASSERT_LT(++frames, kFrameLimit);
        }
        EXPECT_TRUE(record.first->IsFinished());
        EXPECT_TRUE(record.second->IsFinished());
    }
}

TEST_F(CellDrawerConstructFieldTest, LeftOutCellsGetNoAnimationAndTheAppearingMarkLastsUntilTheSymbolIsIn) {
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(3, 2);
    const CellPosition noFirst{1, 1};
    const CellPosition noSecond{2, 1};
    const auto chainless = MakeRef<CellDrawerChain>(noSecond, parts->context, 1);
    const auto chained = MakeRef<CellDrawerChain>(CellPosition{3, 2}, parts->context, 2);
    parts->drawer->Add(chainless, CellDrawerChain::kFieldLayer);
    parts->drawer->Add(chained, CellDrawerChain::kFieldLayer);
    // The first set leaves (1, 1) without a first animation and the second set leaves (2, 1)
    // without a second.
    const auto animation = MakeRef<CellDrawerConstructField>(
        CellPositionSet{noFirst}, CellPositionSet{noSecond}, parts->context, 0,
        Settings("<Duration>1</Duration><FirstAnimation>rise</FirstAnimation><SecondAnimation>drop"
                 "</SecondAnimation>"),
        true);
    const Field& field = parts->logic->GetField();
    EXPECT_FALSE(RecordAt(*animation, noFirst).first);
    EXPECT_TRUE(RecordAt(*animation, noFirst).second);
    EXPECT_TRUE(RecordAt(*animation, noSecond).first);
    EXPECT_FALSE(RecordAt(*animation, noSecond).second);
    EXPECT_TRUE(field.GetCellAt(noFirst)->HasFlag(CellFlag::Appearing));
    // A cell left out of the second animation is not marked Appearing, while cells left out of the
    // first still are.
    EXPECT_FALSE(field.GetCellAt(noSecond)->HasFlag(CellFlag::Appearing));
    EXPECT_TRUE(field.GetCellAt({3, 2})->HasFlag(CellFlag::Appearing));
    // A cell without a symbol to wait for shows its chain at once, the others once built.
    EXPECT_TRUE(chainless->IsShown());
    EXPECT_FALSE(chained->IsShown());

    parts->drawer->Add(animation, 7);
    int frames = 0;
    while (!parts->drawer->GetLayer(7).empty()) {
        parts->drawer->Update(kFrame);
        ASSERT_LT(++frames, kFrameLimit);
    }
    EXPECT_TRUE(chained->IsShown());
    // Once the drawer is gone, no cell keeps its Appearing mark.
    for (const CellPosition& cell : {noFirst, noSecond, CellPosition{3, 2}}) {
        EXPECT_FALSE(field.GetCellAt(cell)->HasFlag(CellFlag::Appearing)) << cell.ToString();
    }
}

TEST_F(CellDrawerConstructFieldTest, ABuildUpCutShortLeavesNoMarkAndNoHold) {
    // A minigame board, as in the next test, where cells are held while the build-up runs.
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(3, 3, true);
    const Field& field = parts->logic->GetField();
    {
        const auto animation = MakeRef<CellDrawerConstructField>(
            parts->context, 0,
            Settings("<Duration>2</Duration><FirstAnimation>rise</FirstAnimation><SecondAnimation>drop"
                     "</SecondAnimation>"));
        parts->drawer->Add(animation, 7);
        parts->drawer->Update(kFrame);
        EXPECT_GT(parts->logic->GetHeldCellCount(), 0);
        EXPECT_TRUE(field.GetCellAt({2, 2})->HasFlag(CellFlag::Appearing));
        // Removing the drawer partway through must release every hold and clear the Appearing
        // marks.
        parts->drawer->Remove(*animation);
    }
    EXPECT_EQ(parts->logic->GetHeldCellCount(), 0);
    EXPECT_FALSE(field.GetCellAt({2, 2})->HasFlag(CellFlag::Appearing));
}

TEST_F(CellDrawerConstructFieldTest, AMinigameBoardIsHeldWholeUntilTheLastCellIsBuilt) {
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(3, 3, true);
    const Field& field = parts->logic->GetField();
    // Cells already held before the build-up are counted first, so that only the drawer's holds
    // are checked.
    const int32_t before = parts->logic->GetHeldCellCount();
    const auto animation = MakeRef<CellDrawerConstructField>(
        parts->context, 0,
        Settings("<Duration>1</Duration><FirstAnimation>rise</FirstAnimation><SecondAnimation>drop"
                 "</SecondAnimation>"));
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            if (const Cell* cell = field.GetCellAt({x, y})) {
                // Every cell is busy from construction on, before the drawer's first update.
                EXPECT_GE(cell->busy, 1) << x << ", " << y;
            }
        }
    }
    parts->drawer->Add(animation, 7);
    int frames = 0;
    while (!parts->drawer->GetLayer(7).empty()) {
        // The holds last while the drawer is in its layer and return to the earlier count once it
        // is gone.
        EXPECT_GT(parts->logic->GetHeldCellCount(), before);
        parts->drawer->Update(kFrame);
        ASSERT_LT(++frames, kFrameLimit);
    }
    EXPECT_EQ(parts->logic->GetHeldCellCount(), before);
}

TEST_F(CellDrawerConstructFieldTest, MissingAnimationsAndDefaultsFinishInTheFirstUpdate) {
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(3, 3);
    // Empty settings, or a first animation name the screen lacks, leave nothing to play, so the
    // first Update returns false.
    for (const char* keys : {"", "<Duration>2</Duration><FirstAnimation>nothing</FirstAnimation>"}) {
        SCOPED_TRACE(keys);
        const auto animation = MakeRef<CellDrawerConstructField>(parts->context, 0, Settings(keys));
        EXPECT_FALSE(animation->Update(kFrame));
    }
    // Without any settings the drawer also ends in its first update.
    const auto unset = MakeRef<CellDrawerConstructField>(parts->context, 0, nullptr);
    EXPECT_FALSE(unset->Update(kFrame));
}

// The names of the sound events that start and stop, in order.
class SoundRecorder : public kol::CadiSoundEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { started.push_back(sound->GetEventName()); }
    void OnCadiSoundStopped(kol::CadiSound* sound) override { stopped.push_back(sound->GetEventName()); }

    std::vector<std::string> started;
    std::vector<std::string> stopped;
};

TEST_F(CellDrawerConstructFieldTest, TheSoundStartsWithTheFirstUpdateAndStopsWithTheLastCell) {
    // A silent event without a file, which is all the recorder needs.
    bed.GetBed().GetEnvironment().GetData().WriteGameData(
        "xml/sfx.xml", "<sfx><build_up><Volume>1</Volume><Loop>true</Loop></build_up></sfx>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::CadiSoundEngine& engine = bed.GetBed().GetContext().GetSoundEngine();
    // A fresh library over the engine's own audio factory, set after the cache is cleared.
    engine.GetLibrary() =
        kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&engine.GetLibrary().GetFactory()));
    SoundRecorder sounds;
    const kol::EventSubscription subscription(engine, &sounds);
    const std::unique_ptr<testing::BoardParts> parts = MakeBoard(2, 2);
    const auto animation = MakeRef<CellDrawerConstructField>(
        parts->context, 0,
        Settings("<Duration>1</Duration><Sound>build_up</Sound><FirstAnimation>rise</FirstAnimation>"
                 "<SecondAnimation>drop</SecondAnimation>"));
    // No sound plays at construction: it starts with the first Update and must not stop while
    // updates go on.
    EXPECT_TRUE(sounds.started.empty());
    ASSERT_TRUE(animation->Update(kFrame));
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"build_up"}));
    int frames = 1;
    while (animation->Update(kFrame)) {
        ASSERT_LT(++frames, kFrameLimit);
        EXPECT_TRUE(sounds.stopped.empty());
    }
    EXPECT_EQ(sounds.started.size(), 1u);
    // The event starts once and stops once, after the last Update has returned false.
    EXPECT_EQ(sounds.stopped, (std::vector<std::string>{"build_up"}));
}

}  // namespace
}  // namespace Ombrion
