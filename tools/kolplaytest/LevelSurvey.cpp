/*
 * Runs the play-test survey. For each level in an inclusive range, SurveyLevels plays a number of
 * games with the greedy model and then the random one. Each game is seeded by PlayOneGame through
 * GameSeed, so a run with the same seed repeats exactly. The games' results become LevelSurveyRow
 * values, which FormatSurveyTable turns into a Markdown table.
 */
#include "tools/kolplaytest/LevelSurvey.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/base/Random.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// Works on its own copy. For example, {3,1,2} gives 2 and {4,1,3,2} gives 2.5; an empty list gives
// 0.
float Median(std::vector<float> values) {
    if (values.empty()) {
        return 0.0f;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (values[middle - 1] + values[middle]) / 2.0f;
}

std::string FormatNumber(const char* format, double value) {
    char text[32];
    // Formats into a 32-byte buffer, which is enough for the short formats used below.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Uses a fresh state for the limit, so no game in progress is touched.
float LevelTimeLimit(const kol::RefCounterPtr<GameStateTuning>& tuning, int32_t levelIndex) {
    const kol::RefCounterPtr<GameState> state = kol::MakeRef<GameState>(tuning);
    state->Reset();
    state->GetAdventure().StartLevel(levelIndex);
    return state->GetAdventure().GetTimeLimit();
}

GameResult PlayOneGame(const kol::RefCounterPtr<GameStateTuning>& tuning, int32_t levelIndex,
                       PlayerModel model, const SurveyOptions& options, int32_t game) {
    // The engine's generator is seeded before the LevelGame is built, so the same seed and game
    // number give the same draws in the constructor and in play.
    kol::SeedRandom(GameSeed(options.seed, game));
    LevelGame level(tuning, levelIndex, model, options.clock, options.jokers);
    return level.Play();
}

std::vector<LevelSurveyRow> SurveyLevels(const kol::RefCounterPtr<GameStateTuning>& tuning,
                                         const SurveyOptions& options) {
    std::vector<LevelSurveyRow> rows;
    // lastLevel is included. Each level gives two rows, greedy then random.
    for (int32_t level = options.firstLevel; level <= options.lastLevel; ++level) {
        for (const PlayerModel model : {PlayerModel::Greedy, PlayerModel::Random}) {
            LevelSurveyRow row;
            row.levelIndex = level;
            row.model = model;
            row.games = options.gamesPerLevel;
            row.timeLimit = LevelTimeLimit(tuning, level);
            std::vector<float> solvedSeconds;
            for (int32_t game = 0; game < options.gamesPerLevel; ++game) {
                const GameResult result = PlayOneGame(tuning, level, model, options, game);
                // A game can be both solved and stuck, so it may count in both columns.
                if (result.solved) {
                    ++row.solved;
                    solvedSeconds.push_back(result.seconds);
                }
                if (result.stuck) {
                    ++row.stuck;
                }
            }
            row.medianSolvedSeconds = Median(solvedSeconds);
            rows.push_back(row);
        }
    }
    return rows;
}

std::string FormatSurveyTable(const std::vector<LevelSurveyRow>& rows) {
    std::string table =
        "| level | model | solved in time | median time (s) | time limit (s) | games | stuck |\n"
        "|---:|---|---:|---:|---:|---:|---:|\n";
    for (const LevelSurveyRow& row : rows) {
        // The share is a percentage of the games played. For example, 7 solved of 20 prints "35.0
        // %", and no games prints 0.
        const double share = row.games > 0 ? 100.0 * row.solved / row.games : 0.0;
        // Levels are printed one-based. The median column shows "-" when no game was solved,
        // instead of the 0 stored in the row.
        table += "| " + std::to_string(row.levelIndex + 1) + " | " + PlayerModelName(row.model) + " | " +
                 FormatNumber("%.1f %%", share) + " | " +
                 (row.solved > 0 ? FormatNumber("%.1f", row.medianSolvedSeconds) : std::string("-")) + " | " +
                 FormatNumber("%.1f", row.timeLimit) + " | " + std::to_string(row.games) + " | " +
                 std::to_string(row.stuck) + " |\n";
    }
    return table;
}

}  // namespace Ombrion
