/*
 * Supplies the shared fixtures of the saved-progress tests, benchmark and fuzzer: level documents
 * written as XML text and parsed into boards, a tuning filled with small round numbers, a state
 * pushed off a new player's values, a recorder for usage statistics and printers for XML.
 * MakeTestTuning builds its boards through MakeLevelDocument and MakeBoard, MakeTestGameState
 * wraps a tuning into a state, and FillEveryPart then changes that state through its own setters
 * and Capture/Restore pairs. ScopedStatisticsLogger ties a RecordingStatisticsLogger to the
 * engine's statistics singleton for as long as it lives, and PrintDocument gives the exact text
 * that callers compare between two saves.
 */
#include "game/state/testing/TestGameState.h"

#include <sstream>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/base/StringUtils.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/GameStateTournament.h"

#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace Ombrion::testing {

// Rows are written in the outer loop, so cells come out row by row: for width 2, height 1 and no
// layers it writes one Field holding two Cell elements, both at y 1, both marked GENERATOR, and no
// Group or State element.
std::string MakeLevelDocument(int width, int height, int tileLayers, bool minigame) {
    std::ostringstream text;
    text << "<Level><Field field_width=\"" << width << "\" field_height=\"" << height << "\">";
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            text << "<Cell x=\"" << x << "\" y=\"" << y << "\"" << (y == 1 ? " type=\"GENERATOR\"" : "")
                 << ">";
            if (tileLayers > 0) {
                // The tile attribute is one above the layer count, so two layers write tile 3;
                // with zero layers no Group element is written at all.
                text << "<Group tile=\"" << tileLayers + 1 << "\"/>";
            }
            text << "</Cell>";
        }
    }
    text << "</Field>";
    if (minigame) {
        text << "<State minigame=\"1\"/>";
    }
    text << "</Level>";
    return text.str();
}

namespace {

// Every board is parsed under the same fixed document name and built with an empty second argument
// to FromLevel.
kol::RefCounterPtr<Field> MakeBoard(const std::string& document) {
    return Field::FromLevel(*kol::testing::ParseXml(document, "xml/levels/Level_test"), {});
}

}  // namespace

// The board list ends with levelCount + 1 entries, the minigame board last at index levelCount;
// tool costs run 10, 20, 30 and so on by kind.
kol::RefCounterPtr<GameStateTuning> MakeTestTuning(int levelCount) {
    kol::RefCounterPtr<GameStateTuning> tuning(new GameStateTuning);
    tuning->levelCount = levelCount;
    tuning->initialCredits = {100, 200};
    tuning->crystalValues = {10, 20, 30};
    for (int kind = 0; kind < kToolCount; ++kind) {
        ToolRecord& tool = tuning->tools[static_cast<size_t>(kind)];
        tool.cost = 10 * (kind + 1);
        tool.reuseTime = static_cast<float>(kind + 1);
        tool.runByClick = kind == ToolKind::Slingshot;
    }
    // Tile layers cycle with the level index: levels 0, 1 and 2 get 0, 1 and 2 layers, and level 3
    // starts again at 0.
    for (int i = 0; i < levelCount; ++i) {
        tuning->levelBoards.push_back(MakeBoard(MakeLevelDocument(6, 6, i % 3)));
    }
    tuning->levelBoards.push_back(MakeBoard(MakeLevelDocument(6, 5, 0, true)));
    tuning->resourceSymbolCount = 6;

    AdventureTuning& adventure = tuning->adventure;
    adventure.levelTime = {{1, 10, 60.0f, 5.0f}};
    adventure.moreLevelTime = 15.0f;
    adventure.levelResAmount = {{1, 10, 10.0f, 2.0f}};
    adventure.minigameResAmountA = 20.0f;
    adventure.minigameResAmountB = 5.0f;
    adventure.minigameSpeedA = 1.5f;
    adventure.minigameSpeedB = -0.1f;
    adventure.minigameSpeedUpThreshold = 0.3f;
    adventure.minigameSpeedUpCoef = 2.0f;
    adventure.minigameMoreTimeMult = 0.5f;
    adventure.minigameTimeOut = 20.0f;
    adventure.freeplayBonusAccountA = 50.0f;
    adventure.freeplayBonusAccountB = 25.0f;

    TournamentTuning& tournament = tuning->tournament;
    tournament.levelTimeA = 100.0f;
    tournament.levelTimeB = 10.0f;
    tournament.matchTimeBonus = 0.5f;
    tournament.matchScore = 3.0f;
    tournament.timeOverflowScore = 50;

    BuildingsTuning& buildings = tuning->buildings;
    buildings.buildingsCount = 3;
    buildings.superBuildingsCount = 1;
    // Four build costs cover the three normal buildings and the super building, while the three
    // upgrade costs cover the normal buildings only.
    buildings.buildingCost = {5, 6, 7, 20};
    buildings.upgradingCost = {8, 9, 10};
    buildings.benefits = {{BuildingBenefit::Gold, 0, "Gold"},
                          {BuildingBenefit::Tool, ToolKind::Time, "Tool2"},
                          {BuildingBenefit::Tool, ToolKind::Breakmany, "Tool3"}};
    buildings.defaultStates = "1,0,0,0";
    return tuning;
}

// Adventure and tournament levels are started before their records are edited, and the minigame is
// marked active before it starts, the same order as StartActiveMinigame in the adventure test
// fixture.
void FillEveryPart(GameState& state) {
    state.AddGameTime(1234.5f);
    state.MarkTutorialShown("howtoplay_swap");
    state.MarkTutorialShown("howtoplay_tools");
    state.MarkStoryShown("story_1");
    state.SetProperty("TimedModeChecked", "true");
    state.SetProperty("Tile1RemoveCount", "4");
    state.SetTutorialDisabled(true);
    state.SetToolLevel(ToolKind::Breaktile, 1);
    state.SetToolLevel(ToolKind::Time, 2);
    state.SetToolLevel(ToolKind::Meteor, 1);

    BonusAccountState& adventureAccount = state.GetBonusAccount(GameMode::Adventure);
    adventureAccount.SetCoin(1);
    adventureAccount.SetAccount(4321);
    // 987654321012 lies above the signed 32-bit limit of 2147483647, so this account keeps its
    // value only where it is held and saved as a 64-bit number.
    state.GetBonusAccount(GameMode::Tournament).SetAccount(987654321012LL);

    GameStateAdventure& adventure = state.GetAdventure();
    adventure.StartLevel(2);
    LevelRecord& main = adventure.GetMainRecord();
    main.levelTime = 42.25f;
    main.bonusTime = 3.5f;
    main.moreTimeCounter = 2;
    main.resAmount = {5.0f, 7.5f, 0.125f};
    main.levelSolved = true;
    adventure.SetTimedMode(false);
    adventure.SetStonesCount(17);
    adventure.RaiseFreeplayAvailableLevel(1);
    adventure.SetFreeplayShownLevel(1);
    adventure.SetSelectedTool(ToolKind::Bolt);
    adventure.SetMinigameActive(true);
    adventure.StartMinigame(0);
    adventure.GetMinigameRecord().levelTime = 1.75f;
    adventure.GetMinigameRecord().resAmount[0] = 6.0f;
    adventureAccount.SetRememberedAccount(4000);

    GameStateTournament& tournament = state.GetTournament();
    tournament.StartLevel(4);
    // The tournament run is edited on a captured copy and put back with one Restore, best scores
    // included.
    GameStateTournament::Saved run = tournament.Capture();
    run.levelTime = 12.0f;
    run.selectedTool = ToolKind::Crown;
    run.score = 1500;
    run.rememberedScore = 1200;
    run.bestScores = {{900, 1700000000}, {1300, 1700003600}};
    tournament.Restore(run);

    // Four states for the four buildings, but three entries per coin list, one for each normal
    // building.
    state.GetBuildings().ApplyStates("4,3,2,1", "1,0,0", "2,0,0");
    state.GetBuildings().SetBlueprintBuilding(3);

    // The per-level loop takes its bound from levelSolveAttempts and writes the other two lists at
    // the same indexes, cycling 0 to 2 for attempts, 0 to 1 for bonuses and 0 to 3 for stars.
    GameStateStatistics::Saved statistics = state.GetStatistics().Capture();
    statistics.lastBonusLevel = {2, 4};
    statistics.totalGamesPlayed = 11;
    statistics.totalBonusUsed = 6;
    statistics.totalPlayTime = 2000.5f;
    statistics.longestPlayTime = 900.25f;
    statistics.lastPlayTime = 300.0f;
    statistics.tournamentsPlayed = 2;
    statistics.lastTournamentScore = 1300;
    statistics.highTournamentScore = 1300;
    statistics.averageTournamentScore = 1100.5;
    statistics.levelIndex = {2, 4};
    statistics.levelTime = {42.25f, 12.0f};
    statistics.levelScore = {4321, 1300};
    statistics.cheatUsed = true;
    statistics.tournamentBonusUsed = 3;
    for (size_t i = 0; i < statistics.levelSolveAttempts.size(); ++i) {
        statistics.levelSolveAttempts[i] = static_cast<int32_t>(i % 3);
        statistics.levelBonusUsed[i] = static_cast<int32_t>(i % 2);
        statistics.levelStars[i] = static_cast<int32_t>(i % 4);
    }
    state.GetStatistics().Restore(statistics);
}

// Parameters are joined with commas inside brackets: name buy with a and b gives buy(a,b), and
// with no parameters buy().
void RecordingStatisticsLogger::LogEvent(const std::string& name,
                                         const std::vector<std::string>& parameters) {
    events.push_back(name + "(" + kol::JoinStrings(parameters, ",") + ")");
}

ScopedStatisticsLogger::ScopedStatisticsLogger() : logger_(kol::MakeRef<RecordingStatisticsLogger>()) {
    kol::ApplicationStatistics::GetInstance()->AttachLogger(logger_);
}

// The singleton is looked up here rather than fetched, and only when found is the recorder
// replaced by an empty logger pointer.
ScopedStatisticsLogger::~ScopedStatisticsLogger() {
    if (kol::ApplicationStatistics* statistics = kol::FindFrameworkSingleton<kol::ApplicationStatistics>()) {
        statistics->AttachLogger({});
    }
}

std::vector<std::string> ChildNames(const kol::XmlNode& element) {
    std::vector<std::string> names;
    for (kol::RefCounterPtr<kol::XmlNode> child = element.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        names.push_back(child->GetName());
    }
    return names;
}

// The root is written into an in-memory stream whose bytes are copied into a string, so two saves
// compare character by character.
std::string PrintDocument(const kol::XmlNode& root) {
    const kol::RefCounterPtr<kol::testing::MemoryOutputStream> printed =
        kol::MakeRef<kol::testing::MemoryOutputStream>();
    kol::XmlFactory::SaveToStream(root, *printed);
    return std::string(printed->bytes.begin(), printed->bytes.end());
}

kol::RefCounterPtr<GameState> MakeTestGameState(const kol::RefCounterPtr<GameStateTuning>& tuning) {
    return kol::MakeRef<GameState>(tuning);
}

}  // namespace Ombrion::testing
