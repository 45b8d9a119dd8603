/*
 * Tests for the bolt tool drawer. Create drops a bolt on a target cell and holds it. Each Update
 * of one step time grows one of its paths onto a free cell and holds that cell as well. The update
 * that takes the last step destroys every segment cell through the match rules and gives back all
 * the holds. The tests run the bolt in a symbol board test bed, either by calling Update directly
 * or through the field drawer's layer, and fix its random choices with a scripted generator or a
 * seed. They check the held cells, the destroyed positions that the board's events report, the
 * effects, the sound, and the release of cells when a bolt ends early.
 */
#include "game/board/tools/ToolBoltDrawer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tests/SymbolBoardTestBed.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;
using testing::Board;
using testing::Cells;

// Each row string is one y from 1, and each character in it is the cell at x from 1; the
// forbidden-cell check reads a board as board[y - 1][x - 1].
const Board kPlainBoard{".....", ".....", ".....", ".....", "....."};

// The four effects under each name, all copies of the one-second trail.
std::string BoltEffects(const std::string& suffix) {
    std::string keys;
    // Each id is the base name plus the suffix, so "" gives ToolBoltStart and so on, and "Up"
    // gives ToolBoltStartUp and so on. These are the names the effect tests and the refusal test
    // look for, and every entry starts disabled.
    for (const char* name : {"ToolBoltStart", "ToolBoltMarker", "ToolBoltLink1", "ToolBoltLink2"}) {
        const std::string id = name + suffix;
        keys += "<" + id +
                "><Enabled>false</Enabled><Source>fx/trail.ptc</Source><EmitterName>Trail</EmitterName></" +
                id + ">";
    }
    return keys;
}

// These settings set only the number of steps: for example, CellCount(2) yields
// <ToolBolt><CellCount>2</CellCount></ToolBolt>, which is passed as the test bed's properties.
std::string CellCount(int count) {
    return "<ToolBolt><CellCount>" + std::to_string(count) + "</CellCount></ToolBolt>";
}

// A symbol board whose screen has the normal and the upgraded bolt's effects.
class BoltTestBed : public testing::SymbolBoardTestBed {
public:
    // The screen gets both effect sets, so normal and upgraded bolts can both be created.
    // properties and writeData pass through unchanged; writeData can write extra game data such as
    // a sound table.
    explicit BoltTestBed(const std::string& properties = "",
                         const std::function<void(const kol::testing::DataFolder&)>& writeData = {})
        : SymbolBoardTestBed(
              properties, "<TParticleEmitter>" + BoltEffects("") + BoltEffects("Up") + "</TParticleEmitter>",
              writeData) {}
};

// Returns the segment positions in their stored order: the target first, then the cell of each
// step in the order it was added.
std::vector<CellPosition> SegmentCells(const ToolBoltDrawer& bolt) {
    std::vector<CellPosition> cells;
    for (const ToolBoltDrawer::Segment& segment : bolt.GetSegments()) {
        cells.push_back(segment.position);
    }
    return cells;
}

// Updates the bolt until it ends; the number of updates, at most the limit.
int RunToEnd(ToolBoltDrawer& bolt, float dt, int limit = 1000) {
    // The count starts at 1 so the final Update, the one that returns false, is counted. With the
    // default one-second duration and dt 0.2, the bolt ends on the fifth call and this returns 5.
    // The limit stops a bolt that never ends, so the test fails instead of hanging.
    int updates = 1;
    while (bolt.Update(dt) && updates < limit) {
        ++updates;
    }
    return updates;
}

TEST(ToolBoltDrawerTest, TheBoltIsDroppedOnlyOnARealFreeCellWithASymbol) {
    const struct {
        const char* name;
        CellPosition cell;
        bool accepted;
    } cases[] = {
        {"a plain symbol", {1, 1}, true},
        {"a chained symbol", {2, 1}, true},
        {"a joker", {3, 1}, true},
        {"a building stone", {4, 1}, true},
        {"a symbol on a tile", {5, 1}, true},
        {"the stone", {1, 2}, false},
        {"an empty cell", {2, 2}, false},
        {"a held symbol", {3, 2}, false},
        {"the border frame", {0, 0}, false},
        {"outside the grid", {-1, 3}, false},
        {"beyond the grid", {40, 3}, false},
    };
    BoltTestBed bed;
    // Row 2 holds a stone, an empty cell and a held cell at x 1 to 3. The border frame at 0 and
    // coordinates outside 1..5 are the out-of-grid cases.
    bed.SetBoard({"L4BT.", "S_H..", ".....", ".....", "....."});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The holds are taken per case, so a refused drop can be shown to take no hold.
        const Cells heldBefore = bed.HeldCells();
        // Create returns null for a cell it refuses; it does not throw.
        const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, c.cell);
        EXPECT_EQ(bolt != nullptr, c.accepted);
        if (bolt) {
            EXPECT_EQ(SegmentCells(*bolt), std::vector<CellPosition>{c.cell});
            // busy counts the holds on a cell, and 1 here is the bolt's own hold.
            EXPECT_EQ(bed.CellAt(c.cell).busy, 1) << "the target is held from the drop";
        } else {
            EXPECT_EQ(bed.HeldCells(), heldBefore);
        }
    }
}

// Scripted draws: the exchange of directions, then per step the path, and
// per try the turn (axis, sign) on every other try and the length.
TEST(ToolBoltDrawerTest, EachStepGrowsThePathTheDrawsChooseOntoAFreeCell) {
    // Each case gives the scripted draws, the segment cells in the order they were added, the
    // cells of the three paths (each starting at the target), and the cells jumped by two-cell
    // steps.
    const struct {
        const char* name;
        Board board;
        int cellCount;
        std::vector<int> draws;
        std::vector<CellPosition> segments;
        std::vector<std::vector<CellPosition>> paths;
        Cells jumped;
    } cases[] = {
        {"straight and turned steps of one and two cells",
         kPlainBoard,
         5,
         {0, 0,         // no exchange: right, left, down for the three paths
          0, 1,         // path 0 goes right two cells
          1, 0,         // path 1 goes left one cell
          0, 0, 1, 1,   // path 0 turns down (axis y, +1) two cells
          2, 0,         // path 2 goes down one cell
          2, 1, 0, 1},  // path 2 turns left (axis x, -1) two cells
         {{3, 3}, {5, 3}, {2, 3}, {5, 5}, {3, 4}, {1, 4}},
         {{{3, 3}, {5, 3}, {5, 5}}, {{3, 3}, {2, 3}}, {{3, 3}, {3, 4}, {1, 4}}},
         {{4, 3}, {5, 4}, {2, 4}}},
        {"the exchange turns the first path, a blocked try falls to the next",
         {".....", ".....", ".....", ".....", "..S.."},
         2,
         {0, 2,     // down and right exchange places: path 0 goes down, path 2 right
          0, 1,     // path 0: two cells down lands on the stone
          0, 0, 0,  // the next try turns up (axis y, -1), one cell
          2, 0},    // path 2 goes right one cell
         {{3, 3}, {3, 2}, {4, 3}},
         {{{3, 3}, {3, 2}}, {{3, 3}}, {{3, 3}, {4, 3}}},
         {}},
        {"a step lands neither on a jumped cell nor outside the grid",
         kPlainBoard,
         2,
         {0, 0,        // no exchange
          0, 1,        // path 0 goes right two cells, over (4, 3)
          0, 1, 0, 0,  // path 0 turns left (axis x, -1) one cell: onto (4, 3), refused
          1,           // then right two cells: off the board, refused
          0, 1, 0},    // then down (axis y, +1) one cell
         {{3, 3}, {5, 3}, {5, 4}},
         {{{3, 3}, {5, 3}, {5, 4}}, {{3, 3}}, {{3, 3}}},
         {{4, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh bed, so the holds and destroyed events start empty.
        BoltTestBed bed(CellCount(c.cellCount));
        bed.SetBoard(c.board);
        testing::ScriptedRandom random({});
        // For the life of the hook, the scripted generator replaces the global random generator.
        // The draws are scripted before Create, so every draw the bolt makes comes from the
        // script.
        const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
        random.Script(c.draws);
        const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
        ASSERT_TRUE(bolt);
        // Every cell is held from its step until the strike.
        for (int step = 1; step < c.cellCount; ++step) {
            // One step time per call makes each Update take exactly one step.
            ASSERT_TRUE(bolt->Update(bolt->GetStepTime()));
            const std::vector<CellPosition> segments = SegmentCells(*bolt);
            EXPECT_EQ(bed.HeldCells(), Cells(segments.begin(), segments.end()));
        }
        // The last step strikes the cells and nothing else.
        EXPECT_FALSE(bolt->Update(bolt->GetStepTime()));
        // The final update still takes a step before it strikes. The segments are therefore the
        // target plus cellCount cells: six in the first case and three in the others.
        EXPECT_EQ(SegmentCells(*bolt), c.segments);
        for (size_t path = 0; path < c.paths.size(); ++path) {
            EXPECT_EQ(bolt->GetPaths().GetPaths()[path], c.paths[path]) << "path " << path;
        }
        for (const CellPosition& cell : c.jumped) {
            // GetTaken also records the jumped cells. A jumped cell keeps its symbol (100, as on
            // every '.' cell) and is not destroyed.
            EXPECT_EQ(bolt->GetPaths().GetTaken().count(cell), 1u) << cell.ToString();
            EXPECT_EQ(bed.CellAt(cell).symbol, 100) << cell.ToString();
        }
        // Every scripted draw must be used up, which shows that refused tries also consume their
        // draws.
        EXPECT_EQ(random.calls, static_cast<int>(c.draws.size()));
        EXPECT_TRUE(bed.HeldCells().empty());
        const Cells struck(c.segments.begin(), c.segments.end());
        const Cells destroyed(bed.Events().destroyedAt.begin(), bed.Events().destroyedAt.end());
        // Comparing the sets and then the sizes shows that each struck cell was destroyed exactly
        // once and that no other cell was destroyed.
        EXPECT_EQ(destroyed, struck);
        EXPECT_EQ(bed.Events().destroyedAt.size(), struck.size());
    }
}

// The cell a step reached from the cell before it in its path jumped over;
// none for a one-cell step. Checks that the step is one of one or two cells
// along an axis.
std::optional<CellPosition> JumpedCellOf(const BoltPaths& paths, const CellPosition& reached) {
    for (const std::vector<CellPosition>& path : paths.GetPaths()) {
        for (size_t index = 1; index < path.size(); ++index) {
            if (path[index] != reached) {
                continue;
            }
            // The length is the Manhattan distance. For example, (3, 3) to (5, 3) gives the step
            // (2, 0) with length 2, and halving the step gives the jumped cell (4, 3).
            const CellPosition step = path[index] - path[index - 1];
            const int32_t length = std::abs(step.x) + std::abs(step.y);
            EXPECT_TRUE((step.x == 0 || step.y == 0) && (length == 1 || length == 2))
                << path[index - 1].ToString() << " to " << reached.ToString();
            if (length == 2) {
                return CellPosition{path[index - 1].x + step.x / 2, path[index - 1].y + step.y / 2};
            }
            return std::nullopt;
        }
    }
    // If no path holds the reached cell, the segment could not have come from a step, so this
    // counts as a test failure.
    ADD_FAILURE() << reached.ToString() << " lies on no path";
    return std::nullopt;
}

// On boards with obstacles, for many seeds: at most CellCount + 1 cells,
// each struck once; every step of one or two cells along an axis; no step
// lands on a cell jumped before; stones, empty and held cells never hit.
TEST(ToolBoltDrawerTest, AnyBoltStrikesEachOfItsCellsOnceAndNoJumpedOrForbiddenCell) {
    // The second board scatters stones, empty cells and held cells. The third rings the inner 3x3
    // with stones, so every step must land inside that square.
    const Board boards[] = {
        kPlainBoard,
        {"S._..", ".H.S.", "_...S", ".S.._", "..H.."},
        {"SSSSS", "S...S", "S...S", "S...S", "SSSSS"},
    };
    for (const Board& board : boards) {
        // There is one bed per board. SetBoard resets the cells for each seed, but the destroyed
        // list has to be cleared by hand.
        BoltTestBed bed;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(board[1] + ", seed " + std::to_string(seed));
            // Seeding the global generator makes each of the 30 runs repeatable.
            kol::SeedRandom(seed);
            bed.SetBoard(board);
            bed.Events().destroyedAt.clear();
            const Cells heldBefore = bed.HeldCells();
            const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
            ASSERT_TRUE(bolt);
            RunToEnd(*bolt, 0.05f);

            const std::vector<CellPosition> segments = SegmentCells(*bolt);
            const Cells struck(segments.begin(), segments.end());
            EXPECT_EQ(struck.size(), segments.size()) << "a cell taken twice";
            // Six is the default CellCount of 5 plus the target.
            EXPECT_LE(segments.size(), 6u);
            Cells jumped;
            for (size_t index = 1; index < segments.size(); ++index) {
                // The jumped set is filled in segment order, so only earlier steps' jumps can
                // forbid a later landing.
                EXPECT_EQ(jumped.count(segments[index]), 0u) << segments[index].ToString();
                if (const std::optional<CellPosition> over =
                        JumpedCellOf(bolt->GetPaths(), segments[index])) {
                    EXPECT_EQ(bolt->GetPaths().GetTaken().count(*over), 1u) << over->ToString();
                    jumped.insert(*over);
                }
            }
            const Cells destroyed(bed.Events().destroyedAt.begin(), bed.Events().destroyedAt.end());
            EXPECT_EQ(destroyed, struck);
            EXPECT_EQ(bed.Events().destroyedAt.size(), struck.size());
            for (const CellPosition& cell : struck) {
                // Only '.' cells may be struck: stones, empty cells and held cells are never
                // destroyed.
                const char code = board[static_cast<size_t>(cell.y - 1)][static_cast<size_t>(cell.x - 1)];
                EXPECT_EQ(code, '.') << cell.ToString();
            }
            // The board's own 'H' holds remain, and only the bolt's holds are gone.
            EXPECT_EQ(bed.HeldCells(), heldBefore);
        }
    }
}

TEST(ToolBoltDrawerTest, WithTheDefaultsASegmentComesEveryFifthOfASecondAndTheStrikeAfterOne) {
    kol::SeedRandom(7);
    BoltTestBed bed;
    bed.SetBoard(kPlainBoard);
    const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
    ASSERT_TRUE(bolt);
    // By default there are five steps of 0.2 s, which together make up the one-second duration.
    EXPECT_EQ(bolt->GetCellCount(), 5);
    EXPECT_FLOAT_EQ(bolt->GetStepTime(), 0.2f);
    bed.Field().Add(bolt, ToolBoltDrawer::kFieldLayer);

    // Frames of 0.1 s: the steps at 0.2, 0.4, 0.6, 0.8 s; the fifth strikes at 1 s.
    for (int frame = 1; frame < 10; ++frame) {
        bed.Field().Update(0.1f);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // frame / 2 is integer division, so frames 1 to 9 expect 0, 1, 1, 2, 2, 3, 3, 4, 4 steps.
        EXPECT_EQ(bolt->GetSteps(), frame / 2);
        EXPECT_TRUE(bed.Events().destroyedAt.empty());
        const std::vector<CellPosition> segments = SegmentCells(*bolt);
        EXPECT_EQ(bed.HeldCells(), Cells(segments.begin(), segments.end()));
    }
    // Before the tenth frame, the field still keeps the bolt in its layer.
    EXPECT_EQ(bed.Field().GetLayer(ToolBoltDrawer::kFieldLayer).size(), 1u);
    bed.Field().Update(0.1f);
    EXPECT_EQ(bolt->GetSteps(), 5);
    EXPECT_EQ(bed.Events().destroyedAt.size(), bolt->GetSegments().size());
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
    EXPECT_TRUE(bed.Field().GetLayer(ToolBoltDrawer::kFieldLayer).empty()) << "the bolt ends with its strike";
}

TEST(ToolBoltDrawerTest, TheStrikeComesAfterTheDurationWhateverTheFrames) {
    // Frames of 0.3 s reach 0.3, 0.6, 0.9 and 1.2 s, so the fourth update passes one second and
    // strikes. With CellCount 0 and a duration of 0.5, two frames of 0.25 s end the bolt with no
    // step taken, and only the target is struck.
    const struct {
        const char* name;
        std::string properties;
        float frame;
        int updates;
    } cases[] = {
        {"one long frame takes every step", "", 1.5f, 1},
        {"uneven frames", "", 0.3f, 4},
        {"a zero duration strikes at the first update", "<ToolBolt><Duration>0</Duration></ToolBolt>", 0.0f,
         1},
        {"no step is taken as one", CellCount(0) + "<ToolBolt><Duration>0.5</Duration></ToolBolt>", 0.25f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kol::SeedRandom(3);
        BoltTestBed bed(c.properties);
        bed.SetBoard(kPlainBoard);
        const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
        ASSERT_TRUE(bolt);
        EXPECT_EQ(RunToEnd(*bolt, c.frame, 100), c.updates);
        // However the frames fall, every step has been counted by the time of the strike.
        EXPECT_EQ(bolt->GetSteps(), bolt->GetCellCount());
        EXPECT_FALSE(bed.Events().destroyedAt.empty());
        EXPECT_TRUE(bed.HeldCells().empty());
    }
}

TEST(ToolBoltDrawerTest, ABoltShutInStillCountsItsStepsAndStrikesItsTarget) {
    kol::SeedRandom(11);
    BoltTestBed bed;
    // Every cell one or two away from (3, 3) along an axis is a stone, so no step can grow a path.
    bed.SetBoard({"__S__", "__S__", "SS.SS", "__S__", "__S__"});
    const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
    ASSERT_TRUE(bolt);
    // The steps still keep time: five updates of 0.2 s end the bolt, and only the target is
    // struck.
    EXPECT_EQ(RunToEnd(*bolt, 0.2f), 5);
    EXPECT_EQ(SegmentCells(*bolt), (std::vector<CellPosition>{{3, 3}}));
    EXPECT_EQ(bed.Events().destroyedAt, (std::vector<CellPosition>{{3, 3}}));
}

// Records the building stones the rules collect.
class StoneRecorder : public MatchLogicEventSink {
public:
    void OnBuildingStoneCollected(MatchLogic& /*logic*/, const CellPosition& position) override {
        collected.push_back(position);
    }
    // The positions are stored in the order the rules report them.
    std::vector<CellPosition> collected;
};

// The first scripted bolt above, over (3, 3), (5, 3), (2, 3), (5, 5), (3, 4), (1, 4).
TEST(ToolBoltDrawerTest, TheStrikeGoesThroughTheMatchRulesCellByCell) {
    BoltTestBed bed;
    // This board is laid out under the first scripted bolt. It has a chain at (2, 3), a building
    // stone at (5, 3), tiles at (4, 3) and (5, 5), a joker at (1, 4), and empty cells at (1, 3)
    // and (5, 4).
    bed.SetBoard({".....", ".....", "_L.TB", "4..._", "....T"});
    StoneRecorder stones;
    // The settler settles the board on each destroyed symbol and records what the cell holds
    // afterwards.
    testing::SettleOnDestroy settler;
    const kol::EventSubscription stoneSubscription(bed.Logic(), &stones);
    const kol::EventSubscription settleSubscription(bed.Logic(), &settler);
    testing::ScriptedRandom random({});
    const kol::ScopedHook<kol::RandomGenerator> hook(kol::GetRandomGeneratorHook(), random);
    // These are the same draws as the first scripted case, so the segments are known in advance.
    random.Script({0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 0, 2, 1, 0, 1});
    const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
    ASSERT_TRUE(bolt);
    // Four steps keep the bolt alive, and the fifth update strikes.
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(bolt->Update(0.2f));
    }
    // Another animation takes the target cell just before the strike.
    bed.Logic().HoldCell({3, 3});

    // The strike gives back the bolt's hold on (3, 3) but not the other animation's hold, so that
    // cell keeps its symbol with busy 1.
    EXPECT_FALSE(bolt->Update(0.2f));
    ASSERT_EQ(SegmentCells(*bolt),
              (std::vector<CellPosition>{{3, 3}, {5, 3}, {2, 3}, {5, 5}, {3, 4}, {1, 4}}));
    EXPECT_EQ(bed.CellAt({3, 3}).symbol, 100) << "held by the other animation";
    EXPECT_EQ(bed.CellAt({3, 3}).busy, 1);
    EXPECT_EQ(bed.CellAt({5, 3}).symbol, Symbol::Empty) << "the building stone is collected";
    EXPECT_EQ(stones.collected, (std::vector<CellPosition>{{5, 3}}));
    EXPECT_EQ(bed.CellAt({2, 3}).symbol, 100) << "the chain takes the hit";
    EXPECT_EQ(bed.CellAt({2, 3}).lock, 0);
    EXPECT_EQ(bed.CellAt({5, 5}).symbol, Symbol::Empty);
    EXPECT_EQ(bed.CellAt({5, 5}).tile, 0) << "a tile layer goes with the symbol";
    EXPECT_EQ(bed.CellAt({3, 4}).symbol, Symbol::Empty);
    EXPECT_EQ(bed.CellAt({1, 4}).symbol, Symbol::Empty) << "the joker is destroyed";
    EXPECT_EQ(bed.Events().destroyedSymbols, (std::vector<SymbolCode>{100, 100, Symbol::JokerM4}));
    // Settling from inside each destroy report leaves each destroyed cell Empty, so nothing
    // refills a cell during the strike.
    EXPECT_EQ(settler.symbolsAfterSettle, (std::vector<SymbolCode>(3, Symbol::Empty)));
    // The jumped cells (4, 3), (5, 4) and (2, 4) are neither destroyed nor worn, and the tile
    // under (4, 3) keeps its layer.
    EXPECT_EQ(bed.CellAt({4, 3}).symbol, 100) << "jumped, left as it was";
    EXPECT_EQ(bed.CellAt({4, 3}).tile, 1);
    EXPECT_EQ(bed.CellAt({5, 4}).symbol, Symbol::Empty);
    EXPECT_EQ(bed.CellAt({2, 4}).symbol, 100);
}

// Records the names of the sound events that start.
class SoundRecorder : public kol::CadiSoundEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { started.push_back(sound->GetEventName()); }
    void OnCadiSoundStopped(kol::CadiSound* /*sound*/) override {}

    std::vector<std::string> started;
};

TEST(ToolBoltDrawerTest, TheFlagChoosesTheCountTheEffectsAndTheSound) {
    const struct {
        bool upgraded;
        int cellCount;
        const char* suffix;
        const char* sound;
    } cases[] = {{false, 2, "", "tool_4_normal"}, {true, 3, "Up", "tool_4_upgrade"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        kol::SeedRandom(5);
        // Silent events without files, which is all the recorder needs.
        BoltTestBed bed("<ToolBolt><CellCount>2</CellCount><UpgradeCellCount>3</UpgradeCellCount></ToolBolt>",
                        [](const kol::testing::DataFolder& data) {
                            data.WriteGameData("xml/sfx.xml",
                                               "<sfx><tool_4_normal><Volume>1</Volume></tool_4_normal>"
                                               "<tool_4_upgrade><Volume>1</Volume></tool_4_upgrade></sfx>");
                        });
        bed.SetBoard(kPlainBoard);
        // The sound engine is reached through the screen's context.
        kol::CadiSoundEngine& engine = bed.Context()->GetScreen().GetContext().GetSoundEngine();
        // A new library, built over the engine's own audio factory, replaces the old library
        // before the bolt starts its sound.
        engine.GetLibrary() =
            kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&engine.GetLibrary().GetFactory()));
        SoundRecorder sounds;
        const kol::EventSubscription subscription(engine, &sounds);

        const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), c.upgraded, {3, 3});
        ASSERT_TRUE(bolt);
        // Create itself starts exactly one sound.
        EXPECT_EQ(sounds.started, std::vector<std::string>{c.sound});
        EXPECT_EQ(bolt->GetCellCount(), c.cellCount);
        // cellCount - 1 updates take every step but the last, which leaves the effects alive to
        // inspect.
        for (int step = 1; step < c.cellCount; ++step) {
            ASSERT_TRUE(bolt->Update(bolt->GetStepTime()));
        }
        const std::string suffix = c.suffix;
        for (size_t index = 0; index < bolt->GetSegments().size(); ++index) {
            const ToolBoltDrawer::Segment& segment = bolt->GetSegments()[index];
            SCOPED_TRACE(segment.position.ToString());
            // Every segment has a start effect and a marker effect; only steps also get a link
            // effect.
            ASSERT_TRUE(segment.startEffect && segment.markerEffect);
            EXPECT_EQ(segment.startEffect->GetId(), "ToolBoltStart" + suffix);
            EXPECT_EQ(segment.markerEffect->GetId(), "ToolBoltMarker" + suffix);
            const kol::FloatPoint centre =
                bed.Context()->CellToScreen({static_cast<float>(segment.position.x) + 0.5f,
                                             static_cast<float>(segment.position.y) + 0.5f});
            // positions[0] is the emitter's placement, and both the marker and the link sit at the
            // cell centre.
            EXPECT_EQ(segment.markerEffect->GetEmitter().GetPlacement().positions[0], centre);
            EXPECT_TRUE(segment.markerEffect->IsEnabled());
            if (index == 0) {
                EXPECT_FALSE(segment.linkEffect) << "the target has no link";
                continue;
            }
            ASSERT_TRUE(segment.linkEffect);
            // Each step is the last cell of some path; its length is the distance from the cell before.
            int32_t length = 0;
            for (const std::vector<CellPosition>& path : bolt->GetPaths().GetPaths()) {
                for (size_t cell = 1; cell < path.size(); ++cell) {
                    if (path[cell] == segment.position) {
                        const CellPosition step = path[cell] - path[cell - 1];
                        length = std::abs(step.x) + std::abs(step.y);
                    }
                }
            }
            // A two-cell step uses ToolBoltLink2 and a one-cell step uses ToolBoltLink1, each
            // followed by the suffix.
            EXPECT_EQ(segment.linkEffect->GetId(), "ToolBoltLink" + std::to_string(length) + suffix);
            EXPECT_EQ(segment.linkEffect->GetEmitter().GetPlacement().positions[0], centre);
        }

        // The strike disables every effect of every segment.
        EXPECT_FALSE(bolt->Update(bolt->GetStepTime()));
        for (const ToolBoltDrawer::Segment& segment : bolt->GetSegments()) {
            EXPECT_FALSE(segment.startEffect->IsEnabled());
            EXPECT_FALSE(segment.markerEffect->IsEnabled());
            EXPECT_TRUE(!segment.linkEffect || !segment.linkEffect->IsEnabled());
        }
    }
}

TEST(ToolBoltDrawerTest, AScreenWithoutOneOfTheEffectsRefusesTheBoltWithTheObjectsName) {
    // Only the normal effect set is loaded, so a normal bolt works but an upgraded one lacks
    // ToolBoltStartUp and the rest.
    testing::SymbolBoardTestBed bed("", "<TParticleEmitter>" + BoltEffects("") + "</TParticleEmitter>");
    bed.SetBoard(kPlainBoard);
    ASSERT_TRUE(ToolBoltDrawer::Create(bed.Context(), false, {3, 3}));
    // Here Create throws instead of returning null, and the message names the missing object.
    const std::string message = kol::testing::ThrownMessage([&] {
        ToolBoltDrawer::Create(bed.Context(), true, {2, 2});
    });
    EXPECT_NE(message.find("ToolBoltStartUp"), std::string::npos) << message;
    // The failed drop leaves its target unheld.
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 0);
}

TEST(ToolBoltDrawerTest, ABoltStoppedOrDroppedBeforeItsStrikeGivesBackItsCells) {
    kol::SeedRandom(9);
    BoltTestBed bed;
    bed.SetBoard(kPlainBoard);
    {
        const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
        ASSERT_TRUE(bolt);
        // Half a second covers two default steps of 0.2 s, so the target and more cells are held.
        bolt->Update(0.5f);
        EXPECT_GT(bed.HeldCells().size(), 1u);
        // Stop gives back every hold without striking.
        bolt->Stop();
        EXPECT_TRUE(bed.HeldCells().empty());
    }
    {
        // This bolt is not stopped: dropping the last reference at the end of the block also gives
        // its cells back.
        const RefCounterPtr<ToolBoltDrawer> bolt = ToolBoltDrawer::Create(bed.Context(), false, {3, 3});
        bolt->Update(0.5f);
        EXPECT_GT(bed.HeldCells().size(), 1u);
    }
    EXPECT_TRUE(bed.HeldCells().empty());
    EXPECT_EQ(bed.Logic().GetHeldCellCount(), 0);
    // Neither bolt destroyed anything.
    EXPECT_TRUE(bed.Events().destroyedAt.empty());
}

}  // namespace
}  // namespace Ombrion
