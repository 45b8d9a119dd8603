#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/state/GameStateTuning.h"
#include "tools/kolplaytest/LevelGame.h"
#include "tools/kolplaytest/MoveChooser.h"
#include "tools/kolplaytest/PlayClock.h"

namespace Ombrion {

// What a model achieved on one level over a number of games.
struct LevelSurveyRow {
    int32_t levelIndex = 0;
    PlayerModel model = PlayerModel::Greedy;
    int32_t games = 0;
    int32_t solved = 0;
    // Games that ended on a board without a move.
    int32_t stuck = 0;
    float timeLimit = 0.0f;
    // The median level time of the solved games; 0 when none was solved.
    float medianSolvedSeconds = 0.0f;
};

struct SurveyOptions {
    int32_t firstLevel = 0;
    int32_t lastLevel = 0;
    int32_t gamesPerLevel = 1;
    uint32_t seed = 1;
    PlayClock clock;
    JokerLevels jokers;
};

// The time limit of an adventure level at its start.
float LevelTimeLimit(const kol::RefCounterPtr<GameStateTuning>& tuning, int32_t levelIndex);

// Plays one game: seeds the engine's generator for game number game, then
// plays the level with the model.
GameResult PlayOneGame(const kol::RefCounterPtr<GameStateTuning>& tuning, int32_t levelIndex,
                       PlayerModel model, const SurveyOptions& options, int32_t game);

// Every level of the range with both models, the greedy one first.
std::vector<LevelSurveyRow> SurveyLevels(const kol::RefCounterPtr<GameStateTuning>& tuning,
                                         const SurveyOptions& options);

// A Markdown table of the rows: level number, model, share solved in time,
// median time of the solved games, time limit, games stuck.
std::string FormatSurveyTable(const std::vector<LevelSurveyRow>& rows);

}  // namespace Ombrion
