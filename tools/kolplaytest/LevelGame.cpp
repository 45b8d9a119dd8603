/*
 * Plays one adventure level without a window. The constructor resets a GameState, starts the
 * level, builds a MatchLogic on its board and subscribes to the logic's events. Play repeats these
 * steps: think time passes, ChooseMove picks a swap, TrySwap applies it, and SettleBoard runs
 * waves until the board rests. During a wave the event handlers fill removedCells_, jokerRuns_ and
 * the fall distances, and WaveTime turns these into animation seconds that PassTime feeds to the
 * adventure clock. Holds and joker strikes take effect only after the wave that caused them, so
 * their results form the next wave.
 */
#include "tools/kolplaytest/LevelGame.h"

#include <algorithm>
#include <utility>

#include "game/rules/CellTest.h"
#include "game/rules/Field.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// Waves of one move before the board is given up as one that never rests.
constexpr int32_t kMaxWavesPerMove = 10000;
// The most cells a joker run can hold: 8 for an M4 and 6 for an M5, out of the eight neighbours.
constexpr int32_t kJokerM4Targets = 8;
constexpr int32_t kJokerM5Targets = 6;

// Shuffles in place: for i from the size down to 2, it swaps element i-1 with a drawn index below
// i. The order depends only on the generator's draws, so a seeded generator repeats it.
void Shuffle(std::vector<Cell*>& cells, kol::RandomGenerator& random) {
    for (size_t i = cells.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(random.Next()) % i;
        std::swap(cells[i - 1], cells[j]);
    }
}

}  // namespace

// Spreads a run's games over separate seeds, with unsigned overflow wrapping. For example, seed 1
// and game 2 give 1000005.
uint32_t GameSeed(uint32_t seed, int32_t game) {
    return seed * 1000003u + static_cast<uint32_t>(game);
}

// The two flags passed to MatchLogic are true from level index m4-1 and m5-1 on. For example,
// jokers.m4 = 5 gives true from index 4.
LevelGame::LevelGame(const kol::RefCounterPtr<GameStateTuning>& tuning, int32_t levelIndex, PlayerModel model,
                     const PlayClock& clock, const JokerLevels& jokers)
    : state_(kol::MakeRef<GameState>(tuning)), model_(model), clock_(clock) {
    // A new player's progress, as the game starts it: no more time taken yet.
    state_->Reset();
    GameStateAdventure& adventure = state_->GetAdventure();
    adventure.StartLevel(levelIndex);
    logic_ = kol::MakeRef<MatchLogic>(adventure.GetMainRecord().board, levelIndex >= jokers.m4 - 1,
                                      levelIndex >= jokers.m5 - 1);
    // The subscription is made last, once logic_ exists. As the last member it is destroyed first,
    // before the logic and the state it refers to.
    logicSubscription_ = kol::EventSubscription(*logic_, this);
}

LevelGame::~LevelGame() = default;

GameResult LevelGame::Play() {
    GameStateAdventure& adventure = state_->GetAdventure();
    adventure.SetRunState(true);
    GameResult result;
    float seconds = 0.0f;
    // If the opening board never rests, the game ends stuck before any move is made.
    if (!SettleBoard(seconds)) {
        result.stuck = true;
        return result;
    }
    // Think time passes before each move, so the level can end while the player thinks. That is
    // why IsOver is checked again before a move is chosen.
    while (!IsOver()) {
        PassTime(clock_.thinkTime);
        if (IsOver()) {
            break;
        }
        Move move;
        if (!ChooseMove(model_, *logic_, kol::GetRandomGenerator(), move)) {
            result.stuck = true;
            break;
        }
        logic_->TrySwap(move.from, move.to);
        result.moves.push_back(move);
        // The animation time starts at the swap time, SettleBoard adds each wave's time, and the
        // total passes in one step, even when the board never rested.
        float animation = clock_.swapTime;
        const bool rested = SettleBoard(animation);
        PassTime(animation);
        if (!rested) {
            result.stuck = true;
            break;
        }
    }
    result.solved = adventure.IsLevelSolved();
    result.seconds = adventure.GetElapsedTime();
    return result;
}

bool LevelGame::SettleBoard(float& seconds) {
    // Each wave resets the fall counters, lets the logic settle (its events fill the wave's
    // state), and counts the wave's time. A quiet wave ends the loop only when the logic no longer
    // needs settling. Otherwise the holds are released and the joker runs strike, and their
    // effects settle in the next wave. After kMaxWavesPerMove waves it gives false.
    for (int32_t wave = 0; wave < kMaxWavesPerMove; ++wave) {
        StartWave();
        logic_->Settle();
        seconds += WaveTime();
        if (removedCells_.empty() && jokerRuns_.empty()) {
            if (!logic_->NeedsSettle()) {
                return true;
            }
            continue;
        }
        ReleaseRemovedCells();
        RunJokers();
    }
    return false;
}

// Cells and runs that a joker's strikes started wait for the next wave.
void LevelGame::StartWave() {
    // Only the fall counters start over here. removedCells_ and jokerRuns_ are emptied by
    // ReleaseRemovedCells and RunJokers, after WaveTime has counted them.
    fallDistances_.clear();
    longestFall_ = 0;
    anyAppeared_ = false;
}

// Balls fall one cell per move time, new ones fade in first; the cells of
// destroyed balls are held for the removal time, joker trails fly after it.
float LevelGame::WaveTime() const {
    // For example: moveTime 0.1 with a longest fall of 3, a createTime of 0.2, a removeTime of 0.3
    // and one M4 trail of 0.5 give 1.3 s. Several trails overlap, so only the longest counts.
    float seconds = clock_.moveTime * static_cast<float>(longestFall_);
    if (anyAppeared_) {
        seconds += clock_.createTime;
    }
    if (!removedCells_.empty()) {
        seconds += clock_.removeTime;
    }
    float trail = 0.0f;
    for (const JokerRun& run : jokerRuns_) {
        trail =
            std::max(trail, run.joker == Symbol::JokerM4 ? clock_.jokerM4TrailTime : clock_.jokerM5TrailTime);
    }
    return seconds + trail;
}

void LevelGame::ReleaseRemovedCells() {
    // This ends the holds taken in OnSymbolDestroyed, after the wave's time has been counted.
    for (const kol::RefCounterPtr<Cell>& cell : removedCells_) {
        logic_->ReleaseCell(cell.Get());
    }
    removedCells_.clear();
}

void LevelGame::RunJokers() {
    std::vector<JokerRun> runs;
    // The runs are taken out before striking, so any run started by a hit goes into the emptied
    // member and waits for the next wave.
    runs.swap(jokerRuns_);
    for (const JokerRun& run : runs) {
        for (const kol::RefCounterPtr<Cell>& target : run.targets) {
            HitJokerTarget(run.joker, *target);
        }
    }
}

void LevelGame::StartJokerRun(SymbolCode joker, const CellPosition& position) {
    const Field& field = logic_->GetField();
    std::vector<Cell*> plain;
    std::vector<Cell*> tiled;
    // Candidates are the eight neighbours, skipping missing, locked, held, empty, stone and
    // already matched cells. Only an M4 may target other jokers.
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            Cell* cell = field.FindCellIf(position + CellPosition{dx, dy}, CellTestTile());
            if (cell == nullptr || cell->lock != 0 || cell->IsHeld() || cell->symbol == Symbol::Empty ||
                cell->symbol == Symbol::Stone || cell->HasFlag(CellFlag::Matched)) {
                continue;
            }
            if (IsJoker(cell->symbol) && joker != Symbol::JokerM4) {
                continue;
            }
            (cell->tile != 0 ? tiled : plain).push_back(cell);
        }
    }
    Shuffle(plain, kol::GetRandomGenerator());
    Shuffle(tiled, kol::GetRandomGenerator());
    // Plain cells come first, so tiled ones are taken only when too few plain ones remain. For
    // example, an M4 with 3 plain and 4 tiled takes all 7, and an M5 with 7 plain takes 6 of them.
    plain.insert(plain.end(), tiled.begin(), tiled.end());
    const size_t limit = static_cast<size_t>(joker == Symbol::JokerM4 ? kJokerM4Targets : kJokerM5Targets);
    JokerRun run{joker, {}};
    for (size_t i = 0; i < std::min(limit, plain.size()); ++i) {
        // Each target is held, so it stays in place until RunJokers strikes it.
        run.targets.push_back(logic_->HoldCell(plain[i]->GetPosition()));
    }
    jokerRuns_.push_back(std::move(run));
}

void LevelGame::HitJokerTarget(SymbolCode joker, Cell& target) {
    // The symbol is kept before the release. The release comes first, so the IsHeld test below
    // sees the cell free.
    const SymbolCode symbol = target.symbol;
    logic_->ReleaseCell(&target);
    const bool destroyable =
        target.IsReal() && !target.IsHeld() && IsSymbol(target.symbol) && target.symbol != Symbol::Stone;
    // An M4 hit destroys a destroyable target under a settle guard and collects any building stone
    // there. It then reports the hit with the original symbol, even when nothing was destroyed.
    if (joker == Symbol::JokerM4) {
        if (destroyable) {
            const MatchLogic::SettleGuard guard(*logic_);
            logic_->DestroySymbol(target);
            logic_->CollectBuildingStone(target.GetPosition());
        }
        logic_->Fire(&MatchLogicEventSink::OnJokerRunHit, *logic_, symbol);
        return;
    }
    const std::vector<SymbolCode>& inPlay = logic_->GetField().GetSymbols();
    // Any other joker turns a symbol cell into the last symbol in play, or into Empty when none is
    // in play, and clears its Matched flag.
    if (target.symbol >= Symbol::FirstSymbol && target.symbol != Symbol::Stone) {
        target.symbol = inPlay.empty() ? Symbol::Empty : inPlay.back();
        target.ClearFlag(CellFlag::Matched);
    }
}

void LevelGame::PassTime(float seconds) {
    GameStateAdventure& adventure = state_->GetAdventure();
    adventure.Update(seconds);
    // After the stone arrives, every PassTime marks it delivered. The zero-length update lets the
    // adventure react without moving its clock.
    if (stoneArrived_) {
        adventure.GetMainRecord().stoneDelivered = true;
        adventure.Update(0.0f);
    }
}

bool LevelGame::IsOver() const {
    const GameStateAdventure& adventure = state_->GetAdventure();
    return adventure.IsLevelSolved() || adventure.IsTimeUp() || logic_->IsStoneBlocked();
}

void LevelGame::OnMatchesRemoved(MatchLogic& /*logic*/, const MatchRemoval& removal) {
    // Removed matches are counted by the game state for the adventure mode.
    state_->CollectMatches(GameMode::Adventure, *removal.matches);
}

void LevelGame::OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& destroyed) {
    // Codes below FirstSymbol are ignored. A destroyed ball's cell is held for the removal time,
    // and a destroyed joker starts its run from the same position.
    if (destroyed.symbol < Symbol::FirstSymbol) {
        return;
    }
    const CellPosition position{destroyed.x, destroyed.y};
    if (kol::RefCounterPtr<Cell> cell = logic_->HoldCell(position)) {
        removedCells_.push_back(std::move(cell));
    }
    if (IsJoker(destroyed.symbol)) {
        StartJokerRun(destroyed.symbol, position);
    }
}

void LevelGame::OnSymbolAppeared(MatchLogic& /*logic*/, const CellPosition& position) {
    // A new ball starts with a fall of 0. The flag adds the create time to this wave.
    anyAppeared_ = true;
    fallDistances_.emplace_back(position, 0);
}

void LevelGame::OnStoneAppeared(MatchLogic& logic, const CellPosition& position) {
    // For timing, a stone is handled like any new ball.
    OnSymbolAppeared(logic, position);
}

void LevelGame::OnSymbolMoved(MatchLogic& /*logic*/, const CellPositionPair& move) {
    // Balls are tracked by their last position, and each move adds one to the ball's count. For
    // example, a ball that appears at (2,0) and moves to (2,1) and then (2,2) reaches 2, which
    // raises longestFall_ to 2 unless it is already higher.
    int32_t distance = 1;
    for (auto& [position, fallen] : fallDistances_) {
        if (position == move.from) {
            position = move.to;
            distance = ++fallen;
            break;
        }
    }
    if (distance == 1) {
        fallDistances_.emplace_back(move.to, 1);
    }
    longestFall_ = std::max(longestFall_, distance);
}

void LevelGame::OnTileHit(MatchLogic& logic, const CellPosition& /*position*/) {
    // Once the last tile is hit, the logic is told a stone is pending.
    if (logic.GetField().CountRemainingTiles() == 0) {
        logic.SetStonePending(true);
    }
}

void LevelGame::OnStoneReachedBottom(MatchLogic& /*logic*/, const CellPosition& /*position*/) {
    GameStateAdventure& adventure = state_->GetAdventure();
    // The flag makes each later PassTime mark the stone as delivered.
    adventure.SetStonesCount(adventure.GetStonesCount() + 1);
    stoneArrived_ = true;
}

void LevelGame::OnJokerRunHit(MatchLogic& /*logic*/, SymbolCode symbol) {
    // Each struck target collects one of its original symbol, with weight 1.0.
    state_->GetAdventure().OnSymbolCollected(symbol, 1.0f);
}

}  // namespace Ombrion
