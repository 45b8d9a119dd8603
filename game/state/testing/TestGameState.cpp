#include "game/state/testing/TestGameState.h"

#include <sstream>

#include "engine/core/io/testing/ParseXml.h"

namespace Ombrion::testing {

std::string MakeLevelDocument(int width, int height, int tileLayers, bool minigame) {
    std::ostringstream text;
    text << "<Level><Field field_width=\"" << width << "\" field_height=\"" << height << "\">";
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            text << "<Cell x=\"" << x << "\" y=\"" << y << "\"" << (y == 1 ? " type=\"GENERATOR\"" : "")
                 << ">";
            if (tileLayers > 0) {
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

kol::RefCounterPtr<Field> MakeBoard(const std::string& document) {
    return Field::FromLevel(*kol::testing::ParseXml(document, "xml/levels/Level_test"), {});
}

}  // namespace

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
    buildings.buildingCost = {5, 6, 7, 20};
    buildings.upgradingCost = {8, 9, 10};
    buildings.benefits = {{BuildingBenefit::Gold, 0, "Gold"},
                          {BuildingBenefit::Tool, ToolKind::Time, "Tool2"},
                          {BuildingBenefit::Tool, ToolKind::Breakmany, "Tool3"}};
    buildings.defaultStates = "1,0,0,0";
    return tuning;
}

kol::RefCounterPtr<GameState> MakeTestGameState(const kol::RefCounterPtr<GameStateTuning>& tuning) {
    return kol::MakeRef<GameState>(tuning);
}

}  // namespace Ombrion::testing
