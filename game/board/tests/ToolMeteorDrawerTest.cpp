/*
 * Pins down how ToolMeteorDrawer chooses where its meteors fall and what they do when they land.
 * ReadSettings reads the settings from the test bed's field XML and hands them to Create, which
 * places every meteor at once. Its random choices come from a ScriptedRandom hooked in as the
 * generator, so each choice can be traced draw by draw. Placement follows cell worth until the
 * mode's destruction share is met, then uses random tries. Once the tool is on the field layer,
 * field updates carry each meteor to its impact, which destroys, collects or unchains the cells
 * under its footprint and plays the sounds the bed records.
 */
#include "game/board/tools/ToolMeteorDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/ToolTestBed.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::Board;
using testing::Cells;
using testing::ToolTestBed;

// Both templates the screen must provide; the last test leaves out the small one to see creation
// refused.
const std::vector<std::string> kTemplates = {ToolMeteorDrawer::kBigTemplate,
                                             ToolMeteorDrawer::kSmallTemplate};
// Sounds the bed records, in play order: move when a meteor starts falling, normal when it
// strikes, and upgrade in place of normal for an upgraded tool.
const std::vector<std::string> kSounds = {"tool_8_move", "tool_8_normal", "tool_8_upgrade"};

// Two building stones in the top row, a chain in the middle, plain symbols
// elsewhere: worth 30 + 30 + 21 + 22 = 103.
const Board kStonesAndChain{"BB...", ".....", "..L..", ".....", "....."};

// Tool XML with the two counts, a 2 x 2 big footprint and a 1 x 1 small one, with extra keys
// appended after them; tests needing other footprints write the XML by hand.
std::string MeteorSettings(int big, int small, const std::string& more = "") {
    return "<BigMeteorCount>" + std::to_string(big) + "</BigMeteorCount><SmallMeteorCount>" +
           std::to_string(small) + "</SmallMeteorCount><BigMeteorCellSize>2,2</BigMeteorCellSize>" +
           "<SmallMeteorCellSize>1,1</SmallMeteorCellSize>" + more;
}

// Meteor positions in GetMeteors order, which the expectations show puts the big meteors before
// the small ones, so comparisons check order as well as place.
std::vector<CellPosition> Positions(const ToolMeteorDrawer& tool) {
    std::vector<CellPosition> positions;
    for (const ToolMeteorDrawer::Meteor& meteor : tool.GetMeteors()) {
        positions.push_back(meteor.position);
    }
    return positions;
}

// Meteors over the test bed's board in the adventure, from its settings.
RefCounterPtr<ToolMeteorDrawer> MakeMeteors(ToolTestBed& bed, bool upgraded = false,
                                            int32_t mode = ToolMeteorDrawer::kAdventureMode) {
    // ReadSettings is where bad tuning throws, so it runs before Create and its errors surface
    // from this helper.
    const ToolMeteorDrawer::Settings settings =
        ToolMeteorDrawer::ReadSettings(bed.Board().Logic().GetField());
    return ToolMeteorDrawer::Create(bed.Board().Context(), settings, mode, upgraded);
}

// The values seen here are a symbol 1, each tile 10, a chain 20 and a building stone 30. A tile
// count of 2 and a lock of 1 make (5, 5) worth 1 + 20 + 20 = 41, which beats the stone's 30, so
// the single small meteor lands there and its claimed cell then reads 0.
TEST(ToolMeteorDrawerTest, ACellIsWorthItsStoneItsTilesAndItsChainsButNothingOutsideEmptyOrClaimed) {
    ToolTestBed bed("Meteor", MeteorSettings(0, 1), kTemplates, kSounds);
    bed.Board().SetBoard({"B.TL_", "S....", ".....", ".....", "....."});
    bed.Board().CellAt({5, 5}).tile = 2;
    bed.Board().CellAt({5, 5}).lock = 1;
    // While the hook lives, every random draw the tool makes comes from this script.
    testing::ScriptedRandom random({});
    const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
    // The one small meteor takes the most valuable cell.
    random.Script({0, 0});
    const RefCounterPtr<ToolMeteorDrawer> tool = MakeMeteors(bed);
    ASSERT_EQ(Positions(*tool), (std::vector<CellPosition>{{5, 5}})) << "41 is worth more than the stone";

    const struct {
        const char* name;
        CellPosition cell;
        int64_t worth;
    } cases[] = {
        {"a building stone", {1, 1}, 30},
        {"a plain symbol", {2, 1}, 1},
        {"a symbol on a tile", {3, 1}, 11},
        {"a chained symbol", {4, 1}, 21},
        {"an empty cell", {5, 1}, 0},
        {"the stone is a symbol like others", {1, 2}, 1},
        {"claimed by the meteor, two tiles and a chain", {5, 5}, 0},
        {"the border frame", {0, 0}, 0},
        {"before the grid", {-1, 3}, 0},
        {"beyond the grid", {40, 3}, 0},
    };
    // Worth is asked after Create, so the meteor's claim on (5, 5) already counts.
    for (const auto& c : cases) {
        EXPECT_EQ(tool->CellWorth(c.cell), c.worth) << c.name;
    }
}

// Scripted draws: the start time of every meteor after the first big one,
// then per meteor the pick among the best places, or y and x per random try.
TEST(ToolMeteorDrawerTest, MeteorsFallOnTheBestPlacesUntilTheShareIsReachedThenAtRandom) {
    // Forty-nine tries draw y 0, x 0, a border cell worth nothing, and a fiftieth draws y 0, x 5.
    // With a share of 0, none of them is worth anything, and the fiftieth is kept anyway as {5,
    // 0}.
    std::vector<int> fiftyWorthlessTries;
    for (int tries = 0; tries < 49; ++tries) {
        fiftyWorthlessTries.insert(fiftyWorthlessTries.end(), {0, 0});
    }
    fiftyWorthlessTries.insert(fiftyWorthlessTries.end(), {0, 5});
    // The leading 0 is the small meteor's start-time draw, which comes before its tries.
    const std::vector<int> lastOnly = [&] {
        std::vector<int> draws{0};
        draws.insert(draws.end(), fiftyWorthlessTries.begin(), fiftyWorthlessTries.end());
        return draws;
    }();
    // In the second case the big meteor's 30 + 30 + 1 + 1 = 62 already exceeds half of 103, so the
    // small meteor's draws 3 and 4 are the y and x of a random place, (4, 3). In the third, the
    // big meteor's first try at (4, 4) covers only empty cells and is dropped; the second, y 1 x
    // 2, covers a building stone. In the last, the scan runs column by column, so after the
    // claimed (1, 1) the first best place is (1, 2), not (2, 1).
    const struct {
        const char* name;
        Board board;
        std::string settings;
        std::vector<int> draws;
        std::vector<CellPosition> positions;
    } cases[] = {
        {"the big meteor takes both building stones, the small the chain",
         kStonesAndChain,
         MeteorSettings(1, 1),
         {0, 0, 0},
         {{1, 1}, {3, 3}}},
        {"the share is reached by the big meteor: the small falls at random",
         kStonesAndChain,
         MeteorSettings(1, 1, "<MaxDestructionAdventure>0.5</MaxDestructionAdventure>"),
         {0, 0, 3, 4},
         {{1, 1}, {4, 3}}},
        {"no share: random tries until a place is worth something",
         {"BB___", "_____", "__L__", "_____", "_____"},
         MeteorSettings(1, 1, "<MaxDestructionAdventure>0</MaxDestructionAdventure>"),
         {0, 4, 4, 1, 2, 3, 3},
         {{2, 1}, {3, 3}}},
        {"fifty worthless tries: the last one is taken",
         kStonesAndChain,
         MeteorSettings(0, 1, "<MaxDestructionAdventure>0</MaxDestructionAdventure>"),
         lastOnly,
         {{5, 0}}},
        {"equal places in scan order, the first hanging over the corner",
         {"B____", "_____", "_____", "_____", "_____"},
         MeteorSettings(1, 0),
         {0},
         {{0, 0}}},
        {"equal places in scan order, the last inside the grid",
         {"B____", "_____", "_____", "_____", "_____"},
         MeteorSettings(1, 0),
         {3},
         {{1, 1}}},
        {"a claimed cell counts nothing for the next meteor",
         {"B....", ".....", ".....", ".....", "....."},
         "<BigMeteorCount>2</BigMeteorCount><SmallMeteorCount>0</SmallMeteorCount>"
         "<BigMeteorCellSize>1,1</BigMeteorCellSize><SmallMeteorCellSize>1,1</SmallMeteorCellSize>",
         {0, 0, 0},
         {{1, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolTestBed bed("Meteor", c.settings, kTemplates, kSounds);
        bed.Board().SetBoard(c.board);
        testing::ScriptedRandom random({});
        const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
        random.Script(c.draws);
        const RefCounterPtr<ToolMeteorDrawer> tool = MakeMeteors(bed);
        EXPECT_EQ(Positions(*tool), c.positions);
        // Each scripted draw is used and no further one is asked for, which pins the draw order
        // described above.
        EXPECT_EQ(random.calls, static_cast<int>(c.draws.size()));
        EXPECT_TRUE(bed.Board().HeldCells().empty()) << "no cell is held while the meteors fall";
    }
}

// The tournament share ignores the upgrade; only the adventure has a separate upgraded share.
TEST(ToolMeteorDrawerTest, TheModeAndTheUpgradeChooseTheShareOfTheBoard) {
    const struct {
        int32_t mode;
        bool upgraded;
        float share;
    } cases[] = {{ToolMeteorDrawer::kAdventureMode, false, 0.25f},
                 {ToolMeteorDrawer::kAdventureMode, true, 0.5f},
                 {ToolMeteorDrawer::kTournamentMode, false, 0.75f},
                 {ToolMeteorDrawer::kTournamentMode, true, 0.75f}};
    // Seeded, unscripted draws: only the share is checked, not where the meteors fall.
    kol::SeedRandom(3);
    ToolTestBed bed("Meteor",
                    MeteorSettings(1, 1,
                                   "<MaxDestructionAdventure>0.25</MaxDestructionAdventure>"
                                   "<UpgradeMaxDestructionAdventure>0.5</UpgradeMaxDestructionAdventure>"
                                   "<MaxDestructionTournament>0.75</MaxDestructionTournament>"),
                    kTemplates, kSounds);
    bed.Board().SetBoard(kStonesAndChain);
    for (const auto& c : cases) {
        // A new tool per case over the same board, each reading the same settings.
        EXPECT_EQ(MakeMeteors(bed, c.upgraded, c.mode)->GetMaxDestruction(), c.share)
            << "mode " << c.mode << ", upgraded " << c.upgraded;
    }
}

// The big meteor over the building stone and the cells beside it that it
// spares, the small one on the tile; the small one starts at the end of the
// time range. A meteor's time counts from the frame in which it starts.
TEST(ToolMeteorDrawerTest, EachMeteorStrikesItsFootprintOnceAtItsImpactTime) {
    // The small meteor's start-time draw of 32767 gives 1.0, the end of the time range, as
    // asserted below; the two 0s pick the first best place for each meteor.
    ToolTestBed bed("Meteor", MeteorSettings(1, 1, "<TimeRange>1</TimeRange><ImpactTime>0.5</ImpactTime>"),
                    kTemplates, kSounds);
    bed.Board().SetBoard({"BS...", "_H...", "..T..", ".....", "....."});
    testing::ScriptedRandom random({});
    const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
    random.Script({32767, 0, 0});
    const RefCounterPtr<ToolMeteorDrawer> tool = MakeMeteors(bed);
    ASSERT_EQ(Positions(*tool), (std::vector<CellPosition>{{1, 1}, {3, 3}}));
    EXPECT_FLOAT_EQ(tool->GetMeteors()[1].startTime, 1.0f);
    // From here on, the field's updates drive the falls and strikes.
    bed.Board().Field().Add(tool, ToolMeteorDrawer::kFieldLayer);

    // The big meteor starts in the first frame and strikes at 0.5 s. Its footprint holds the
    // building stone, which is collected, and a stone, an empty cell and a held cell, which are
    // spared, so it destroys nothing. The small meteor starts in the frame that reaches 1.0 s, and
    // that frame already counts toward its 0.5 s, so it strikes the tile at 1.25 s rather than 1.5
    // s.
    const std::vector<std::string> bigStruck{"tool_8_move", "tool_8_normal"};
    const std::vector<std::string> smallStarted{"tool_8_move", "tool_8_normal", "tool_8_move"};
    const std::vector<std::string> bothStruck{"tool_8_move", "tool_8_normal", "tool_8_move", "tool_8_normal"};
    const struct {
        float time;
        std::vector<CellPosition> destroyed;
        std::vector<std::string> sounds;
    } frames[] = {
        {0.25f, {}, {"tool_8_move"}}, {0.5f, {}, bigStruck},         {0.75f, {}, bigStruck},
        {1.0f, {}, smallStarted},     {1.25f, {{3, 3}}, bothStruck}, {1.5f, {{3, 3}}, bothStruck},
    };
    for (const auto& frame : frames) {
        bed.Board().Field().Update(0.25f);
        SCOPED_TRACE("at " + std::to_string(frame.time) + " s");
        EXPECT_EQ(bed.Board().Events().destroyedAt, frame.destroyed);
        EXPECT_EQ(bed.Sounds(), frame.sounds);
        // The building stone is collected at the big strike, and only once.
        EXPECT_EQ(bed.Events().collected.size(), frame.time >= 0.5f ? 1u : 0u);
    }
    EXPECT_EQ(bed.Events().collected, (std::vector<CellPosition>{{1, 1}}));
    EXPECT_EQ(bed.Board().CellAt({1, 1}).symbol, Symbol::Empty);
    EXPECT_EQ(bed.Board().CellAt({2, 1}).symbol, Symbol::Stone);
    EXPECT_EQ(bed.Board().CellAt({2, 2}).symbol, 100) << "held by another animation";
    // The strike wears the tile off (3, 3).
    EXPECT_EQ(bed.Board().CellAt({3, 3}).tile, 0);
    EXPECT_EQ(bed.Board().CellAt({3, 2}).symbol, 100) << "outside both footprints";
}

TEST(ToolMeteorDrawerTest, TheStrikeSparesTheStoneEmptyAndHeldCellsAndTheUpgradeHasItsSound) {
    ToolTestBed bed(
        "Meteor",
        "<BigMeteorCount>1</BigMeteorCount><SmallMeteorCount>0</SmallMeteorCount>"
        "<BigMeteorCellSize>3,2</BigMeteorCellSize><SmallMeteorCellSize>1,1</SmallMeteorCellSize>",
        kTemplates, kSounds);
    // A 3-wide, 2-tall footprint at (1, 1) covers the chain, the stone and the held cell in the
    // top row and the three cells below them. The chained symbol loses its chain instead of being
    // destroyed.
    bed.Board().SetBoard({"LSH_T", "4....", "_____", "_____", "_____"});
    testing::ScriptedRandom random({});
    const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
    random.Script({0});
    // Upgraded, so the strike plays the upgrade sound in place of normal.
    const RefCounterPtr<ToolMeteorDrawer> tool = MakeMeteors(bed, true);
    ASSERT_EQ(Positions(*tool), (std::vector<CellPosition>{{1, 1}}));
    // One update on the tool itself, outside the field, carries the meteor through its strike.
    tool->Update(1.0f);
    // dx outer, dy inner; the stone, the held and the empty cell are left.
    EXPECT_EQ(bed.Board().Events().destroyedAt, (std::vector<CellPosition>{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(bed.Board().CellAt({1, 1}).lock, 0);
    EXPECT_EQ(bed.Board().CellAt({2, 1}).symbol, Symbol::Stone);
    EXPECT_EQ(bed.Board().CellAt({3, 1}).symbol, 100);
    EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{"tool_8_move", "tool_8_upgrade"}));
}

// The trail effect plays for a second; a meteor that strikes later still strikes.
TEST(ToolMeteorDrawerTest, TheToolEndsOnlyWhenEveryMeteorHasStruckAndNoEffectPlays) {
    // The whole time range of 2 s is shorter than the impact time of 3 s, so both meteors start
    // before either strikes and the two move sounds come first.
    ToolTestBed bed("Meteor", MeteorSettings(1, 1, "<ImpactTime>3</ImpactTime><TimeRange>2</TimeRange>"),
                    kTemplates, kSounds);
    bed.Board().SetBoard(kStonesAndChain);
    // Seeded, unscripted draws; the time of the last strike is read back from the small meteor's
    // start time.
    kol::SeedRandom(21);
    const RefCounterPtr<ToolMeteorDrawer> tool = MakeMeteors(bed);
    bed.Board().Field().Add(tool, ToolMeteorDrawer::kFieldLayer);
    const float lastStrike = 3.0f + tool->GetMeteors()[1].startTime;
    int frames = 0;
    // The frame cap keeps a tool that never leaves from hanging the test; the check below then
    // fails.
    while (!bed.Board().Field().GetLayer(ToolMeteorDrawer::kFieldLayer).empty() && frames < 1000) {
        bed.Board().Field().Update(0.1f);
        ++frames;
    }
    // The tool stays on the layer at least until the later meteor has struck.
    EXPECT_GE(static_cast<float>(frames) * 0.1f, lastStrike);
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(bed.Sounds(),
              (std::vector<std::string>{"tool_8_move", "tool_8_move", "tool_8_normal", "tool_8_normal"}));
    EXPECT_EQ(bed.Events().collected.size(), 2u) << "both building stones";
    // An update of zero time after the end still returns true.
    EXPECT_TRUE(tool->Update(0.0f)) << "a frame of no time changes nothing";
}

// The test board's grid is 7 by 6 cells: the 5 x 5 real cells from (1, 1)
// and the margins.
TEST(ToolMeteorDrawerTest, BadTuningIsRefusedWithTheKeysName) {
    // The grid holds 7 x 6 = 42 cells. 43 big meteors, or 40 big and 3 small together, exceed it,
    // while 40 and 2 fill it exactly and pass. A footprint height of 7 exceeds the grid's 6.
    const struct {
        const char* name;
        std::string settings;
        const char* key;
    } cases[] = {
        {"no big size: the default of no cells", "<SmallMeteorCellSize>1,1</SmallMeteorCellSize>",
         "BigMeteorCellSize"},
        {"a small size of 0",
         "<BigMeteorCellSize>2,2</BigMeteorCellSize><SmallMeteorCellSize>1,0"
         "</SmallMeteorCellSize>",
         "SmallMeteorCellSize"},
        {"a size that is no pair", "<BigMeteorCellSize>2x2</BigMeteorCellSize>", "BigMeteorCellSize"},
        {"a size taller than the grid", "<BigMeteorCellSize>1,7</BigMeteorCellSize>", "BigMeteorCellSize"},
        {"a negative count", MeteorSettings(-1, 1), "BigMeteorCount"},
        {"more big meteors than cells", MeteorSettings(43, 0), "BigMeteorCount"},
        {"more meteors together than cells", MeteorSettings(40, 3), "SmallMeteorCount"},
        {"an impact time of 0", MeteorSettings(1, 1, "<ImpactTime>0</ImpactTime>"), "ImpactTime"},
        {"a negative impact time", MeteorSettings(1, 1, "<ImpactTime>-1</ImpactTime>"), "ImpactTime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolTestBed bed("Meteor", c.settings, kTemplates, kSounds);
        // ReadSettings must throw, and the message must name the key under the tool's settings
        // path.
        const std::string message = kol::testing::ThrownMessage(
            [&] { ToolMeteorDrawer::ReadSettings(bed.Board().Logic().GetField()); });
        EXPECT_NE(message.find(std::string("project/Game/Tools/Meteor/") + c.key), std::string::npos)
            << message;
    }
    ToolTestBed bed("Meteor", MeteorSettings(40, 2), kTemplates, kSounds);
    EXPECT_EQ(ToolMeteorDrawer::ReadSettings(bed.Board().Logic().GetField()).smallCount, 2)
        << "one meteor per cell of the board is allowed";
}

TEST(ToolMeteorDrawerTest, AScreenWithoutATemplateRefusesTheMeteorsWithItsName) {
    // The screen has only the big template, so Create throws a message naming the missing small
    // one.
    ToolTestBed bed("Meteor", MeteorSettings(1, 1), {ToolMeteorDrawer::kBigTemplate}, kSounds);
    const std::string message = kol::testing::ThrownMessage([&] { MakeMeteors(bed); });
    EXPECT_NE(message.find(ToolMeteorDrawer::kSmallTemplate), std::string::npos) << message;
}

}  // namespace
}  // namespace Ombrion
