#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "tools/kolplaytest/LevelSurvey.h"

namespace Ombrion {
namespace {

// One game of the first shipped level by the greedy player, from the board's
// set-up to its end; the tuning and level files are read once before.
void BM_GreedyGameOfLevelOne(benchmark::State& state) {
    kol::ResourceLoader::GetInstance()->SetDataDirectory(KOL_SHIPPED_DATA_ROOT);
    kol::GameEdition::GetInstance()->Install();
    kol::ProgressInfo progress;
    const kol::RefCounterPtr<GameStateTuning> tuning = ReadGameStateTuning(progress);
    SurveyOptions options;
    options.clock = ReadPlayClock(1.0f);
    options.jokers = ReadJokerLevels();
    int32_t game = 0;
    size_t moves = 0;
    for (auto _ : state) {
        const GameResult result = PlayOneGame(tuning, 0, PlayerModel::Greedy, options, game++);
        moves += result.moves.size();
        benchmark::DoNotOptimize(result.seconds);
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/game"] =
        static_cast<double>(moves) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_GreedyGameOfLevelOne)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Ombrion
