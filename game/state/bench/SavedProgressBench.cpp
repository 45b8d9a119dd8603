// Saving and loading a full progress in memory: every tool, sixty levels of
// statistics and a 10 × 10 board. Writing the file and its sync are left out:
// they cost what the disk costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/io/testing/ParseXml.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"

namespace {

using Ombrion::GameState;

kol::RefCounterPtr<Ombrion::GameStateTuning> MakeFullTuning() {
    const kol::RefCounterPtr<Ombrion::GameStateTuning> tuning = Ombrion::testing::MakeTestTuning(60);
    const std::string board = Ombrion::testing::MakeLevelDocument(10, 10, 2);
    for (size_t level = 0; level < 4; ++level) {
        tuning->levelBoards[level] =
            Ombrion::Field::FromLevel(*kol::testing::ParseXml(board, "xml/levels/Level_bench"), {});
    }
    return tuning;
}

struct FullState {
    FullState() {
        Ombrion::testing::FillEveryPart(*state);
        state->SetAllToolLevels(2);
    }

    Ombrion::testing::ScopedStatisticsLogger statistics;
    kol::RefCounterPtr<GameState> state = Ombrion::testing::MakeTestGameState(MakeFullTuning());
};

void SaveFullProgress(benchmark::State& bench) {
    const FullState full;
    size_t bytes = 0;
    for (auto _ : bench) {
        const std::string text = Ombrion::testing::PrintDocument(*full.state->SaveToDocument());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveFullProgress)->Unit(benchmark::kMicrosecond);

void LoadFullProgress(benchmark::State& bench) {
    const FullState full;
    const std::string text = Ombrion::testing::PrintDocument(*full.state->SaveToDocument());
    for (auto _ : bench) {
        full.state->LoadFromDocument(*kol::testing::ParseXml(text, "save_actual.dat"));
    }
    bench.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(LoadFullProgress)->Unit(benchmark::kMicrosecond);

// A save whose tournament lists the given number of best scores, as a
// damaged or edited file may: reading it keeps only the bounded best.
void LoadProgressWithManyBestScores(benchmark::State& bench) {
    const FullState full;
    Ombrion::GameStateTournament& tournament = full.state->GetTournament();
    Ombrion::GameStateTournament::Saved run = tournament.Capture();
    run.bestScores.clear();
    for (int64_t score = 1; score <= bench.range(0); ++score) {
        run.bestScores.push_back({score, 1700000000 + score});
    }
    tournament.Restore(run);
    const std::string text = Ombrion::testing::PrintDocument(*full.state->SaveToDocument());
    for (auto _ : bench) {
        full.state->LoadFromDocument(*kol::testing::ParseXml(text, "save_actual.dat"));
    }
    bench.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(LoadProgressWithManyBestScores)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
