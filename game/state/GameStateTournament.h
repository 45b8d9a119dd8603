#pragma once

#include <cstdint>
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

// One finished tournament run.
struct TournamentScoreRecord {
    int64_t score = 0;
    // Seconds since 1970-01-01 UTC when the run was recorded.
    int64_t time = 0;

    friend bool operator==(const TournamentScoreRecord&, const TournamentScoreRecord&) = default;
};

// The tournament's level state (mode 1): a run of levels against a clock that
// grows with the level number; a level is solved when no tile is left, the
// balls on the board are carried over to the next, collected symbols score
// and give time back, and the run ends when the time runs out.
class GameStateTournament : public GameStateExtension {
public:
    // The leaderboard the runs' scores are reported to on the current form factor.
    static std::string GetLeaderboardId();

    // What the "Tournament" element holds, read whole before it is taken over.
    struct Saved {
        // Exactly four codes a board can take.
        std::vector<SymbolCode> symbols;
        int32_t level = 0;
        float levelTime = 0.0f;
        bool levelSolved = false;
        int32_t selectedTool = 0;
        int64_t score = 0;
        int64_t rememberedScore = 0;
        std::vector<TournamentScoreRecord> bestScores;
        // Shares the board it reads or is given.
        kol::RefCounterPtr<Field> board;

        // Throws the XML node error for a missing "Field", the board's error
        // for a damaged one, and the XML node error naming "Balls" when it
        // holds fewer than four symbols or a code no board can take.
        static Saved Read(const kol::XmlNode& element);
        // Throws kol::Exception, writing nothing, when there is no board.
        void Write(kol::XmlNode& element) const;
    };

    // Sets the tournament account's coin to the last crystal, picks the run's
    // symbols and starts level 0.
    explicit GameStateTournament(GameState& state);

    // GameStateExtension
    int32_t GetToolState(int32_t toolKind) const override;
    float GetTimeLimit() const override;
    float GetBonusPayLimit() const override { return GetTimeLimit(); }
    float GetElapsedTime() const override { return levelTime_; }
    void SetElapsedTime(float seconds) override { levelTime_ = seconds; }
    void AddBonusTime(float seconds) override;
    bool IsLevelSolved() const override { return levelSolved_; }
    bool IsTimeUp() const override;
    void SetRunState(bool running) override { running_ = running; }
    bool IsRunning() const override { return running_; }
    void Update(float dt) override;
    void OnSymbolCollected(SymbolCode symbol, float amount) override;
    int32_t GetSelectedTool() const override { return selectedTool_; }
    // Held within 0 to 8, as the save keeps it.
    void SetSelectedTool(int32_t toolKind) override;

    // Starts level number k of the run on board k modulo LevelCount (the one
    // board when LevelCount is 0), carrying the balls of the previous board
    // over. Does nothing while the run has fewer than four symbols.
    void StartLevel(int32_t level);
    // A new run; clearBest empties the best scores too.
    void ResetRun(bool clearBest);
    // Records a run that scored, reports it and fires OnTournamentScoreRecorded.
    void RecordScore();
    // Chooses the run's four symbols.
    void PickSymbols();

    int64_t GetScore() const { return score_; }
    int64_t GetRememberedScore() const { return rememberedScore_; }
    const std::vector<TournamentScoreRecord>& GetBestScores() const { return bestScores_; }
    int32_t GetLevel() const { return level_; }
    const kol::RefCounterPtr<Field>& GetBoard() const { return board_; }
    const std::vector<SymbolCode>& GetSymbols() const { return symbols_; }

    Saved Capture() const;
    // Takes a saved run over; fires nothing.
    void Restore(const Saved& saved);
    void SaveToXml(kol::XmlNode& element) const { Capture().Write(element); }
    void LoadFromXml(const kol::XmlNode& element) { Restore(Saved::Read(element)); }

private:
    BonusAccountState& GetAccount() const;
    uint32_t GetBoardIndex(int32_t level) const;
    // The symbols left on the previous board land in the empty real cells of
    // the new one; a joker turns into one of the run's symbols.
    void CarryBallsOver(const Field& previous);

    GameState& state_;
    const GameStateTuning& tuning_;
    bool running_ = false;
    int32_t selectedTool_ = 0;
    std::vector<SymbolCode> symbols_;
    int32_t level_ = 0;
    kol::RefCounterPtr<Field> board_;
    float levelTime_ = 0.0f;
    int64_t score_ = 0;
    int64_t rememberedScore_ = 0;
    std::vector<TournamentScoreRecord> bestScores_;
    bool levelSolved_ = false;
};

}  // namespace Ombrion
