#pragma once

#include <string>
#include <vector>

#include "engine/core/app/StatisticsLogger.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion::testing {

// A level document of width × height real cells (x and y from 1), the top row
// generators; every cell carries the given tile layers. A minigame board when asked.
std::string MakeLevelDocument(int width, int height, int tileLayers = 0, bool minigame = false);

// A small tuning made in code, so that no test of the progress depends on the
// settings: levelCount 6 × 6 levels (level i has i % 3 tile layers) and a
// 6 × 5 minigame board; crystals 10, 20 and 30; initial credits 100 and 200;
// every tool costing 10 × (kind + 1) with a reuse time of kind + 1 seconds, the
// Slingshot run by click; 6 coloured symbols and no colour groups; level time
// 60 + 5 per level from level 1 to 10, more time 15 s, resource goal 10 + 2 per
// level; minigame goal 20 + 5 per number, speed 1.5 − 0.1 per number, danger
// time 20 s; freeplay account 50 + 25 per level; tournament levels of 100 +
// 10 per level, 0.5 s and 3 points per collected unit, 50 overflow points;
// buildings "Gold", "Tool2", "Tool3" costing 5, 6 and 7 stones (upgrades 8, 9,
// 10) and one super building costing 20, of default states 1,0,0,0.
kol::RefCounterPtr<GameStateTuning> MakeTestTuning(int levelCount = 3);

// Gives every part of the state a value that differs from a new player's:
// tutorials, stories, properties, both accounts, tool levels, the adventure
// with a running minigame in zen mode, a tournament run with best scores, the
// buildings and the statistics (per-level lists too).
void FillEveryPart(GameState& state);

// Every event of a game state as "name value" in firing order ("loaded" alone).
class ProgressEventRecorder : public GameStateEventSink {
public:
    void OnProgressLoaded(GameState&) override { events.push_back("loaded"); }
    void OnLevelChanged(GameState&, int32_t mode) override { Add("level changed", mode); }
    void OnLevelStarted(GameState&, int32_t mode) override { Add("level started", mode); }
    void OnLevelEnded(GameState&, int32_t mode) override { Add("level ended", mode); }
    void OnLevelSolved(GameState&, int32_t mode) override { Add("solved", mode); }
    void OnTimeUp(GameState&, int32_t mode) override { Add("time up", mode); }
    void OnToolRefused(GameState&, int32_t kind) override { Add("tool refused", kind); }
    void OnTimeOverflowScore(GameState&, int32_t points) override { Add("overflow", points); }
    void OnTournamentScoreRecorded(GameState&, int64_t score) override { Add("recorded", score); }

    std::vector<std::string> events;

private:
    void Add(const std::string& name, int64_t value) { events.push_back(name + " " + std::to_string(value)); }
};

// Usage statistics that are switched on: records every event while attached.
class RecordingStatisticsLogger : public kol::StatisticsLogger {
public:
    void LogEvent(const std::string& name, const std::vector<std::string>& parameters) override;
    void LogEvent(const std::string& name) override { events.push_back(name); }
    bool IsEnabled() override { return enabled; }

    // "name(parameter,...)" per event.
    std::vector<std::string> events;
    bool enabled = true;
};

// Attaches a recording logger to the engine's usage statistics while it lives.
class ScopedStatisticsLogger {
public:
    ScopedStatisticsLogger();
    ~ScopedStatisticsLogger();
    ScopedStatisticsLogger(const ScopedStatisticsLogger&) = delete;
    ScopedStatisticsLogger& operator=(const ScopedStatisticsLogger&) = delete;

    RecordingStatisticsLogger& operator*() const { return *logger_; }
    RecordingStatisticsLogger* operator->() const { return logger_.Get(); }

private:
    kol::RefCounterPtr<RecordingStatisticsLogger> logger_;
};

// The names of an element's child elements, in order.
std::vector<std::string> ChildNames(const kol::XmlNode& element);

// The document as the XML factory prints it.
std::string PrintDocument(const kol::XmlNode& root);

// A game state over the tuning.
kol::RefCounterPtr<GameState> MakeTestGameState(const kol::RefCounterPtr<GameStateTuning>& tuning);
inline kol::RefCounterPtr<GameState> MakeTestGameState() {
    return MakeTestGameState(MakeTestTuning());
}

}  // namespace Ombrion::testing
