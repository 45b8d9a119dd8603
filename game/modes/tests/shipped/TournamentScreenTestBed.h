#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/modes/TournamentScreen.h"
#include "game/modes/tests/shipped/LevelScreenTestBed.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion::testing {

// The shipped tournament screen of a test over the test game state (6 × 6
// boards, board k of 3 with k tile layers, level k lasts 100 + 10 k s, a
// collected unit scores 3 and gives 0.5 s back, 50 overflow points). The run
// starts at level index 1: board 0 has no tile and would be solved at once.
class TournamentScreenTestBed : public LevelScreenTestBed<TournamentScreen> {
protected:
    static constexpr int32_t kFirstLevel = 1;

    TournamentScreenTestBed() : TournamentScreenTestBed(kol::testing::TestRenderer::Recording, nullptr) {}
    TournamentScreenTestBed(kol::testing::TestRenderer renderer, const Preparation& prepare)
        : LevelScreenTestBed(renderer, [&prepare](ShippedPanelBed& bed) {
              if (prepare) {
                  prepare(bed);
              }
              bed.GetState().GetTournament().StartLevel(kFirstLevel);
          }) {}
    ~TournamentScreenTestBed() override {
        // A bonus trail's target holds the screen: a trail still flying would
        // keep it, and its emitters, past the engine's shut-down.
        screen->GetTrails().Clear();
    }

    bool StepUntilRunning() {
        return StepUntil([this] { return screen->GetRunState() == TournamentScreen::RunState::Running; });
    }
    bool StepUntilClosed() {
        return StepUntil([this] { return !screen->IsShown(); });
    }
    // The cheat command, taken inside a frame of the main loop.
    void Cheat(const std::string& command) {
        RunInLoop([this, command] { EXPECT_TRUE(screen->HandleCheatCommand(command)); });
    }
    // How many times the event was recorded.
    long CountEvents(const std::string& event) const {
        return std::count(events.events.begin(), events.events.end(), event);
    }

    GameStateTournament& Tournament() const { return bed.GetState().GetTournament(); }
};

}  // namespace Ombrion::testing
