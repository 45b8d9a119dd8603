/*
 * Tests ToolWaveDrawer: how many free movable symbols it picks, which cells it holds, how it
 * exchanges them in pairs as swaps while its progress runs, how its waves move and when it ends,
 * and how it refuses incomplete settings. WaveTestBed builds the symbol board with the tool's
 * settings, the wave image, two trail emitters and the tool's two sound events, and SwapRecorder
 * listens to the rules for swaps. Each test sets the board before ToolWaveDrawer::Create. Where
 * the choice of cells matters, a ScriptedRandom is hooked in as the random generator for the call
 * to Create, and its draws fix the order.
 */
#include "game/board/tools/ToolWaveDrawer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/media/CadiSoundEngine.h"
#include "game/board/tests/ToolTestBed.h"
#include "game/rules/MatchList.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::Cells;
using Positions = std::vector<CellPosition>;

// Offsets of the emitters from the foot of the image, and the wave's run.
constexpr kol::FloatPoint kTopOffset{0.0f, -10.0f};
constexpr kol::FloatPoint kBottomOffset{0.0f, 5.0f};
// The wave's run from kStart to kEnd matches the StartPos and EndPos written as "abs 100,abs 600"
// and "abs 900,abs 400" in the settings, so expected positions can be computed from these points.
constexpr kol::FloatPoint kStart{100.0f, 600.0f};
constexpr kol::FloatPoint kEnd{900.0f, 400.0f};

// Keys come before the emitter offsets, and the offsets written here are the same ones as
// kTopOffset and kBottomOffset, which the animation test compares against.
std::string WaveElement(const std::string& name, const std::string& keys = "") {
    return "<" + name + ">" + keys + "<TopEmitterOffset>0,-10</TopEmitterOffset>" +
           "<BottomEmitterOffset>0,5</BottomEmitterOffset></" + name + ">";
}

// Waves that start together and run for two seconds at the speed 0.5.
const std::string kWaveSettings =
    "<SpeedMultiplier>0.5</SpeedMultiplier><StartPos>abs 100,abs 600</StartPos>"
    "<EndPos>abs 900,abs 400</EndPos>" +
    WaveElement("NormalWaveFront") + WaveElement("NormalWaveBack") + WaveElement("UpgradeWaveFront") +
    WaveElement("UpgradeWaveBack");

// The wave's image (the symbol atlas's page, 8 pixels high) and its emitters.
const std::string kWaveImage =
    std::string("<Wave><Source>") + testing::BoardTestBed::kSymbolAtlas + "</Source></Wave>";

// Nine free movable symbols among a stone, chained, held and empty cells and
// a building stone; column by column they are (1, 2), (1, 4), (2, 2),
// (2, 4), (3, 2), (3, 4), (4, 2), (4, 4) and the joker at (5, 2).
const testing::Board kNineMovable = {"SLH_B", ".o.o4", "LLLLL", "o.o._", "SLSLS"};
// The free movable cells of kNineMovable in the order listed above; with the draws 0, 0, 0, 0 the
// tool keeps the first four of them.
const Positions kNineInOrder = {{1, 2}, {1, 4}, {2, 2}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 4}, {5, 2}};
// The 'H' in the first row of kNineMovable, which is held before the tool runs; every HeldCells
// check expects it to stay held next to the tool's own cells.
constexpr CellPosition kHeldByAnother{3, 1};

// The swaps the rules report, in order.
class SwapRecorder : public MatchLogicEventSink {
public:
    // Records each reported swap as its from and to cells, in the order the rules report them.
    void OnSwapDone(MatchLogic& /*logic*/, const SwapResult& swap) override {
        swaps.push_back({swap.from, swap.to});
        // True only when the swap has a match list and that list has no lines; a swap without a
        // match list counts as false.
        matchesEmpty.push_back(swap.matches != nullptr && swap.matches->GetLines().empty());
    }

    std::vector<std::pair<CellPosition, CellPosition>> swaps;
    std::vector<bool> matchesEmpty;
};

// The symbol board with the wave's screen objects, the tool's settings and
// sound events, and a recorder of the swaps.
class WaveTestBed {
public:
    // The emitter names go to ToolTestBed as an empty list because the default screen objects
    // already carry the Wave image and the trail emitters ToolWave1 and ToolWave2. The case "no
    // bottom emitter" in the last test keeps only ToolWave1.
    explicit WaveTestBed(const std::string& settings = kWaveSettings,
                         const std::string& screenObjects = kWaveImage + "<TParticleEmitter>" +
                                                            testing::TrailEmitterObject("ToolWave1") +
                                                            testing::TrailEmitterObject("ToolWave2") +
                                                            "</TParticleEmitter>")
        : tool_("Wave", settings, {}, {"tool_7_normal", "tool_7_upgrade"}, screenObjects),
          subscription_(tool_.Board().Logic(), &swaps) {}

    testing::SymbolBoardTestBed& Board() { return tool_.Board(); }
    const std::vector<std::string>& Sounds() const { return tool_.Sounds(); }
    // A snapshot of the symbols on the 5 by 5 board, keyed by cell, so that a whole board can be
    // compared before and after an update.
    std::map<CellPosition, SymbolCode> Symbols() {
        std::map<CellPosition, SymbolCode> symbols;
        for (int32_t x = 1; x <= 5; ++x) {
            for (int32_t y = 1; y <= 5; ++y) {
                symbols[{x, y}] = Board().CellAt({x, y}).symbol;
            }
        }
        return symbols;
    }

    // Declared before tool_ and subscription_, so it exists when subscription_ is built from its
    // address and is destroyed only after the subscription.
    SwapRecorder swaps;

private:
    testing::ToolTestBed tool_;
    kol::EventSubscription subscription_;
};

// The cells expected to be held: the tool's cells together with the cell that another holder has.
Cells HeldWith(const Positions& cells, const CellPosition& other) {
    Cells held(cells.begin(), cells.end());
    held.insert(other);
    return held;
}

// Normal takes half and upgraded takes all, moved to an even count. For example, 9 normal gives 4,
// 10 normal gives 6 and 25 normal gives 12, while 3 upgraded gives 2 and fewer than 2 gives 0.
TEST(ToolWaveDrawerTest, TheCountIsHalfOrAllOfTheMovableSymbolsMadeEven) {
    const struct {
        size_t movable;
        bool upgraded;
        size_t count;
    } cases[] = {
        {0, false, 0}, {0, true, 0},  {1, false, 0}, {1, true, 0},   {2, false, 2},  {3, false, 2},
        {3, true, 2},  {9, false, 4}, {9, true, 8},  {10, false, 6}, {10, true, 10}, {25, false, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolWaveDrawer::CountToExchange(c.movable, c.upgraded), c.count)
            << c.movable << (c.upgraded ? " upgraded" : " normal");
    }
}

// The list is shuffled in place: the place j takes the cell j + draw mod (n - j).
TEST(ToolWaveDrawerTest, TheToolHoldsARandomEvenShareOfTheFreeMovableSymbols) {
    const struct {
        const char* name;
        testing::Board board;
        bool upgraded;
        std::vector<int> draws;
        Positions cells;
    } cases[] = {
        {"normal, first draws", kNineMovable, false, {0, 0, 0, 0}, {{1, 2}, {1, 4}, {2, 2}, {2, 4}}},
        {"normal, last draws", kNineMovable, false, {8, 7, 6, 5}, {{5, 2}, {1, 2}, {1, 4}, {2, 2}}},
        {"upgraded, eight of nine",
         kNineMovable,
         true,
         {8, 0, 0, 0, 0, 0, 0, 32767},
         {{5, 2}, {1, 4}, {2, 2}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {1, 2}}},
        {"one of three grows to a pair",
         {"SSHSS", "S.o.S", "LLLLL", "SSSSS", "SSSSS"},
         false,
         {2, 0},
         {{4, 2}, {3, 2}}},
        {"three of three drop to a pair",
         {"SSHSS", "S.o.S", "LLLLL", "SSSSS", "SSSSS"},
         true,
         {2, 0},
         {{4, 2}, {3, 2}}},
    };
    // Trace for "normal, last draws" with n = 9: place 0 takes 0 + 8 = 8, which is (5,2). Place 1
    // takes 1 + 7 mod 8 = 8, which is now (1,2), and places 2 and 3 also take index 8, which gives
    // (1,4) and then (2,2).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveTestBed bed;
        bed.Board().SetBoard(c.board);
        const auto before = bed.Symbols();
        testing::ScriptedRandom random(c.draws);
        const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);

        const RefCounterPtr<ToolWaveDrawer> tool = ToolWaveDrawer::Create(bed.Board().Context(), c.upgraded);
        ASSERT_TRUE(tool);
        // One draw for each place the tool fills, so the count of draws is also the count of
        // cells.
        EXPECT_EQ(random.calls, static_cast<int>(c.cells.size()));
        EXPECT_EQ(tool->GetCells(), c.cells);
        // The chosen cells are held as soon as the tool is created.
        EXPECT_EQ(bed.Board().HeldCells(), HeldWith(c.cells, kHeldByAnother));
        EXPECT_EQ(bed.Symbols(), before) << "nothing moves at the drop";
        // Two waves (front and back) for the normal tool, and four when the upgraded waves are
        // added.
        EXPECT_EQ(tool->GetWaves().size(), c.upgraded ? 4u : 2u);
        // Creating the tool starts exactly one sound, and which one depends on the upgrade.
        EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{c.upgraded ? "tool_7_upgrade" : "tool_7_normal"}));
    }
}

// Only (3,3) is a free movable symbol here, and a single symbol gives a count of 0 even when
// upgraded. Update still returns true while the waves run, but no swap is made.
TEST(ToolWaveDrawerTest, ABoardWithoutAPairToExchangeOnlyShowsTheWaves) {
    WaveTestBed bed;
    bed.Board().SetBoard({"SSSSS", "SLLLS", "LL.LL", "SLLLS", "SSBSS"});
    const auto before = bed.Symbols();
    const RefCounterPtr<ToolWaveDrawer> tool = ToolWaveDrawer::Create(bed.Board().Context(), true);
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->GetCells().empty());
    EXPECT_TRUE(tool->Update(0.5f));
    EXPECT_TRUE(bed.swaps.swaps.empty());
    EXPECT_EQ(bed.Symbols(), before);
}

// Speed 0.5 and steps of 0.25 s: progress 0.125, 0.25, 0.375 and 0.5, when
// 8 * 2 * progress entries are due: one pair more at every step.
TEST(ToolWaveDrawerTest, PairsAreExchangedInOrderAsSwapsAndAllByProgressOneHalf) {
    WaveTestBed bed;
    bed.Board().SetBoard(kNineMovable);
    // Eight draws for the eight places of the upgraded tool; the first draw moves (5,2) to the
    // front.
    testing::ScriptedRandom random({8, 0, 0, 0, 0, 0, 0, 0});
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    const RefCounterPtr<ToolWaveDrawer> tool = ToolWaveDrawer::Create(bed.Board().Context(), true);
    ASSERT_TRUE(tool);
    const Positions cells = tool->GetCells();
    ASSERT_EQ(cells.size(), 8u);
    auto expected = bed.Symbols();

    for (size_t pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE(pair);
        EXPECT_TRUE(tool->Update(0.25f));
        EXPECT_FLOAT_EQ(tool->GetProgress(), 0.125f * static_cast<float>(pair + 1));
        // Each step makes 2 more entries due (8 * 2 * 0.125), so exactly one more pair is
        // exchanged.
        EXPECT_EQ(tool->GetExchanged(), 2 * (pair + 1));
        const CellPosition from = cells[2 * pair];
        const CellPosition to = cells[2 * pair + 1];
        ASSERT_EQ(bed.swaps.swaps.size(), pair + 1);
        EXPECT_EQ(bed.swaps.swaps.back(), std::make_pair(from, to));
        // Each exchange is reported as a swap whose match list is present but has no lines.
        EXPECT_TRUE(bed.swaps.matchesEmpty.back());
        std::swap(expected[from], expected[to]);
        EXPECT_EQ(bed.Symbols(), expected);
        // Cells from index 2 * (pair + 1) onward have not been exchanged yet and stay held; the
        // exchanged ones are released.
        const Positions stillHeld(cells.begin() + static_cast<std::ptrdiff_t>(2 * (pair + 1)), cells.end());
        EXPECT_EQ(bed.Board().HeldCells(), HeldWith(stillHeld, kHeldByAnother));
    }
    // The stone, the chains, the held cell, the empty cell and the building
    // stone kept their places and their chains.
    for (const CellPosition& cell : {CellPosition{1, 1}, CellPosition{2, 1}, CellPosition{3, 1},
                                     CellPosition{4, 1}, CellPosition{5, 1}, CellPosition{5, 4}}) {
        EXPECT_EQ(bed.Symbols()[cell], expected[cell]);
    }
    // The chain on (2,1) keeps its lock of 1 through the exchanges.
    EXPECT_EQ(bed.Board().CellAt({2, 1}).lock, 1);
    // After all four pairs only the cell held by another remains held.
    EXPECT_EQ(bed.Board().Logic().GetHeldCellCount(), 1);
}

// The last of two pairs is due once 4 * 2 * progress reaches 3.
TEST(ToolWaveDrawerTest, WithTheDefaultSpeedEveryPairIsExchangedBeforeProgressOneHalf) {
    // With no SpeedMultiplier in the settings, the tool runs at ToolWaveDrawer::kDefaultSpeed.
    WaveTestBed bed(WaveElement("NormalWaveFront") + WaveElement("NormalWaveBack") +
                    "<StartPos>abs 100,abs 600</StartPos><EndPos>abs 900,abs 400</EndPos>");
    bed.Board().SetBoard(kNineMovable);
    const RefCounterPtr<ToolWaveDrawer> tool = ToolWaveDrawer::Create(bed.Board().Context(), false);
    ASSERT_EQ(tool->GetCells().size(), 4u);
    constexpr float kFrame = 1.0f / 60.0f;
    float seconds = 0.0f;
    // The 10 s cap ends the loop even if the last pair were never exchanged.
    while (tool->GetExchanged() < tool->GetCells().size() && seconds < 10.0f) {
        tool->Update(kFrame);
        seconds += kFrame;
    }
    // The tolerance is the progress made in one frame, since the last exchange happens somewhere
    // within the frame that reaches 0.375.
    EXPECT_NEAR(tool->GetProgress(), 0.375f, ToolWaveDrawer::kDefaultSpeed * kFrame);
    EXPECT_NEAR(seconds, 0.375f / ToolWaveDrawer::kDefaultSpeed, kFrame);
}

// The pair (3, 3) and (4, 3) lines up three symbols 100 in the row.
TEST(ToolWaveDrawerTest, TheRulesRemoveTheLineAnExchangeMakesOnceThePairIsGivenBack) {
    WaveTestBed bed;
    bed.Board().SetBoard({"BBBBB", "BBBBB", "..o.B", "BBBBB", "BBBBB"});
    testing::ScriptedRandom random({2, 2});
    // The hook is scoped to Create alone, so Settle and the later updates run with the usual
    // generator.
    RefCounterPtr<ToolWaveDrawer> tool;
    {
        const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
        tool = ToolWaveDrawer::Create(bed.Board().Context(), false);
    }
    // Four free cells give a count of 2. Draw 2 puts (3,3) first, and then 1 + 2 mod 3 = 3 puts
    // (4,3) second.
    ASSERT_EQ(tool->GetCells(), (Positions{{3, 3}, {4, 3}}));
    bed.Board().Logic().Settle();
    // Settling while the pair is held destroys nothing.
    EXPECT_TRUE(bed.Board().Events().destroyedAt.empty()) << "the held pair waits";

    // One pair is due at progress 0.25.
    tool->Update(0.25f);
    // After the first update progress is 0.125, so only 0.5 entries are due and nothing is
    // exchanged.
    EXPECT_EQ(tool->GetExchanged(), 0u);
    tool->Update(0.25f);
    ASSERT_EQ(tool->GetExchanged(), 2u);
    bed.Board().Logic().Settle();
    // The board left without a move is broken afterwards: more may go after the line.
    const Positions& destroyed = bed.Board().Events().destroyedAt;
    ASSERT_GE(destroyed.size(), 3u);
    // Swapping the 'o' at (3,3) with the '.' at (4,3) leaves '.' on (1,3), (2,3) and (3,3), and
    // those three are destroyed first.
    EXPECT_EQ(Positions(destroyed.begin(), destroyed.begin() + 3), (Positions{{1, 3}, {2, 3}, {3, 3}}));
}

// Speed 0.5: after its delay a wave is at t = 0.25 after 0.5 s.
TEST(ToolWaveDrawerTest, AWaveWaitsItsDelayThenSweepsSwaysSwellsAndFades) {
    WaveTestBed bed(
        "<SpeedMultiplier>0.5</SpeedMultiplier><StartPos>abs 100,abs 600</StartPos>"
        "<EndPos>abs 900,abs 400</EndPos>" +
        WaveElement("NormalWaveFront", "<Alpha>0.8</Alpha><Scaling>2</Scaling>") +
        WaveElement("NormalWaveBack",
                    "<Delay>0.6</Delay><NumFluctuations>1</NumFluctuations>"
                    "<FluctuationOffset>40</FluctuationOffset>"
                    "<FluctuationScaling>0.5</FluctuationScaling>"));
    bed.Board().SetBoard(kNineMovable);
    const RefCounterPtr<ToolWaveDrawer> tool = ToolWaveDrawer::Create(bed.Board().Context(), false);
    ASSERT_EQ(tool->GetWaves().size(), 2u);
    const SweepingWave& front = *tool->GetWaves()[0];
    const SweepingWave& back = *tool->GetWaves()[1];
    // The back wave's sprite, read now so that its placement, scale and alpha before its delay can
    // be compared later.
    const kol::SpriteBase& backImage = *back.GetImage()->GetSprite();
    const kol::FloatPoint waitingAt = backImage.GetPlacement().positions[0];
    const float waitingScale = backImage.GetScale(0).x;
    const float waitingAlpha = backImage.GetAlpha(0);

    // The first update only starts the clocks: a wave without delay waits one frame too.
    tool->Update(0.25f);
    tool->Update(0.25f);
    tool->Update(0.25f);
    EXPECT_FLOAT_EQ(front.GetProgress(), 0.25f);
    // Three updates add up to 0.75 s, but the back's delay of 0.6 s is counted from the second
    // update, so it has not moved yet.
    EXPECT_FLOAT_EQ(back.GetProgress(), 0.0f);
    EXPECT_EQ(backImage.GetPlacement().positions[0], waitingAt);
    EXPECT_EQ(backImage.GetScale(0).x, waitingScale);
    EXPECT_EQ(backImage.GetAlpha(0), waitingAlpha);

    // The front: a quarter of the way, swelling (0.25 * 2.4 + 0.2) times its
    // scaling, three quarters faded in.
    const kol::SpriteBase& frontImage = *front.GetImage()->GetSprite();
    // A quarter of the way from (100, 600) to (900, 400) is (300, 550).
    const kol::FloatPoint foot{kStart.x + 0.25f * (kEnd.x - kStart.x),
                               kStart.y + 0.25f * (kEnd.y - kStart.y)};
    const float scale = 0.8f * 2.0f;
    EXPECT_FLOAT_EQ(frontImage.GetPlacement().positions[0].x, foot.x);
    EXPECT_FLOAT_EQ(frontImage.GetPlacement().positions[0].y, foot.y);
    // The image is anchored at the middle of its bottom edge, so the foot of the wave is the
    // placed point.
    EXPECT_EQ(frontImage.GetPlacement().center, (kol::FloatPoint{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(frontImage.GetScale(0).x, scale);
    EXPECT_FLOAT_EQ(frontImage.GetScale(0).y, scale);
    EXPECT_FLOAT_EQ(frontImage.GetAlpha(0), 0.8f * 0.75f);
    const kol::ObjectPlacement& bottom = front.GetBottomEmitter()->GetEmitter().GetPlacement();
    EXPECT_FLOAT_EQ(bottom.positions[0].x, foot.x);
    EXPECT_FLOAT_EQ(bottom.positions[0].y, foot.y);
    // Both emitters are placed at the foot with their offsets kept as translations rather than
    // added to the position.
    EXPECT_EQ(bottom.translations[0], kBottomOffset);
    const kol::ObjectPlacement& top = front.GetTopEmitter()->GetEmitter().GetPlacement();
    // The top emitter sits one image height (8 pixels) times the scale above the foot.
    EXPECT_FLOAT_EQ(top.positions[0].y, foot.y - 8.0f * scale);
    EXPECT_EQ(top.translations[0], kTopOffset);
    EXPECT_FLOAT_EQ(front.GetTopEmitter()->GetEmitter().GetScale(), scale);

    // The back, its delay of 0.6 s run out at the third update, is a quarter
    // of the way after 0.5 s more: one sway to the right at its widest, and swollen.
    tool->Update(0.25f);
    tool->Update(0.25f);
    EXPECT_FLOAT_EQ(back.GetProgress(), 0.25f);
    // The sway of FluctuationOffset 40 is added to x only; y stays on the line of the run.
    EXPECT_NEAR(backImage.GetPlacement().positions[0].x, foot.x + 40.0f, 0.01f);
    EXPECT_FLOAT_EQ(backImage.GetPlacement().positions[0].y, foot.y);
    // The swell of 0.8 at a quarter of the way plus the FluctuationScaling of 0.5.
    EXPECT_NEAR(backImage.GetScale(0).x, 0.5f + 0.8f, 0.001f);
}

TEST(ToolWaveDrawerTest, TheDrawerEndsWhenItsLastWaveHasSwept) {
    WaveTestBed bed(
        "<SpeedMultiplier>0.5</SpeedMultiplier><StartPos>abs 100,abs 600</StartPos>"
        "<EndPos>abs 900,abs 400</EndPos>" +
        WaveElement("NormalWaveFront") + WaveElement("NormalWaveBack", "<Delay>1</Delay>"));
    bed.Board().SetBoard(kNineMovable);
    const RefCounterPtr<ToolWaveDrawer> tool = ToolWaveDrawer::Create(bed.Board().Context(), false);
    float seconds = 0.0f;
    // The loop stops at the first Update that returns false, and that call does not add to
    // seconds.
    while (tool->Update(0.25f) && seconds < 10.0f) {
        seconds += 0.25f;
    }
    // The back waits 1 s (and a frame), then runs 2 s.
    EXPECT_FLOAT_EQ(seconds, 3.25f);
    // By the end every chosen cell has been exchanged, and the back wave's progress has passed 1.
    EXPECT_EQ(tool->GetExchanged(), tool->GetCells().size());
    EXPECT_GT(tool->GetWaves()[1]->GetProgress(), 1.0f);
    // Ending releases every cell the tool held, leaving only the one held by another.
    EXPECT_EQ(bed.Board().HeldCells(), Cells{kHeldByAnother});
}

TEST(ToolWaveDrawerTest, MissingSettingsOrObjectsRefuseTheToolBeforeItHoldsACell) {
    const std::string emitters = "<TParticleEmitter>" + testing::TrailEmitterObject("ToolWave1") +
                                 testing::TrailEmitterObject("ToolWave2") + "</TParticleEmitter>";
    const struct {
        const char* name;
        std::string settings;
        std::string objects;
        bool upgraded;
    } cases[] = {
        {"no end",
         "<StartPos>0,0</StartPos>" + WaveElement("NormalWaveFront") + WaveElement("NormalWaveBack"),
         kWaveImage + emitters, false},
        {"no back wave", "<StartPos>0,0</StartPos><EndPos>0,0</EndPos>" + WaveElement("NormalWaveFront"),
         kWaveImage + emitters, false},
        {"no upgraded waves",
         "<StartPos>0,0</StartPos><EndPos>0,0</EndPos>" + WaveElement("NormalWaveFront") +
             WaveElement("NormalWaveBack"),
         kWaveImage + emitters, true},
        {"no emitter offset",
         "<StartPos>0,0</StartPos><EndPos>0,0</EndPos><NormalWaveFront><TopEmitterOffset>0,0</"
         "TopEmitterOffset>"
         "</NormalWaveFront>" +
             WaveElement("NormalWaveBack"),
         kWaveImage + emitters, false},
        {"no image", kWaveSettings, emitters, false},
        {"no bottom emitter", kWaveSettings,
         kWaveImage + "<TParticleEmitter>" + testing::TrailEmitterObject("ToolWave1") + "</TParticleEmitter>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveTestBed bed(c.settings, c.objects);
        bed.Board().SetBoard(kNineMovable);
        // Each case lacks one setting, the image or an emitter, and Create throws kol::Exception
        // for it.
        EXPECT_THROW(ToolWaveDrawer::Create(bed.Board().Context(), c.upgraded), kol::Exception);
        // The checks come before any cell is held and before any sound starts, so a refused tool
        // leaves no trace.
        EXPECT_EQ(bed.Board().HeldCells(), Cells{kHeldByAnother});
        EXPECT_TRUE(bed.Sounds().empty());
    }
}

}  // namespace
}  // namespace Ombrion
