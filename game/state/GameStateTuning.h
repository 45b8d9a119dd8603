#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "game/rules/Field.h"
#include "game/state/ColourGroups.h"
#include "game/state/GameMode.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

// One range of a per-level formula: levels From to To (numbers from 1) take A + B × (n − From).
struct LevelFormulaRange {
    int32_t from = 1;
    int32_t to = 1;
    float a = 0.0f;
    float b = 0.0f;
};

// What the adventure reads of "project/Game" and "project/FreeplayGame".
struct AdventureTuning {
    std::vector<LevelFormulaRange> levelTime;
    float moreLevelTime = 0.0f;
    std::vector<LevelFormulaRange> levelResAmount;
    float minigameResAmountA = 0.0f;
    float minigameResAmountB = 0.0f;
    float minigameSpeedA = 1.0f;
    float minigameSpeedB = 0.0f;
    float minigameSpeedUpThreshold = 0.0f;
    float minigameSpeedUpCoef = 1.0f;
    float minigameMoreTimeMult = 1.0f;
    float minigameTimeOut = 20.0f;
    float freeplayBonusAccountA = 0.0f;
    float freeplayBonusAccountB = 100.0f;
};

// What the tournament reads of "project/TournamentGame".
struct TournamentTuning {
    float levelTimeA = 0.0f;
    float levelTimeB = 0.0f;
    float matchTimeBonus = 0.0f;
    float matchScore = 0.0f;
    int32_t timeOverflowScore = 0;
};

// A building's benefit: a coin of the adventure account, or a tool level.
struct BuildingBenefit {
    enum Kind : int32_t { None, Gold, Tool };
    Kind kind = None;
    // The tool kind of a Tool benefit: "Tool1" the Breaktile, "Tool2" the Time
    // tool with the Octopus, "Tool3" to "Tool8" the kinds 3 to 8.
    int32_t toolKind = 0;
    // The text as the settings give it.
    std::string text;
};

// What the buildings read of "project/Game".
struct BuildingsTuning {
    int32_t buildingsCount = 0;
    int32_t superBuildingsCount = 0;
    // One per building, normal and super.
    std::vector<int32_t> buildingCost;
    // One per normal building.
    std::vector<int32_t> upgradingCost;
    std::vector<BuildingBenefit> benefits;
    // The "DefaultStates" text: the states of a new game.
    std::string defaultStates;
};

// The game's static tuning that the player's progress is measured against:
// read once from the settings, checked as it is read, shared by the game
// state and its parts and never changed afterwards.
struct GameStateTuning : kol::RefCounter {
    int32_t levelCount = 0;
    // The starting balance of each mode's bonus account.
    std::array<int32_t, kGameModeCount> initialCredits{};
    // The SymbolValue of every bonus crystal, in document order; never empty.
    std::vector<int32_t> crystalValues;
    // Cost, RunByClick and ReuseTime of every tool kind; every level 0.
    std::array<ToolRecord, kToolCount> tools{};
    // levelCount + 1 boards: entry i is level file i + 1, the last the minigame board.
    std::vector<kol::RefCounterPtr<Field>> levelBoards;
    // The coloured symbols are the codes 100 to 100 + resourceSymbolCount − 1.
    int32_t resourceSymbolCount = 0;
    ColourGroups colourGroups;
    AdventureTuning adventure;
    TournamentTuning tournament;
    BuildingsTuning buildings;
};

// The folder of the level files for the current form factor: "xml/levels", or
// "xml/levels_M2" on the form factor M2.
std::string GetLevelFolder();
// The folder, "/Level_" and the number with at least three digits.
std::string GetLevelResourceName(int32_t fileNumber);

// Reads "project/Game", "project/FreeplayGame", "project/TournamentGame" and
// the level files. Throws kol::Exception for a missing required element (the
// settings' own errors), for a level file that cannot be read, and for tuning
// that would fail a player in the middle of play, with one message naming the
// key: a "ResourceSymbolCount" below 1 or beyond the coloured codes, no
// "BonusCrystals", a negative "LevelCount", building lists that do not give
// one entry per building, an unknown benefit, or "BallColorGroups" that leave
// too few symbols for a draw the game can make.
kol::RefCounterPtr<GameStateTuning> ReadGameStateTuning(kol::ProgressInfo& progress);

// The checks of ReadGameStateTuning on a tuning made otherwise.
void CheckGameStateTuning(const GameStateTuning& tuning);

}  // namespace Ombrion
