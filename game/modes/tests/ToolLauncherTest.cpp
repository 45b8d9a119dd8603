/*
 * Checks how ToolLauncher turns the tools panel's launch requests, drags and drops into tool
 * effects on a 5 x 5 match board. A launch or drop is judged by the cell under its window point.
 * Accepted tools put a drawer into field drawer layer 7 and are charged to the bonus account of
 * the panel's mode; the Time tool adds no drawer and winds back the level's elapsed time instead.
 * Refused drops play the tool_disabled sound and cost nothing. While a tool is carried, the
 * launcher keeps one tile marker over the cells it would hit, or tints a diamond of balls for the
 * Breakmany. MakeBoard builds each launcher on the panel and time panel that UseMode made.
 */
#include "game/modes/ToolLauncher.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/render/PrimitiveState.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolBoltDrawer.h"
#include "game/board/tools/ToolBreakmanyDrawer.h"
#include "game/board/tools/ToolBreaktileDrawer.h"
#include "game/board/tools/ToolCrownDrawer.h"
#include "game/board/tools/ToolMeteorDrawer.h"
#include "game/board/tools/ToolOctopusDrawer.h"
#include "game/board/tools/ToolWaveDrawer.h"
#include "game/modes/tests/ToolsPanelTestBed.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/TimePanelController.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using Cells = std::vector<CellPosition>;

// The real cells from (1, 1): the stone at (2, 2), an empty cell at (2, 3).
const std::vector<std::string> kBoard{"ABCDA", "BSDAB", "C.ABC", "DABCD", "ABCDA"};
constexpr CellPosition kStone{2, 2};
constexpr CellPosition kEmpty{2, 3};
// Column 0 lies left of the real cells, which start at 1, so this is a border cell.
constexpr CellPosition kBorder{0, 3};
// Held by another animation.
constexpr CellPosition kBusy{4, 4};
// (3, 4) is clear of the stone, the empty cell, the busy cell and the border, so every cell tool
// may act on it.
constexpr CellPosition kPlain{3, 4};

// The Wave's path and waves, plain and upgraded.
const std::string kWaveTuning = "<Wave><StartPos>0,500</StartPos><EndPos>800,500</EndPos>" + [] {
    // All four waves get zero emitter offsets; the Wave test finds two of them at level 1 and four
    // at level 2.
    std::string waves;
    for (const char* wave : {"NormalWaveFront", "NormalWaveBack", "UpgradeWaveFront", "UpgradeWaveBack"}) {
        waves += std::string("<") + wave + "><TopEmitterOffset>0,0</TopEmitterOffset>" +
                 "<BottomEmitterOffset>0,0</BottomEmitterOffset></" + wave + ">";
    }
    return waves;
}() + "</Wave>";

// The Meteor's share of the board for the adventure, the upgraded meteor and the tournament.
const std::string kMeteorTuning =
    "<Meteor><BigMeteorCellSize>2,2</BigMeteorCellSize><SmallMeteorCellSize>1,1</SmallMeteorCellSize>"
    "<MaxDestructionAdventure>0.25</MaxDestructionAdventure><UpgradeMaxDestructionAdventure>0.5"
    "</UpgradeMaxDestructionAdventure><MaxDestructionTournament>0.75</MaxDestructionTournament></Meteor>";

// The Breakmany's hover colour: red 0x20, green 0x40, blue 0x60, alpha 0x80.
constexpr kol::Color kTint{0x20, 0x40, 0x60, 0x80};

std::string Emitters(const std::vector<std::string>& names) {
    // Every emitter named shares the same particle file and emitter, so only the names differ.
    std::string emitters;
    for (const std::string& name : names) {
        emitters +=
            "<" + name + "><Source>fx/tools.ptc</Source><EmitterName>Sparks</EmitterName></" + name + ">";
    }
    return emitters;
}

// The tools panel and the time panel beside a 5 x 5 board (cells of 40
// pixels centred on the match screen) that holds kBoard, with kBusy held.
class ToolLauncherTest : public testing::ToolsPanelTestBed {
protected:
    ToolLauncherTest() {
        // The data the match screen reads is written before it is built: a match animation library
        // with no animations, two atlases and the project with the screen and the tools' tuning.
        const kol::testing::LoaderDataFolder& data = bed.GetEnvironment().GetData();
        data.WriteGameData("xml/animations.xml", std::string("<Animations><Match><ScreenName>") +
                                                     FieldDrawContext::kAnimationsName +
                                                     "</ScreenName></Match></Animations>");
        std::vector<kol::testing::AtlasEntry> symbols;
        for (int n = 1; n <= 4; ++n) {
            // Four 4 x 8 slices side by side, symbol_1 from x 0 to 4 up to symbol_4 from 12 to 16,
            // filling the 16 x 8 picture.
            symbols.push_back({"symbol_" + std::to_string(n), {4 * (n - 1), 0, 4 * n, 8}, {0, 0, 4, 8}});
        }
        const struct {
            const char* atlas;
            std::vector<kol::testing::AtlasEntry> entries;
        } atlases[] = {{"gfx/board/symbols", symbols},
                       {"gfx/board/borders", {{"border1", {0, 0, 4, 8}, {0, 0, 4, 8}}}}};
        for (const auto& atlas : atlases) {
            kol::testing::WriteAtlasDescription(data, atlas.atlas, atlas.entries);
            kol::testing::WriteDataPicture(data, atlas.atlas,
                                           kol::testing::MakeFilledPicture(16, 8, {40, 80, 120, 255}));
        }
        // The Breakmany's HoverColor 20406080 is the kTint the tint test looks for. The Time tool
        // gives back 0.1 of the limit, or 0.2 when upgraded.
        WriteProject(
            data,
            "<Screens><Match><Width>800</Width><Height>600</Height><Symbol><Source>gfx/board/symbols"
            "</Source></Symbol><Border><Ids>1</Ids><Source>gfx/board/borders</Source></Border>"
            "<Wave><Source>gfx/board/symbols</Source></Wave>"
            "<Properties><FieldCenterPosition>400,300</FieldCenterPosition><CellSize>40</CellSize>"
            "</Properties><TImage><TileMarker><Enabled>false</Enabled><Source>gfx/board/symbols"
            "</Source><Sprite>symbol_1</Sprite></TileMarker></TImage><TParticleEmitter>" +
                Emitters({"ToolBoltStart", "ToolBoltMarker", "ToolBoltLink1", "ToolBoltLink2",
                          "ToolBoltStartUp", "ToolBoltMarkerUp", "ToolBoltLink1Up", "ToolBoltLink2Up"}) +
                Emitters({"ToolWave1", "ToolWave2"}) + Emitters({"ToolBigMeteor", "ToolSmallMeteor"}) +
                "</TParticleEmitter></Match></Screens><Game><Tools><Breakmany><Size>2</Size>"
                "<UpgradeSize>3</UpgradeSize><HoverColor>20406080</HoverColor></Breakmany><Time>"
                "<IncreaseAmount>0.1</IncreaseAmount><UpgradeIncreaseAmount>0.2</UpgradeIncreaseAmount>"
                "</Time>" +
                kWaveTuning + kMeteorTuning + "</Tools></Game>");
        matchScreen = kol::MakeRef<MatchResourceScreen>(bed.GetContextPtr(), "project/Screens/Match",
                                                        kol::ProgressInfo());
        // Every tool starts at level 1, so the tests that want an upgrade raise the level before
        // launching.
        State().SetAllToolLevels(1);
        UseMode(kAdventure);
    }
    ~ToolLauncherTest() override {
        // The launcher goes before the time panel, context, drawer and screen it was built on.
        launcher.Reset();
        timePanel.reset();
        context.Reset();
        fieldDrawer.Reset();
        matchScreen.Reset();
    }

    // The panels of the mode, running its level, and a new board with its launcher.
    void UseMode(int32_t mode) {
        // The old launcher is released before the panels it refers to are replaced, and MakeBoard
        // then gives the new panels a new launcher.
        launcher.Reset();
        timePanel.reset();
        MakePanel(mode, 100000);
        timePanel = std::make_unique<TimePanelController>(*screen, bed.GetStatePtr(), mode);
        State().GetExtension(mode).SetRunState(true);
        MakeBoard();
    }
    void MakeBoard() {
        // Each call gives a fresh kBoard and a fresh field drawer, so the tools layer is empty
        // again. The loops rely on this before each launch whose drawers they count.
        launcher.Reset();
        context.Reset();
        fieldDrawer = kol::MakeRef<FieldDrawer>();
        const RefCounterPtr<Field> level = Field::FromLevel(
            *kol::testing::ParseXml(testing::MakeLevelDocument(5, 5), "xml/levels/Level_t"), {});
        const std::vector<SymbolCode> symbols(testing::kPlayingSymbols.begin(),
                                              testing::kPlayingSymbols.end() - 1);
        const auto logic = kol::MakeRef<MatchLogic>(
            Field::Clone(*level, symbols, testing::kPlayingSymbols.back()), true, true, testing::kTestTuning);
        testing::Paint(logic->GetField(), kBoard);
        // The hold on kBusy is kept in busy for the fixture's life, so the cell stays taken by
        // another animation.
        busy = logic->HoldCell(kBusy);
        context = kol::MakeRef<FieldDrawContext>(*matchScreen, *fieldDrawer, logic);
        launcher = kol::MakeRef<ToolLauncher>(context, *panel, *timePanel, bed.GetStatePtr());
    }
    // A ball on every plain symbol of the board.
    void AddBalls() const {
        // The stone and the empty cell get no ball, which shows as blanks in column 2 of
        // TintPicture's rows.
        const Field& field = context->GetField();
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                const Cell* cell = field.GetCell({x, y});
                if (cell != nullptr && cell->symbol >= 100 && cell->symbol <= 103) {
                    fieldDrawer->Add(kol::MakeRef<CellDrawerBall>(CellPosition{x, y}, context, cell->symbol),
                                     CellDrawerSymbol::kFieldLayer);
                }
            }
        }
    }

    // The window pixel on the cell's centre.
    kol::WindowPoint WindowPointOf(const CellPosition& cell) const {
        // Adding 0.5 aims at the cell's centre before the board point is mapped through the match
        // screen's world projection to a window pixel.
        const kol::WorldMapping mapping =
            matchScreen->GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow());
        return kol::MapWorldToWindow(
            context->CellToScreen({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f}),
            mapping);
    }
    void Drag(int32_t kind, const CellPosition& cell) const {
        const kol::WindowPoint point = WindowPointOf(cell);
        launcher->OnToolDragged(*panel, {kind, point.x, point.y});
    }

    int CountRefusals() const {
        // Counts the tool_disabled sounds the sound engine holds, which the tests read as a
        // running total of refusals in one test.
        std::vector<RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent("tool_disabled"),
                                                     sounds);
        return static_cast<int>(sounds.size());
    }
    int64_t Account(int32_t mode = kAdventure) const { return State().GetBonusAccount(mode).GetAccount(); }
    // Layer 7 of the field drawer is where launched tools put their drawers in these tests.
    const FieldDrawer::Layer& Tools() const { return fieldDrawer->GetLayer(7); }
    int32_t Cost(int32_t kind) const { return State().GetToolRecord(kind).cost; }

    RefCounterPtr<MatchResourceScreen> matchScreen;
    RefCounterPtr<FieldDrawer> fieldDrawer;
    RefCounterPtr<FieldDrawContext> context;
    RefCounterPtr<Cell> busy;
    std::unique_ptr<TimePanelController> timePanel;
    RefCounterPtr<ToolLauncher> launcher;
};

template <typename T>
bool IsA(const CellDrawer& drawer) {
    return dynamic_cast<const T*>(&drawer) != nullptr;
}

// The tools that act on the cell they are dropped on, with a test of their drawer.
const struct CellTool {
    // Breaktile, Octopus, Breakmany, Bolt and Crown need a fitting target cell; the Wave, Meteor
    // and Time tools are tested on their own because they act wherever they are let go.
    int32_t kind;
    std::function<bool(const CellDrawer&)> isItsDrawer;
} kCellTools[] = {
    {ToolKind::Breaktile, IsA<ToolBreaktileDrawer>}, {ToolKind::Octopus, IsA<ToolOctopusDrawer>},
    {ToolKind::Breakmany, IsA<ToolBreakmanyDrawer>}, {ToolKind::Bolt, IsA<ToolBoltDrawer>},
    {ToolKind::Crown, IsA<ToolCrownDrawer>},
};

TEST_F(ToolLauncherTest, ACellToolDroppedOnASymbolRunsItsDrawerInTheToolsLayerAndIsCharged) {
    for (const CellTool& tool : kCellTools) {
        SCOPED_TRACE(GetToolName(tool.kind));
        // A new board per tool leaves only the drawer just launched in the tools layer.
        MakeBoard();
        const int64_t account = Account();
        EXPECT_TRUE(panel->RequestLaunch(tool.kind, WindowPointOf(kPlain), false));
        ASSERT_EQ(Tools().size(), 1u);
        EXPECT_TRUE(tool.isItsDrawer(*Tools()[0]));
        EXPECT_EQ(Account(), account - Cost(tool.kind));
        EXPECT_EQ(CountRefusals(), 0);
    }
}

TEST_F(ToolLauncherTest, ACellToolDroppedWhereItCannotActIsRefusedWithTheSoundAndCostsNothing) {
    const struct {
        const char* name;
        CellPosition cell;
    } places[] = {
        {"the stone", kStone},  {"an empty cell", kEmpty},      {"a border cell", kBorder},
        {"a busy cell", kBusy}, {"left of the board", {-3, 2}}, {"below the grid", {3, 9}},
    };
    // Five tools on six places make 30 refused drops, one sound each, and the account never
    // changes.
    const int64_t account = Account();
    int refusals = 0;
    for (const CellTool& tool : kCellTools) {
        for (const auto& place : places) {
            SCOPED_TRACE(GetToolName(tool.kind) + " on " + place.name);
            ToolDropEvent drop{tool.kind, WindowPointOf(place.cell).x, WindowPointOf(place.cell).y, false,
                               false};
            launcher->OnToolDropped(*panel, drop);
            EXPECT_FALSE(drop.launched);
            EXPECT_EQ(CountRefusals(), ++refusals);
            EXPECT_TRUE(Tools().empty());
            EXPECT_EQ(Account(), account);
        }
    }
    // Refused tools start no cooldown.
    panel->Update(0.1f, ToolsPanelController::Playing);
    for (const CellTool& tool : kCellTools) {
        EXPECT_EQ(panel->IsToolReady(tool.kind),
                  State().GetExtension(kAdventure).GetToolState(tool.kind) == GameStateExtension::Usable)
            << GetToolName(tool.kind);
    }
}

// The Wave needs no target: wherever it is let go it runs over the whole board.
TEST_F(ToolLauncherTest, TheWaveRunsWhereverItIsDroppedAndIsCharged) {
    // A plain cell, the stone, the busy cell and a point far off the grid all launch, with a new
    // board for each level.
    for (const CellPosition cell : {kPlain, kStone, kBusy, CellPosition{-30, 40}}) {
        SCOPED_TRACE(::testing::PrintToString(cell.x) + "," + ::testing::PrintToString(cell.y));
        for (const bool upgraded : {false, true}) {
            State().SetAllToolLevels(upgraded ? 2 : 1);
            MakeBoard();
            const int64_t account = Account();
            EXPECT_TRUE(panel->RequestLaunch(ToolKind::Wave, WindowPointOf(cell), false));
            ASSERT_EQ(Tools().size(), 1u);
            const auto* wave = dynamic_cast<const ToolWaveDrawer*>(Tools()[0].Get());
            ASSERT_NE(wave, nullptr);
            EXPECT_EQ(wave->GetWaves().size(), upgraded ? 4u : 2u);
            EXPECT_EQ(Account(), account - Cost(ToolKind::Wave));
            EXPECT_EQ(CountRefusals(), 0);
        }
    }
}

// With elapsed time at half the limit, level 1 takes 0.1 of the limit off and level 2 takes 0.2; a
// 100 s limit goes from 50 to 40 or 30. The stone, the border and points off the board do not stop
// it, and nothing is drawn.
TEST_F(ToolLauncherTest, TheTimeToolAlwaysRunsAndGivesBackTheShareOfItsLevel) {
    GameStateExtension& level = State().GetExtension(kAdventure);
    const float limit = level.GetTimeLimit();
    ASSERT_GT(limit, 0.0f);
    const struct {
        int32_t level;
        CellPosition cell;
        float share;
    } cases[] = {
        {1, kPlain, 0.1f},
        {1, kStone, 0.1f},
        {1, {-30, 40}, 0.1f},
        {2, kBorder, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + c.cell.ToString());
        State().SetToolLevel(ToolKind::Time, c.level);
        level.SetElapsedTime(limit / 2.0f);
        const int64_t account = Account();
        EXPECT_TRUE(panel->RequestLaunch(ToolKind::Time, WindowPointOf(c.cell), true));
        EXPECT_FLOAT_EQ(level.GetElapsedTime(), limit / 2.0f - limit * c.share);
        EXPECT_EQ(Account(), account - Cost(ToolKind::Time));
    }
    EXPECT_EQ(CountRefusals(), 0);
    EXPECT_TRUE(Tools().empty());
}

// An account one short of the Crown's cost still launches, and the balance stops at 0 instead of
// -1.
TEST_F(ToolLauncherTest, ChargingAToolNeverLeavesTheAccountBelowZero) {
    State().GetBonusAccount(kAdventure).SetAccount(Cost(ToolKind::Crown) - 1);
    EXPECT_TRUE(panel->RequestLaunch(ToolKind::Crown, WindowPointOf(kPlain), false));
    EXPECT_EQ(Account(), 0);
}

// The meteors need no target: even a drop on the border frame lets them fall.
TEST_F(ToolLauncherTest, TheMeteorFallsWhereverItIsDroppedWithTheShareOfThePanelsMode) {
    const struct {
        int32_t mode;
        int32_t level;
        float share;
    } cases[] = {
        {kAdventure, 1, 0.25f},
        {kAdventure, 2, 0.5f},
        {kTournament, 1, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        UseMode(c.mode);
        State().SetToolLevel(ToolKind::Meteor, c.level);
        const int64_t account = Account(c.mode);
        EXPECT_TRUE(panel->RequestLaunch(ToolKind::Meteor, WindowPointOf(kBorder), false));
        ASSERT_EQ(Tools().size(), 1u);
        const auto* meteors = dynamic_cast<const ToolMeteorDrawer*>(Tools()[0].Get());
        ASSERT_NE(meteors, nullptr);
        EXPECT_EQ(meteors->GetMaxDestruction(), c.share);
        EXPECT_EQ(meteors->GetMeteors().size(), 2u);
        EXPECT_EQ(Account(c.mode), account - Cost(ToolKind::Meteor));
        EXPECT_EQ(CountRefusals(), 0);
    }
}

// WriteProject replaces the meteor tuning, and building the board throws a message naming the
// offending key. A missing BigMeteorCellSize leaves a size of no cells, and 1000 small meteors are
// more than the board has cells.
TEST_F(ToolLauncherTest, BadMeteorTuningIsRefusedWhenTheBoardIsBuiltWithTheKeysName) {
    const struct {
        const char* name;
        std::string tuning;
        const char* key;
    } cases[] = {
        {"the default size of no cells", "<Meteor><SmallMeteorCellSize>1,1</SmallMeteorCellSize></Meteor>",
         "project/Game/Tools/Meteor/BigMeteorCellSize"},
        {"more meteors than the board has cells",
         "<Meteor><BigMeteorCellSize>2,2</BigMeteorCellSize><SmallMeteorCellSize>1,1</SmallMeteorCellSize>"
         "<SmallMeteorCount>1000</SmallMeteorCount></Meteor>",
         "project/Game/Tools/Meteor/SmallMeteorCount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProject(bed.GetEnvironment().GetData(), "<Game><Tools>" + c.tuning + "</Tools></Game>");
        const std::string message = kol::testing::ThrownMessage([&] { MakeBoard(); });
        EXPECT_NE(message.find(c.key), std::string::npos) << message;
    }
}

// The tournament acts upgraded even at level 0, giving a Breakmany of size 3 and a Breaktile that
// marks three cells of row 1 around (3, 1); the adventure needs level 2 for that.
TEST_F(ToolLauncherTest, InTheTournamentAndAtLevelTwoEveryToolActsUpgraded) {
    const struct {
        int32_t mode;
        int32_t level;
        int size;
    } cases[] = {
        {kAdventure, 1, 2},
        {kAdventure, 2, 3},
        {kTournament, 1, 3},
        {kTournament, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        UseMode(c.mode);
        State().SetToolLevel(ToolKind::Breakmany, c.level);
        State().SetToolLevel(ToolKind::Breaktile, c.level);
        const int64_t account = Account(c.mode);
        EXPECT_TRUE(panel->RequestLaunch(ToolKind::Breakmany, WindowPointOf(kPlain), false));
        ASSERT_EQ(Tools().size(), 1u);
        EXPECT_EQ(dynamic_cast<const ToolBreakmanyDrawer&>(*Tools()[0]).GetSize(), c.size);
        EXPECT_EQ(Account(c.mode), account - Cost(ToolKind::Breakmany)) << "charged to the mode's account";

        Drag(ToolKind::Breaktile, {3, 1});
        EXPECT_EQ(launcher->GetMarker()->GetMarkedCells().size(), c.size == 3 ? 3u : 1u);
    }
}

// Upgraded, the Breaktile marks the cell and its left and right neighbours but leaves out the
// border and the stone, and on the stone it marks only the two neighbours. The Crown marks row 1
// to 5; upgraded, it also marks the column without the stone, the empty cell included. The Bolt
// marks only its cell. Crown on the border and Bolt off a plain cell keep their marked cells but
// hide the marker.
TEST_F(ToolLauncherTest, CarryingAToolMarksTheCellsItWouldActOn) {
    const struct {
        const char* name;
        int32_t kind;
        int32_t level;
        CellPosition cell;
        Cells marked;
        bool shown;
    } cases[] = {
        {"Breaktile", ToolKind::Breaktile, 1, kPlain, {kPlain}, true},
        {"upgraded Breaktile", ToolKind::Breaktile, 2, kPlain, {{2, 4}, {3, 4}, {4, 4}}, true},
        {"upgraded Breaktile at the edge", ToolKind::Breaktile, 2, {1, 4}, {{1, 4}, {2, 4}}, true},
        {"upgraded Breaktile beside the stone", ToolKind::Breaktile, 2, {3, 2}, {{3, 2}, {4, 2}}, true},
        {"upgraded Breaktile on the stone", ToolKind::Breaktile, 2, kStone, {{1, 2}, {3, 2}}, true},
        {"Crown", ToolKind::Crown, 1, kPlain, {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}, true},
        {"upgraded Crown",
         ToolKind::Crown,
         2,
         kPlain,
         {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 5}},
         true},
        {"upgraded Crown through the stone's column",
         ToolKind::Crown,
         2,
         {2, 5},
         {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {2, 1}, {2, 3}, {2, 4}},
         true},
        {"Crown on the border", ToolKind::Crown, 1, {0, 4}, {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}, false},
        {"Bolt", ToolKind::Bolt, 2, kPlain, {kPlain}, true},
        {"Bolt on the stone", ToolKind::Bolt, 1, kStone, {kStone}, false},
        {"Bolt on the border", ToolKind::Bolt, 1, kBorder, {kBorder}, false},
        {"Bolt outside the grid", ToolKind::Bolt, 1, {12, 4}, {{12, 4}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        State().SetAllToolLevels(c.level);
        Drag(c.kind, c.cell);
        ASSERT_NE(launcher->GetMarker(), nullptr);
        EXPECT_EQ(launcher->GetMarker()->GetMarkedCells(), c.marked);
        EXPECT_EQ(launcher->GetMarker()->IsShown(), c.shown);
        EXPECT_EQ(launcher->GetHover(), nullptr);
    }
    for (const int32_t kind : {ToolKind::Breaktile, ToolKind::Crown, ToolKind::Bolt}) {
        SCOPED_TRACE(GetToolName(kind) + " at the window's far corners");
        // The extreme int32 window points lie far outside the board, and the marker must hide
        // there for each tool.
        for (const int32_t far : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
            launcher->OnToolDragged(*panel, {kind, far, far});
            EXPECT_FALSE(launcher->GetMarker()->IsShown());
        }
    }
    // Every drag above reused one marker, so its layer holds a single entry.
    EXPECT_EQ(fieldDrawer->GetLayer(CellDrawerTileMarker::kFieldLayer).size(), 1u) << "one marker for good";
}

TEST_F(ToolLauncherTest, TheMarkerIsMadeAtTheFirstDragAndHiddenWhenTheDragEnds) {
    EXPECT_EQ(launcher->GetMarker(), nullptr);
    EXPECT_TRUE(fieldDrawer->GetLayer(CellDrawerTileMarker::kFieldLayer).empty());
    // The marker is made only at the first drag and added to the tile-marker layer; ending the
    // drag hides it but leaves it in the layer for later drags.
    Drag(ToolKind::Bolt, kPlain);
    ASSERT_NE(launcher->GetMarker(), nullptr);
    EXPECT_TRUE(launcher->GetMarker()->IsShown());
    EXPECT_EQ(fieldDrawer->GetLayer(CellDrawerTileMarker::kFieldLayer)[0].Get(), launcher->GetMarker());

    launcher->OnToolDragEnded(*panel, ToolKind::Bolt);
    EXPECT_FALSE(launcher->GetMarker()->IsShown());
    EXPECT_EQ(fieldDrawer->GetLayer(CellDrawerTileMarker::kFieldLayer).size(), 1u);
}

// '*' tinted, '.' plain, '?' anything else, ' ' no ball; from (1, 1).
std::vector<std::string> TintPicture(const FieldDrawer& drawer) {
    std::vector<std::string> rows;
    for (int32_t y = 1; y <= 5; ++y) {
        std::string row;
        for (int32_t x = 1; x <= 5; ++x) {
            char look = ' ';
            for (const RefCounterPtr<CellDrawer>& symbol : drawer.GetLayer(CellDrawerSymbol::kFieldLayer)) {
                if (symbol->GetCellPosition() != CellPosition{x, y}) {
                    continue;
                }
                const auto image = dynamic_cast<CellDrawerSymbol&>(*symbol).GetSymbolImage();
                // Tinted means kTint drawn in additive mode, and plain means the default colour
                // modulated.
                if (image->GetColor() == kTint && image->GetColorMode() == kol::kColorAdd) {
                    look = '*';
                } else if (image->GetColor() == kol::Color{} &&
                           image->GetColorMode() == kol::kColorModulate) {
                    look = '.';
                } else {
                    // A ball matching neither look shows as '?', so a stray colour or mode appears
                    // in the picture instead of passing as plain.
                    look = '?';
                }
            }
            row += look;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ToolLauncherTest, CarryingTheBreakmanyTintsItsDiamondInPlaceOfTheMarkerUntilTheDragEnds) {
    AddBalls();
    const std::vector<std::string> plain{".....", ". ...", ". ...", ".....", "....."};
    // At level 1 the Breakmany has size 2, and at (3, 4) it tints the cell and its four
    // neighbours, a diamond of radius 1. At (1, 1) the board's edge cuts it to three balls. On the
    // stone nothing is tinted and the marker stays hidden.
    Drag(ToolKind::Breakmany, kPlain);
    ASSERT_NE(launcher->GetHover(), nullptr);
    EXPECT_FALSE(launcher->GetMarker()->IsShown());
    EXPECT_EQ(TintPicture(*fieldDrawer),
              (std::vector<std::string>{".....", ". ...", ". *..", ".***.", "..*.."}));

    Drag(ToolKind::Breakmany, {1, 1});
    EXPECT_EQ(TintPicture(*fieldDrawer),
              (std::vector<std::string>{"**...", "* ...", ". ...", ".....", "....."}));
    Drag(ToolKind::Breakmany, kStone);
    EXPECT_EQ(TintPicture(*fieldDrawer), plain) << "no diamond where the tool cannot be dropped";
    EXPECT_FALSE(launcher->GetMarker()->IsShown());

    Drag(ToolKind::Breakmany, kPlain);
    // Ending the drag must clear both the hover and the tint.
    launcher->OnToolDragEnded(*panel, ToolKind::Breakmany);
    EXPECT_EQ(launcher->GetHover(), nullptr);
    EXPECT_EQ(TintPicture(*fieldDrawer), plain);
    EXPECT_FALSE(launcher->GetMarker()->IsShown());

    Drag(ToolKind::Bolt, kPlain);
    EXPECT_TRUE(launcher->GetMarker()->IsShown()) << "the next tool marks again";
    EXPECT_EQ(TintPicture(*fieldDrawer), plain);
}

TEST_F(ToolLauncherTest, AReleasedLauncherNoLongerHearsThePanel) {
    // The first launch leaves one Bolt drawer and the stone launch adds one refusal. Once the
    // launcher is released, the panel's request fails with no sound, no charge and no new drawer.
    EXPECT_TRUE(panel->RequestLaunch(ToolKind::Bolt, WindowPointOf(kPlain), true));
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Bolt, WindowPointOf(kStone), true));
    EXPECT_EQ(CountRefusals(), 1);
    const int64_t account = Account();
    launcher.Reset();
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Crown, WindowPointOf({3, 1}), true));
    EXPECT_EQ(CountRefusals(), 1);
    EXPECT_EQ(Account(), account);
    EXPECT_EQ(Tools().size(), 1u);
}

}  // namespace
}  // namespace Ombrion
