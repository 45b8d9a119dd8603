#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/io/XmlNode.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateEventSink.h"

namespace Ombrion {

class GameState;

// How the player plays: totals of games, tool uses and play time, tournament
// results, and per-level attempts, tool uses and stars, which are collected
// only while the engine's usage statistics are enabled. Sends a level's and a
// tournament run's usage events.
class GameStateStatistics : public GameStateEventSink {
public:
    // What the "Statistics" element holds, read whole before it is taken over.
    struct Saved {
        std::array<int32_t, kGameModeCount> lastBonusLevel{-1, -1};
        int32_t totalGamesPlayed = 0;
        int32_t totalBonusUsed = 0;
        float totalPlayTime = 0.0f;
        float longestPlayTime = 0.0f;
        float lastPlayTime = 0.0f;
        int32_t tournamentsPlayed = 0;
        int64_t lastTournamentScore = 0;
        int64_t highTournamentScore = 0;
        double averageTournamentScore = 0.0;
        std::array<int32_t, kGameModeCount> levelIndex{};
        std::array<float, kGameModeCount> levelTime{};
        std::array<int64_t, kGameModeCount> levelScore{};
        bool cheatUsed = false;
        int32_t tournamentBonusUsed = 0;
        // Sized to LevelCount + 1 on reading.
        std::vector<int32_t> levelSolveAttempts;
        std::vector<int32_t> levelBonusUsed;
        std::vector<int32_t> levelStars;

        static Saved Read(const kol::XmlNode& element, int32_t levelCount);
        // The per-level lists only while the usage statistics are enabled.
        void Write(kol::XmlNode& element) const;
    };

    explicit GameStateStatistics(GameState& state);

    void ResetStatistics();
    // Counts a charged tool of the mode.
    void OnToolCharged(int32_t mode);
    // Closes the running play period.
    void EndPlayPeriod();
    void SetFreeplay(bool freeplay) { freeplay_ = freeplay; }
    bool IsFreeplay() const { return freeplay_; }
    void SetCheatUsed() { saved_.cheatUsed = true; }
    // Adds to the total play time and the running period.
    void AddPlayTime(float dt);
    // The usage events of the adventure level last played.
    void LogAdventureLevel();
    // The usage events of the tournament run last played.
    void LogTournamentRun();

    // The values as saved; the per-level lists hold LevelCount + 1 entries.
    const Saved& GetValues() const { return saved_; }
    float GetPeriodTime() const { return periodTime_; }
    // LastBonusLevel of the mode, -1 when no tool was charged there.
    int32_t GetLastBonusLevel(int32_t mode) const;

    Saved Capture() const { return saved_; }
    void Restore(const Saved& saved);
    void SaveToXml(kol::XmlNode& element) const { saved_.Write(element); }
    void LoadFromXml(const kol::XmlNode& element);

    // "<1 min" below a minute, else "m-m+1 min".
    static std::string FormatPlayTime(float seconds);
    // The hundred the score lies in: "300-399" for 350.
    static std::string FormatScoreRange(int64_t score);

    // GameStateEventSink
    void OnLevelChanged(GameState& state, int32_t mode) override;
    void OnLevelStarted(GameState& state, int32_t mode) override;
    void OnLevelEnded(GameState& state, int32_t mode) override;
    void OnTimeUp(GameState& state, int32_t mode) override;

private:
    // The attempt, and for a solved level the account and the stars, of the
    // adventure level that ended.
    void CountAdventureLevelEnd(GameState& state);

    GameState& state_;
    kol::EventSubscription subscription_;
    bool freeplay_ = false;
    float periodTime_ = 0.0f;
    Saved saved_;
};

}  // namespace Ombrion
