#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

// A game state over the test tuning whose level boards are marked: the chains
// of cell (1, 1) are the board's index + 1, and playing copies keep them.
struct TournamentRun {
    explicit TournamentRun(int levelCount = 3) : TournamentRun(MarkBoards(MakeTestTuning(levelCount))) {}
    explicit TournamentRun(const kol::RefCounterPtr<GameStateTuning>& tuningToUse)
        : tuning(tuningToUse), state(MakeTestGameState(tuning)), tournament(state->GetTournament()) {}

    static kol::RefCounterPtr<GameStateTuning> MarkBoards(const kol::RefCounterPtr<GameStateTuning>& tuning) {
        for (size_t index = 0; index < tuning->levelBoards.size(); ++index) {
            tuning->levelBoards[index]->GetCell({1, 1})->lock = static_cast<int32_t>(index) + 1;
        }
        return tuning;
    }

    int32_t PlayedBoardIndex() const { return tournament.GetBoard()->GetCell({1, 1})->lock - 1; }
    BonusAccountState& Account() const { return state->GetBonusAccount(GameMode::Tournament); }
    Cell& CellAt(int32_t x, int32_t y) const { return *tournament.GetBoard()->GetCell({x, y}); }
    // Replaces parts of the run as a loaded save would.
    template <typename Edit>
    void Change(Edit edit) {
        GameStateTournament::Saved saved = tournament.Capture();
        edit(saved);
        tournament.Restore(saved);
    }

    kol::RefCounterPtr<GameStateTuning> tuning;
    kol::RefCounterPtr<GameState> state;
    GameStateTournament& tournament;
    ProgressEventRecorder recorder;
    kol::EventSubscription subscription{*state, &recorder};
};

}  // namespace Ombrion::testing
