#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/Field.h"
#include "game/state/GameStateExtension.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion {

class BonusAccountState;
class GameState;

// One adventure level being played: a main level or the minigame.
struct LevelRecord {
    // The main level index (from 0) or the minigame number.
    int32_t level = 0;
    kol::RefCounterPtr<Field> board;
    // Elapsed seconds; for the minigame the running danger time.
    float levelTime = 0.0f;
    // Seconds the Time tool gave back during this level.
    float bonusTime = 0.0f;
    // How often the player took more time; a level start keeps it.
    int32_t moreTimeCounter = 1;
    // Collected amounts of the board's three resource symbols.
    std::array<float, 3> resAmount{};
    bool levelSolved = false;
    // A building stone reached the bottom row (not saved).
    bool stoneDelivered = false;

    // "Level", "LevelSolved" (only when true), "LevelTime", "BonusTime",
    // "MoreTimeCounter", "ResAmount", "Field". Read throws the XML node error
    // when "Field" is missing and the board's error when it is damaged.
    static LevelRecord Read(const kol::XmlNode& element);
    void Write(kol::XmlNode& element) const;
};

// The adventure's level state (mode 0): the current main level and, while one
// runs, the minigame; the time limits and resource goals of the levels; the
// symbols of every new board; and the adventure's progress beyond one level:
// the selected tool, the freeplay levels, the building stones and the
// timed or zen choice.
class GameStateAdventure : public GameStateExtension {
public:
    // The rows of the minigame board, counted from the top of the grid, whose
    // settled symbols run the danger clock.
    static constexpr int32_t kFirstDangerRow = 2;
    static constexpr int32_t kSecondDangerRow = 3;

    // The minigame's goal symbol, the first of its board's symbols.
    static constexpr SymbolCode kMinigameGoalSymbol = 400;

    // What the "Adventure" element holds, read whole before it is taken over.
    // A captured record shares its board with the live state.
    struct Saved {
        int32_t freeplayAvailableLevel = -1;
        int32_t freeplayShownLevel = -1;
        int32_t selectedTool = 0;
        bool timedMode = true;
        int32_t stonesCount = 0;
        LevelRecord main;
        // The tool levels of kinds 0 to 8; all 0 when "Tools" is missing.
        std::array<int32_t, 9> toolLevels{};
        // Present while a minigame is the current level.
        std::optional<LevelRecord> minigame;

        static Saved Read(const kol::XmlNode& element);
        void Write(kol::XmlNode& element) const;
    };

    // Reads nothing itself: the tuning is the game state's. Starts main level 0.
    explicit GameStateAdventure(GameState& state);

    // GameStateExtension
    int32_t GetToolState(int32_t toolKind) const override;
    float GetTimeLimit() const override;
    float GetBonusPayLimit() const override;
    float GetElapsedTime() const override;
    void SetElapsedTime(float seconds) override;
    void AddBonusTime(float seconds) override;
    bool IsLevelSolved() const override;
    bool IsTimeUp() const override;
    void SetRunState(bool running) override { running_ = running; }
    bool IsRunning() const override { return running_; }
    void Update(float dt) override;
    void OnSymbolCollected(SymbolCode symbol, float amount) override;
    int32_t GetSelectedTool() const override { return selectedTool_; }
    void SetSelectedTool(int32_t toolKind) override;

    // Starts a main level in the main record on a new board of fresh symbols;
    // the account remembers its balance. Fires OnLevelChanged.
    void StartLevel(int32_t levelIndex);
    // Starts a minigame in the minigame record on the minigame board, its goal
    // symbol first; the board's generation pace follows the number and the
    // record's more-time steps. The caller makes the minigame active. Fires
    // OnLevelChanged.
    void StartMinigame(int32_t number);
    // The account as it was at the level's start, and the current level started again.
    void RestartLevel();
    void SetMinigameActive(bool active) { minigameActive_ = active; }
    bool IsMinigameActive() const { return minigameActive_; }
    void SetTimedMode(bool timed) { timedMode_ = timed; }
    bool IsTimedMode() const { return timedMode_; }
    // One step of more time: the share of time used stays, plus a thousandth.
    // Without a time limit above 0 the share counts as 0.
    void TakeMoreTime();

    // A + B × (n − From) of the first range holding level number n = index + 1,
    // else A + B × index of the first "LevelTime" range, else 0.
    float EvaluateFormula(const std::vector<LevelFormulaRange>& ranges, int32_t levelIndex) const;
    // 0 to 2 among the current board's resource symbols, or -1.
    int32_t GetResourceIndex(SymbolCode symbol) const;
    // The collected amount of resource index, or with target its goal.
    float GetResourceAmount(int32_t index, bool target) const;
    void SetResourceAmount(int32_t index, float value);
    // Whether the collected amount of resource index has reached its goal; a
    // goal of 0 or below counts as reached.
    bool IsResourceGoalReached(int32_t index) const;
    ColourGroups::GroupSet GetColourGroupsOf(const std::string& symbolName) const;
    // Fills list entries first to last − 1 with symbols that share no colour
    // group with each other or with the bonus symbol.
    void PickSymbols(SymbolCode bonusSymbol, std::vector<SymbolCode>& list, size_t first, size_t last) const;
    // The minigame's goal symbol first, then symbols that share no colour
    // group with each other, the goal or the bonus symbol.
    void PickMinigameSymbols(SymbolCode bonusSymbol, std::vector<SymbolCode>& list) const;
    // A + B × level index of "project/FreeplayGame", truncated toward zero.
    int64_t GetFreeplayBonusAccount(int32_t levelIndex) const;

    int32_t GetFreeplayAvailableLevel() const { return freeplayAvailableLevel_; }
    // Raises the highest level solved in the adventure; never lowers it.
    void RaiseFreeplayAvailableLevel(int32_t levelIndex);
    int32_t GetFreeplayShownLevel() const { return freeplayShownLevel_; }
    void SetFreeplayShownLevel(int32_t level) { freeplayShownLevel_ = level; }
    int32_t GetStonesCount() const { return stonesCount_; }
    void SetStonesCount(int32_t count) { stonesCount_ = count; }

    // The minigame record while the minigame is active, else the main record.
    LevelRecord& GetCurrentRecord();
    const LevelRecord& GetCurrentRecord() const;
    LevelRecord& GetMainRecord() { return main_; }
    const LevelRecord& GetMainRecord() const { return main_; }
    LevelRecord& GetMinigameRecord() { return minigame_; }
    const LevelRecord& GetMinigameRecord() const { return minigame_; }
    // The current level index for the statistics: the main level, or
    // LevelCount + minigame number while the minigame is active.
    int32_t GetStatisticsLevelIndex() const;

    // A new player's adventure: level 0 of a fresh account in timed mode, every
    // tool locked. Fires OnLevelChanged.
    void ResetProgress();
    // The minigame is captured only while it is active and has a board.
    Saved Capture() const;
    // Takes a saved adventure over, the tool levels too; fires nothing.
    void Restore(const Saved& saved);
    void SaveToXml(kol::XmlNode& element) const { Capture().Write(element); }
    void LoadFromXml(const kol::XmlNode& element) { Restore(Saved::Read(element)); }

private:
    void UpdateSolved();
    void UpdateLevelClock(float dt);
    void UpdateDangerClock(float dt);
    // Some column of the minigame board holds settled symbols in both danger rows.
    bool HasSymbolsInDangerRows() const;
    // The generation delay of minigame number, kept to one the board can save.
    float ComputeMinigameDelay(int32_t number) const;
    ColourGroups::GroupSet GetBonusGroups(SymbolCode bonusSymbol) const;
    BonusAccountState& GetAccount() const;

    GameState& state_;
    const GameStateTuning& tuning_;
    bool running_ = false;
    int32_t selectedTool_ = 0;
    int32_t freeplayAvailableLevel_ = -1;
    int32_t freeplayShownLevel_ = -1;
    int32_t stonesCount_ = 0;
    LevelRecord main_;
    LevelRecord minigame_;
    bool minigameActive_ = false;
    bool timedMode_ = true;
};

}  // namespace Ombrion
