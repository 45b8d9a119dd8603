// Rebuilding the live highscores table from the player profiles of a machine
// with 100 other players, each with a newest save slot of 20 best scores: the
// local source reads and parses every slot, ranks the list, and the table
// searches the place of a score in the middle of it and rebuilds its lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/modes/HighscoresTable.h"
#include "game/modes/ProfilesHighscoresSource.h"
#include "game/modes/testing/HighscoresProfiles.h"

namespace {

constexpr int kPlayers = 100;
constexpr int kScoresPerPlayer = 20;

void BM_RebuildHighscoresTableFromProfiles(benchmark::State& benchmarkState) {
    Ombrion::testing::HighscoresProfiles profiles;
    for (int player = 0; player < kPlayers; ++player) {
        std::vector<int64_t> scores;
        for (int i = 0; i < kScoresPerPlayer; ++i) {
            scores.push_back(1000 + (player * 7919 + i * 104729) % 90000);
        }
        profiles.AddPlayer("Player" + std::to_string(player),
                           Ombrion::testing::HighscoresProfiles::MakeSlot(
                               Ombrion::testing::HighscoresProfiles::JoinScores(scores)));
    }
    const auto source = kol::MakeRef<Ombrion::ProfilesHighscoresSource>(profiles.GetState());
    const auto table = kol::MakeRef<Ombrion::HighscoresTable>(source, 5, 45000);
    for (auto _ : benchmarkState) {
        source->Request(Ombrion::HighscoresSource::kDefaultScope, Ombrion::HighscoresSource::kDefaultPeriod);
        benchmark::DoNotOptimize(table->GetEntry(4));
    }
    if (source->GetEntries().size() != static_cast<size_t>(kPlayers * kScoresPerPlayer) ||
        !table->IsRankFound()) {
        benchmarkState.SkipWithError("The table was not rebuilt from every slot.");
    }
}
BENCHMARK(BM_RebuildHighscoresTableFromProfiles)->Unit(benchmark::kMillisecond);

}  // namespace
