/*
 * Keeps the player's statistics record and fills it from game events. Saved::Read parses the
 * "Statistics" element into a plain record, Restore sizes its per-level lists to LevelCount + 1,
 * and Saved::Write puts it back. The constructor subscribes to the game state's events, and the
 * GameStateEventSink handlers update the record. OnLevelChanged sets the adventure level and
 * clears the cheat flag, OnLevelEnded counts games, attempts and stars, and OnTimeUp updates the
 * tournament results. Totals count in any case, while per-level data and usage events depend on
 * the engine's usage statistics being enabled. Freeplay adventure levels are left out of per-level
 * counts.
 */
#include "game/state/GameStateStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/base/StringUtils.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion {

namespace {

// Asked on every call, so enabling or disabling usage statistics takes effect from the next event
// on.
bool IsUsageStatisticsEnabled() {
    return kol::ApplicationStatistics::GetInstance()->IsEnabled();
}

// Counters stop at their largest value rather than wrap.
void Increment(int32_t& counter) {
    // A counter at the largest int32 value stays there. A negative one from a damaged save still
    // counts up.
    if (counter < std::numeric_limits<int32_t>::max()) {
        ++counter;
    }
}

size_t GetLevelListSize(int32_t levelCount) {
    // The extra slot is index LevelCount, which GetStatisticsLevelIndex gives while minigame 0 is
    // active. A negative level count still gives one slot.
    return static_cast<size_t>(std::max(levelCount, 0)) + 1;
}

// The entry of a per-level list, or null for an index outside it.
int32_t* FindLevelEntry(std::vector<int32_t>& list, int32_t index) {
    // Larger minigame indices and negative ones land here, so callers skip the count instead of
    // writing outside the list.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}

std::string ModeKey(const std::string& name, int32_t mode) {
    // For example "LevelIndex" and a mode becomes "LevelIndex_" followed by that mode's name.
    return name + "_" + GetModeName(mode);
}

// Infinite and NaN values read as the default, so that what is loaded can be
// written again as it was read.
float ReadFloat(const kol::XmlNode& element, const std::string& key) {
    const float value = element.GetFloat(key, 0.0f);
    return std::isfinite(value) ? value : 0.0f;
}

double ReadDouble(const kol::XmlNode& element, const std::string& key) {
    // Parsed from the string rather than through GetFloat, so the value keeps double precision.
    // Unparsable or non-finite text reads 0.
    const std::optional<double> value = kol::ParseStrictNumber<double>(element.GetString(key));
    return value && std::isfinite(*value) ? *value : 0.0;
}

int64_t ReadInt64(const kol::XmlNode& element, const std::string& key) {
    int64_t value = 0;
    // When the conversion fails the result is 0, whatever StringToInt64 left in value.
    return kol::StringToInt64(element.GetString(key), value) ? value : 0;
}

std::vector<int32_t> ReadLevelList(const kol::XmlNode& element, const std::string& key, int32_t levelCount) {
    std::vector<int32_t> list;
    // Entries that are not numbers read 0.
    for (const std::string& entry : kol::SplitString(element.GetString(key), ',')) {
        list.push_back(kol::StringToIntOr(entry, 0));
    }
    // Pads with 0 or cuts to LevelCount + 1, so a save from a different level count still fits.
    // With 5 levels, "3,0,2" gives 3,0,2,0,0,0.
    list.resize(GetLevelListSize(levelCount), 0);
    return list;
}

std::string JoinLevelList(std::vector<int32_t>::const_iterator begin,
                          std::vector<int32_t>::const_iterator end) {
    std::vector<std::string> entries;
    for (auto entry = begin; entry != end; ++entry) {
        entries.push_back(kol::IntToString(*entry));
    }
    return kol::JoinStrings(entries, ",");
}

// The entries up to the last one that is not 0; nothing when all are 0.
void WriteTrimmedLevelList(kol::XmlNode& element, const std::string& key, const std::vector<int32_t>& list) {
    // base() of the reverse iterator is one past the last non-zero entry, so 2,0,5,0,0 writes
    // "2,0,5". An all-zero list writes no key and reads back as zeros.
    const auto lastNonZero =
        std::find_if(list.rbegin(), list.rend(), [](int32_t entry) { return entry != 0; });
    if (lastNonZero == list.rend()) {
        return;
    }
    element.SetString(key, JoinLevelList(list.begin(), lastNonZero.base()));
}

}  // namespace

GameStateStatistics::Saved GameStateStatistics::Saved::Read(const kol::XmlNode& element, int32_t levelCount) {
    Saved saved;
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
        const size_t slot = static_cast<size_t>(mode);
        // A child path here, unlike the underscore keys of ModeKey. A missing entry reads -1,
        // meaning no tool charged.
        saved.lastBonusLevel[slot] = element.GetInt("LastBonusLevel/" + GetModeName(mode), -1);
        saved.levelIndex[slot] = element.GetInt(ModeKey("LevelIndex", mode), 0);
        saved.levelTime[slot] = ReadFloat(element, ModeKey("LevelTime", mode));
        saved.levelScore[slot] = ReadInt64(element, ModeKey("LevelScore", mode));
    }
    saved.totalGamesPlayed = element.GetInt("TotalGamesPlayed", 0);
    saved.totalBonusUsed = element.GetInt("TotalBonusUsed", 0);
    saved.totalPlayTime = ReadFloat(element, "TotalPlayTime");
    saved.longestPlayTime = ReadFloat(element, "LongestPlayTime");
    saved.lastPlayTime = ReadFloat(element, "LastPlayTime");
    saved.tournamentsPlayed = element.GetInt("TournamentsPlayed", 0);
    saved.lastTournamentScore = ReadInt64(element, "LastTournamentScore");
    saved.highTournamentScore = ReadInt64(element, "HighTournamentScore");
    saved.averageTournamentScore = ReadDouble(element, "AverageTournamentScore");
    saved.cheatUsed = element.GetBool("CheatUsed", false);
    saved.tournamentBonusUsed = element.GetInt("TournamentBonusUsed", 0);
    saved.levelSolveAttempts = ReadLevelList(element, "LevelSolveAttempts", levelCount);
    saved.levelBonusUsed = ReadLevelList(element, "LevelBonusUsed", levelCount);
    saved.levelStars = ReadLevelList(element, "LevelStars", levelCount);
    return saved;
}

void GameStateStatistics::Saved::Write(kol::XmlNode& element) const {
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
        element.SetInt("LastBonusLevel/" + GetModeName(mode), lastBonusLevel[static_cast<size_t>(mode)]);
    }
    element.SetInt("TotalGamesPlayed", totalGamesPlayed);
    element.SetInt("TotalBonusUsed", totalBonusUsed);
    element.SetFloat("TotalPlayTime", totalPlayTime);
    element.SetFloat("LongestPlayTime", longestPlayTime);
    element.SetFloat("LastPlayTime", lastPlayTime);
    element.SetInt("TournamentsPlayed", tournamentsPlayed);
    // 64-bit scores and the average go out as strings and come back through ReadInt64 and
    // ReadDouble.
    element.SetString("LastTournamentScore", kol::Int64ToString(lastTournamentScore));
    element.SetString("HighTournamentScore", kol::Int64ToString(highTournamentScore));
    element.SetString("AverageTournamentScore", kol::DoubleToString(averageTournamentScore));
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
        const size_t slot = static_cast<size_t>(mode);
        element.SetInt(ModeKey("LevelIndex", mode), levelIndex[slot]);
        element.SetFloat(ModeKey("LevelTime", mode), levelTime[slot]);
        element.SetString(ModeKey("LevelScore", mode), kol::Int64ToString(levelScore[slot]));
    }
    element.SetBool("CheatUsed", cheatUsed);
    element.SetInt("TournamentBonusUsed", tournamentBonusUsed);
    // A save written while usage statistics are disabled has no per-level lists and reads back
    // with all-zero lists.
    if (!IsUsageStatisticsEnabled()) {
        return;
    }
    WriteTrimmedLevelList(element, "LevelSolveAttempts", levelSolveAttempts);
    WriteTrimmedLevelList(element, "LevelBonusUsed", levelBonusUsed);
    // Unlike the two lists above, LevelStars is written whole, trailing zeros included.
    element.SetString("LevelStars", JoinLevelList(levelStars.begin(), levelStars.end()));
}

// Members initialize in declaration order, so state_ is set before subscription_ registers this
// sink and before ResetStatistics reads the level count.
GameStateStatistics::GameStateStatistics(GameState& state) : state_(state), subscription_(state, this) {
    ResetStatistics();
}

void GameStateStatistics::ResetStatistics() {
    // A fresh Saved has empty lists. They get the same size Restore gives, so FindLevelEntry finds
    // every level.
    saved_ = Saved();
    const size_t levelListSize = GetLevelListSize(state_.GetLevelCount());
    saved_.levelSolveAttempts.assign(levelListSize, 0);
    saved_.levelBonusUsed.assign(levelListSize, 0);
    saved_.levelStars.assign(levelListSize, 0);
    // periodTime_ is not part of Saved and is cleared separately.
    periodTime_ = 0.0f;
}

void GameStateStatistics::OnToolCharged(int32_t mode) {
    // Counted in every mode, in freeplay and with usage statistics disabled.
    Increment(saved_.totalBonusUsed);
    if (!IsUsageStatisticsEnabled()) {
        return;
    }
    if (mode == GameMode::Tournament) {
        // The tournament level was stored by OnLevelStarted, so a tool charged during the run
        // records that level.
        saved_.lastBonusLevel[GameMode::Tournament] = saved_.levelIndex[GameMode::Tournament];
        Increment(saved_.tournamentBonusUsed);
        return;
    }
    // Other modes and freeplay adventure levels add nothing per level.
    if (mode != GameMode::Adventure || freeplay_) {
        return;
    }
    const int32_t level = saved_.levelIndex[GameMode::Adventure];
    saved_.lastBonusLevel[GameMode::Adventure] = level;
    if (int32_t* bonusUsed = FindLevelEntry(saved_.levelBonusUsed, level)) {
        Increment(*bonusUsed);
    }
}

void GameStateStatistics::EndPlayPeriod() {
    constexpr float kLeastPeriod = 0.00001f;
    // A period shorter than 0.00001 s keeps the previous lastPlayTime, so closing twice in a row
    // does not zero it. The longest time is compared either way.
    if (periodTime_ > kLeastPeriod || periodTime_ < -kLeastPeriod) {
        saved_.lastPlayTime = periodTime_;
    }
    saved_.longestPlayTime = std::max(saved_.longestPlayTime, saved_.lastPlayTime);
    periodTime_ = 0.0f;
}

void GameStateStatistics::AddPlayTime(float dt) {
    // NaN or infinite steps are dropped, keeping the totals finite so they can be saved and read
    // back.
    if (!std::isfinite(dt)) {
        return;
    }
    saved_.totalPlayTime += dt;
    periodTime_ += dt;
}

void GameStateStatistics::LogAdventureLevel() {
    // Nothing is sent for a level in which a cheat was used since the last level change.
    if (!IsUsageStatisticsEnabled() || saved_.cheatUsed) {
        return;
    }
    const int32_t level = saved_.levelIndex[GameMode::Adventure];
    int32_t* attempts = FindLevelEntry(saved_.levelSolveAttempts, level);
    int32_t* bonusUsed = FindLevelEntry(saved_.levelBonusUsed, level);
    int32_t* stars = FindLevelEntry(saved_.levelStars, level);
    if (attempts == nullptr || bonusUsed == nullptr || stars == nullptr) {
        return;
    }
    // The event uses the level number from 1: index 4 gives "Level_5". Each value goes as its own
    // LogEvent under that name.
    const std::string event = "Level_" + kol::IntToString(level + 1);
    kol::ApplicationStatistics& statistics = *kol::ApplicationStatistics::GetInstance();
    statistics.LogEvent(event, {"Attempts", kol::IntToString(*attempts)});
    statistics.LogEvent(event, {"Time", FormatPlayTime(saved_.levelTime[GameMode::Adventure])});
    statistics.LogEvent(event, {"Bonus_account", FormatScoreRange(saved_.levelScore[GameMode::Adventure])});
    statistics.LogEvent(event, {"Boni_Total", kol::IntToString(*bonusUsed)});
    statistics.LogEvent(event, {"Stars", kol::IntToString(*stars)});
}

void GameStateStatistics::LogTournamentRun() {
    if (!IsUsageStatisticsEnabled()) {
        return;
    }
    // Widened before adding 1, so the largest int32 index does not overflow.
    const int64_t levelNumber = static_cast<int64_t>(saved_.levelIndex[GameMode::Tournament]) + 1;
    kol::ApplicationStatistics& statistics = *kol::ApplicationStatistics::GetInstance();
    statistics.LogEvent("Tournament", {"Level", kol::Int64ToString(levelNumber)});
    statistics.LogEvent("Tournament", {"Time", kol::FloatToString(saved_.levelTime[GameMode::Tournament])});
    statistics.LogEvent("Tournament", {"Score", kol::Int64ToString(saved_.levelScore[GameMode::Tournament])});
    statistics.LogEvent("Tournament", {"Boni_Total", kol::IntToString(saved_.tournamentBonusUsed)});
}

int32_t GameStateStatistics::GetLastBonusLevel(int32_t mode) const {
    // An unknown mode answers like a mode where no tool was charged.
    if (mode < 0 || mode >= kGameModeCount) {
        return -1;
    }
    return saved_.lastBonusLevel[static_cast<size_t>(mode)];
}

void GameStateStatistics::Restore(const Saved& saved) {
    saved_ = saved;
    const size_t levelListSize = GetLevelListSize(state_.GetLevelCount());
    // resize keeps the entries present and pads with 0 or cuts, so a Saved built in code gets the
    // same list sizes as one read from XML.
    saved_.levelSolveAttempts.resize(levelListSize, 0);
    saved_.levelBonusUsed.resize(levelListSize, 0);
    saved_.levelStars.resize(levelListSize, 0);
}

void GameStateStatistics::LoadFromXml(const kol::XmlNode& element) {
    Restore(Saved::Read(element, state_.GetLevelCount()));
}

std::string GameStateStatistics::FormatPlayTime(float seconds) {
    // 150 s gives 2 minutes, so the range is 2 to 3 min. The negated test also sends NaN and
    // negative times to "<1 min".
    const float minutes = std::floor(seconds / 60.0f);
    if (!(minutes >= 1.0f)) {
        return "<1 min";
    }
    return kol::FloatToString(minutes) + "-" + kol::FloatToString(minutes + 1.0f) + " min";
}

std::string GameStateStatistics::FormatScoreRange(int64_t score) {
    // Division truncates toward zero, so 350 gives 300-399 and -150 gives -100 to -1. The upper
    // bound is added in double, so it cannot overflow int64.
    const int64_t low = score / 100 * 100;
    const double high = static_cast<double>(low) + 99.0;
    return kol::FloatToString(static_cast<float>(low)) + "-" + kol::FloatToString(static_cast<float>(high));
}

void GameStateStatistics::OnLevelChanged(GameState& state, int32_t mode) {
    // Clearing the cheat flag here makes it apply to one level at a time.
    if (mode != GameMode::Adventure || freeplay_) {
        return;
    }
    saved_.levelIndex[GameMode::Adventure] = state.GetAdventure().GetStatisticsLevelIndex();
    saved_.cheatUsed = false;
}

void GameStateStatistics::OnLevelStarted(GameState& state, int32_t mode) {
    if (mode == GameMode::Tournament) {
        // Stored at the start so OnToolCharged during the run has the tournament's level.
        saved_.levelIndex[GameMode::Tournament] = state.GetTournament().GetLevel();
    }
}

void GameStateStatistics::OnLevelEnded(GameState& state, int32_t mode) {
    // Every ended level of every mode counts as a game, even with usage statistics disabled.
    Increment(saved_.totalGamesPlayed);
    if (!IsUsageStatisticsEnabled()) {
        return;
    }
    if (mode == GameMode::Tournament) {
        const GameStateTournament& tournament = state.GetTournament();
        saved_.levelIndex[GameMode::Tournament] = tournament.GetLevel();
        saved_.levelTime[GameMode::Tournament] = tournament.GetElapsedTime();
        saved_.levelScore[GameMode::Tournament] = tournament.GetScore();
        return;
    }
    if (mode == GameMode::Adventure && !freeplay_) {
        CountAdventureLevelEnd(state);
    }
}

void GameStateStatistics::CountAdventureLevelEnd(GameState& state) {
    const GameStateAdventure& adventure = state.GetAdventure();
    const int32_t level = adventure.GetStatisticsLevelIndex();
    saved_.levelIndex[GameMode::Adventure] = level;
    saved_.levelTime[GameMode::Adventure] = adventure.GetElapsedTime();
    // The attempt counts whether or not the level was solved.
    if (int32_t* attempts = FindLevelEntry(saved_.levelSolveAttempts, level)) {
        Increment(*attempts);
    }
    if (!adventure.IsLevelSolved()) {
        return;
    }
    // The account is taken only for a solved level.
    saved_.levelScore[GameMode::Adventure] = state.GetBonusAccount(GameMode::Adventure).GetAccount();
    int32_t* stars = FindLevelEntry(saved_.levelStars, level);
    if (stars == nullptr) {
        return;
    }
    if (adventure.IsMinigameActive()) {
        *stars = 1;
        return;
    }
    // One star per reached resource goal, added to what the entry already holds, so solving the
    // level again adds more.
    for (int32_t resource = 0; resource < 3; ++resource) {
        if (adventure.IsResourceGoalReached(resource)) {
            Increment(*stars);
        }
    }
}

void GameStateStatistics::OnTimeUp(GameState& state, int32_t mode) {
    if (mode != GameMode::Tournament) {
        return;
    }
    // A damaged save may hold a negative count; the mean then starts afresh.
    const double previousRuns = std::max(saved_.tournamentsPlayed, 0);
    Increment(saved_.tournamentsPlayed);
    saved_.lastTournamentScore = state.GetTournament().GetScore();
    saved_.highTournamentScore = std::max(saved_.highTournamentScore, saved_.lastTournamentScore);
    // A running mean: old × n / (n + 1) + score / (n + 1). A mean of 100 over 2 runs and a score
    // of 400 give 100 × 2/3 + 400/3 = 200.
    const double runs = previousRuns + 1.0;
    saved_.averageTournamentScore = saved_.averageTournamentScore * (previousRuns / runs) +
                                    static_cast<double>(saved_.lastTournamentScore) / runs;
}

}  // namespace Ombrion
