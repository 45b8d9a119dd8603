#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTuning.h"
#include "tools/kolplaytest/MoveChooser.h"
#include "tools/kolplaytest/PlayClock.h"

namespace Ombrion {

struct GameResult {
    // The stone reached the bottom before the time was up.
    bool solved = false;
    // The player found no move on a board at rest, or it never came to rest.
    bool stuck = false;
    // The level's clock when the game ended.
    float seconds = 0.0f;
    std::vector<Move> moves;
};

// The engine generator's seed of game number game of a run seeded with seed.
uint32_t GameSeed(uint32_t seed, int32_t game);

// One adventure level played from its start to its end without a window: the
// adventure screen's reactions to the board and the match screen's holds on
// destroyed cells and joker runs, driven by a player model, with the clock
// advanced as the player would see it. Draws from the engine's generator,
// which the caller seeds.
class LevelGame : public MatchLogicEventSink {
public:
    LevelGame(const kol::RefCounterPtr<GameStateTuning>& tuning, int32_t levelIndex, PlayerModel model,
              const PlayClock& clock, const JokerLevels& jokers);
    ~LevelGame() override;

    GameResult Play();

    // MatchLogicEventSink
    void OnMatchesRemoved(MatchLogic& logic, const MatchRemoval& removal) override;
    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override;
    void OnSymbolAppeared(MatchLogic& logic, const CellPosition& position) override;
    void OnStoneAppeared(MatchLogic& logic, const CellPosition& position) override;
    void OnSymbolMoved(MatchLogic& logic, const CellPositionPair& move) override;
    void OnTileHit(MatchLogic& logic, const CellPosition& position) override;
    void OnStoneReachedBottom(MatchLogic& logic, const CellPosition& position) override;
    void OnJokerRunHit(MatchLogic& logic, SymbolCode symbol) override;

private:
    struct JokerRun {
        SymbolCode joker = Symbol::Empty;
        std::vector<kol::RefCounterPtr<Cell>> targets;
    };

    // Settles the board as the match screen's frames would, wave by wave;
    // false when it never comes to rest. Adds the waves' animation time.
    bool SettleBoard(float& seconds);
    void StartWave();
    float WaveTime() const;
    void ReleaseRemovedCells();
    void RunJokers();
    void StartJokerRun(SymbolCode joker, const CellPosition& position);
    void HitJokerTarget(SymbolCode joker, Cell& target);
    // Lets the level's clock run; a stone that arrived solves the level after it.
    void PassTime(float seconds);
    // Solved, out of time, or lost as the adventure screen loses a level whose stone can never drop.
    bool IsOver() const;

    kol::RefCounterPtr<GameState> state_;
    PlayerModel model_;
    PlayClock clock_;
    kol::RefCounterPtr<MatchLogic> logic_;
    bool stoneArrived_ = false;
    // The current wave: cells held while their balls vanish, joker runs under
    // way, and how far the balls fell.
    std::vector<kol::RefCounterPtr<Cell>> removedCells_;
    std::vector<JokerRun> jokerRuns_;
    std::vector<std::pair<CellPosition, int32_t>> fallDistances_;
    int32_t longestFall_ = 0;
    bool anyAppeared_ = false;
    kol::EventSubscription logicSubscription_;
};

}  // namespace Ombrion
