#pragma once

#include <gtest/gtest.h>

#include "engine/core/base/EventSubscription.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

// A game state over the test tuning, whose adventure the tests play, with its
// progress events recorded.
class AdventureTest : public ::testing::Test {
protected:
    // Makes the state over the tuning as the test has changed it.
    GameStateAdventure& Start() {
        state = MakeTestGameState(tuning);
        subscription = kol::EventSubscription(*state, &recorder);
        return state->GetAdventure();
    }
    GameStateAdventure& Adventure() { return state->GetAdventure(); }
    BonusAccountState& Account() { return state->GetBonusAccount(GameMode::Adventure); }

    void StartActiveMinigame(int32_t number) {
        Adventure().SetMinigameActive(true);
        Adventure().StartMinigame(number);
    }

    kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
    kol::RefCounterPtr<GameState> state;
    ProgressEventRecorder recorder;
    kol::EventSubscription subscription;
};

}  // namespace Ombrion::testing
