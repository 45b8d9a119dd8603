/*
 * Runs the game data checks in order and stops early where later checks would depend on data
 * already found broken. CheckGameData collects every failure and turns any engine Exception into
 * one GameRefusesTuning failure at project/Game.
 */
#include "tools/koldatacheck/GameDataCheck.h"

#include <cstdint>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/state/GameStateTuning.h"
#include "tools/koldatacheck/CityTuningCheck.h"
#include "tools/koldatacheck/GameTuningCheck.h"
#include "tools/koldatacheck/JokerThresholdCheck.h"
#include "tools/koldatacheck/LevelBoardCheck.h"
#include "tools/koldatacheck/LevelFileCheck.h"
#include "tools/koldatacheck/MatchScreenObjectCheck.h"

namespace kol::impl {

namespace {

constexpr const char kGameSettings[] = "project/Game";

void CheckEverything(GameDataFailures& failures) {
    // Read as the game reads it, before the game's read, which needs the files.
    const int32_t levelCount = GetSettings(kGameSettings)->GetInt("LevelCount", 0);
    // A count of 0 is reported but still goes on to the level file check with 0.
    if (levelCount < 1) {
        failures.push_back({GameDataRule::LevelCountBelowOne, std::string(kGameSettings) + "/LevelCount",
                            "is " + IntToString(levelCount)});
        // Below 0 there are no level files to look for, and the game's read refuses the count itself.
        if (levelCount < 0) {
            return;
        }
    }
    // False from the level file check ends every step after it.
    if (!CheckLevelFiles(levelCount, failures)) {
        return;
    }
    RefCounterPtr<Ombrion::GameStateTuning> tuning;
    const std::string refusal = ReadGameTuning(tuning);
    if (!refusal.empty()) {
        failures.push_back({GameDataRule::GameRefusesTuning, kGameSettings, refusal});
        return;
    }
    // These checks run only on a tuning the game accepted.
    CheckJokerThresholds(failures);
    CheckLevelBoards(*tuning, failures);
    CheckMatchScreenObjects(*tuning, failures);
    CheckCityTuning(*tuning, failures);
}

}  // namespace

GameDataFailures CheckGameData() {
    GameDataFailures failures;
    try {
        CheckEverything(failures);
    } catch (const Exception& failure) {
        // Failures found before the exception are kept in the returned list.
        failures.push_back({GameDataRule::GameRefusesTuning, kGameSettings, failure.GetMessage()});
    }
    return failures;
}

}  // namespace kol::impl
