/*
 * Runs a tournament as a series of levels, each on a board picked from the tuning's level boards
 * and timed by a clock that counts elapsed seconds up while collected symbols push it back. The
 * constructor and ResetRun set the account's coin, pick four run symbols from that coin's colour
 * groups, then call StartLevel(0). StartLevel swaps in the next board, moves leftover symbols
 * across through CarryBallsOver, and snapshots the score and account balance. Update runs each
 * frame: it checks for a cleared board before advancing the clock, and fires OnLevelSolved or
 * OnTimeUp on the frame each becomes true. Capture and Restore copy the state to and from Saved,
 * whose Read and Write map it to XML.
 */
#include "game/state/GameStateTournament.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/base/Clock.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/platform/PlatformServices.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameState.h"
#include "game/state/ToolRecord.h"
#include "game/state/TournamentBestScores.h"

namespace Ombrion {

namespace {

// Each run holds this many symbols; reading, picking and StartLevel's guard all use it.
constexpr size_t kRunSymbolCount = 4;
constexpr int kFormFactorM2 = 2;

// A missing or non-numeric value reads as 0 rather than failing; scores are stored as strings
// because they are 64-bit.
int64_t ReadInt64(const kol::XmlNode& element, const std::string& key) {
    int64_t value = 0;
    return kol::StringToInt64(element.GetString(key), value) ? value : 0;
}

// Out-of-range kinds are pinned to the nearest end, so -3 becomes 0 and any kind past the last
// becomes kToolCount - 1.
int32_t ClampToolKind(int32_t kind) {
    return std::clamp(kind, 0, kToolCount - 1);
}

// A product truncated toward zero into 32 bits; NaN counts nothing.
int32_t TruncateToInt32(double value) {
    // Checked first because std::clamp passes NaN through, and a NaN cast to int32_t has no
    // defined result.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // The cast truncates toward zero after clamping, so 37.9 gives 37, -2.7 gives -2 and 3e10
    // gives INT32_MAX.
    return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // On overflow the sum sticks at the bound in b's direction, so INT64_MAX - 1 plus 5 stays
    // INT64_MAX.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

// The four codes of "Balls": entries that are not numbers read as the first
// coloured symbol. Fewer than four, or a code no board can take, is damage.
std::vector<SymbolCode> ReadRunSymbols(const kol::XmlNode& element) {
    std::vector<SymbolCode> symbols;
    for (const std::string& entry : kol::SplitString(element.GetString("Balls"), ',')) {
        // An entry such as "x" in "3,x,5,6" becomes Symbol::FirstSymbol, keeping four entries.
        symbols.push_back(kol::StringToIntOr(entry, Symbol::FirstSymbol));
    }
    if (symbols.size() < kRunSymbolCount) {
        kol::RaiseXmlNodeError(element, "Balls");
    }
    // Entries past the fourth are dropped before validation, so only the kept four must be valid.
    symbols.resize(kRunSymbolCount);
    if (!std::all_of(symbols.begin(), symbols.end(), IsGeneratorSymbol)) {
        kol::RaiseXmlNodeError(element, "Balls");
    }
    return symbols;
}

std::string WriteRunSymbols(const std::vector<SymbolCode>& symbols) {
    std::vector<std::string> entries;
    for (const SymbolCode symbol : symbols) {
        entries.push_back(kol::IntToString(symbol));
    }
    // Comma-joined decimal codes, the form ReadRunSymbols splits.
    return kol::JoinStrings(entries, ",");
}

// The saved list, its highest scores when it holds more than the bound.
std::vector<TournamentScoreRecord> ReadBestScores(const std::string& text) {
    SavedBestScores scores = ReadSavedBestScores(text);
    // Dropped records are only logged; the load goes on with the kept ones.
    if (scores.dropped > 0) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The tournament's best scores keep the highest " << kMaxSavedBestScores
            << " of a save holding " << scores.records.size() + scores.dropped << ".";
    }
    return std::move(scores.records);
}

std::string WriteBestScores(const std::vector<TournamentScoreRecord>& records) {
    std::vector<std::string> entries;
    for (const TournamentScoreRecord& record : records) {
        // Each record is written as "score,time", and records are joined by ";", for example
        // "1200,50;900,60".
        entries.push_back(kol::Int64ToString(record.score) + "," + kol::Int64ToString(record.time));
    }
    return kol::JoinStrings(entries, ";");
}

}  // namespace

std::string GameStateTournament::GetLeaderboardId() {
    std::string id = "Highscores_Ombrion";
    // Any form factor other than kFormFactorM2 reports to the "_HD" board,
    // "Highscores_Ombrion_HD".
    if (kol::PlatformSingleton::GetCurrentFormFactor() != kFormFactorM2) {
        id += "_HD";
    }
    return id;
}

GameStateTournament::Saved GameStateTournament::Saved::Read(const kol::XmlNode& element) {
    Saved saved;
    // Symbols are read first, so a damaged "Balls" throws before any other field is read.
    saved.symbols = ReadRunSymbols(element);
    saved.level = element.GetInt("Level", 0);
    saved.levelTime = element.GetFloat("LevelTime", 0.0f);
    saved.levelSolved = element.GetBool("LevelSolved", false);
    // Clamped like SetSelectedTool, so a save cannot carry a tool kind out of range.
    saved.selectedTool = ClampToolKind(element.GetInt("SelectedTool", 0));
    saved.score = ReadInt64(element, "Score");
    saved.rememberedScore = ReadInt64(element, "RememberedScore");
    saved.bestScores = ReadBestScores(element.GetString("BestScores"));
    kol::RefCounterPtr<kol::XmlNode> field;
    // The board is required, just as Write refuses to save a run without one.
    if (!element.FindChild("Field", field)) {
        kol::RaiseXmlNodeError(element, "Field");
    }
    saved.board = Field::LoadFromXml(*field);
    return saved;
}

void GameStateTournament::Saved::Write(kol::XmlNode& element) const {
    // A run without a board would be written as a save that cannot be loaded.
    if (board == nullptr) {
        kol::ThrowInvalidArgument("GameStateTournament::Saved::Write");
    }
    element.SetString("Balls", WriteRunSymbols(symbols));
    element.SetInt("Level", level);
    element.SetFloat("LevelTime", levelTime);
    // Written only when true; Read defaults a missing value to false, so both cases load back the
    // same.
    if (levelSolved) {
        element.SetBool("LevelSolved", true);
    }
    element.SetInt("SelectedTool", selectedTool);
    element.SetString("Score", kol::Int64ToString(score));
    element.SetString("RememberedScore", kol::Int64ToString(rememberedScore));
    element.SetString("BestScores", WriteBestScores(bestScores));
    board->SaveToXml(*element.AddChild("Field"));
}

GameStateTournament::GameStateTournament(GameState& state) : state_(state), tuning_(state.GetTuning()) {
    BonusAccountState& account = GetAccount();
    // The coin must be set before PickSymbols, which chooses colour groups by the coin's bonus
    // name.
    account.SetCoin(account.GetLastCoin());
    PickSymbols();
    // board_ is still null here, so nothing is carried over into level 0.
    StartLevel(0);
}

int32_t GameStateTournament::GetToolState(int32_t toolKind) const {
    return toolKind == ToolKind::Octopus ? ToolState::Hidden : ToolState::Usable;
}

float GameStateTournament::GetTimeLimit() const {
    // Grows linearly with the level: with A = 60 and B = 5, level 3 allows 75 seconds.
    return tuning_.tournament.levelTimeA + tuning_.tournament.levelTimeB * static_cast<float>(level_);
}

void GameStateTournament::AddBonusTime(float seconds) {
    // Elapsed time counts up, so a bonus subtracts: 40 elapsed with a 15-second bonus leaves 25,
    // and a 50-second bonus leaves 0.
    const float remaining = levelTime_ - seconds;
    SetElapsedTime(remaining > 0.0f ? remaining : 0.0f);
}

bool GameStateTournament::IsTimeUp() const {
    // Strict comparison: time is up only once elapsed time passes the limit, not when it equals
    // it.
    return GetTimeLimit() < GetElapsedTime();
}

void GameStateTournament::Update(float dt) {
    // Once solved, the clock stops and no event fires until StartLevel, ResetRun or Restore clears
    // the flag.
    if (levelSolved_) {
        return;
    }
    // With no board, the level counts as unsolved and the clock runs.
    levelSolved_ = board_ != nullptr && board_->CountRemainingTiles() == 0;
    if (levelSolved_) {
        state_.Fire(&GameStateEventSink::OnLevelSolved, state_, int32_t{GameMode::Tournament});
        return;
    }
    // Comparing before and after the tick makes OnTimeUp fire only on the crossing frame; the
    // clock keeps running afterwards.
    const bool wasTimeUp = IsTimeUp();
    SetElapsedTime(levelTime_ + dt);
    if (IsTimeUp() && !wasTimeUp) {
        state_.Fire(&GameStateEventSink::OnTimeUp, state_, int32_t{GameMode::Tournament});
    }
}

void GameStateTournament::OnSymbolCollected(SymbolCode symbol, float amount) {
    // A non-finite amount changes nothing: no time back, no bonus payment, no score.
    if (!std::isfinite(amount)) {
        return;
    }
    const TournamentTuning& tournament = tuning_.tournament;
    // With matchTimeBonus 2 and amount 3, six seconds come off the elapsed time.
    levelTime_ -= tournament.matchTimeBonus * amount;
    // However far the bonus overshoots, elapsed time stops at 0 and timeOverflowScore is paid once
    // for this collection.
    if (levelTime_ < 0.0f) {
        levelTime_ = 0.0f;
        score_ = SaturatingAdd(score_, tournament.timeOverflowScore);
        state_.Fire(&GameStateEventSink::OnTimeOverflowScore, state_, tournament.timeOverflowScore);
    }
    BonusAccountState& account = GetAccount();
    // The account is paid only for its own bonus symbol; score and time apply to every symbol.
    if (symbol == account.GetBonusSymbol()) {
        account.PayBonus(amount);
    }
    // Computed in double, so amount 3 with matchScore 12.5 gives 37.5, truncated to 37; a negative
    // matchScore lowers the score.
    const double points = static_cast<double>(amount) * static_cast<double>(tournament.matchScore);
    score_ = SaturatingAdd(score_, TruncateToInt32(points));
}

void GameStateTournament::SetSelectedTool(int32_t toolKind) {
    selectedTool_ = ClampToolKind(toolKind);
}

void GameStateTournament::StartLevel(int32_t level) {
    // Without four symbols the board, level and time are left as they were.
    if (symbols_.size() < kRunSymbolCount) {
        return;
    }
    // Keeps the old board alive after board_ is replaced, so CarryBallsOver can read its cells.
    const kol::RefCounterPtr<Field> previous = board_;
    board_ = state_.GetLevelField(symbols_, GetAccount().GetBonusSymbol(), GetBoardIndex(level));
    levelTime_ = 0.0f;
    level_ = level;
    levelSolved_ = false;
    if (previous != nullptr) {
        // Runs after board_ is replaced because CarryBallsOver writes into the new board.
        CarryBallsOver(*previous);
    }
    // Records the score and account balance at each level's start; GetRememberedScore returns this
    // value.
    rememberedScore_ = score_;
    BonusAccountState& account = GetAccount();
    account.SetRememberedAccount(account.GetAccount());
}

void GameStateTournament::ResetRun(bool clearBest) {
    levelTime_ = 0.0f;
    running_ = false;
    score_ = 0;
    levelSolved_ = false;
    // Cleared before StartLevel so no symbols from the old run carry over.
    board_ = nullptr;
    BonusAccountState& account = GetAccount();
    account.ResetBalance();
    account.SetCoin(account.GetLastCoin());
    selectedTool_ = 0;
    PickSymbols();
    StartLevel(0);
    // Cleared after the restart, so with clearBest false the history survives a new run.
    if (clearBest) {
        bestScores_.clear();
    }
}

void GameStateTournament::RecordScore() {
    // Runs that score zero or less are neither stored nor reported.
    if (score_ <= 0) {
        return;
    }
    // Appended unsorted and untrimmed; only loading caps the list.
    bestScores_.push_back({score_, kol::GetClock().GetCalendarTime()});
    kol::GameSocialCenter::GetInstance()->ReportScore(GetLeaderboardId(), score_);
    state_.Fire(&GameStateEventSink::OnTournamentScoreRecorded, state_, score_);
}

void GameStateTournament::PickSymbols() {
    // Filled with Empty first, then slots 0 to 3 are filled from the groups named for the
    // account's coin.
    symbols_.assign(kRunSymbolCount, Symbol::Empty);
    const ColourGroups& groups = tuning_.colourGroups;
    groups.PickSymbols(groups.GetGroupsOf(ColourGroups::BonusName(GetAccount().GetCoin())), symbols_, 0,
                       kRunSymbolCount, tuning_.resourceSymbolCount);
}

GameStateTournament::Saved GameStateTournament::Capture() const {
    Saved saved;
    saved.symbols = symbols_;
    saved.level = level_;
    saved.levelTime = levelTime_;
    saved.levelSolved = levelSolved_;
    saved.selectedTool = selectedTool_;
    saved.score = score_;
    saved.rememberedScore = rememberedScore_;
    saved.bestScores = bestScores_;
    // Copying the RefCounterPtr shares the board, so later moves on it show in the capture too.
    saved.board = board_;
    return saved;
}

void GameStateTournament::Restore(const Saved& saved) {
    // A restored run is stopped until SetRunState(true) is called; the symbol count is not checked
    // here.
    running_ = false;
    symbols_ = saved.symbols;
    level_ = saved.level;
    levelTime_ = saved.levelTime;
    levelSolved_ = saved.levelSolved;
    selectedTool_ = ClampToolKind(saved.selectedTool);
    score_ = saved.score;
    rememberedScore_ = saved.rememberedScore;
    bestScores_ = saved.bestScores;
    board_ = saved.board;
}

BonusAccountState& GameStateTournament::GetAccount() const {
    return state_.GetBonusAccount(GameMode::Tournament);
}

uint32_t GameStateTournament::GetBoardIndex(int32_t level) const {
    // The run cycles through the adventure's boards, never the minigame's; with
    // no adventure levels the one board serves every level.
    const int32_t count = tuning_.levelCount;
    if (count <= 0) {
        return 0;
    }
    // Negative levels wrap forward: with 5 boards, level -1 gives -1 % 5 = -1, then 4, and level 7
    // gives 2.
    const int32_t index = level % count;
    return static_cast<uint32_t>(index < 0 ? index + count : index);
}

void GameStateTournament::CarryBallsOver(const Field& previous) {
    // Walks the new board's size; cells the old board lacks come back null and are skipped.
    for (int32_t y = 0; y < board_->GetHeight(); ++y) {
        for (int32_t x = 0; x < board_->GetWidth(); ++x) {
            const CellPosition position{x, y};
            const Cell* source = previous.GetCellAt(position);
            Cell* target = board_->GetCell(position);
            // Only symbols from the old board move, and only into real cells of the new board that
            // are still empty.
            if (source == nullptr || !IsSymbol(source->symbol) || target == nullptr || !target->IsReal() ||
                target->symbol != Symbol::Empty) {
                continue;
            }
            target->symbol = source->symbol;
            if (IsJoker(source->symbol)) {
                // A joker is replaced by one of the run's four symbols, picked by Random() modulo
                // 4.
                target->symbol = symbols_[static_cast<size_t>(kol::Random()) % kRunSymbolCount];
            }
            // The target cell's Matched flag is cleared whatever it held before.
            target->ClearFlag(CellFlag::Matched);
        }
    }
}

}  // namespace Ombrion
